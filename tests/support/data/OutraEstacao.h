#pragma once

#include "DbConnection.h"

#include <atomic>
#include <thread>

// Another station's transaction on the same database, open from construction: what it runs stays
// its own until ConfirmaQuandoEsperada commits it, on a thread of its own, once the program's
// connection waits for it (the file's wait for its lock, the server's wait for a lock), or after
// ten seconds without such a wait.
class OutraEstacao {
public:
    explicit OutraEstacao(const DbTarget& Alvo);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

    DbConnection Conexao;
    // Starts the thread that commits; Termina waits for it to end.
    void ConfirmaQuandoEsperada();
    void Termina();
    // Whether the commit came after a wait of the program's connection.
    bool Esperada() const { return FEsperada; }
    // What failed on the thread, once Termina returned; empty when nothing did.
    const QString& Erro() const { return FErro; }

private:
    bool AlguemEspera(DbConnection& Monitor) const;

    std::atomic<bool> FArquivoEspera{false}, FEsperada{false};
    QString FErro;
    std::thread FThread;
};
