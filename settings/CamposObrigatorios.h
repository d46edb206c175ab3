#pragma once

#include <QList>
#include <QString>

class TConfiguracao;

// An entry of the weighing a station may require before "Gravar": its name in the setting and its
// name on the screen.
struct TCampoObrigatorio {
    QString Chave;  // "motorista"
    QString Rotulo; // "Motorista"
};

// The entries that can be required, in the order the weighing window shows them.
const QList<TCampoObrigatorio>& CamposPesagem();

// The entries the station requires (`pesagem.obrigatorios`, names joined by commas, none when
// missing), in the window's order; a name that is no entry is left out.
QList<TCampoObrigatorio> LeCamposObrigatorios(const TConfiguracao& Configuracao);
// The setting's value for these entries: "motorista,produto"; empty for none.
QString TextoCamposObrigatorios(const QList<TCampoObrigatorio>& Campos);
