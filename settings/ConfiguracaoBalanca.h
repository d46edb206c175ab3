#pragma once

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

    // Sets the model, its serial settings and the port on the scale, which must not be active.
    // Raises, saying what to correct, when a setting cannot be used; the scale is then left as it was.
    void Aplica(TVtmBAL& Balanca) const;
};
