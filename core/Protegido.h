#pragma once

#include "uAux.h"

#include <utility>

// Event handlers run through Protegido: an error one raises goes to the application's error
// report, and never travels back through Qt's event code, which does not allow it.

template <typename Funcao> void ExecutaProtegido(Funcao&& Handler) {
    try {
        std::forward<Funcao>(Handler)();
    } catch (const std::exception& E) {
        ApplicationHandleException(E);
    }
}

// A handler without arguments, for connect().
template <typename Funcao> auto Protegido(Funcao Handler) {
    return [Handler = std::move(Handler)]() mutable { ExecutaProtegido(Handler); };
}

// A member handler with the signal's arguments: Protegido(this, &TForm::BtnGravarClick).
template <typename Objeto, typename... Argumentos>
auto Protegido(Objeto* Alvo, void (Objeto::*Handler)(Argumentos...)) {
    return
        [Alvo, Handler](Argumentos... Valores) { ExecutaProtegido([&] { (Alvo->*Handler)(Valores...); }); };
}
