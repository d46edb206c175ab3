#pragma once

#include "ModalForm.h"
#include "uAux.h"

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

protected:
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormKeyDown(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void BtnGravarClick();

    TDataPesagem* FDataPesagem;
    QScrollArea* VertScrollBox;
};

// The open weighing window; empty while none exists.
extern TFormPesagem* FormPesagem;
