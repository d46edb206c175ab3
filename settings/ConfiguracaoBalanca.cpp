#include "ConfiguracaoBalanca.h"

#include "Configuracao.h"
#include "VtmBAL.h"
#include "uAux.h"

#include <optional>

namespace {
// A setting's stored names and what each sets on the port.
template <typename T> struct Opcao {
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

template <typename T, std::size_t N>
std::optional<T> Procura(const Opcao<T> (&Opcoes)[N], const QString& Texto) {
    for (const Opcao<T>& Item : Opcoes)
        if (Texto.trimmed().compare(QLatin1String(Item.Nome), Qt::CaseInsensitive) == 0) return Item.Valor;
    return std::nullopt;
}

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
    if (Texto.trimmed().isEmpty() || Procura(Opcoes, Texto)) return;
    Problemas << QStringLiteral("%1 \"%2\" não é válido: use %3, ou deixe vazio para usar o do modelo.")
                     .arg(Descricao, Texto, Nomes(Opcoes).join(QStringLiteral(", ")));
}

std::optional<int> Modelo(const QString& Texto) {
    bool Numero = false;
    const int Valor = Texto.trimmed().toInt(&Numero);
    if (!Numero || Valor < 0 || Valor > UltimoModelo) return std::nullopt;
    return Valor;
}

std::optional<int> Baud(const QString& Texto) {
    bool Numero = false;
    const int Valor = Texto.trimmed().toInt(&Numero);
    if (!Numero || Valor <= 0) return std::nullopt;
    return Valor;
}

// The port string as the scale's port reads it: TCP:host[:port] or a serial port.
std::optional<QString> ProblemaPorta(const QString& Porta) {
    const QString Uso =
        QStringLiteral("use TCP:endereço:porta (TCP:192.168.0.50:8080), COM3 ou /dev/ttyUSB0.");
    if (Porta.trimmed().isEmpty()) return QStringLiteral("Informe a porta da balança: ") + Uso;
    const TVtmDeviceType Tipo = TVtmDevice().DeduzirTipoPorta(Porta.trimmed());
    if (Tipo == TVtmDeviceType::dtSerial) return std::nullopt;
    if (Tipo != TVtmDeviceType::dtTCP)
        return QStringLiteral("A porta da balança \"%1\" não é válida: ").arg(Porta) + Uso;
    const QString Resto = Porta.trimmed().mid(4);
    const qsizetype DoisPontos = Resto.indexOf(QLatin1Char(':'));
    bool Numero = true;
    const uint NumeroPorta = DoisPontos < 0 ? 9100 : Resto.mid(DoisPontos + 1).toUInt(&Numero);
    if (Resto.left(DoisPontos).isEmpty() || !Numero || NumeroPorta == 0 || NumeroPorta > 65535)
        return QStringLiteral("A porta da balança \"%1\" não é válida: informe o endereço e uma porta de 1 a "
                              "65535, como em TCP:192.168.0.50:8080.")
            .arg(Porta);
    return std::nullopt;
}
} // namespace

TConfigBalanca TConfigBalanca::Le(const TConfiguracao& Configuracao) {
    TConfigBalanca Config;
    for (auto [Chave, Campo] : {std::pair{&ChaveConfig::BalancaModelo, &Config.Modelo},
                                {&ChaveConfig::BalancaPorta, &Config.Porta},
                                {&ChaveConfig::BalancaBaud, &Config.Baud},
                                {&ChaveConfig::BalancaDados, &Config.Dados},
                                {&ChaveConfig::BalancaParidade, &Config.Paridade},
                                {&ChaveConfig::BalancaParada, &Config.Parada},
                                {&ChaveConfig::BalancaControle, &Config.Controle},
                                {&ChaveConfig::BalancaMonitorar, &Config.Monitorar}})
        *Campo = Configuracao.Valor(*Chave, *Campo);
    return Config;
}

void TConfigBalanca::Grava(TConfiguracao& Configuracao) const {
    const QStringList Erros = Problemas();
    if (!Erros.isEmpty())
        throw EVtmError(QStringLiteral("A configuração da balança não foi gravada:\n") +
                        Erros.join(QLatin1Char('\n')));
    Configuracao.Grava(
        {{ChaveConfig::BalancaModelo, Modelo.trimmed()},
         {ChaveConfig::BalancaPorta, Porta.trimmed()},
         {ChaveConfig::BalancaBaud, Baud.trimmed()},
         {ChaveConfig::BalancaDados, Dados.trimmed()},
         {ChaveConfig::BalancaParidade, Paridade.trimmed().toUpper()},
         {ChaveConfig::BalancaParada, Parada.trimmed()},
         {ChaveConfig::BalancaControle, Controle.trimmed().toLower()},
         {ChaveConfig::BalancaMonitorar, MonitorarInicial() ? QStringLiteral("1") : QStringLiteral("0")}});
}

QStringList TConfigBalanca::Problemas() const {
    QStringList Lista;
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
    if (Monitor != QLatin1String("0") && Monitor != QLatin1String("1"))
        Lista << QStringLiteral("\"Monitorar\" deve ser 1 (sim) ou 0 (não), e não \"%1\".").arg(Monitorar);
    return Lista;
}

QStringList TConfigBalanca::NomesDados() { return Nomes(OpcoesDados); }
QStringList TConfigBalanca::NomesParidade() { return Nomes(OpcoesParidade); }
QStringList TConfigBalanca::NomesParada() { return Nomes(OpcoesParada); }
QStringList TConfigBalanca::NomesControle() { return Nomes(OpcoesControle); }

void TConfigBalanca::Aplica(TVtmBAL& Balanca) const {
    const QStringList Erros = Problemas();
    if (!Erros.isEmpty())
        throw EVtmError(
            QStringLiteral("A balança não pode ser ativada com a configuração gravada:\n") +
            Erros.join(QLatin1Char('\n')) +
            QStringLiteral("\nCorrija-a em Configuração. A pesagem pode ser digitada e gravada."));
    Balanca.SetModelo(TVtmBALModelo(*::Modelo(Modelo)));
    // The model's serial settings first: the same model kept from an earlier activation still has
    // the settings given then.
    TVtmDevice& Device = *Balanca.Device();
    Device.SetDefaultValues();
    if (const auto Valor = ::Baud(Baud)) Device.Baud = *Valor;
    if (const auto Valor = Procura(OpcoesDados, Dados)) Device.Data = *Valor;
    if (const auto Valor = Procura(OpcoesParidade, Paridade)) Device.Parity = *Valor;
    if (const auto Valor = Procura(OpcoesParada, Parada)) Device.Stop = *Valor;
    if (const auto Valor = Procura(OpcoesControle, Controle)) Device.HandShake = *Valor;
    Balanca.SetPorta(Porta.trimmed());
}
