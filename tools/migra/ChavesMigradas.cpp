/*
 * Loads every MIGRACAO_CHAVE row of the station into memory once and prepares one INSERT.
 * DoServidor then answers from memory only, while Registra writes the row and the memory entry
 * together. The connection undoes the memory entry if the open transaction rolls back, so memory
 * matches what was committed.
 */
#include "ChavesMigradas.h"

#include "DbConnection.h"

TChavesMigradas::TChavesMigradas(DbConnection& Servidor, const QString& Estacao)
    : FServidor(Servidor), FEstacao(Estacao) {
    StatementPtr Le = Servidor.Prepare(QStringLiteral(
        "SELECT TABELA, CHAVE_ARQUIVO, CHAVE_SERVIDOR FROM MIGRACAO_CHAVE WHERE ESTACAO = ?1"));
    Le->Bind(1, Estacao);
    // Rows are grouped by table; a repeated file key in one table keeps the last server key read.
    while (Le->Step())
        FChaves[Le->Text(0)].insert(Le->Int64(1), Le->Int64(2));
    FGrava = Servidor.Prepare(QStringLiteral("INSERT INTO MIGRACAO_CHAVE (ESTACAO, TABELA, CHAVE_ARQUIVO,"
                                             " CHAVE_SERVIDOR) VALUES (?1, ?2, ?3, ?4)"));
}

TChavesMigradas::~TChavesMigradas() = default;

std::optional<qint64> TChavesMigradas::DoServidor(const QString& Tabela, qint64 Chave) const {
    const auto DaTabela = FChaves.constFind(Tabela);
    if (DaTabela == FChaves.constEnd()) return std::nullopt;
    const auto Achada = DaTabela->constFind(Chave);
    if (Achada == DaTabela->constEnd()) return std::nullopt;
    return *Achada;
}

void TChavesMigradas::Registra(const QString& Tabela, qint64 Chave, qint64 ChaveServidor) {
    FGrava->Bind(1, FEstacao);
    FGrava->Bind(2, Tabela);
    FGrava->Bind(3, Chave);
    FGrava->Bind(4, ChaveServidor);
    FGrava->StepToEnd();
    FChaves[Tabela].insert(Chave, ChaveServidor);
    // Tabela and Chave are captured by value because the undo runs later, at rollback; this object
    // must still exist then.
    FServidor.UndoOnRollback([this, Tabela, Chave] { FChaves[Tabela].remove(Chave); });
}
