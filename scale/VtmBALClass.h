#pragma once

#include <QByteArray>
#include <QString>

class TVtmBAL;
class TVtmDevice;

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
    // without it a whole number divided by Divisor. False when the text is no number.
    static bool LeNumero(const QByteArray& Texto, double Divisor, double& Peso);
    // Reads a weight text as a decimal number ("." or "," as separator, whole numbers too).
    static bool LeDecimal(const QByteArray& Texto, double& Peso);
    // The state a weight field filled with letters reports: I unstable, N negative, S overload.
    static double PesoDasLetras(const QByteArray& Texto);

protected:
    // Text added to the reading step's result line (the Toledo driver names its layout).
    virtual QByteArray SufixoLogLeitura() const { return {}; }
    static QByteArray Hora();

    TVtmDevice* fpDevice;
    bool fpAtivo = false;
    QString fpModeloStr = QStringLiteral("Generica");
    double fpUltimoPesoLido = 0;
    QByteArray fpUltimaResposta;
};
