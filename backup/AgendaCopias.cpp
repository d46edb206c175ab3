/*
 * Schedules the station's backups and keeps the status bar's text about them. FProxima is a
 * single-shot timer: Agenda re-arms it only after a copy concludes, fails or is skipped, so the
 * next interval counts from the outcome. FRevisao reviews the status every hour, because the
 * newest copy's age grows on its own. AvaliaSituacao rebuilds the text and the alert flag from the
 * last failure, the copies in the folder and the disk check. The configuration is read anew each
 * time, so a settings change counts from the next copy.
 */
#include "AgendaCopias.h"

#include "DbConnection.h"
#include "RegistroBackup.h"
#include "RotacaoCopias.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace {
constexpr qint64 MsPorHora = 3600 * 1000;
} // namespace

bool MesmoDisco(const QString& Pasta, const QString& Arquivo) {
    const QStorageInfo Destino(Pasta), Origem(Arquivo);
    // If either path cannot be resolved, for example a folder that does not exist yet, the answer
    // is "not the same disk".
    return Destino.isValid() && Origem.isValid() && Destino.device() == Origem.device();
}

TAgendaCopias::TAgendaCopias(DbConnection& Conexao, LeitorConfiguracao Configuracao, Relogio Agora,
                             TRitmoCopia Ritmo, QObject* Parent)
    : QObject(Parent), FConexao(Conexao), FConfiguracao(std::move(Configuracao)), FAgora(std::move(Agora)),
      FCopia(Conexao, Ritmo) {
    FProxima.setSingleShot(true);
    connect(&FProxima, &QTimer::timeout, this, [this] { Copia(false); });
    // The age of the newest copy grows while nothing happens.
    FRevisao.setInterval(int(MsPorHora));
    connect(&FRevisao, &QTimer::timeout, this, &TAgendaCopias::AvaliaSituacao);
    // The failure is cleared before the status is built, so the bar goes back to the newest copy's
    // date.
    connect(&FCopia, &TCopiaSeguranca::Concluida, this, [this] {
        FFalha.clear();
        AvaliaSituacao();
        Agenda();
    });
    connect(&FCopia, &TCopiaSeguranca::Falhou, this, &TAgendaCopias::Falhou);
}

void TAgendaCopias::Inicia() {
    FRevisao.start();
    RegistraPastaCopias(FConexao.Database, FConfiguracao().Pasta);
    // An interval of 0 means automatic copies are off: no copy at start, only the status.
    if (FConfiguracao().IntervaloH > 0)
        Copia(false);
    else
        AvaliaSituacao();
}

void TAgendaCopias::FazAgora() { Copia(true); }

void TAgendaCopias::Copia(bool MesmoSemMudanca) {
    // While a copy is running, further requests, including FazAgora, are ignored.
    if (FCopia.Copiando()) return;
    const TConfiguracaoBackup Configuracao = FConfiguracao();
    RegistraPastaCopias(FConexao.Database, Configuracao.Pasta);
    const std::vector<TCopiaNaPasta> Copias = CopiasNaPasta(Configuracao.Pasta);
    // Nothing written since the newest copy began: it holds all there is.
    if (!MesmoSemMudanca && !Copias.empty() &&
        QFileInfo(FConexao.Database).lastModified() <= Copias.front().Feita) {
        AvaliaSituacao();
        // A skipped copy still re-arms the timer, so the check repeats after the next interval.
        Agenda();
        return;
    }
    FCopia.Inicia(Configuracao.Pasta, Configuracao.Manter, FAgora());
}

void TAgendaCopias::Agenda() {
    const int Horas = FConfiguracao().IntervaloH;
    if (Horas > 0)
        FProxima.start(int(qMin<qint64>(Horas * MsPorHora, std::numeric_limits<int>::max())));
    else
        FProxima.stop();
}

void TAgendaCopias::Falhou(const QString& Motivo) {
    FFalha = Motivo;
    AvaliaSituacao();
    Agenda();
}

void TAgendaCopias::AvaliaSituacao() {
    const TConfiguracaoBackup Configuracao = FConfiguracao();
    const std::vector<TCopiaNaPasta> Copias = CopiasNaPasta(Configuracao.Pasta);
    QString Texto;
    bool Alerta = false;
    if (!FFalha.isEmpty()) {
        Texto = FFalha;
        Alerta = true;
    } else if (Copias.empty()) {
        // An enabled schedule with no copies yet shows nothing and no alert; only a disabled
        // schedule warns.
        Texto = Configuracao.IntervaloH > 0 ? QString() : QStringLiteral("Backup automático desligado.");
        Alerta = Configuracao.IntervaloH == 0;
    } else {
        const QDateTime Feita = Copias.front().Feita;
        // Whole hours, truncated. With a 6 h interval the alert starts at 12 h, and 50 h reads "há
        // 2 dias".
        const qint64 Horas = Feita.secsTo(FAgora()) / 3600;
        if (Configuracao.IntervaloH > 0 && Horas >= 2 * Configuracao.IntervaloH) {
            Texto = Horas >= 24 ? QStringLiteral("Último backup: há %1 dias").arg(Horas / 24)
                                : QStringLiteral("Último backup: há %1 horas").arg(Horas);
            Alerta = true;
        } else {
            Texto =
                QStringLiteral("Último backup: %1").arg(Feita.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
    }
    // The same-disk warning is added to any other text, joined by a dash only when there is one.
    // It does not by itself set Alerta.
    if (MesmoDisco(Configuracao.Pasta, FConexao.Database))
        Texto += QStringLiteral("%1Backup no mesmo disco do banco de dados: um defeito no disco perderia os "
                                "dois. Escolha outro disco ou um pendrive em Configuração.")
                     .arg(Texto.isEmpty() ? QString() : QStringLiteral(" — "));
    // The signal is emitted only on a change, so the hourly review usually emits nothing.
    if (Texto == FSituacao && Alerta == FAlerta) return;
    FSituacao = Texto;
    FAlerta = Alerta;
    emit SituacaoMudou();
}
