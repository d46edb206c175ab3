#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class DbConnection;
struct DbTarget;
class QThread;

// The search index's long catch-up (AtualizaIndiceBusca), run on a thread of its own over a
// connection of its own to the same database, so that the window is never held up by it; between
// its steps the database is left free for a moment, for this program and others to write. A search waits
// for it (EmAndamento) rather than answering from a partial index.
class TPreparoBusca : public QObject {
    Q_OBJECT
public:
    // Conexao: the program's connection, whose database the catch-up works on.
    explicit TPreparoBusca(DbConnection& Conexao, QObject* Parent = nullptr);
    // A catch-up still running stops after its step; the rest is done at the next start.
    ~TPreparoBusca() override;

    // Starts the catch-up when more writes wait for the index than a search takes in itself
    // without holding the window up; nothing when it runs already, or failed (the search then
    // catches up itself, and says what fails).
    void Inicia();
    bool EmAndamento() const { return bool(FThread); }
    // How far the running catch-up has come, 0 to 100.
    int Percentual() const { return FPercentual; }

signals:
    void Progresso(int Percentual);
    // The catch-up ended: the index is up to date, or it failed and the error was logged.
    void Concluido();

private:
    // On the catch-up's thread.
    void Executa(const DbTarget& Alvo);
    void Terminou();

    DbConnection& FConexao;
    std::unique_ptr<QThread> FThread;
    std::atomic<bool> FParar{false};
    int FPercentual = 0;
    bool FFalhou = false;
    // The catch-up's error, written on its thread before it finishes; empty when none.
    QString FErro;
};
