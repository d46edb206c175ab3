#pragma once

#include "VtmLog.h"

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

    // How an indicator's frame is told whole, so that a frame split across packets is never
    // decoded in part. A frame runs from Inicio (0: wherever the answer starts) to the first of
    // Fins after it (without Inicio, Tamanho bytes are enough as well); without Fins it is whole
    // at Tamanho bytes counted from Inicio; with PorPosicao it needs the bytes the decoding by
    // PosIni and PosFim reads. With none of these the answer is taken as it arrives.
    struct TFormaQuadro {
        char Inicio = 0;
        QByteArray Fins;
        qsizetype Tamanho = 0;
        bool PorPosicao = false;
    };
    // The part of what has arrived that holds whole frames: Inicio is where the first whole frame
    // begins (anything before it is the tail of a frame gone by, or noise) and Fim where the last
    // one ends; Fim is 0 while no frame is whole.
    struct TQuadros {
        qsizetype Inicio = 0;
        qsizetype Fim = 0;
    };
    virtual TQuadros QuadrosInteiros(const QByteArray& Dados) const;
    // Reads until what is kept from before and what arrives holds a whole frame, waiting at most
    // MillisecTimeOut in all. True with the whole frames in Resposta, the bytes after them kept for
    // the next read; false when time ran out first, with the incomplete bytes in Resposta (they are
    // kept too, so that the indicator's next bytes may still complete them). Raises as the port does
    // when nothing arrives at all.
    bool LeQuadros(int MillisecTimeOut, QByteArray& Resposta);

    // How LePeso reads: the base cycle (request, pause, one read), requests repeated while the
    // indicator reports an unstable weight, or reads alone repeated while it does.
    enum class TCicloLeitura { Unico, Repetido, Espera };

    // Sends a request, after discarding what the indicator sent before (and any incomplete frame
    // kept from an earlier read) unless told not to.
    void EnviaPedido(const QByteArray& Pedido, bool LimparAntes = true, bool Registra = true);
    // The answer line and the result line of the log.
    void GravaRecebido(const QByteArray& Resposta, const QByteArray& Inicio = " - ");
    // The result line puts fpRotuloResposta before the answer unless given another label.
    void GravaResultado(const QByteArray& Resposta, QByteArrayView Rotulo = {});
    // Text added to the reading step's result line (the Toledo driver names its layout).
    virtual QByteArray SufixoLogLeitura() const { return {}; }
    static QByteArray Hora();

    TVtmDevice* fpDevice;
    TArquivoLog* fpLog; // the owner's: the log and what it has told outlive a change of model
    bool fpAtivo = false;
    QString fpModeloStr = QStringLiteral("Generica");
    TCicloLeitura fpCiclo = TCicloLeitura::Unico;
    TFormaQuadro fpQuadro;
    QByteArray fpPendente; // bytes after the last whole frame, completed by the next ones
    QByteArray fpRotuloResposta = " - Resposta: ";
    double fpUltimoPesoLido = 0;
    QByteArray fpUltimaResposta;
};
