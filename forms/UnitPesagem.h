#pragma once

#include "ModalForm.h"
#include "uAux.h"

#include <QSet>

#include <optional>

class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TContextoTrabalho;
class TDataBalanca;
class TDataLocal;
class TDataPesagem;
class TFrameLeitura;
class TFrameLocal;
class TFrameMotorista;
class TFramePesagem;
class TFramePesquisa;
class TFramePessoa;
class TFrameProduto;
class TFrameVeiculo;
enum class TTipoPesquisa;

// The weighing window: one weighing (a new one with its entry reading, or the exit reading of a
// stored one) in seven stacked panels, saved as a whole by "Gravar". It works on the database
// module Local, takes its readings from the scale module Balanca and names the user Contexto has at
// the moment of each save as the reading's author; the program-wide FormPesagem names it while it
// exists.
class TFormPesagem : public ModalForm {
    Q_OBJECT
public:
    TFormPesagem(TDataLocal& Local, TDataBalanca& Balanca, const TContextoTrabalho& Contexto,
                 QWidget* Parent = nullptr);
    ~TFormPesagem() override;

    int IdcPesagem = 0;
    TPesagemTipo TipoPesagem = tippsgUnica;
    TPsgLeituraTipo TipoLeitura = tpsleiInicial;

    TDataPesagem* Dados() const { return FDataPesagem; }
    TFramePesagem* FramePesagem;
    TFrameVeiculo* FrameVeiculo;
    TFrameMotorista* FrameMotorista;
    TFramePessoa* FramePessoa;
    TFrameLocal* FrameLocal;
    TFrameProduto* FrameProduto;
    TFrameLeitura* FrameLeitura;
    TFramePesquisa* FramePesquisa = nullptr;
    QPushButton* BtnGravar;
    QLabel* TextConsulta; // beside "Gravar" while a complete weighing is shown for viewing only
    QLabel* TextAtalhos;  // beside "Gravar" otherwise: the window's keys

    // Searches of the registers, shown in the search panel over the whole window.
    void PesquisaMotorista();
    void PesquisaPessoa();
    void PesquisaLocal();
    void PesquisaProduto();
    // Copy the search's current row into the weighing's snapshot and close the search.
    void AtualizaPesagemMotorista();
    void AtualizaPesagemPessoa();
    void AtualizaPesagemLocal();
    void AtualizaPesagemProduto();
    std::optional<TTipoPesquisa> TipoPesquisa() const { return FTipoPesquisa; }

    // A key in the name edit of an entry panel: F3 opens its search, and so does Enter unless
    // the name is the one just picked from the list.
    void EditNomeKeyDown(TTipoPesquisa Tipo, const QLineEdit* EditNome, int Key);

protected:
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormKeyDown(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormCreate(TDataLocal& Local);
    void FormDestroy();
    void BtnGravarClick();
    // What is checked before a save: the required entries, the reading, a typed weight confirmed
    // with its reason (kept in FMotivoDigitado), the sets completed. False when one refuses, the
    // operator told why; raises when the database cannot be read.
    bool ProntaParaGravar();
    // Another station saved the weighing while it was open here: offers to show what it saved.
    void OfereceRecarregar();
    // The first entry the station requires that the weighing lacks is named, and the focus goes to
    // it; false then.
    bool ConfereObrigatorios();
    // Loads the weighing the window is on and puts the focus where its work starts; a complete
    // weighing is shown for viewing only.
    void CarregaPesagem();
    // Viewing only: nothing can be typed, looked up, read or saved, and Esc closes.
    void SomenteConsulta(bool Consulta);
    // A plate taken: a typed one brings the register's vehicle; in a new weighing, when it has an
    // open weighing, offers to weigh its exit.
    void EditPlacaExit();
    void AbrePesquisa(TTipoPesquisa Tipo);
    // Narrows the list to the names holding the search box's text: at each keystroke and as the
    // search opens.
    void EditPesquisaTyping();
    void Seleciona();
    void AtualizaPesagem(TTipoPesquisa Tipo);
    // Makes a panel's name edit open the search of its kind: F3, Enter (see EditNomeKeyDown) and a
    // double click.
    void LigaPesquisaNome(QLineEdit* EditNome, TTipoPesquisa Tipo);
    // The name edit a search of Tipo fills, and where the work goes on once it is picked.
    QLineEdit* EditNomePesquisa(TTipoPesquisa Tipo) const;
    QWidget* ProximoAposPesquisa(TTipoPesquisa Tipo) const;
    // Key presses Botao, with its tooltip saying so; not while the search covers the window.
    void Atalho(const QKeySequence& Key, QPushButton* Botao);
    void LigaAtalhos();

    TDataLocal& FDataLocal;
    TDataBalanca& FDataBalanca;
    const TContextoTrabalho& FContexto;
    TDataPesagem* FDataPesagem;
    QString FMotivoDigitado; // why the weight being saved was typed; empty when it was read
    std::optional<TTipoPesquisa> FTipoPesquisa;
    QSet<QString> FPlacasRecusadas; // the operator keeps the new weighing for these
    bool FPlacaDigitada = false;    // the plate was typed since it was last taken
    // The operator typed, picked from a search or read with "=": closing asks first. What the
    // scale sends by monitoring alone does not count.
    bool FAlterada = false;
    bool FConsulta = false; // a complete weighing, for viewing only
    QScrollArea* VertScrollBox;
};

// The open weighing window; empty while none exists.
extern TFormPesagem* FormPesagem;
