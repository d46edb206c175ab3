#pragma once

#include "ModalForm.h"
#include "uAux.h"

class QLineEdit;
class QPushButton;
class QScrollArea;
class TDataPesagem;
class TFrameLeitura;
class TFrameLocal;
class TFrameMotorista;
class TFramePesagem;
class TFramePesquisa;
class TFramePessoa;
class TFrameProduto;
class TFrameVeiculo;

// The weighing window: one weighing (a new one with its entry reading, or the exit reading of a
// stored one) in seven stacked panels, saved as a whole by "Gravar".
class TFormPesagem : public ModalForm {
    Q_OBJECT
public:
    explicit TFormPesagem(QWidget* Parent = nullptr);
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

    // Searches of the registers, shown in the search panel over the whole window.
    void PesquisaMotorista() { AbrePesquisa(5); }
    void PesquisaPessoa() { AbrePesquisa(6); }
    void PesquisaLocal() { AbrePesquisa(7); }
    void PesquisaProduto() { AbrePesquisa(8); }
    // Copy the search's current row into the weighing's snapshot and close the search.
    void AtualizaPesagemMotorista();
    void AtualizaPesagemPessoa();
    void AtualizaPesagemLocal();
    void AtualizaPesagemProduto();
    int TipoPesquisa() const { return FTipoPesquisa; }

    // A key in the name edit of an entry panel: F3 opens its search, and so does Enter unless
    // the name is the one just picked from the list.
    void EditNomeKeyDown(int Tipo, const QLineEdit* EditNome, int Key);

protected:
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormKeyDown(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void BtnGravarClick();
    void AbrePesquisa(int Tipo);
    void EditPesquisaTyping();
    void Seleciona();
    void CopiaPesquisa(int Tipo, const QList<QPair<const char*, const char*>>& Campos,
                       const QList<QByteArrayView>& Inteiros);

    TDataPesagem* FDataPesagem;
    int FTipoPesquisa = 0;
    QScrollArea* VertScrollBox;
};

// The open weighing window; empty while none exists.
extern TFormPesagem* FormPesagem;

// Makes an entry panel's name edit open the search of its kind: F3, Enter (see EditNomeKeyDown)
// and a double click.
void LigaPesquisaNome(QLineEdit* EditNome, int TipoPesquisa);
