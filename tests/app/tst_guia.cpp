// The operator's guide: F1 and the menu's "Ajuda" open it, what it refers to is there, Esc closes it.
#include "Frame.MenuItem.h"
#include "TestSupportUi.h"
#include "UnitGuia.h"
#include "UnitPrincipal.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

namespace {
// What the document refers to and cannot show: a picture that does not load, a link to an anchor
// it does not have.
QStringList Quebrados(QTextBrowser& Texto) {
    // One pass over every fragment of every block gathers three lists: picture names, the anchor
    // names the text declares, and the non-empty link targets.
    QStringList Imagens, Ancoras, Links;
    for (QTextBlock Bloco = Texto.document()->begin(); Bloco.isValid(); Bloco = Bloco.next())
        for (auto Parte = Bloco.begin(); !Parte.atEnd(); ++Parte) {
            const QTextCharFormat Formato = Parte.fragment().charFormat();
            if (Formato.isImageFormat()) Imagens << Formato.toImageFormat().name();
            // Anchor names are taken from every fragment, not only from links, so a link's target
            // may be declared anywhere in the text.
            Ancoras << Formato.anchorNames();
            if (Formato.isAnchor() && !Formato.anchorHref().isEmpty()) Links << Formato.anchorHref();
        }
    QStringList Faltam;
    // No picture at all counts as a fault in itself, so a guide that lost every image cannot pass
    // just by having nothing to check.
    if (Imagens.isEmpty()) Faltam << QStringLiteral("(no picture at all)");
    for (const QString& Nome : Imagens) {
        // The name goes through the browser's own resource lookup, the same one it uses to show
        // the picture.
        const QVariant Dado = Texto.loadResource(QTextDocument::ImageResource, QUrl(Nome));
        QImage Imagem = qvariant_cast<QImage>(Dado);
        // The resource may come back as an image or as raw bytes; bytes are decoded here, and a
        // name that gives neither stays null and is listed.
        if (Dado.typeId() == QMetaType::QByteArray) Imagem.loadFromData(Dado.toByteArray());
        if (Imagem.isNull()) Faltam << Nome;
    }
    // Only a "#name" link whose anchor was seen passes: "#teclas" needs an anchor "teclas", and
    // any other link, an outside address included, is listed as broken.
    for (const QString& Link : Links)
        if (!Link.startsWith(QLatin1Char('#')) || !Ancoras.contains(Link.mid(1))) Faltam << Link;
    return Faltam;
}
} // namespace

class TestGuia : public QObject {
    Q_OBJECT
private slots:
    // Abre branches on these numbers: 0 is F1 on the main window, 1 a mouse click on Ajuda, 2
    // Return on Ajuda once it has the focus.
    void Abre_data() {
        QTest::addColumn<int>("Modo");
        QTest::newRow("F1") << 0;
        QTest::newRow("clique em Ajuda") << 1;
        QTest::newRow("Enter em Ajuda") << 2;
    }

    void Abre() {
        QFETCH(int, Modo);
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        Form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form));
        QCOMPARE(Form.MenuItemAjuda->TextDescricao(), QStringLiteral("Ajuda"));
        QVERIFY(Form.MenuItemAjuda->isEnabled());
        // It is set only at the end of the guide's callback, so it stays false when a check there
        // fails before Esc is pressed.
        bool Fechou = false;
        NaJanela<TFormGuia>(
            [&] {
                if (Modo == 0) {
                    QTest::keyClick(&Form, Qt::Key_F1);
                } else if (Modo == 1) {
                    QTest::mouseClick(Form.MenuItemAjuda, Qt::LeftButton);
                } else {
                    Form.MenuItemAjuda->setFocus();
                    QTest::keyClick(Form.MenuItemAjuda, Qt::Key_Return);
                }
            },
            [&](TFormGuia& Guia) {
                QCOMPARE(Guia.windowTitle(), QStringLiteral("Guia do operador"));
                QVERIFY(Guia.TextGuia->toPlainText().startsWith(QStringLiteral("Guia do operador")));
                QVERIFY2(Guia.width() <= 1024 && Guia.height() <= 728,
                         "larger than 1024×728, a 1024×768 screen less its taskbar");
                if (Modo == 0) {
                    // Only the F1 row saves the picture, so it is written once and not once per
                    // row.
                    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
                    QVERIFY(Guia.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/guia.png")));
                }
                // Read from the keyboard: the page keys scroll it.
                QTest::keyClick(Guia.TextGuia, Qt::Key_PageDown);
                // The bar starts at 0, so a value above 0 means the page key moved it, which also
                // needs the text to be longer than one page.
                QVERIFY(Guia.TextGuia->verticalScrollBar()->value() > 0);
                QTest::keyClick(Guia.TextGuia, Qt::Key_Escape);
                Fechou = !Guia.isVisible();
            });
        QVERIFY(Fechou);
        // Opening, scrolling and closing the guide recorded no message.
        QVERIFY(Record.Messages.isEmpty());
    }

    // The guide is built but never shown; only its document is checked.
    void PicturesAndLinksResolve() {
        TFormGuia Guia;
        QVERIFY(!Guia.TextGuia->toPlainText().isEmpty());
        // Comparing with an empty list makes a failure print each broken picture and link by name.
        QCOMPARE(Quebrados(*Guia.TextGuia), QStringList());
    }
};

VTM_TEST_MAIN(TestGuia)
#include "tst_guia.moc"
