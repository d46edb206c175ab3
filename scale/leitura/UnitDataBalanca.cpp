#include "UnitDataBalanca.h"

#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "PesoDigitado.h"
#include "UnitDataPesagem.h"
#include "Windows1252.h"
#include "uAux.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>

#include <cmath>

TDataBalanca* DataBalanca = nullptr;

namespace {
constexpr int TempoLeitura = 2000;
} // namespace

TDataBalanca::TDataBalanca(DbConnection& Conexao, QObject* Owner) : QObject(Owner), FConexao(Conexao) {
    Balanca.OnLePeso = [this](double Peso, const QByteArray& Resposta) { BalancaLePeso(Peso, Resposta); };
    FRelogio.start();
}

TDataBalanca::~TDataBalanca() {
    DataModuleDestroy();
    if (DataBalanca == this) DataBalanca = nullptr;
}

void TDataBalanca::DataModuleDestroy() {
    if (Balanca.Ativo()) Balanca.Desativar();
}

void TDataBalanca::ConfiguraBalanca() {
    const TConfigBalanca Config = TConfigBalanca::Le(TConfiguracao(FConexao));
    Config.Aplica(Balanca);
    Balanca.SetArqLOG(QDir::current().filePath(QStringLiteral("Log/Balanca.txt")));
    FEstavel = TPesoEstavel(Config.RegraEstavel());
    FSilencio = Config.Silencio();
    FUltimoMonitorado.reset();
}

std::optional<qint64> TDataBalanca::Silencio() const {
    if (!Balanca.Ativo() || !Balanca.MonitorarBalanca() || !FUltimoMonitorado) return std::nullopt;
    const qint64 Calado = FRelogio.elapsed() - *FUltimoMonitorado;
    if (Calado < FSilencio) return std::nullopt;
    return Calado;
}

QString TDataBalanca::Ligacao() const {
    if (!Balanca.Ativo()) return QStringLiteral("Balança desligada");
    if (const std::optional<qint64> Calado = Silencio())
        return QStringLiteral("Sem resposta há %1 s").arg(*Calado / 1000);
    return QStringLiteral("Balança ligada");
}

bool TDataBalanca::MonitorarInicial() const {
    return TConfigBalanca::Le(TConfiguracao(FConexao)).MonitorarInicial();
}

void TDataBalanca::LePeso() { Balanca.LePeso(TempoLeitura); }

bool TDataBalanca::LePesoEstavel() {
    const TConfigBalanca Config = TConfigBalanca::Le(TConfiguracao(FConexao));
    const QDeadlineTimer Limite(Config.EstavelTimeout());
    do
        LePeso();
    while (!Estavel() && !Limite.hasExpired());
    if (Estavel()) return true;
    if (DataPesagem && DataPesagem->CdsLeitura.Active()) {
        DataPesagem->CdsLeitura.Edit();
        DataPesagem->CdsLeitura.FieldByName(QStringLiteral("MENSAGEM"))
            .SetAsString(QStringLiteral("Peso instável: a balança não estabilizou em %1 s.")
                             .arg(QLocale().toString(Config.EstavelTimeout() / 1000.0)));
    }
    return false;
}

void TDataBalanca::NovaLeitura() {
    FUltima.reset();
    emit Leu();
}

std::optional<qint64> TDataBalanca::IdadeLeitura() const {
    if (!FUltima) return std::nullopt;
    return FRelogio.elapsed() - FUltima->Momento;
}

