/*
 * Checks, reads, stores and applies the scale's settings, which TConfigBalanca keeps as texts. Le
 * fills each field from its key, keeping the field's initialiser when the key is missing.
 * Problemas checks every field, and Grava and Confere refuse to go on when it finds anything. The
 * Opcao tables map the stored names of the serial settings to the port's values. The Numericos
 * table drives the reading, storing, checking and converting of each numeric setting. Aplica calls
 * Confere and then sets the model, serial settings, port and log limit on a TVtmBAL.
 */
#include "ConfiguracaoBalanca.h"

#include "Configuracao.h"
#include "VtmBAL.h"
#include "VtmDeviceSerial.h"
#include "VtmDeviceTCP.h"
#include "uAux.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {
// A setting's stored names and what each sets on the port.
template <typename T> struct Opcao {
    // The name as stored and offered for choice. Valor is what that name sets on the port.
    const char* Nome;
    T Valor;
};
constexpr Opcao<int> OpcoesDados[] = {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}};
constexpr Opcao<char> OpcoesParidade[] = {{"N", 'N'}, {"O", 'O'}, {"E", 'E'}, {"M", 'M'}, {"S", 'S'}};
constexpr Opcao<TVtmSerialStop> OpcoesParada[] = {
    {"1", TVtmSerialStop::s1}, {"1.5", TVtmSerialStop::s1eMeio}, {"2", TVtmSerialStop::s2}};
constexpr Opcao<TVtmHandShake> OpcoesControle[] = {{"nenhum", TVtmHandShake::hsNenhum},
                                                   {"xon", TVtmHandShake::hsXON_XOFF},
                                                   {"rts", TVtmHandShake::hsRTS_CTS},
                                                   {"dtr", TVtmHandShake::hsDTR_DSR}};

// A linear search that trims the text and compares it case-insensitively, so " e" finds 'E'. The
// first match wins. An empty or unknown text gives nothing.
template <typename T, std::size_t N>
std::optional<T> Procura(const Opcao<T> (&Opcoes)[N], const QString& Texto) {
    for (const Opcao<T>& Item : Opcoes)
        if (Texto.trimmed().compare(QLatin1String(Item.Nome), Qt::CaseInsensitive) == 0) return Item.Valor;
    return std::nullopt;
}

// Keeps table order. Used both in the messages of ConfereOpcao and by the Nomes* static members.
template <typename T, std::size_t N> QStringList Nomes(const Opcao<T> (&Opcoes)[N]) {
    QStringList Lista;
    for (const Opcao<T>& Item : Opcoes)
        Lista << QLatin1String(Item.Nome);
    return Lista;
}

// An empty text keeps the model's setting; any other must be one of the names.
template <typename T, std::size_t N>
void ConfereOpcao(const Opcao<T> (&Opcoes)[N], const QString& Texto, const QString& Descricao,
                  QStringList& Problemas) {
    // Whitespace alone counts as empty and is accepted, because Aplica then leaves the model's own
    // value.
    if (Texto.trimmed().isEmpty() || Procura(Opcoes, Texto)) return;
    Problemas << QStringLiteral("%1 \"%2\" não é válido: use %3, ou deixe vazio para usar o do modelo.")
                     .arg(Descricao, Texto, Nomes(Opcoes).join(QStringLiteral(", ")));
}

// Accepts a whole number from 0 to UltimoModelo after trimming. "2" gives 2, while "-1", "2.5" or
// an empty text give nothing.
std::optional<int> Modelo(const QString& Texto) {
    bool Numero = false;
    const int Valor = Texto.trimmed().toInt(&Numero);
    if (!Numero || Valor < 0 || Valor > UltimoModelo) return std::nullopt;
    return Valor;
}

// Any positive integer passes; there is no list of standard rates, so "1234" is accepted.
std::optional<int> Baud(const QString& Texto) {
    bool Numero = false;
    const int Valor = Texto.trimmed().toInt(&Numero);
    if (!Numero || Valor <= 0) return std::nullopt;
    return Valor;
}

