/*
 * One application-wide event filter makes Enter press the focused button; button rows are built
 * whose buttons never act as defaults.
 */
#include "EnterPressionaBotao.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
class FiltroEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Alvo, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* Tecla = static_cast<QKeyEvent*>(Event);
        // Only the keypad modifier is allowed, since keypad Enter carries it; Ctrl+Enter or
        // Shift+Return passes on untouched.
        if ((Tecla->key() != Qt::Key_Return && Tecla->key() != Qt::Key_Enter) ||
            Tecla->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* Botao = qobject_cast<QAbstractButton*>(Alvo);
        if (!Botao || !(qobject_cast<QPushButton*>(Botao) || qobject_cast<QToolButton*>(Botao)) ||
            !Botao->isEnabled() || !Botao->hasFocus())
            return false;
        Botao->click();
        // Consumed, so the key goes no further once the button was clicked.
        return true;
    }
};
} // namespace

void EnterPressionaBotoes() {
    // The filter is a child of qApp, so this pointer empties when the application deletes it, and
    // a later call installs a new one.
    static QPointer<FiltroEnter> Instalado;
    if (Instalado || !qApp) return;
    Instalado = new FiltroEnter(qApp);
    qApp->installEventFilter(Instalado);
}

QHBoxLayout* BotoesADireita(std::initializer_list<QPushButton*> Botoes) {
    auto* Linha = new QHBoxLayout;
    Linha->addStretch(1);
    for (QPushButton* Botao : Botoes) {
        Botao->setAutoDefault(false);
        Linha->addWidget(Botao);
    }
    return Linha;
}
