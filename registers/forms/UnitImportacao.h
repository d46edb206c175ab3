#pragma once

#include "DecimalCsv.h"
#include "ModalForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// What "Importar CSV…" asks before reading: the file, and how its numbers are written, which the
// PC's language does not decide.
class TFormImportacao : public ModalForm {
    Q_OBJECT
public:
    // Titulo names the register, as its window does.
    explicit TFormImportacao(const QString& Titulo, QWidget* Parent = nullptr);

    QString Caminho() const;
    TDecimalCsv Decimal() const;

    QLineEdit* EditArquivo;
    QPushButton* BtnProcurar;
    QComboBox* ComboDecimal;
    QPushButton* BtnImportar;
    QPushButton* BtnCancelar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;

private:
    void BtnProcurarClick();
};
