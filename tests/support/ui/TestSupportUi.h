#pragma once

// What the tests of windows add: typing as the operator does, working in a modal window, and a
// main under the program's own application object.
#include "TestSupport.h"
#include "VtmApplication.h"

#include <functional>

class QWidget;

// Types Text into Widget key by key, as QTest::keyClicks does, accented letters too (a key per
// character: Qt's key codes of Latin-1 letters are their capitals).
void TypeText(QWidget* Widget, const QString& Text);

// Base/SERVIDOR.ini in the working folder, naming the server Conexao for the station PORTARIA-A: the
// program started there works on that server.
void EscreveServidorIni(const QString& Conexao);

// Runs Work in the modal window of class Tipo (a dialog: a message box too) that Abre opens, once it
// is there and active (looked for during five seconds at most); closes it afterwards when Work left
// it open, so that a failed check never hangs the test.
void NaJanelaModal(const QMetaObject& Tipo, const std::function<void()>& Abre,
                   const std::function<void(QWidget&)>& Work);

template <typename T> void NaJanela(const std::function<void()>& Abre, const std::function<void(T&)>& Work) {
    NaJanelaModal(T::staticMetaObject, Abre, [&Work](QWidget& Janela) { Work(static_cast<T&>(Janela)); });
}

// A test main that runs under the program's own application object.
#define VTM_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char** argv) {                                                                        \
        VtmApplication Application(argc, argv);                                                              \
        TestClass Test;                                                                                      \
        return QTest::qExec(&Test, argc, argv);                                                              \
    }
