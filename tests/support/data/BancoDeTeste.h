#pragma once

#include "ContextoTrabalho.h"
#include "TestSupport.h"
#include "UnitDataLocal.h"

#include <memory>

// A database as the program leaves it after its start-up checks, in a temporary folder, for the
// test's lifetime; what the program logs and shows is caught meanwhile.
struct BancoDeTeste {
    TestFolder Folder;
    Recorder Record;
    TContextoSimples Context;
    std::unique_ptr<TDataLocal> Local = std::make_unique<TDataLocal>(&Context);
    BancoDeTeste() {
        Local->VerificaEquipamento();
        Local->VerificaEmpresa();
        Local->VerificaUsuario();
    }
};
