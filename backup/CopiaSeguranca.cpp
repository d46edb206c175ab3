#include "CopiaSeguranca.h"

#include "DbConnection.h"
#include "DbError.h"
#include "GravacaoNoDisco.h"
#include "RotacaoCopias.h"
#include "uAux.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <filesystem>

namespace {

QString PastaInacessivel(const QString& Pasta) {
    return QStringLiteral("Backup não realizado: a pasta %1 não está acessível. Verifique o pendrive/rede em "
                          "Configuração.")
        .arg(QDir::toNativeSeparators(Pasta));
}

qint64 UltimaChave(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(QStringLiteral("SELECT max(IDC_PESAGEM) FROM PESAGEM"));
    Consulta->Step();
    return Consulta->IsNull(0) ? 0 : Consulta->Int64(0);
}

qint64 ChaveMaxima(const QString& Arquivo) {
    DbConnection Copia;
    Copia.Database = Arquivo;
    Copia.Open();
    return UltimaChave(Copia);
}
} // namespace

TCopiaSeguranca::TCopiaSeguranca(DbConnection& Conexao, TRitmoCopia Ritmo, QObject* Parent)
    : QObject(Parent), FConexao(Conexao), FRitmo(Ritmo) {
    FPassos.setInterval(0);
    connect(&FPassos, &QTimer::timeout, this, &TCopiaSeguranca::Passo);
}

TCopiaSeguranca::~TCopiaSeguranca() {
    FPassos.stop();
    FCopia.reset();
    if (FVerificacao) {
        // The check stops within moments once asked to.
        FParar = true;
        FVerificacao->wait();
    }
    if (!FTemporario.isEmpty()) QFile::remove(FTemporario);
}

void TCopiaSeguranca::Inicia(const QString& Pasta, int Manter, const QDateTime& Agora) {
    if (FCopiando) return;
    // The folder itself is made when where it goes is there (the program's folder, a stick that is
    // plugged in, a network share that answers), never the path to it.
    if (!QFileInfo::exists(Pasta)) QDir().mkdir(Pasta);
    const QFileInfo Info(Pasta);
    if (!Info.isDir() || !Info.isWritable()) {
        Falha(PastaInacessivel(Pasta));
        return;
    }
    // A copy takes as much as the file: a disk without that room is said at once.
    const qint64 Necessario = QFileInfo(FConexao.Database).size();
    if (const qint64 Livre = QStorageInfo(Pasta).bytesAvailable(); Livre >= 0 && Livre < Necessario) {
        Falha(QStringLiteral(
                  "Backup não realizado: não há espaço na pasta %1 (a cópia precisa de %2 MB). Libere "
                  "espaço ou escolha outra pasta em Configuração.")
                  .arg(QDir::toNativeSeparators(Pasta))
                  .arg(qMax<qint64>(1, (Necessario + (1 << 20) - 1) >> 20)));
        return;
    }
    FPasta = Pasta;
    FManter = Manter;
    FFeita = Agora;
    FFinal = QDir(Pasta).filePath(NomeDaCopia(Agora));
    // Named so that no one takes it for a copy until it is whole.
    FTemporario = FFinal + QStringLiteral(".parcial");
    QFile::remove(FTemporario);
    FCopiando = true;
    try {
        FUltimaChave = UltimaChave(FConexao);
        FCopia = FConexao.Engine().BackupTo(FTemporario);
        if (!FCopia)
            throw EVtmError(QStringLiteral("Este banco de dados faz suas cópias no próprio servidor."));
    } catch (const std::exception& E) {
        Falha(QStringLiteral("Backup não realizado: %1").arg(ExceptionText(E)));
        return;
    }
    FPassos.start();
}

void TCopiaSeguranca::Passo() {
    QElapsedTimer Vez;
    Vez.start();
    try {
        bool Inteira = false;
        do
            Inteira = FCopia->Step(FRitmo.PaginasPorPasso);
        while (!Inteira && Vez.elapsed() < FRitmo.MsPorVez);
        emit Progresso(FCopia->PageCount() - FCopia->Remaining(), FCopia->PageCount());
        if (!Inteira) return;
    } catch (const std::exception& E) {
        FPassos.stop();
        FCopia.reset();
        Falha(QStringLiteral("Backup não realizado: %1").arg(ExceptionText(E)));
        return;
    }
    FPassos.stop();
    FCopia.reset();
    Verifica();
}

