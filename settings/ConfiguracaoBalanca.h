#pragma once

#include "PesoEstavel.h"
#include "VtmLog.h"

#include <QStringList>

class TConfiguracao;
class TVtmBAL;

// The scale's settings as the station stores them. They are kept as texts, so that a value another
// program wrote reaches the operator as it is, with what is wrong with it, instead of being
// silently replaced.
struct TConfigBalanca {
    QString Modelo = QStringLiteral("2"); // Toledo
    QString Porta = QStringLiteral("TCP:127.0.0.1:8080");
    // Serial settings; empty keeps the model's own.
    QString Baud, Dados, Paridade, Parada, Controle;
    QString Monitorar = QStringLiteral("1");
    // When a weight counts as stable, how long "=" tries for one, and how long it may be saved.
    QString EstavelLeituras = QStringLiteral("3");
    QString EstavelTolerancia = QStringLiteral("0"); // kg
    QString EstavelMs = QStringLiteral("1000");
    QString EstavelTimeoutMs = QStringLiteral("5000");
    QString ValidadeS = QStringLiteral("10");
    QString PesoManual = QStringLiteral("1"); // a weight typed by hand may be saved
    // An indicator that transmits by itself and sends nothing this long is taken as silent.
    QString SilencioS = QStringLiteral("3");
    QString LogMb = QStringLiteral("10");
    QString LogArquivos = QStringLiteral("5");

    // The stored settings, defaults where a key is missing.
    static TConfigBalanca Le(const TConfiguracao& Configuracao);
    // Stores every setting, after checking them: a refused one raises, saying why, and nothing is
    // stored.
    void Grava(TConfiguracao& Configuracao) const;

    // What is wrong with the settings, one sentence each; empty when they can be used.
    QStringList Problemas() const;
    // The values the serial settings take, as stored and offered for choice.
    static QStringList NomesDados();
    static QStringList NomesParidade();
    static QStringList NomesParada();
    static QStringList NomesControle();

    bool MonitorarInicial() const { return Monitorar.trimmed() != QLatin1String("0"); }
    // The numeric settings as used; a value that cannot be used counts as its default here (Problemas
    // names it).
    TPesoEstavel::TRegra RegraEstavel() const;
    int EstavelTimeout() const; // ms
    int Validade() const;       // ms
    bool PesoManualPermitido() const;
    int Silencio() const; // ms
    TLimiteLog LimiteLog() const;

    // Raises, saying what to correct, when a setting cannot be used for the scale.
    void Confere() const;
    // Sets the model, its serial settings, the port and the log's limit on the scale, which must not be
    // active. Raises, saying what to correct, when a setting cannot be used; the scale is then left as it
    // was.
    void Aplica(TVtmBAL& Balanca) const;
    // Whether Outra sets up the scale as these do (model, serial settings, port, log, silence); the
    // reading rule and the rest may differ.
    bool MesmaBalanca(const TConfigBalanca& Outra) const;
};
