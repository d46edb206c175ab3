#pragma once

#include <functional>

class QPushButton;
class TFormPesagem;

// Opens the weighing window with Button (a modal window) and runs Work in it once it is active;
// closes it afterwards when Work left it open, so a failed check never hangs the test.
void NaJanelaPesagem(QPushButton* Button, const std::function<void(TFormPesagem&)>& Work);
// The same, the window opened by Abre (a key pressed, say).
void NaJanelaPesagem(const std::function<void()>& Abre, const std::function<void(TFormPesagem&)>& Work);