// A numeric setting: its key, its field, the values it takes and what it is, for the operator.
struct Numerico {
    const QString* Chave;
    // A pointer to member, so that one row can read or write its field on any TConfigBalanca.
    QString TConfigBalanca::*Campo;
    double Minimo, Maximo;
    // When set, a value with a fraction is refused.
    bool Inteiro;
    const char* Descricao;
    const char* Uso = nullptr; // how to fill it, when not just "a number from Minimo to Maximo"
};
// The initialiser of each row's field in TConfigBalanca must itself pass LeNumerico, since
// ValorNumerico dereferences the default's reading without checking it.
const Numerico Numericos[] = {
    {&ChaveConfig::BalancaEstavelLeituras, &TConfigBalanca::EstavelLeituras, 1, 100, true,
     "o número de leituras do peso estável"},
    {&ChaveConfig::BalancaEstavelTolerancia, &TConfigBalanca::EstavelTolerancia, 0, 100000, false,
     "a tolerância do peso estável (kg)"},
    {&ChaveConfig::BalancaEstavelMs, &TConfigBalanca::EstavelMs, 0, 60000, true,
     "o tempo do peso estável (ms)"},
    {&ChaveConfig::BalancaEstavelTimeoutMs, &TConfigBalanca::EstavelTimeoutMs, 100, 600000, true,
     "a espera pelo peso estável (ms)"},
    {&ChaveConfig::BalancaValidadeS, &TConfigBalanca::ValidadeS, 1, 3600, true,
     "a validade da leitura (segundos)"},
    {&ChaveConfig::BalancaPesoManual, &TConfigBalanca::PesoManual, 0, 1, true, "o peso digitado",
     "1 (permitido) ou 0 (recusado)"},
    {&ChaveConfig::BalancaSilencioS, &TConfigBalanca::SilencioS, 1, 600, true,
     "o silêncio da balança (segundos)"},
    {&ChaveConfig::BalancaLogMb, &TConfigBalanca::LogMb, 1, 1024, true, "o tamanho do log da balança (MB)"},
    {&ChaveConfig::BalancaLogArquivos, &TConfigBalanca::LogArquivos, 1, 100, true,
     "o número de arquivos de log guardados"},
};

// A comma becomes a point, so "0,5" reads as 0.5. For an integer row, "3.0" passes as 3 and "3.5"
// is refused, because the value must survive a round trip through qint64.
std::optional<double> LeNumerico(const Numerico& Item, const QString& Texto) {
    bool Numero = false;
    const double Valor =
        QString(Texto).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Numero);
    // "nan" and "inf" read as numbers, and nan passes every comparison: a tolerance of nan would
    // never take a weight as stable.
    if (!Numero || !std::isfinite(Valor) || Valor < Item.Minimo || Valor > Item.Maximo ||
        (Item.Inteiro && Valor != double(qint64(Valor))))
        return std::nullopt;
    return Valor;
}

// The setting's value on Config, its default when it cannot be used.
double ValorNumerico(const TConfigBalanca& Config, QString TConfigBalanca::*Campo) {
    // Finds the row by its field. If the field's text is unusable, the field's initialiser is
    // parsed instead; for example, EstavelMs "abc" gives 1000. A field with no row gives 0.
    for (const Numerico& Item : Numericos)
        if (Item.Campo == Campo)
            return LeNumerico(Item, Config.*Campo).value_or(*LeNumerico(Item, TConfigBalanca{}.*Campo));
    return 0;
}

// The port string as the scale's port reads it: TCP:host[:port] or a serial device.
std::optional<QString> ProblemaPorta(const QString& Porta) {
    const QString Uso =
        QStringLiteral("use TCP:endereço:porta (TCP:192.168.0.50:8080), COM3 ou /dev/ttyUSB0.");
    const QString Texto = Porta.trimmed();
    if (Texto.isEmpty()) return QStringLiteral("Informe a porta da balança: ") + Uso;
    // A default TVtmDevice is built only to ask which kind of port the text names.
    const TVtmDeviceType Tipo = TVtmDevice().DeduzirTipoPorta(Texto);
    if (Tipo == TVtmDeviceType::dtSerial) {
        if (NomeSerial(Texto)) return std::nullopt;
        return QStringLiteral(
                   "A porta serial \"%1\" não é um dispositivo serial: use COM e o número da porta "
                   "(COM3), um terminal /dev/tty… (/dev/ttyUSB0) ou um caminho em /dev/serial/.")
            .arg(Porta);
    }
    if (Tipo != TVtmDeviceType::dtTCP)
        return QStringLiteral("A porta da balança \"%1\" não é válida: ").arg(Porta) + Uso;
    // Read as the connection reads it, so that the port accepted is the port dialled.
    const TEnderecoTCP Endereco = TEnderecoTCP::Le(Texto);
    // Refuses a missing host, and any port number that Numero does not give back (by the message:
    // outside 1 to 65535, or with a sign or leading zeros).
    if (Endereco.Host.isEmpty() || !Endereco.Numero())
        return QStringLiteral("A porta da balança \"%1\" não é válida: informe o endereço e uma porta de 1 a "
                              "65535, só com algarismos, sem sinal nem zeros à esquerda, como em "
                              "TCP:192.168.0.50:8080.")
            .arg(Porta);
    return std::nullopt;
}
} // namespace

