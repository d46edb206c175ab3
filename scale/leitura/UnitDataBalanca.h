#pragma once

#include "VtmBAL.h"

#include <QObject>

// The scale data module: the program's one scale component, set up for the site's Toledo
// indicator, and the handler that writes every reading into the reading record of the weighing
// being entered.
class TDataBalanca : public QObject {
    Q_OBJECT
public:
    explicit TDataBalanca(QObject* Owner = nullptr);
    ~TDataBalanca() override;

    TVtmBAL Balanca;
    // "TCP:" + the scale adapter's address + ":8080"; the address is set when the program is
    // built for a site. Tests point it at their own peer.
    QString PortaBalanca;

    void ConfiguraBalanca();
    void LePeso();
    void BalancaLePeso(double Peso, const QByteArray& Resposta);

    // The raw answer as the reading record keeps it: printable characters followed by a blank,
    // the others as "#<code> ", the bytes read as Windows-1252; at most 128 characters.
    static QString Converte(const QByteArray& Resposta);
    // The operator's message for a weight result; empty when the message stays as it was.
    static QString MensagemDoPeso(double Peso, double UltimoPesoLido);

private:
    void DataModuleDestroy();
};

extern TDataBalanca* DataBalanca;
