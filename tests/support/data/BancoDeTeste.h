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
    // SQL on the file beside the program's connection: setting up, and reading what was stored.
    void Executa(const QString& Sql) const { ExecOnFile(Folder.DatabasePath(), Sql); }
    QString Valor(const QString& Sql) const { return ValueFromFile(Folder.DatabasePath(), Sql); }
    QStringList Linhas(const QString& Sql) const { return RowsFromFile(Folder.DatabasePath(), Sql); }
};