// Nothing is checked here: a wrong stored value stays in its field as written, for Problemas to
// report. Each lookup passes the field's current value as the default.
TConfigBalanca TConfigBalanca::Le(const TConfiguracao& Configuracao) {
    TConfigBalanca Config;
    // The pairs hold pointers into Config, so writing through Campo fills Config directly.
    for (auto [Chave, Campo] : {std::pair{&ChaveConfig::BalancaModelo, &Config.Modelo},
                                {&ChaveConfig::BalancaPorta, &Config.Porta},
                                {&ChaveConfig::BalancaBaud, &Config.Baud},
                                {&ChaveConfig::BalancaDados, &Config.Dados},
                                {&ChaveConfig::BalancaParidade, &Config.Paridade},
                                {&ChaveConfig::BalancaParada, &Config.Parada},
                                {&ChaveConfig::BalancaControle, &Config.Controle},
                                {&ChaveConfig::BalancaMonitorar, &Config.Monitorar}})
        *Campo = Configuracao.Valor(*Chave, *Campo);
    for (const Numerico& Item : Numericos)
        Config.*Item.Campo = Configuracao.Valor(*Item.Chave, Config.*Item.Campo);
    return Config;
}

// The check runs before anything is written, so a refused value leaves every stored setting as it
// was.
void TConfigBalanca::Grava(TConfiguracao& Configuracao) const {
    const QStringList Erros = Problemas();
    if (!Erros.isEmpty())
        throw EVtmError(QStringLiteral("A configuração da balança não foi gravada:\n") +
                        Erros.join(QLatin1Char('\n')));
    TConfiguracao::Valores Novos{
        {ChaveConfig::BalancaModelo, Modelo.trimmed()},
        {ChaveConfig::BalancaPorta, Porta.trimmed()},
        {ChaveConfig::BalancaBaud, Baud.trimmed()},
        {ChaveConfig::BalancaDados, Dados.trimmed()},
        {ChaveConfig::BalancaParidade, Paridade.trimmed().toUpper()},
        {ChaveConfig::BalancaParada, Parada.trimmed()},
        {ChaveConfig::BalancaControle, Controle.trimmed().toLower()},
        {ChaveConfig::BalancaMonitorar, MonitorarInicial() ? QStringLiteral("1") : QStringLiteral("0")}};
    for (const Numerico& Item : Numericos)
        Novos.append({*Item.Chave, (this->*Item.Campo).trimmed()});
    Configuracao.Grava(Novos);
}

// Collects every problem instead of stopping at the first one. The messages quote the untrimmed
// value.
QStringList TConfigBalanca::Problemas() const {
    QStringList Lista;
    // ::Modelo and ::Baud call the helpers at namespace scope, not the member fields with the same
    // names.
    if (!::Modelo(Modelo))
        Lista << QStringLiteral("O modelo da balança \"%1\" não existe: escolha um número de 0 a %2.")
                     .arg(Modelo)
                     .arg(UltimoModelo);
    if (const auto Problema = ProblemaPorta(Porta)) Lista << *Problema;
    if (!Baud.trimmed().isEmpty() && !::Baud(Baud))
        Lista << QStringLiteral(
                     "A velocidade \"%1\" não é um número de bits por segundo: use 9600, por exemplo, "
                     "ou deixe vazio para usar a do modelo.")
                     .arg(Baud);
    ConfereOpcao(OpcoesDados, Dados, QStringLiteral("O número de bits de dados"), Lista);
    ConfereOpcao(OpcoesParidade, Paridade, QStringLiteral("A paridade"), Lista);
    ConfereOpcao(OpcoesParada, Parada, QStringLiteral("O número de bits de parada"), Lista);
    ConfereOpcao(OpcoesControle, Controle, QStringLiteral("O controle de fluxo"), Lista);
    const QString Monitor = Monitorar.trimmed();
    // Stricter than MonitorarInicial, which treats anything but "0" as on: here only "0" or "1" is
    // accepted.
    if (Monitor != QLatin1String("0") && Monitor != QLatin1String("1"))
        Lista << QStringLiteral("\"Monitorar\" deve ser 1 (sim) ou 0 (não), e não \"%1\".").arg(Monitorar);
    for (const Numerico& Item : Numericos) {
        if (LeNumerico(Item, this->*Item.Campo)) continue;
        // The range is written in the current locale's number format.
        const QString Uso = Item.Uso
                                ? QString::fromUtf8(Item.Uso)
                                : QStringLiteral("um número de %1 a %2")
                                      .arg(QLocale().toString(Item.Minimo), QLocale().toString(Item.Maximo));
        Lista << QStringLiteral("O valor \"%1\" não serve para %2: use %3.")
                     .arg(this->*Item.Campo, QString::fromUtf8(Item.Descricao), Uso);
    }
    return Lista;
}

