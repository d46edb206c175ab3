#pragma once

#include "ConfiguracaoBackup.h"

#include <QGroupBox>

class DbConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAgendaCopias;

// The settings window's "Backup" section: the folder (chosen with a folder dialog), the interval,
// the copies kept, "Fazer backup agora" with its progress, and what the newest copy is. On a server
// the copies are the server's own: the section says so and holds nothing else.
class TGrupoBackup : public QGroupBox {
    Q_OBJECT
public:
    // Agenda: the station's copies; none where the program makes none.
    TGrupoBackup(DbConnection& Conexao, TAgendaCopias* Agenda, QWidget* Parent = nullptr);

    // The settings as the screen shows them (as stored, on a server).
    TConfiguracaoBackup ConfigNaTela() const;

    QLineEdit* EditPasta = nullptr;
    QPushButton* BtnPasta = nullptr;
    QSpinBox* SpinIntervalo = nullptr;
    QSpinBox* SpinManter = nullptr;
    QPushButton* BtnFazerAgora = nullptr;
    QLabel* TextSituacao = nullptr;

private:
    void EscolhePasta();
    void MostraSituacao();

    TAgendaCopias* FAgenda;
    TConfiguracaoBackup FGravada;
};
