#pragma once

#include "VtmBAL.h"

#include <QObject>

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
    void BalancaLePeso(double Peso, const QByteArray& Resposta);

    // The raw answer as the reading record keeps it: printable characters followed by a blank,
    // the others as "#<code> ", the bytes read as Windows-1252; at most 128 characters.
    static QString Converte(const QByteArray& Resposta);
    // The operator's message for a weight result; empty when the message stays as it was.
    static QString MensagemDoPeso(double Peso, double UltimoPesoLido);

private:
    void DataModuleDestroy();

    DbConnection& FConexao;
};

extern TDataBalanca* DataBalanca;
