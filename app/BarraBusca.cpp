/*
 * Lays out the search text, the two period fields, the two check boxes and the total in one row.
 * Every change ends in the single signal FiltroMudou, and the listener then reads the whole filter
 * through Filtro. The typed text goes through the FPausa timer, while the dates and check boxes
 * signal at once.
 */
#include "BarraBusca.h"

#include "CampoData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {
// The pause after the last keystroke before the list is filtered again.
constexpr int PausaMs = 300;
} // namespace

TBarraBusca::TBarraBusca(QWidget* Parent) : QWidget(Parent) {
    EditBusca = new QLineEdit(this);
    EditBusca->setObjectName(QStringLiteral("EditBusca"));
    EditBusca->setPlaceholderText(QStringLiteral("Pesquisar placa, número, motorista, cliente ou produto"));
    EditBusca->setAccessibleName(QStringLiteral("Pesquisar pesagens"));
    EditBusca->setClearButtonEnabled(true);
    EditBusca->installEventFilter(this);
    EditDe = EditData(QStringLiteral("De"), QStringLiteral("Período: de"));
    EditAte = EditData(QStringLiteral("Até"), QStringLiteral("Período: até"));
    CheckAberto = new QCheckBox(QStringLiteral("Em aberto"), this);
    CheckAberto->setObjectName(QStringLiteral("CheckAberto"));
    CheckOcultaCanceladas = new QCheckBox(QStringLiteral("Ocultar canceladas"), this);
    CheckOcultaCanceladas->setObjectName(QStringLiteral("CheckOcultaCanceladas"));
    TextTotal = new QLabel(this);
    TextTotal->setObjectName(QStringLiteral("TextTotal"));
    TextTotal->setMinimumWidth(110);
    TextTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(6);
    // Only the text box grows with the bar; the other widgets keep their own width.
    Layout->addWidget(EditBusca, 1);
    Layout->addWidget(EditDe);
    Layout->addWidget(EditAte);
    Layout->addWidget(CheckAberto);
    Layout->addWidget(CheckOcultaCanceladas);
    Layout->addWidget(TextTotal);

    FPausa.setSingleShot(true);
    FPausa.setInterval(PausaMs);
    connect(&FPausa, &QTimer::timeout, this, &TBarraBusca::FiltroMudou);
    // Each keystroke restarts the single-shot timer, so FiltroMudou fires once, 300 ms after the
    // last keystroke.
    connect(EditBusca, &QLineEdit::textChanged, &FPausa, qOverload<>(&QTimer::start));
    for (QCheckBox* Marca : {CheckAberto, CheckOcultaCanceladas})
        connect(Marca, &QCheckBox::toggled, this, &TBarraBusca::FiltroMudou);
}

TCampoData* TBarraBusca::EditData(const QString& Legenda, const QString& Nome) {
    auto* Edit = new TCampoData(Legenda, this);
    Edit->setAccessibleName(Nome);
    Edit->setFixedWidth(110);
    // A period field signals only when its whole date changes, not on each digit.
    connect(Edit, &TCampoData::DataMudou, this, &TBarraBusca::FiltroMudou);
    return Edit;
}

TFiltroPesagem TBarraBusca::Filtro() const {
    TFiltroPesagem Filtro;
    // Spaces around the text are dropped, so a text of blanks counts as no text.
    Filtro.Texto = EditBusca->text().trimmed();
    Filtro.De = EditDe->Data();
    Filtro.Ate = EditAte->Data();
    Filtro.EmAberto = CheckAberto->isChecked();
    Filtro.OcultaCanceladas = CheckOcultaCanceladas->isChecked();
    return Filtro;
}

void TBarraBusca::SetTotal(int Total) {
    // Uses the locale's thousands separator; 1 gives "1 pesagem", and 0 or any other count "…
    // pesagens".
    TextTotal->setText(QLocale().toString(Total) +
                       (Total == 1 ? QStringLiteral(" pesagem") : QStringLiteral(" pesagens")));
}

bool TBarraBusca::eventFilter(QObject* Watched, QEvent* Event) {
    // Esc empties the text at once.
    if (Watched != EditBusca || Event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape || EditBusca->text().isEmpty())
        return QWidget::eventFilter(Watched, Event);
    EditBusca->clear();
    // clear() has just restarted the timer through textChanged; stopping it keeps a second
    // FiltroMudou from following 300 ms later.
    FPausa.stop();
    emit FiltroMudou();
    return true;
}
