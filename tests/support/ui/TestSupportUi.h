#pragma once

// What the tests of windows add: typing as the operator does, and a main under the program's
// own application object.
#include "TestSupport.h"
#include "VtmApplication.h"

class QWidget;

// Types Text into Widget key by key, as QTest::keyClicks does, accented letters too (a key per
// character: Qt's key codes of Latin-1 letters are their capitals).
void TypeText(QWidget* Widget, const QString& Text);

// A test main that runs under the program's own application object.
#define VTM_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char** argv) {                                                                        \
        VtmApplication Application(argc, argv);                                                              \
        TestClass Test;                                                                                      \
        return QTest::qExec(&Test, argc, argv);                                                              \
    }
