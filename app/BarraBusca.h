#pragma once

#include "BuscaPesagem.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// The search bar over the weighing list: a text found in the plate, number and names, a period
// and "Em aberto". The list narrows as the operator types, after a short pause so typing never
// stutters; Esc in the text clears it.
class TBarraBusca : public QWidget {
    Q_OBJECT
public:
    explicit TBarraBusca(QWidget* Parent = nullptr);

    TFiltroPesagem Filtro() const;
    // "1.234 pesagens" listed.
    void SetTotal(int Total);

    QLineEdit* EditBusca;
    QDateEdit* EditDe;
    QDateEdit* EditAte;
    QCheckBox* CheckAberto;
    QLabel* TextTotal;

signals:
    void FiltroMudou();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QDateEdit* EditData(const QString& Vazio);
    static QDate Data(const QDateEdit* Edit);

    QTimer FPausa;
};
