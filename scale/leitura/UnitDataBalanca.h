#pragma once

#include "PesoEstavel.h"
#include "VtmBAL.h"

#include <QElapsedTimer>
#include <QObject>

#include <optional>

class CachedRecordSet;
class DbConnection;

// The scale data module: the program's one scale component, set up from the station's settings
// in its database file, and the handler that writes every reading into the reading record of the
// weighing being entered.
class TDataBalanca : public QObject {
    Q_OBJECT
public:
    explicit TDataBalanca(DbConnection& Conexao, QObject* Owner = nullptr);
    ~TDataBalanca() override;

    TVtmBAL Balanca;

    // Model, serial settings, port and log file from the stored settings; raises, saying what to
    // correct, when a stored setting cannot be used.
    void ConfiguraBalanca();
    // The stored initial state of "Monitorar".
    bool MonitorarInicial() const;
    void LePeso();
    // "=": asks for the weight until the stability rule accepts one or the stored wait passes, each
    // answer reaching the reading record; true with a stable weight.
    bool LePesoEstavel();
    void BalancaLePeso(double Peso, const QByteArray& Resposta);

    // Whether the last reading written into the reading record is a stable weight.
    bool Estavel() const { return FUltima && FUltima->Estavel; }
    // Milliseconds since the last reading reached the reading record; nothing before the first.
    std::optional<qint64> IdadeLeitura() const;
    // The link as the reading panel shows it: "Balança desligada", "Balança ligada", or "Sem resposta
    // há N s" once an indicator that transmits by itself went silent for the stored time.
    QString Ligacao() const;
    // A new reading record: no reading of the scale is in it yet.
    void NovaLeitura();
    // Whether the reading record may be saved: nothing when it may, else why not. A weight typed by
    // hand, when the station allows it, is marked as such in the record ("Peso digitado", not
    // connected), so that it never passes for a reading of the scale.
    std::optional<QString> ConfereGravacao(CachedRecordSet& Leitura) const;

    // The raw answer as the reading record keeps it: printable characters followed by a blank,
    // the others as "#<code> ", the bytes read as Windows-1252; at most 128 characters.
    static QString Converte(const QByteArray& Resposta);
    // The operator's message for a weight result; empty when the message stays as it was.
    static QString MensagemDoPeso(double Peso, double UltimoPesoLido);

signals:
    // A reading reached the reading record, or a new record came with none.
    void Leu();

private:
    void DataModuleDestroy();

    // The last reading written into the reading record.
    struct TUltima {
        double Peso;
        qint64 Momento;
        bool Estavel;
    };

    DbConnection& FConexao;
    TPesoEstavel FEstavel;
    std::optional<TUltima> FUltima;
    QElapsedTimer FRelogio; // a steady clock: the time of day may jump
    // When the indicator last sent anything, once it sent a reading by itself since activation.
    std::optional<qint64> FUltimoMonitorado;
    int FSilencio = 3000;
    // Ms the monitored indicator has been silent beyond the stored time; nothing while it is not.
    std::optional<qint64> Silencio() const;
};

extern TDataBalanca* DataBalanca;
