#include "BarraBusca.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {
// A date edit cannot be empty: its lowest date stands for "no date" and shows a caption instead.
const QDate SemData(2000, 1, 1);
constexpr int PausaMs = 300;
} // namespace

TBarraBusca::TBarraBusca(QWidget* Parent) : QWidget(Parent) {
    EditBusca = new QLineEdit(this);
    EditBusca->setObjectName(QStringLiteral("EditBusca"));
    EditBusca->setPlaceholderText(QStringLiteral("Pesquisar placa, número, motorista, cliente ou produto"));
    EditBusca->setAccessibleName(QStringLiteral("Pesquisar pesagens"));
    EditBusca->setClearButtonEnabled(true);
    EditBusca->installEventFilter(this);
    EditDe = EditData(QStringLiteral("De"));
    EditAte = EditData(QStringLiteral("Até"));
    CheckAberto = new QCheckBox(QStringLiteral("Em aberto"), this);
    CheckAberto->setObjectName(QStringLiteral("CheckAberto"));
    TextTotal = new QLabel(this);
    TextTotal->setObjectName(QStringLiteral("TextTotal"));
    TextTotal->setMinimumWidth(110);
    TextTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(6);
    Layout->addWidget(EditBusca, 1);
    Layout->addWidget(EditDe);
    Layout->addWidget(EditAte);
    Layout->addWidget(CheckAberto);
    Layout->addWidget(TextTotal);

    FPausa.setSingleShot(true);
    FPausa.setInterval(PausaMs);
    connect(&FPausa, &QTimer::timeout, this, &TBarraBusca::FiltroMudou);
    connect(EditBusca, &QLineEdit::textChanged, &FPausa, qOverload<>(&QTimer::start));
    connect(CheckAberto, &QCheckBox::toggled, this, &TBarraBusca::FiltroMudou);
}

QDateEdit* TBarraBusca::EditData(const QString& Vazio) {
    auto* Edit = new QDateEdit(this);
    Edit->setObjectName(QStringLiteral("EditData"));
    Edit->setAccessibleName(Vazio == QStringLiteral("De") ? QStringLiteral("Período: de")
                                                          : QStringLiteral("Período: até"));
    Edit->setCalendarPopup(true);
    Edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edit->setMinimumDate(SemData);
    Edit->setSpecialValueText(Vazio);
    Edit->setDate(SemData);
    Edit->setFixedWidth(110);
    connect(Edit, &QDateEdit::dateChanged, this, &TBarraBusca::FiltroMudou);
    // The calendar of an empty date opens at this month, not at the date that means "empty".
    Edit->calendarWidget()->installEventFilter(this);
    Edit->installEventFilter(this);
    return Edit;
}

QDate TBarraBusca::Data(const QDateEdit* Edit) { return Edit->date() == SemData ? QDate() : Edit->date(); }

TFiltroPesagem TBarraBusca::Filtro() const {
    TFiltroPesagem Filtro;
    Filtro.Texto = EditBusca->text().trimmed();
    Filtro.De = Data(EditDe);
    Filtro.Ate = Data(EditAte);
    Filtro.EmAberto = CheckAberto->isChecked();
    return Filtro;
}

void TBarraBusca::SetTotal(int Total) {
    TextTotal->setText(QLocale().toString(Total) +
                       (Total == 1 ? QStringLiteral(" pesagem") : QStringLiteral(" pesagens")));
}

bool TBarraBusca::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Show) {
        for (QDateEdit* Edit : {EditDe, EditAte})
            if (Watched == Edit->calendarWidget() && Data(Edit).isNull())
                Edit->calendarWidget()->setCurrentPage(QDate::currentDate().year(),
                                                       QDate::currentDate().month());
        return false;
    }
    if (Event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape)
        return QWidget::eventFilter(Watched, Event);
    // Esc empties what it is pressed in, at once: the text, or a date of the period.
    if (Watched == EditBusca) {
        if (EditBusca->text().isEmpty()) return false;
        EditBusca->clear();
        FPausa.stop();
        emit FiltroMudou();
        return true;
    }
    auto* Edit = qobject_cast<QDateEdit*>(Watched);
    if (!Edit || Data(Edit).isNull()) return false;
    Edit->setDate(SemData);
    return true;
}
