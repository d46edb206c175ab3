#pragma once

#include "Auditoria.h"
#include "VerificacaoCopia.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class DbBackup;
class DbConnection;
class QThread;

// What a copy was made into and found to hold.
struct TCopiaFeita {
    QString Arquivo;
    TCopiaVerificada Verificacao;
};
Q_DECLARE_METATYPE(TCopiaFeita)

// How the copy shares the window's thread: pages per engine step, and how long the steps of one
// turn may take (at least one step is made each turn).
struct TRitmoCopia {
    int PaginasPorPasso = 64;
    int MsPorVez = 5;
};

// A copy of the station's file into a backup folder while the program works: copied a few pages at
// a time on the program's own connection (so that a save made meanwhile reaches the copy rather
// than starting it over), under a temporary name; then checked, off the window's thread, renamed as
// LOCAL-<yyyyMMdd-HHmmss>.DB only once it is whole and good, and the folder's older copies thinned
// (RotacaoCopias.h). One copy at a time.
class TCopiaSeguranca : public QObject {
    Q_OBJECT
public:
    // Conexao: the program's connection to the station's file.
    explicit TCopiaSeguranca(DbConnection& Conexao, TRitmoCopia Ritmo = {}, QObject* Parent = nullptr);
    ~TCopiaSeguranca() override;

    // Starts a copy into Pasta, keeping Manter copies besides one per month; Agora names it. Does
    // nothing while a copy runs.
    void Inicia(const QString& Pasta, int Manter, const QDateTime& Agora = QDateTime::currentDateTime());
    bool Copiando() const { return FCopiando; }

signals:
    // Pages copied of the file's pages so far.
    void Progresso(int Copiadas, int Total);
    void Concluida(const TCopiaFeita& Copia);
    // Why there is no copy, for the status bar: the folder, the disk or the check.
    void Falhou(const QString& Motivo);

private:
    void Passo();
    void Verifica();
    void Termina(const TCopiaFeita& Copia, const QString& Erro);
    // Adds the copy's row to the trail, or tries again shortly while the file is busy.
    void RegistraCopia(const TRegistroAuditoria& Registro, int Tentativa);
    void Falha(const QString& Motivo);

    DbConnection& FConexao;
    TRitmoCopia FRitmo;
    QTimer FPassos;
    std::unique_ptr<DbBackup> FCopia;
    std::unique_ptr<QThread> FVerificacao;
    std::atomic<bool> FParar{false};
    bool FCopiando = false;
    QString FPasta, FTemporario, FFinal;
    int FManter = 0;
    QDateTime FFeita;
    qint64 FUltimaChave = 0; // the newest weighing when the copy began: the copy must hold it
};
