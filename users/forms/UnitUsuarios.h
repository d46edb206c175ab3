#pragma once

#include "Acesso.h"
#include "ModalForm.h"

#include <QList>

#include <memory>

class DbConnection;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class QTreeWidget;

// The register of users, for an administrator: the persons with the user's role, their log-in,
// profile and state; a log-in, a password, a profile and "Inativo" set for each, a lock lifted, an
// access removed, a new user added. The company's person keeps the name the company window gives
// it. A password is hashed on a worker thread while the window shows it is busy; what is written
// goes through the window's own connection on its thread.
class TFormUsuarios : public ModalForm {
    Q_OBJECT
public:
    // Raises EVtmError for anyone but an administrator, whatever opened the window.
    TFormUsuarios(DbConnection& Conexao, const TUsuarioConectado& Usuario, QWidget* Parent = nullptr);
    ~TFormUsuarios() override;

    // A password is being hashed: the window takes nothing meanwhile.
    bool Ocupado() const { return FHash != nullptr; }

    QTreeWidget* ListaUsuarios;
    QLineEdit* EditNome;
    QLineEdit* EditLogin;
    QLineEdit* EditSenha;
    QLineEdit* EditConfirmacao;
    QComboBox* ComboPerfil;
    QCheckBox* CheckInativo;
    QLabel* TextSituacao;
    QLabel* TextOcupado;
    QPushButton* BtnGravar;
    QPushButton* BtnDesbloquear;
    QPushButton* BtnRemover;
    QPushButton* BtnNovo;
    QPushButton* BtnFechar;

protected:
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormKeyDown(QKeyEvent* Event) override;

private:
    QWidget* CriaLista();
    QWidget* CriaCampos();
    QWidget* CriaBotoes();
    // Lists the users again and makes IdcPessoa's row current (the first row when it is not listed).
    void Lista(qint64 IdcPessoa);
    // Shows the current row's data in the fields, or empty fields for a new user.
    void MostraAtual();
    // What the current row allows: its name unless it is the company's, unlocking a locked user,
    // removing an access.
    void HabilitaAcoes();
    void BtnGravarClick();
    void BtnDesbloquearClick();
    void BtnRemoverClick();
    void BtnNovoClick();
    // Writes a change whose password was hashed (or that has none) and lists again.
    void Grava(const TAlteracaoProtegida& Alteracao);
    void MostraOcupado(bool Ocupado);
    qint64 IdcAtual() const;

    DbConnection& FConexao;
    TUsuarioConectado FUsuario;
    std::unique_ptr<QThread> FHash;
    QList<QWidget*> FEditaveis; // what is disabled while a password is hashed
};
