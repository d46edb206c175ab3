#pragma once

#include "Acesso.h"
#include "ModalForm.h"
#include "SenhaUsuario.h"

#include <memory>

class DbConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class TConexaoEmSegundoPlano;

// Whether the current password is asked: a user changing their own, or one who must choose a new one
// before going on (the password they signed in with was set by someone else).
enum class TTrocaSenha { Propria, Obrigatoria };

// A user's own password: the current one (unless the change is obligatory) and the new one twice.
// Stored by TrocaPropriaSenha on a connection of its own, on another thread, as hashing takes a
// while; closes with mrOk once stored.
class TFormTrocaSenha : public ModalForm {
    Q_OBJECT
public:
    TFormTrocaSenha(DbConnection& Conexao, const TUsuarioConectado& Usuario, TTrocaSenha Troca,
                    const TLimitesSenha& Limites, QWidget* Parent = nullptr);
    ~TFormTrocaSenha() override;

    QLineEdit* EditAtual; // hidden when the change is obligatory
    QLineEdit* EditNova;
    QLineEdit* EditConfirma;
    QLabel* TextRecusa;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void BtnGravarClick();
    void MostraGravando(bool Gravando);
    void Recusa(const QString& Mensagem);

    TUsuarioConectado FUsuario;
    TTrocaSenha FTroca;
    TLimitesSenha FLimites;
    std::unique_ptr<TConexaoEmSegundoPlano> FSegundoPlano;
    bool FGravando = false;
};
