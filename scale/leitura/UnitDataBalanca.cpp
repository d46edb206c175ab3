#include "UnitDataBalanca.h"

#include "Configuracao.h"
#include "ConfiguracaoBalanca.h"
#include "UnitDataPesagem.h"
#include "Windows1252.h"
#include "uAux.h"

#include <QDateTime>
#include <QDir>

#include <cmath>

TDataBalanca* DataBalanca = nullptr;

namespace {
constexpr int TempoLeitura = 2000;
} // namespace

TDataBalanca::TDataBalanca(DbConnection& Conexao, QObject* Owner) : QObject(Owner), FConexao(Conexao) {
    Balanca.OnLePeso = [this](double Peso, const QByteArray& Resposta) { BalancaLePeso(Peso, Resposta); };
}

TDataBalanca::~TDataBalanca() {
    DataModuleDestroy();
    if (DataBalanca == this) DataBalanca = nullptr;
}

void TDataBalanca::DataModuleDestroy() {
    if (Balanca.Ativo()) Balanca.Desativar();
}

void TDataBalanca::ConfiguraBalanca() {
    TConfigBalanca::Le(TConfiguracao(FConexao)).Aplica(Balanca);
    Balanca.SetArqLOG(QDir::current().filePath(QStringLiteral("Log/Balanca.txt")));
}

bool TDataBalanca::MonitorarInicial() const {
    return TConfigBalanca::Le(TConfiguracao(FConexao)).MonitorarInicial();
}

void TDataBalanca::LePeso() { Balanca.LePeso(TempoLeitura); }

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
