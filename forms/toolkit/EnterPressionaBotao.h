#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

// Enter and Return press the focused push or tool button, as Space does, in every window of the
// application. Installed once however often it is called.
void EnterPressionaBotoes();

// A window's row of Botoes, at its right in the order given; none is a default button, so Enter
// presses the focused one only.
QHBoxLayout* BotoesADireita(std::initializer_list<QPushButton*> Botoes);
