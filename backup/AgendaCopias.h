#pragma once

#include "ConfiguracaoBackup.h"
#include "CopiaSeguranca.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// When the station's file is copied, and what the status bar says of it: at the start (unless the
// file is unchanged since the newest copy), every IntervaloH hours while the program runs, and when
// the operator asks. A copy that fails is said until one succeeds; so is a newest copy older than
// twice the interval, and a folder on the same disk as the file.
class TAgendaCopias : public QObject {
    Q_OBJECT
public:
    using LeitorConfiguracao = std::function<TConfiguracaoBackup()>;
    using Relogio = std::function<QDateTime()>;

    // Conexao: the program's connection to the station's file. Configuracao is read at each copy,
    // so that a change in the settings window counts from the next one.
    TAgendaCopias(DbConnection& Conexao, LeitorConfiguracao Configuracao,
                  Relogio Agora = &QDateTime::currentDateTime, TRitmoCopia Ritmo = {},
                  QObject* Parent = nullptr);

    // At the program's start.
    void Inicia();
    // "Fazer backup agora": a copy even of an unchanged file.
    void FazAgora();

    TCopiaSeguranca& Copia() { return FCopia; }
    // What the status bar says, and whether in the warning colour.
    const QString& Situacao() const { return FSituacao; }
    bool Alerta() const { return FAlerta; }

signals:
    void SituacaoMudou();

private:
    void Copia(bool MesmoSemMudanca);
    void Agenda();
    void AvaliaSituacao();
    void Falhou(const QString& Motivo);

    DbConnection& FConexao;
    LeitorConfiguracao FConfiguracao;
    Relogio FAgora;
    TCopiaSeguranca FCopia;
    QTimer FProxima, FRevisao;
    QString FFalha; // the last attempt's failure, until a copy succeeds
    QString FSituacao;
    bool FAlerta = false;
};

// Whether Pasta is on the disk that holds Arquivo: one broken disk would take both.
bool MesmoDisco(const QString& Pasta, const QString& Arquivo);
