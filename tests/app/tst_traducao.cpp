// Qt's own texts (buttons, print and file dialogs) in Portuguese under the program's application object.
#include "TestSupportUi.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

class TestTraducao : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(
            QCoreApplication::translate(Contexto.toLatin1().constData(), Original.toLatin1().constData()),
            Traduzido);
    }

    void BotoesDaCaixaDeMensagem() {
        QMessageBox Box(QMessageBox::NoIcon, QString(), QStringLiteral("Texto"),
                        QMessageBox::Cancel | QMessageBox::Close);
        QCOMPARE(Box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(Box.button(QMessageBox::Close)->text(), QStringLiteral("Fechar"));
    }
};

VTM_TEST_MAIN(TestTraducao)
#include "tst_traducao.moc"
