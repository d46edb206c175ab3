#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

class DbConnection;

// Reads on a thread of its own, over a connection of its own to the same database as the program's
// connection, so that the window goes on meanwhile. The connection opens at the first read, and
// again after one that lost it. The latest read asked runs first: what is in sight now before what
// was scrolled past. Each answer is handed back on the thread that made this object, unless it was
// dropped (Cancela) on its way.
class TConexaoEmSegundoPlano {
public:
    // Runs on the reading thread, on its connection; what it returns runs back on the window's thread
    // with what it read. A read that raises is answered by Falha, with the error's text.
    using TLeitura = std::function<std::function<void()>(DbConnection& Conexao)>;
    using TFalha = std::function<void(const QString& Erro)>;

    // Conexao: the program's connection, whose database is read.
    explicit TConexaoEmSegundoPlano(DbConnection& Conexao);
    // Drops every read and waits a moment for the one running; a server that does not answer is not
    // waited for: its read ends on its own, and nothing of it comes back.
    ~TConexaoEmSegundoPlano();
    TConexaoEmSegundoPlano(const TConexaoEmSegundoPlano&) = delete;
    TConexaoEmSegundoPlano& operator=(const TConexaoEmSegundoPlano&) = delete;

    void Pede(TLeitura Leitura, TFalha Falha);
    // Drops every read asked so far: one waiting never runs, one running stops where it can (a
    // transaction it opened is let finish), and no answer of theirs comes back.
    void Cancela();

private:
    struct TEstado;
    static void Executa(const std::shared_ptr<TEstado>& Estado);

    DbConnection& FConexao;
    // Shared with the thread, which may outlive this object.
    std::shared_ptr<TEstado> FEstado;
    std::thread FThread;
    // Where the answers are handed back; answers still on their way are dropped with it.
    QObject FEntregas;
};
