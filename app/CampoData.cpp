/*
 * Keeps a date field's parsed date in FData, following the text at every change through
 * TextoMudou. DataMudou is signalled only when that date differs from the one before. The red
 * mark, a style property, is cleared at once once the text is empty or a valid date, but set only
 * when the field loses focus. The calendar popup writes its choice back through SetData, which
 * goes through the same textChanged path.
 */
#include "CampoData.h"

#include "Estilo.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>

namespace {
const QString Formato = QStringLiteral("dd/MM/yyyy");
// The name of the style mark set by MarcaEstilo while the text is not a date.
const char* const Invalida = "invalida";
} // namespace

TCampoData::TCampoData(const QString& Legenda, QWidget* Parent) : QLineEdit(Parent) {
    setObjectName(QStringLiteral("CampoData"));
    setPlaceholderText(Legenda);
    setToolTip(QStringLiteral("Data como dd/mm/aaaa, com ou sem as barras; Alt+↓ abre o calendário, Esc ou "
                              "Delete limpa"));
    setMaxLength(10);
    // The validator lets only digits and slashes in, and setMaxLength holds them to 10 characters.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this));
    QAction* Calendario =
        addAction(QIcon(QStringLiteral(":/pictures/calendar.svg")), QLineEdit::TrailingPosition);
    Calendario->setToolTip(QStringLiteral("Calendário (Alt+↓)"));
    connect(Calendario, &QAction::triggered, this, &TCampoData::AbreCalendario);
    connect(this, &QLineEdit::textChanged, this, &TCampoData::TextoMudou);
}

QDate TCampoData::LeData(const QString& Texto) {
    // With slashes the day and month may have one digit; without them the text must be exactly
    // eight digits, day, month, then year.
    static const QRegularExpression ComBarras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression SemBarras(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    for (const QRegularExpression* Forma : {&ComBarras, &SemBarras}) {
        const QRegularExpressionMatch Partes = Forma->match(Texto);
        // A day or month out of range makes a null date.
        if (Partes.hasMatch())
            return QDate(Partes.captured(3).toInt(), Partes.captured(2).toInt(), Partes.captured(1).toInt());
    }
    return {};
}

void TCampoData::SetData(const QDate& Valor) {
    setText(Valor.isValid() ? Valor.toString(Formato) : QString());
}

void TCampoData::TextoMudou(const QString& Texto) {
    const QDate Lida = LeData(Texto);
    // Typing a partial date after a whole one sends DataMudou with a null date, since the date has
    // changed.
    if (Texto.isEmpty() || Lida.isValid()) MarcaInvalida(false);
    if (Lida == FData) return;
    FData = Lida;
    emit DataMudou();
}

void TCampoData::MarcaInvalida(bool Valor) { MarcaEstilo(this, Invalida, Valor); }

void TCampoData::keyPressEvent(QKeyEvent* Event) {
    // Esc in an empty field is left to the window.
    if (Event->matches(QKeySequence::Cancel) && text().isEmpty()) {
        // Ignoring the key lets it go on to the parent, for example to close a dialog.
        Event->ignore();
        return;
    }
    if (Event->matches(QKeySequence::Cancel) || Event->matches(QKeySequence::Delete)) {
        // Clearing goes through textChanged, so a date that was set is replaced by a null one and
        // DataMudou follows.
        clear();
        return;
    }
    if (Event->key() == Qt::Key_Down && Event->modifiers().testFlag(Qt::AltModifier)) {
        AbreCalendario();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TCampoData::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // A date typed without its slashes is shown with them; a text that is none, in red.
    if (FData.isValid() && text() != FData.toString(Formato)) SetData(FData);
    MarcaInvalida(!text().isEmpty() && !FData.isValid());
}

void TCampoData::AbreCalendario() {
    auto* Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    // As a popup it closes on a click outside, and WA_DeleteOnClose then frees it.
    Calendario->setWindowFlags(Qt::Popup);
    Calendario->setAttribute(Qt::WA_DeleteOnClose);
    // Without a date it opens at today.
    if (FData.isValid()) Calendario->setSelectedDate(FData);
    // A click and Enter both choose; setting the text signals DataMudou through TextoMudou.
    const auto Escolhe = [this, Calendario](QDate Escolhida) {
        SetData(Escolhida);
        Calendario->close();
    };
    connect(Calendario, &QCalendarWidget::clicked, this, Escolhe);
    connect(Calendario, &QCalendarWidget::activated, this, Escolhe);
    // Under the field, kept on its screen: above the field when there is no room below it.
    const QRect Tela = screen()->availableGeometry();
    const QSize Tamanho = Calendario->sizeHint();
    QPoint Canto = mapToGlobal(QPoint(0, height()));
    // Bottom() is the last pixel row, hence the +1 when testing whether the popup's bottom edge
    // fits on the screen.
    if (Canto.y() + Tamanho.height() > Tela.bottom() + 1)
        Canto.setY(mapToGlobal(QPoint(0, 0)).y() - Tamanho.height());
    // Clamps x so the popup's right edge stays on screen, but never past the screen's left edge.
    Canto.setX(qMax(Tela.left(), qMin(Canto.x(), Tela.right() + 1 - Tamanho.width())));
    Calendario->move(Canto);
    Calendario->show();
    Calendario->setFocus();
}
