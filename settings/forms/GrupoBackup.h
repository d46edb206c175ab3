#pragma once

#include "ConfiguracaoBackup.h"
#include "Permissoes.h"
#include "TrocaPelaCopia.h"

#include <QGroupBox>

class DbConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAgendaCopias;

// The settings window's "Backup" section: the folder (chosen with a folder dialog), the interval,
// the copies kept, "Fazer backup agora" with its progress, what the newest copy is, and "Restaurar…",
// which lists the copies of the folder on screen and asks for one to replace the station's file. On a
// server the copies are the server's own: the section says so and holds nothing else. Restoring is an
// administrator's: for anyone else it is shown disabled and refused.
class TGrupoBackup : public QGroupBox {
    Q_OBJECT
public:
    // Agenda: the station's copies; none where the program makes none.
    TGrupoBackup(DbConnection& Conexao, TAgendaCopias* Agenda, TPerfil Perfil, QWidget* Parent = nullptr);

    // The settings as the screen shows them (as stored, on a server).
    TConfiguracaoBackup ConfigNaTela() const;

    QLineEdit* EditPasta = nullptr;
    QPushButton* BtnPasta = nullptr;
    QSpinBox* SpinIntervalo = nullptr;
    QSpinBox* SpinManter = nullptr;
    QPushButton* BtnFazerAgora = nullptr;
    QPushButton* BtnRestaurar = nullptr;
    QLabel* TextSituacao = nullptr;

signals:
    // A copy chosen and confirmed in "Restaurar…": the program carries it out once it has let go of
    // its file.
    void RestauracaoPedida(const TPedidoRestauracao& Pedido);

private:
    void EscolhePasta();
    void MostraSituacao();
    void BtnRestaurarClick();

    QString FArquivoBase;
    TAgendaCopias* FAgenda;
    TConfiguracaoBackup FGravada;
    TPerfil FPerfil;
};