std::optional<QString> TDataBalanca::ConfereGravacao(CachedRecordSet& Leitura) const {
    const double Peso = Leitura.FieldByName(QStringLiteral("PESO")).AsFloat();
    const TConfigBalanca Config = TConfigBalanca::Le(TConfiguracao(FConexao));
    // The record keeps four decimal places of what the scale read.
    const bool DaBalanca = FUltima && std::abs(FUltima->Peso - Peso) < 1e-4;
    // A scale state (no weight, unstable, negative, failed read, overload) is never a weight.
    if (Peso <= 0) return QStringLiteral("Sem leitura válida da balança.");
    if (!DaBalanca) {
        if (!Config.PesoManualPermitido())
            return QStringLiteral("Peso digitado não é permitido nesta estação: leia o peso na balança.");
        Leitura.Edit();
        Leitura.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(MensagemPesoDigitado);
        Leitura.FieldByName(QStringLiteral("CONECTADO")).SetAsInteger(0);
        return std::nullopt;
    }
    if (!FUltima->Estavel) return QStringLiteral("Peso instável: aguarde a balança estabilizar.");
    // A silent indicator may have had the truck leave since: its last weight is old too.
    if (*IdadeLeitura() >= Config.Validade() || Silencio())
        return QStringLiteral("Leitura antiga: leia o peso novamente.");
    return std::nullopt;
}

QString TDataBalanca::MensagemDoPeso(double Peso, double UltimoPesoLido) {
    if (Peso > 0) return QStringLiteral("Leitura OK !");
    // The whole part tells the state (-1.5 is unstable); any other, a failed reading among them,
    // leaves the message as it was.
    const double Estado = std::trunc(UltimoPesoLido);
    if (Estado == VtmPeso::Sobrecarga) return QStringLiteral("Sobrepeso!");
    if (Estado == VtmPeso::Negativo) return QStringLiteral("Peso Negativo!");
    if (Estado == VtmPeso::Instavel) return QStringLiteral("Peso Instavel! \r\nTente Nova Leitura");
    if (Estado == VtmPeso::SemPeso) return QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!");
    return {};
}

void TDataBalanca::BalancaLePeso(double Peso, const QByteArray& Resposta) {
    // A reading while monitoring came unasked (a request turns the monitor off while it waits): from
    // then on the indicator is watched for silence, and any answer it sends shows it alive.
    if (!Resposta.isEmpty() && (Balanca.MonitorarBalanca() || FUltimoMonitorado))
        FUltimoMonitorado = FRelogio.elapsed();
    // Readings that arrive while no weighing window is open are dropped.
    if (!DataPesagem || !DataPesagem->CdsLeitura.Active()) return;
    CachedRecordSet& Leitura = DataPesagem->CdsLeitura;
    Leitura.Edit();
    Leitura.FieldByName(QStringLiteral("DATAHORA")).SetAsDateTime(QDateTime::currentDateTime());
    Leitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(Peso);
    Leitura.FieldByName(QStringLiteral("RESPOSTA")).SetAsString(Converte(Resposta));
    Leitura.FieldByName(QStringLiteral("ULTIMO")).SetAsFloat(Balanca.UltimoPesoLido());
    Leitura.FieldByName(QStringLiteral("CONECTADO")).SetAsInteger(BoolToInt(Balanca.Ativo()));
    Leitura.FieldByName(QStringLiteral("MONITORADO")).SetAsInteger(BoolToInt(Balanca.MonitorarBalanca()));
    const QString Mensagem = MensagemDoPeso(Peso, Balanca.UltimoPesoLido());
    if (!Mensagem.isEmpty()) Leitura.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(Mensagem);
    const qint64 Momento = FRelogio.elapsed();
    FUltima = TUltima{Peso, Momento, FEstavel.Acrescenta(Peso, Momento)};
    emit Leu();
}

QString TDataBalanca::Converte(const QByteArray& Resposta) {
    constexpr qsizetype Limite = 128;
    QString Texto;
    // Every byte takes at least two characters: a long burst is cut before it is converted.
    for (const char Byte : Resposta.left(Limite / 2)) {
        const char16_t Code = Windows1252(static_cast<unsigned char>(Byte));
        const bool Imprimivel = Code >= 32 && Code <= 126 && Code != '"' && Code != '\'' && Code != '`';
        if (Imprimivel)
            Texto += QChar(Code);
        else
            Texto += QLatin1Char('#') + QString::number(Code);
        Texto += QLatin1Char(' ');
    }
    return Texto.left(Limite);
}
