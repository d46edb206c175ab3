#pragma once

#include "Acesso.h"
#include "ModalForm.h"

#include <memory>
#include <optional>

class DbConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class TConexaoEmSegundoPlano;

// Who signs in: log-in and password, Enter signs in; the refusal as Entra words it. The password is
// checked on a connection of its own, on another thread, while the window shows that it waits.
// "Sair" gives up (mrCancel). To unlock a screen left alone (ParaDesbloquear) only that user's
// password is asked, and nothing else closes the window.
class TFormEntrada : public ModalForm {
    Q_OBJECT
public:
    // Conexao: the program's connection, whose database the check opens again on its own thread.
    TFormEntrada(DbConnection& Conexao, TRelogio Relogio, QWidget* Parent = nullptr);
    ~TFormEntrada() override;

    // The screen is locked: only Usuario may go on, with their password.
    void ParaDesbloquear(const TUsuarioConectado& Usuario);
    // Who signed in, once the window closed with mrOk.
    const TUsuarioConectado& Usuario() const { return FUsuario; }
    bool Verificando() const { return FVerificando; }

    QLabel* TextAviso;
    QLineEdit* EditLogin;
    QLineEdit* EditSenha;
    QLabel* TextRecusa;
    QPushButton* BtnEntrar;
    QPushButton* BtnSair;

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event) override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void BtnEntrarClick();
    void MostraVerificando(bool Verificando);
    void Respondeu(const std::variant<TUsuarioConectado, TAcessoRecusado>& Resposta);
    void Recusa(const QString& Mensagem);

    TRelogio FRelogio;
    std::unique_ptr<TConexaoEmSegundoPlano> FSegundoPlano;
    TUsuarioConectado FUsuario;
    bool FVerificando = false;
    bool FDesbloqueio = false;
};

// Asks who signs in until someone does, and then, when that user is asked to change their password,
// for the new one; none when the operator chose "Sair". Giving up the change signs the user out and
// asks again.
std::optional<TUsuarioConectado> Identifica(DbConnection& Conexao, const TRelogio& Relogio,
                                            const TLimitesSenha& Limites, QWidget* Parent);
