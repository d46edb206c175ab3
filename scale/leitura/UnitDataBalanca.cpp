#include "UnitDataBalanca.h"

#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "PesoDigitado.h"
#include "UnitDataPesagem.h"
#include "VtmBALClass.h"
#include "Windows1252.h"
#include "uAux.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <cmath>

TDataBalanca* DataBalanca = nullptr;

TDataBalanca::TDataBalanca(DbConnection& Conexao, QObject* Owner)
    : QObject(Owner), FConexao(Conexao), FLeitor(new TLeitorBalanca) {
    FLeitor->moveToThread(&FThread);
    connect(FLeitor, &TLeitorBalanca::Leu, this, &TDataBalanca::BalancaLePeso);
    connect(FLeitor, &TLeitorBalanca::Ligacao, this, &TDataBalanca::LigacaoMudou);
    connect(FLeitor, &TLeitorBalanca::Falhou, this, [this](const QString& Mensagem) {
        FLeituraFalhou = true;
        emit Falhou(Mensagem);
    });
    connect(FLeitor, &TLeitorBalanca::Terminou, this, &TDataBalanca::LeituraTerminada);
    connect(FLeitor, &TLeitorBalanca::Avisou, this, &TDataBalanca::Avisou);
    FThread.start();
    FRelogio.start();
}

TDataBalanca::~TDataBalanca() {
    // The component goes on its own thread, letting go of its port; what it still sends is dropped.
    FLeitor->Cancelar = true;
    QMetaObject::invokeMethod(
        FLeitor, [Leitor = FLeitor] { delete Leitor; }, Qt::BlockingQueuedConnection);
    FThread.quit();
    FThread.wait();
    if (DataBalanca == this) DataBalanca = nullptr;
}

void TDataBalanca::ConfiguraBalanca() {
    const TConfigBalanca Config = TConfigBalanca::Le(TConfiguracao(FConexao));
    Config.Confere();
    FConfig = Config;
    FEstavel = TPesoEstavel(Config.RegraEstavel());
}

QString TDataBalanca::ArqLog() const { return QDir::current().filePath(QStringLiteral("Log/Balanca.txt")); }

bool TDataBalanca::MonitorarInicial() const {
    return TConfigBalanca::Le(TConfiguracao(FConexao)).MonitorarInicial();
}

void TDataBalanca::Ativar(bool Monitorar) {
    ConfiguraBalanca();
    FLeitor->Cancelar = true; // a request of the earlier activation ends
    FLeitor->Ordena([Config = FConfig, Log = ArqLog(), Monitorar](TLeitorBalanca& Leitor) {
        Leitor.Ativar(Config, Log, Monitorar);
    });
}

void TDataBalanca::Desativar() {
    FLeitor->Cancelar = true;
    FLeitor->Ordena([](TLeitorBalanca& Leitor) { Leitor.Desativar(); });
}

void TDataBalanca::SetMonitorar(bool Monitorar) {
    FLeitor->Ordena([Monitorar](TLeitorBalanca& Leitor) { Leitor.SetMonitorar(Monitorar); });
}

void TDataBalanca::LePeso() {
    // The stored settings, checked as "+" checks them: the scale reads as the station is set up now.
    ConfiguraBalanca();
    FLendo = true;
    FLeituraFalhou = false;
    FLeitor->Cancelar = false;
    emit Mudou();
    FLeitor->Ordena([Config = FConfig, Log = ArqLog()](TLeitorBalanca& Leitor) {
        Leitor.LeEstavel(Config, Log, Config.EstavelTimeout());
    });
}

void TDataBalanca::CancelaLeitura() { FLeitor->Cancelar = true; }

void TDataBalanca::LeituraTerminada(bool Aceito) {
    FLendo = false;
    // The request's rule took its last reading, timed as read: the one written last here. Timed
    // again on arrival it could fall a little short of the rule's span.
    if (Aceito && FUltima && FUltima->Peso > 0) FUltima->Estavel = true;
    // Timed out with a weight that never settled: the panel says so. A state the indicator reported
    // already has its own message.
    if (!Aceito && !FLeituraFalhou && !FLeitor->Cancelar && FUltima && FUltima->Peso > 0 && DataPesagem &&
        DataPesagem->CdsLeitura.Active()) {
        DataPesagem->CdsLeitura.Edit();
        DataPesagem->CdsLeitura.FieldByName(QStringLiteral("MENSAGEM"))
            .SetAsString(QStringLiteral("Peso instável: a balança não estabilizou em %1 s.")
                             .arg(QLocale().toString(FConfig.EstavelTimeout() / 1000.0)));
    }
    emit Mudou();
    emit Terminou();
}

