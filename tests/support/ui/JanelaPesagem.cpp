#include "JanelaPesagem.h"

#include "UnitPesagem.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

void NaJanelaPesagem(QPushButton* Button, const std::function<void(TFormPesagem&)>& Work) {
    NaJanelaPesagem([Button] { QTest::mouseClick(Button, Qt::LeftButton); }, Work);
}

void NaJanelaPesagem(const std::function<void()>& Abre, const std::function<void(TFormPesagem&)>& Work) {
    QTimer::singleShot(0, [Work] {
        QVERIFY(FormPesagem);
        TFormPesagem& Janela = *FormPesagem;
        QVERIFY(QTest::qWaitForWindowActive(&Janela));
        Work(Janela);
        if (FormPesagem && FormPesagem->isVisible()) FormPesagem->done(ModalForm::mrClose);
    });
    Abre();
    QVERIFY(!FormPesagem);
}
