#include "TestSupportUi.h"

#include <QTest>

void TypeText(QWidget* Widget, const QString& Text) {
    for (const QChar Character : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key(Character.toUpper().unicode()), QString(Character),
                            Qt::NoModifier);
}
