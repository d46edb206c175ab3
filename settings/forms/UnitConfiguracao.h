#pragma once

#include "ConfiguracaoBalanca.h"
#include "LeitorBalanca.h"
#include "ModalForm.h"
#include "Permissoes.h"
#include "TrocaPelaCopia.h"

#include <QTimer>

class DbConnection;
class TAgendaCopias;
class TGrupoBackup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QThread;
class QWidget;

// The station's scale settings: model, connection, serial settings and "Monitorar". "Testar"
// activates a scale of its own with the settings on screen, on the scale's thread (ThreadBalanca)
// so that a scale that never answers holds no window, and shows each reading as it comes and the
// link's state; nothing is stored until "Gravar", which refuses a setting that cannot be used and
// says why. The entries every weighing must have, the station's backups, and after how long without
// use the screen locks are set here too. Only an administrator opens it: for anyone else the
// constructor raises EVtmError with the reason.
class TFormConfiguracao : public ModalForm {
    Q_OBJECT
public:
    // Agenda: the station's copies, for "Fazer backup agora"; none where the program makes none.
    TFormConfiguracao(DbConnection& Conexao, QThread& ThreadBalanca, TPerfil Perfil,
                      TAgendaCopias* Agenda = nullptr, QWidget* Parent = nullptr);
    ~TFormConfiguracao() override;

    // The settings as the screen shows them.
    TConfigBalanca ConfigNaTela() const;
    // The restore asked for in the Backup section, which closed the window; none when not.
    const TPedidoRestauracao& PedidoRestauracao() const { return FPedidoRestauracao; }
    bool Testando() const { return FTestando; }

    QComboBox* CboxModelo;
    QLabel* TextQuadroModelo; // what the chosen model's indicator sends
    QRadioButton* RadioTCP;
    QRadioButton* RadioSerial;
    QLineEdit* EditEndereco;
    QSpinBox* SpinPortaTCP;
    QComboBox* CboxPortaSerial;
    QComboBox* CboxBaud;
    QComboBox* CboxDados;
    QComboBox* CboxParidade;
    QComboBox* CboxParada;
    QComboBox* CboxControle;
    QCheckBox* CheckMonitorar;
    QLineEdit* EditEstavelLeituras;
    QLineEdit* EditEstavelTolerancia;
    QLineEdit* EditEstavelMs;
    QLineEdit* EditEstavelTimeoutMs;
    QLineEdit* EditValidadeS;
    QCheckBox* CheckPesoManual;
    // "Campos obrigatórios na pesagem": one box for each of CamposPesagem(), in its order.
    QList<QCheckBox*> CheckObrigatorios;
    TGrupoBackup* GrupoBackup;
    QSpinBox* SpinBloqueioMin; // minutes without use before the screen locks, 0 never
    QLineEdit* EditSilencioS;
    QLineEdit* EditLogMb;
    QLineEdit* EditLogArquivos;
    QLabel* TextProblemas;
    QPushButton* BtnTestar;
    QLabel* TextPeso;
    QLabel* TextMensagem;
    QLabel* TextResposta;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;
    void FormCloseQuery(bool& CanClose) override;

private:
    QWidget* CriaGrupoBalanca();
    QWidget* CriaGrupoLeitura();
    QWidget* CriaGrupoTeste();
    QWidget* CriaGrupoObrigatorios();
    void MostraConfig(const TConfigBalanca& Config);
    void AtualizaConexao();
    void BtnTestarClick();
    void ParaTeste();
    void BalancaLePeso(double Peso, const QByteArray& Resposta);
    void LigacaoMudou(TLigacao Estado, qint64 CaladoMs);
    void TesteFalhou(const QString& Mensagem);
    void BtnGravarClick();

    DbConnection& FConexao;
    // The numeric settings' edits and the settings they show.
    QList<std::pair<QLineEdit*, QString TConfigBalanca::*>> FNumericos;
    TLeitorBalanca* FTeste; // lives on the scale's thread, and goes there
    bool FTestando = false;
    // Asks for the weight while testing: indicators that only answer a request answer it, and the
    // monitor reads what arrives.
    QTimer FPedePeso;
    int FLeituras = 0;
    TPedidoRestauracao FPedidoRestauracao;
};
