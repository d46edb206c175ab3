#pragma once

#include "ModalForm.h"
#include "OperacoesCadastro.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One row of a register, new or to edit: one field per column of the register (a list of the named
// codes for a Codigo field), and "Gravar", which saves it after the checks or shows in the window
// why not, leaving it open.
class TFormEdicaoCadastro : public ModalForm {
    Q_OBJECT
public:
    // Chave 0 is a new row.
    TFormEdicaoCadastro(TOperacoesCadastro& Operacoes, qint64 Chave, QWidget* Parent = nullptr);

    // The saved row's key, once "Gravar" succeeded.
    qint64 Chave() const { return FChave; }
    QLineEdit* Edit(const QString& Coluna) const { return FEdits.value(Coluna); }
    QComboBox* Combo(const QString& Coluna) const { return FCombos.value(Coluna); }

    QLabel* TextErros;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;

private:
    void BtnGravarClick();
    QComboBox* CriaCombo(const TCampoCadastro& Campo, const QString& Guardado);

    TOperacoesCadastro& FOperacoes;
    qint64 FChave;
    QHash<QString, QLineEdit*> FEdits;
    QHash<QString, QComboBox*> FCombos;
};
