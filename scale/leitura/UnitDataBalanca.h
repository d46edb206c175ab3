#pragma once

#include "ConfiguracaoBalanca.h"
#include "LeitorBalanca.h"
#include "PesoEstavel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <functional>

#include <optional>

class CachedRecordSet;
class DbConnection;

// The scale data module: the program's one scale component, set up from the station's settings
// in its database file, and the handler that writes every reading into the reading record of the
// weighing being entered. The component works on a thread of its own (TLeitorBalanca); its
// readings arrive here, on the window's thread, in the order they were taken.
class TDataBalanca : public QObject {
    Q_OBJECT
public:
    explicit TDataBalanca(DbConnection& Conexao, QObject* Owner = nullptr);
    ~TDataBalanca() override;

    // Model, serial settings, port and log file from the stored settings, for the next activation;
    // raises, saying what to correct, when a stored setting cannot be used.
    void ConfiguraBalanca();
    const TConfigBalanca& Configuracao() const { return FConfig; }
    QString ArqLog() const;
    // The stored initial state of "Monitorar".
    bool MonitorarInicial() const;

    // "+": the stored settings (raising as ConfiguraBalanca) and the connection, made on the
    // scale's thread; a failure comes back through Falhou.
    void Ativar(bool Monitorar);
    // "-": also ends a request under way.
    void Desativar();
    void SetMonitorar(bool Monitorar);
    // "=": asks for the weight until the stability rule accepts one or the stored wait passes, each
    // answer reaching the reading record; Lendo until it ends (Terminou). The scale is set up from the
    // stored settings, raising as ConfiguraBalanca, and activated again when they changed since "+".
    void LePeso();
    bool Lendo() const { return FLendo; }
    // Ends the request under way after its current reading; what it still reads is written as usual.
    void CancelaLeitura();
    // Switched on by the operator and not switched off since, reconnecting included.
    bool Ativo() const { return FLigacao != TLigacao::Desligada; }

    void BalancaLePeso(double Peso, const QByteArray& Resposta, double Ultimo, bool Conectado,
                       bool Monitorado);

    // Whether the last reading written into the reading record is a stable weight.
    bool Estavel() const { return FUltima && FUltima->Estavel; }
    // Milliseconds since the last reading reached the reading record; nothing before the first.
    std::optional<qint64> IdadeLeitura() const;
    // The link as the reading panel shows it: "Balança desligada", "Conectando…", "Balança ligada"
    // or "Sem resposta há N s".
    QString Ligacao() const;
    // The scale's thread, for another use of the scale that must not hold the window either (the
    // settings window's test).
    QThread& ThreadBalanca() { return FThread; }
    // A new reading record: no reading of the scale is in it yet.
    void NovaLeitura();
    // Whether the reading record may be saved: nothing when it may, else why not. A weight typed by
    // hand, when the station allows it, is marked as such in the record ("Peso digitado", not
    // connected), so that it never passes for a reading of the scale.
    std::optional<QString> ConfereGravacao(CachedRecordSet& Leitura) const;
    // Whether the reading record holds a weight typed by hand: not the scale's last reading, even
    // when typed over one.
    bool PesoDigitado(CachedRecordSet& Leitura) const;

    // The raw answer as the reading record keeps it: printable characters followed by a blank,
    // the others as "#<code> ", the bytes read as Windows-1252; at most 128 characters.
    static QString Converte(const QByteArray& Resposta);
    // The operator's message for a weight result, naming the state when it is no weight.
    static QString MensagemDoPeso(double Peso, double UltimoPesoLido);

signals:
    // A reading reached the reading record, or a new record came with none.
    void Leu();
    // The link or the request under way changed.
    void Mudou();
    // The request of "=" ended, after its last reading and after Mudou.
    void Terminou();
    // An order of the operator's failed: the message to show.
    void Falhou(const QString& Mensagem);
    // A notice for the status bar, given once (the scale's log not kept).
    void Avisou(const QString& Aviso);

private:
    void LigacaoMudou(TLigacao Estado, qint64 CaladoMs);
    void LeituraTerminada(bool Estavel);
    bool DaBalanca(double Peso) const;

    // The last reading written into the reading record.
    struct TUltima {
        double Peso;
        qint64 Momento;
        bool Estavel;
    };

    DbConnection& FConexao;
    QThread FThread;
    TLeitorBalanca* FLeitor; // lives on FThread
    TConfigBalanca FConfig;
    TPesoEstavel FEstavel;
    std::optional<TUltima> FUltima;
    QElapsedTimer FRelogio; // a steady clock: the time of day may jump
    TLigacao FLigacao = TLigacao::Desligada;
    std::optional<qint64> FPerdidaEm; // when the link last dropped or went silent
    qint64 FCaladoDesde = 0;
    bool FLendo = false;
    bool FLeituraFalhou = false;
};

extern TDataBalanca* DataBalanca;
