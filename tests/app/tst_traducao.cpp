// Qt's own texts (buttons, print and file dialogs) in Portuguese under the program's application object.
#include "TestSupportUi.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class TestTraducao : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs before the test functions. A missing Qt translation file fails here with
    // its path and the package to install, and the application object must report that it loaded
    // the file.
    void initTestCase() {
        QVERIFY2(QFile::exists(VtmApplication::ArquivoTraducaoQt()),
                 qPrintable(
                     QStringLiteral("Faltam as traduções do Qt (%1): instale o pacote qt6-translations-l10n")
                         .arg(VtmApplication::ArquivoTraducaoQt())));
        QVERIFY(static_cast<VtmApplication*>(QCoreApplication::instance())->TraducaoQtCarregada());
    }

    void TextosDoQt_data() {
        QTest::addColumn<QString>("Contexto");
        QTest::addColumn<QString>("Original");
        QTest::addColumn<QString>("Traduzido");
        QTest::newRow("cancel") << QStringLiteral("QPlatformTheme") << QStringLiteral("Cancel")
                                << QStringLiteral("Cancelar");
        QTest::newRow("close") << QStringLiteral("QPlatformTheme") << QStringLiteral("Close")
                               << QStringLiteral("Fechar");
        QTest::newRow("yes") << QStringLiteral("QPlatformTheme") << QStringLiteral("&Yes")
                             << QStringLiteral("&Sim");
        QTest::newRow("print") << QStringLiteral("QPrintDialog") << QStringLiteral("Print")
                               << QStringLiteral("Imprimir");
    }
    void TextosDoQt() {
        QFETCH(QString, Contexto);
        QFETCH(QString, Original);
        QFETCH(QString, Traduzido);
        // The context and source text are passed as Latin-1 bytes. The "&" mnemonic marker
        // survives translation, as in &Sim.
        QCOMPARE(
            QCoreApplication::translate(Contexto.toLatin1().constData(), Original.toLatin1().constData()),
            Traduzido);
    }

    void BotoesDaCaixaDeMensagem() {
        // The box's standard buttons take their labels from the loaded Qt translation, so Cancel
        // and Close read in Portuguese.
        QMessageBox Box(QMessageBox::NoIcon, QString(), QStringLiteral("Texto"),
                        QMessageBox::Cancel | QMessageBox::Close);
        QCOMPARE(Box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(Box.button(QMessageBox::Close)->text(), QStringLiteral("Fechar"));
    }

    // The question box the application object puts behind Pergunta: "Sim" and "Não", named also
    // without Qt's translation; Enter gives the default answer, yes unless told, and Esc no.
    void PerguntaSimNao_data() {
        QTest::addColumn<int>("Tecla");
        QTest::addColumn<bool>("PadraoNao");
        QTest::addColumn<bool>("Resposta");
        QTest::newRow("enter") << int(Qt::Key_Return) << false << true;
        QTest::newRow("esc") << int(Qt::Key_Escape) << false << false;
        QTest::newRow("enter, no by default") << int(Qt::Key_Return) << true << false;
        QTest::newRow("esc, no by default") << int(Qt::Key_Escape) << true << false;
    }
    void PerguntaSimNao() {
        QFETCH(int, Tecla);
        QFETCH(bool, PadraoNao);
        QFETCH(bool, Resposta);
        const QString Pesar =
            PadraoNao ? QStringLiteral("Descartar esta pesagem?")
                      : QStringLiteral("A placa ABC1D23 tem a pesagem 000000123 em aberto.\r\nDeseja pesar a "
                                       "saída dessa pesagem?");
        QStringList Botoes;
        QString Texto;
        // Pergunta blocks in a modal loop, so the box is handled from a zero-delay timer that runs
        // inside that loop. The timer finds the visible QMessageBox among the top-level widgets,
        // records its text and button labels, saves a screenshot and presses the row's key.
        QTimer::singleShot(0, [&] {
            for (QWidget* Janela : QApplication::topLevelWidgets())
                if (auto* Box = qobject_cast<QMessageBox*>(Janela); Box && Box->isVisible()) {
                    Texto = Box->text();
                    for (QAbstractButton* Botao : Box->buttons())
                        Botoes << Botao->text();
                    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                    Box->grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/") +
                                     (PadraoNao ? QStringLiteral("pergunta_descartar.png")
                                                : QStringLiteral("pergunta_placa_aberta.png")));
                    QTest::keyClick(Box, Qt::Key(Tecla));
                }
        });
        // Enter gives Sim unless TPadraoPergunta::Nao is passed, and Esc always gives Não, which
        // produces the four expected answers.
        QCOMPARE(Pergunta(Pesar, PadraoNao ? TPadraoPergunta::Nao : TPadraoPergunta::Sim), Resposta);
        QCOMPARE(Texto, Pesar);
        // Sorting makes the comparison independent of the order in which the buttons are listed.
        // Both labels carry the "&" mnemonic.
        Botoes.sort();
        QCOMPARE(Botoes, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
    }
};

VTM_TEST_MAIN(TestTraducao)
#include "tst_traducao.moc"
