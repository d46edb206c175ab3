#pragma once

#include <QString>

#include <functional>

class QPushButton;
class TFormPesagem;

// Opens the weighing window with Button (a modal window) and runs Work in it once it is active;
// closes it afterwards when Work left it open, so a failed check never hangs the test.
void NaJanelaPesagem(QPushButton* Button, const std::function<void(TFormPesagem&)>& Work);
// The same, the window opened by Abre (a key pressed, say).
void NaJanelaPesagem(const std::function<void()>& Abre, const std::function<void(TFormPesagem&)>& Work);
// Presses "Gravar" over a weight typed by hand and confirms it in its dialog, giving Motivo as the
// reason and pressing Enter.
void GravaPesoDigitado(TFormPesagem& Janela,
                       const QString& Motivo = QStringLiteral("balança sem comunicação"));