void TDataBalanca::LigacaoMudou(TLigacao Estado, qint64 CaladoMs) {
    FLigacao = Estado;
    if (Estado == TLigacao::Silencio) {
        FCaladoDesde = FRelogio.elapsed() - CaladoMs;
        FPerdidaEm = FRelogio.elapsed();
    }
    emit Mudou();
}

QString TDataBalanca::Ligacao() const {
    switch (FLigacao) {
    case TLigacao::Desligada:
        return QStringLiteral("Balança desligada");
    case TLigacao::Conectando:
        return QStringLiteral("Conectando…");
    case TLigacao::Ligada:
        return QStringLiteral("Balança ligada");
    case TLigacao::Silencio:
        break;
    }
    return QStringLiteral("Sem resposta há %1 s").arg((FRelogio.elapsed() - FCaladoDesde) / 1000);
}

void TDataBalanca::NovaLeitura() {
    FUltima.reset();
    emit Leu();
}

std::optional<qint64> TDataBalanca::IdadeLeitura() const {
    if (!FUltima) return std::nullopt;
    return FRelogio.elapsed() - FUltima->Momento;
}

bool TDataBalanca::DaBalanca(double Peso) const {
    // The record keeps four decimal places of what the scale read.
    return FUltima && std::abs(FUltima->Peso - Peso) < 1e-4;
}

bool TDataBalanca::PesoDigitado(CachedRecordSet& Leitura) const {
    const double Peso = Leitura.FieldByName(QStringLiteral("PESO")).AsFloat();
    return Peso > 0 && !DaBalanca(Peso);
}

std::optional<QString> TDataBalanca::ConfereGravacao(CachedRecordSet& Leitura) const {
    const double Peso = Leitura.FieldByName(QStringLiteral("PESO")).AsFloat();
    const TConfigBalanca Config = TConfigBalanca::Le(TConfiguracao(FConexao));
    // A scale state (no weight, unstable, negative, failed read, overload) is never a weight.
    if (Peso <= 0) return QStringLiteral("Sem leitura válida da balança.");
    if (!DaBalanca(Peso)) {
        if (!Config.PesoManualPermitido())
            return QStringLiteral("Peso digitado não é permitido nesta estação: leia o peso na balança.");
        Leitura.Edit();
        Leitura.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(MensagemPesoDigitado);
        Leitura.FieldByName(QStringLiteral("CONECTADO")).SetAsInteger(0);
        return std::nullopt;
    }
    if (!FUltima->Estavel) return QStringLiteral("Peso instável: aguarde a balança estabilizar.");
    // A link lost since the reading: the truck may have left meanwhile.
    if (FPerdidaEm && *FPerdidaEm >= FUltima->Momento)
        return QStringLiteral("A ligação com a balança caiu depois desta leitura: leia o peso novamente.");
    if (*IdadeLeitura() >= Config.Validade()) return QStringLiteral("Leitura antiga: leia o peso novamente.");
    return std::nullopt;
}

QString TDataBalanca::MensagemDoPeso(double Peso, double UltimoPesoLido) {
    if (Peso > 0) return QStringLiteral("Leitura OK !");
    // The whole part tells the state (-1.5 is unstable). The weight shows no number for a state, so
    // every one is named: a failed reading too, and any other result below zero is a negative weight.
    const double Estado = std::trunc(UltimoPesoLido);
    if (Estado == VtmPeso::Sobrecarga) return QStringLiteral("Sobrepeso!");
    if (Estado == VtmPeso::Instavel) return QStringLiteral("Peso Instavel! \r\nTente Nova Leitura");
    if (Estado == VtmPeso::SemPeso) return QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!");
    if (Estado == VtmPeso::FalhaLeitura)
        return QStringLiteral("Sem resposta da balança!\r\nConfira a ligação e tente nova leitura.");
    return QStringLiteral("Peso Negativo!");
}

void TDataBalanca::BalancaLePeso(double Peso, const QByteArray& Resposta, double Ultimo, bool Conectado,
                                 bool Monitorado) {
    // Readings that arrive while no weighing window is open are dropped.
    if (!DataPesagem || !DataPesagem->CdsLeitura.Active()) return;
    CachedRecordSet& Leitura = DataPesagem->CdsLeitura;
    Leitura.Edit();
    Leitura.FieldByName(QStringLiteral("DATAHORA")).SetAsDateTime(QDateTime::currentDateTime());
    Leitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(Peso);
    Leitura.FieldByName(QStringLiteral("RESPOSTA")).SetAsString(Converte(Resposta));
    Leitura.FieldByName(QStringLiteral("ULTIMO")).SetAsFloat(Ultimo);
    Leitura.FieldByName(QStringLiteral("CONECTADO")).SetAsInteger(BoolToInt(Conectado));
    Leitura.FieldByName(QStringLiteral("MONITORADO")).SetAsInteger(BoolToInt(Monitorado));
    Leitura.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(MensagemDoPeso(Peso, Ultimo));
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
