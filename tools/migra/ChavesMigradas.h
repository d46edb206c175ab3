#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class DbConnection;
class DbStatement;

// What the rows of one station's file became on the server (MIGRACAO_CHAVE): for each table, the
// file's key and the server's. A row is recorded in the transaction that copies it, so that a copy
// stopped anywhere, run again, copies what was left and nothing twice.
class TChavesMigradas {
public:
    TChavesMigradas(DbConnection& Servidor, const QString& Estacao);
    ~TChavesMigradas();
    TChavesMigradas(const TChavesMigradas&) = delete;
    TChavesMigradas& operator=(const TChavesMigradas&) = delete;

    const QString& Estacao() const { return FEstacao; }
    // The server's key of the file's row Chave of Tabela; nothing when not copied.
    std::optional<qint64> DoServidor(const QString& Tabela, qint64 Chave) const;
    // Records it in the open transaction; forgotten again if the transaction is rolled back.
    void Registra(const QString& Tabela, qint64 Chave, qint64 ChaveServidor);

private:
    DbConnection& FServidor;
    QString FEstacao;
    QHash<QString, QHash<qint64, qint64>> FChaves;
    std::unique_ptr<DbStatement> FGrava;
};