// Each value comes through ValorNumerico, so an unusable text gives its default instead of
// failing. For example, EstavelLeituras "0" is below 1, so 3 is used.
TPesoEstavel::TRegra TConfigBalanca::RegraEstavel() const {
    return {int(ValorNumerico(*this, &TConfigBalanca::EstavelLeituras)),
            ValorNumerico(*this, &TConfigBalanca::EstavelTolerancia),
            int(ValorNumerico(*this, &TConfigBalanca::EstavelMs))};
}

int TConfigBalanca::EstavelTimeout() const {
    return int(ValorNumerico(*this, &TConfigBalanca::EstavelTimeoutMs));
}

// ValidadeS "10" gives 10000 ms.
int TConfigBalanca::Validade() const { return int(ValorNumerico(*this, &TConfigBalanca::ValidadeS)) * 1000; }

bool TConfigBalanca::PesoManualPermitido() const {
    return ValorNumerico(*this, &TConfigBalanca::PesoManual) != 0;
}

int TConfigBalanca::Silencio() const { return int(ValorNumerico(*this, &TConfigBalanca::SilencioS)) * 1000; }

// Computed in qint64: 10 MB gives 10485760 bytes, and 1024 MB gives 1073741824.
TLimiteLog TConfigBalanca::LimiteLog() const {
    return {qint64(ValorNumerico(*this, &TConfigBalanca::LogMb)) * 1024 * 1024,
            int(ValorNumerico(*this, &TConfigBalanca::LogArquivos))};
}

// Compares the raw texts, so " 9600" and "9600" differ. Changes to the stability rule, timeout,
// validity, typed weight or Monitorar do not count.
bool TConfigBalanca::MesmaBalanca(const TConfigBalanca& Outra) const {
    for (QString TConfigBalanca::*Campo :
         {&TConfigBalanca::Modelo, &TConfigBalanca::Porta, &TConfigBalanca::Baud, &TConfigBalanca::Dados,
          &TConfigBalanca::Paridade, &TConfigBalanca::Parada, &TConfigBalanca::Controle,
          &TConfigBalanca::LogMb, &TConfigBalanca::LogArquivos, &TConfigBalanca::SilencioS})
        if (this->*Campo != Outra.*Campo) return false;
    return true;
}

QStringList TConfigBalanca::NomesDados() { return Nomes(OpcoesDados); }
QStringList TConfigBalanca::NomesParidade() { return Nomes(OpcoesParidade); }
QStringList TConfigBalanca::NomesParada() { return Nomes(OpcoesParada); }
QStringList TConfigBalanca::NomesControle() { return Nomes(OpcoesControle); }

void TConfigBalanca::Confere() const {
    const QStringList Erros = Problemas();
    if (!Erros.isEmpty())
        throw EVtmError(
            QStringLiteral("A balança não pode ser ativada com a configuração gravada:\n") +
            Erros.join(QLatin1Char('\n')) +
            QStringLiteral("\nCorrija-a em Configuração. A pesagem pode ser digitada e gravada."));
}

// Confere runs first, so a refused setting raises before the scale is touched.
void TConfigBalanca::Aplica(TVtmBAL& Balanca) const {
    Confere();
    // The optional is dereferenced without a check because Confere has just accepted Modelo.
    Balanca.SetModelo(TVtmBALModelo(*::Modelo(Modelo)));
    // The model's serial settings first: the same model kept from an earlier activation still has
    // the settings given then.
    TVtmDevice& Device = *Balanca.Device();
    Device.SetDefaultValues();
    // An empty text leaves the value SetDefaultValues gave. Unrecognised texts were already
    // refused by Confere.
    if (const auto Valor = ::Baud(Baud)) Device.Baud = *Valor;
    if (const auto Valor = Procura(OpcoesDados, Dados)) Device.Data = *Valor;
    if (const auto Valor = Procura(OpcoesParidade, Paridade)) Device.Parity = *Valor;
    if (const auto Valor = Procura(OpcoesParada, Parada)) Device.Stop = *Valor;
    if (const auto Valor = Procura(OpcoesControle, Controle)) Device.HandShake = *Valor;
    // Trimmed, as Grava stores it.
    Balanca.SetPorta(Porta.trimmed());
    Balanca.SetLimiteLOG(LimiteLog());
}
