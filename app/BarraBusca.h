#pragma once

#include "BuscaPesagem.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class TCampoData;
class QLineEdit;

// The search bar over the weighing list: a text found in the plate, number and names, a period,
// "Em aberto" and "Ocultar canceladas". The list narrows as the operator types, after a short pause so typing
// never stutters; Esc in the text clears it. A date of the period counts once it is whole.
class TBarraBusca : public QWidget {
    Q_OBJECT
public:
    explicit TBarraBusca(QWidget* Parent = nullptr);

    TFiltroPesagem Filtro() const;
    // "1.234 pesagens" listed.
    void SetTotal(int Total);

    QLineEdit* EditBusca;
    TCampoData* EditDe;
    TCampoData* EditAte;
    QCheckBox* CheckAberto;
    QCheckBox* CheckOcultaCanceladas;
    QLabel* TextTotal;

signals:
    void FiltroMudou();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TCampoData* EditData(const QString& Legenda, const QString& Nome);

    QTimer FPausa;
};