namespace {
// A copy's row in the trail, while the file is busy: tried again this often, this many times.
constexpr int IntervaloTrilhaMs = 500;
constexpr int TentativasTrilha = 120;
} // namespace

// The check reads every page of the copy: on a thread of its own, as long as it takes.
void TCopiaSeguranca::Verifica() {
    FParar = false;
    FVerificacao.reset(QThread::create([this, Original = FConexao.Database] {
        TCopiaFeita Copia{FFinal, VerificaCopia(FTemporario, [this] { return FParar.load(); })};
        QString Erro = Copia.Verificacao.Erro;
        try {
            if (Erro.isEmpty() && ChaveMaxima(FTemporario) < FUltimaChave)
                Erro = QStringLiteral(
                    "a cópia não tem todas as pesagens; será feita de novo no próximo horário.");
            if (Erro.isEmpty() && !GravaNoDisco(FTemporario))
                Erro = QStringLiteral("não foi possível terminar de gravar a cópia no disco.");
            // A copy made within the same second as the one before takes its place.
            std::error_code Falha;
            if (Erro.isEmpty())
                std::filesystem::rename(FTemporario.toStdU16String(), FFinal.toStdU16String(), Falha);
            if (Erro.isEmpty() && Falha)
                Erro = QStringLiteral("não foi possível dar o nome %1 à cópia.")
                           .arg(QDir::toNativeSeparators(FFinal));
            if (Erro.isEmpty())
                for (const QString& Velha : CopiasParaApagar(CopiasNaPasta(FPasta), FManter, FFeita.date(),
                                                             PesagensNoArquivo(Original), PesagensNoArquivo))
                    QFile::remove(Velha);
        } catch (const std::exception& E) {
            Erro = ExceptionText(E);
        }
        QMetaObject::invokeMethod(
            this, [this, Copia, Erro] { Termina(Copia, Erro); }, Qt::QueuedConnection);
    }));
    FVerificacao->start();
}

void TCopiaSeguranca::Termina(const TCopiaFeita& Copia, const QString& Erro) {
    FVerificacao->wait();
    FVerificacao.reset();
    if (!Erro.isEmpty()) {
        Falha(QStringLiteral("Backup não realizado: %1").arg(Erro));
        return;
    }
    FTemporario.clear();
    FCopiando = false;
    // Recorded once the copy is whole and named: a row written into the file before it was copied
    // would claim a copy that might yet fail. The copy itself is good whether or not its row is.
    RegistraCopia({TAcaoAuditoria::CopiaFeita,
                   {},
                   {},
                   std::nullopt,
                   {},
                   QJsonObject{{"ARQUIVO", QDir::toNativeSeparators(Copia.Arquivo)},
                               {"BYTES", QFileInfo(Copia.Arquivo).size()},
                               {"PESAGENS", Copia.Verificacao.Pesagens}},
                   {}},
                  0);
    emit Concluida(Copia);
}

void TCopiaSeguranca::RegistraCopia(const TRegistroAuditoria& Registro, int Tentativa) {
    // On a connection of its own that never waits: another program holding the file (or one of the
    // program's own threads writing it) must not hold the window, so a busy file is tried again a
    // little later instead, for a minute.
    try {
        DbConnection Conexao;
        Conexao.SetTarget(FConexao.Target());
        Conexao.Usuario = FConexao.Usuario;
        Conexao.BusyTimeoutMs = 0;
        Conexao.Open();
        RegistraAuditoria(Conexao, Registro);
    } catch (const EDbError& E) {
        if (E.Failure() != DbFailure::Damaged && Tentativa + 1 < TentativasTrilha) {
            QTimer::singleShot(IntervaloTrilhaMs, this,
                               [this, Registro, Tentativa] { RegistraCopia(Registro, Tentativa + 1); });
            return;
        }
        AdicionaLog(
            QStringLiteral("Uma cópia de segurança não foi registrada na auditoria: %1").arg(E.Message()));
    } catch (const std::exception& E) {
        AdicionaLog(QStringLiteral("Uma cópia de segurança não foi registrada na auditoria: %1")
                        .arg(ExceptionText(E)));
    }
}

void TCopiaSeguranca::Falha(const QString& Motivo) {
    if (!FTemporario.isEmpty()) QFile::remove(FTemporario);
    FTemporario.clear();
    FCopiando = false;
    AdicionaLog(Motivo);
    emit Falhou(Motivo);
}
