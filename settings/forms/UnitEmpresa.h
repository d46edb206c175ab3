#pragma once

#include "DadosEmpresa.h"
#include "ModalForm.h"
#include "Permissoes.h"

#include <memory>
#include <utility>
#include <vector>

class DbConnection;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTopoTicket;

// The company's record and the ticket's letterhead, stored together by "Gravar". The letterhead
// follows the company's fields as they are typed until it is changed by hand; the ticket's top
// shows it as it will print. Only an administrator opens it: for anyone else the constructor raises
// EVtmError with the reason.
class TFormEmpresa : public ModalForm {
    Q_OBJECT
public:
    TFormEmpresa(DbConnection& Conexao, int IdcEmpresa, TPerfil Perfil, QWidget* Parent = nullptr);
    ~TFormEmpresa() override;

    // The company as typed on the screen.
    TDadosEmpresa DadosNaTela() const;

    QLineEdit* EditNome;
    QLineEdit* EditCpfCnpj;
    QLineEdit* EditInscricao;
    QLineEdit* EditRua;
    QLineEdit* EditNumero;
    QLineEdit* EditComplemento;
    QLineEdit* EditBairro;
    QLineEdit* EditCep;
    QLineEdit* EditMunicipio;
    QLineEdit* EditTelefone;
    QLineEdit* EditEmail;
    QPlainTextEdit* EditCabecalho;
    QPushButton* BtnRestaurar;
    QLabel* ImagemTopo;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event) override;

private:
    QWidget* CriaCampos();
    QWidget* CriaCabecalho();
    QWidget* CriaBotoes();
    void BtnGravarClick();
    void BtnRestaurarClick();
    void CamposMudaram();
    void MostraTopo();

    DbConnection& FConexao;
    int FIdcEmpresa;
    // Each edit and the field of the record it shows.
    std::vector<std::pair<QLineEdit*, QString TDadosEmpresa::*>> FCampos;
    std::unique_ptr<TTopoTicket> FTopo;
    // The default letterhead of the fields as they were: while the letterhead is still equal to it,
    // it follows the fields.
    QString FPadrao;
};
