#pragma once

#include <QDate>
#include <QLineEdit>

// A date that may stay empty, typed as dd/MM/aaaa with or without the slashes ("01/12/2026" or
// "01122026"); while empty its caption shows. Esc or Delete empties it, Alt+Down or its button opens
// a calendar, and Tab leaves it as it leaves any field. A text that is not a date is shown in red
// and counts as empty.
class TCampoData : public QLineEdit {
    Q_OBJECT
public:
    TCampoData(const QString& Legenda, QWidget* Parent = nullptr);

    // The date typed or chosen; null while the field is empty or holds no whole date.
    QDate Data() const { return FData; }
    void SetData(const QDate& Valor);
    // The date a text stands for, null when it stands for none.
    static QDate LeData(const QString& Texto);

signals:
    // The date changed: a whole date typed or chosen, or the field emptied.
    void DataMudou();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void TextoMudou(const QString& Texto);
    void MarcaInvalida(bool Valor);
    void AbreCalendario();

    QDate FData;
};
