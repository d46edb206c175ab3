#pragma once

#include <QByteArray>
#include <QString>

class TVtmBAL;
class TVtmDevice;
enum TVtmBALModelo : quint8;

// Weight results: a positive value is a weight; the others report the scale's state.
namespace VtmPeso {
inline constexpr double SemPeso = 0;
inline constexpr double Instavel = -1;
inline constexpr double Negativo = -2;
inline constexpr double FalhaLeitura = -9;
inline constexpr double Sobrecarga = -10;
} // namespace VtmPeso

// The base of every scale model driver, and itself the generic driver: the request and answer
// cycle, and decoding by fixed character positions (PosIni, PosFim).
class TVtmBALClass {
public:
    explicit TVtmBALClass(TVtmBAL* AOwner);
    virtual ~TVtmBALClass();
    TVtmBALClass(const TVtmBALClass&) = delete;
    TVtmBALClass& operator=(const TVtmBALClass&) = delete;

    virtual double AguardarRespostaPeso(int aMillisecTimeOut, bool aReenviarSolicitarPeso);
    virtual void Ativar();
    virtual void Desativar();
    virtual void SolicitarPeso();
    virtual void LeSerial(int MillisecTimeOut);
    virtual double LePeso(int MillisecTimeOut);
    virtual double InterpretarRepostaPeso(const QByteArray& aResposta);

    const QString& ModeloStr() const { return fpModeloStr; }
    bool Ativo() const { return fpAtivo; }
    void SetAtivo(bool Value);
    QString ArqLOG;
    int PosIni = 0;
    int PosFim = 0;
    const QByteArray& UltimaResposta() const { return fpUltimaResposta; }
    double UltimoPesoLido() const { return fpUltimoPesoLido; }

    void GravaLog(const QByteArray& AString, bool Traduz);

    // Reads a weight text: "." and "," are the decimal separator; with one it is the weight,
    // without it a whole number divided by Divisor. Blanks around it are allowed. False when the
    // text is no number.
    static bool LeNumero(const QByteArray& Texto, double Divisor, double& Peso);
    // Reads a weight text as a decimal number ("." or "," as separator, whole numbers too).
    static bool LeDecimal(const QByteArray& Texto, double& Peso);
    // The state a weight field filled with letters reports: I unstable, N negative, S overload.
    // Only the letters a model knows count; anything else is Falha.
    static double PesoDasLetras(const QByteArray& Texto, QByteArrayView Letras = "INS",
                                double Falha = VtmPeso::SemPeso);
    // The number rule of most models: the weight when the text reads as a number (whole numbers
    // divided by Divisor), otherwise the state its letters report.
    static double PesoDoNumero(const QByteArray& Texto, double Divisor, QByteArrayView Letras = "INS",
                               double Falha = VtmPeso::SemPeso);
    // The same, always reading the text as a decimal number.
    static double PesoDoDecimal(const QByteArray& Texto, QByteArrayView Letras = "INS",
                                double Falha = VtmPeso::SemPeso);

    // Characters as an indicator's manual counts them: Quantos from position Posicao (the first is
    // 1); nothing for a count below 1, and only what the text holds.
    static QByteArray Copia(const QByteArray& Texto, qsizetype Posicao, qsizetype Quantos);
    // The character at a position counted from 1; 0 beyond the text.
    static char Caractere(const QByteArray& Texto, qsizetype Posicao) {
        return Posicao >= 1 && Posicao <= Texto.size() ? Texto[Posicao - 1] : '\0';
    }
    // A frame: the text after the first Inicio (from it, with ComInicio; from the start when there
    // is none) up to the first of Fins found after it, tried in their order; to the end when none is.
    static QByteArray Quadro(const QByteArray& Texto, char Inicio, QByteArrayView Fins,
                             bool ComInicio = false);

protected:
    // A model's driver: named as the model table names it.
    TVtmBALClass(TVtmBAL* AOwner, TVtmBALModelo Modelo);

    // How LePeso reads: the base cycle (request, pause, one read), requests repeated while the
    // indicator reports an unstable weight, or reads alone repeated while it does.
    enum class TCicloLeitura { Unico, Repetido, Espera };

    // Sends a request, after discarding what the indicator sent before unless told not to.
    void EnviaPedido(const QByteArray& Pedido, bool LimparAntes = true, bool Registra = true);
    // The answer line and the result line of the log.
    void GravaRecebido(const QByteArray& Resposta, const QByteArray& Inicio = " - ");
    // The result line puts fpRotuloResposta before the answer unless given another label.
    void GravaResultado(const QByteArray& Resposta, QByteArrayView Rotulo = {});
    // Text added to the reading step's result line (the Toledo driver names its layout).
    virtual QByteArray SufixoLogLeitura() const { return {}; }
    static QByteArray Hora();

    TVtmDevice* fpDevice;
    bool fpAtivo = false;
    QString fpModeloStr = QStringLiteral("Generica");
    TCicloLeitura fpCiclo = TCicloLeitura::Unico;
    QByteArray fpRotuloResposta = " - Resposta: ";
    double fpUltimoPesoLido = 0;
    QByteArray fpUltimaResposta;
};
