/*
 * Shows today's date on Rotulo at once, then sets it again every minute from a timer owned by the
 * label, so the timer ends with it.
 */
#include "DataDeHoje.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTimer>

QLabel* MostraDataDeHoje(QLabel* Rotulo) {
    const auto Mostra = [Rotulo] {
        Rotulo->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    };
    Mostra();
    auto* Relogio = new QTimer(Rotulo);
    Relogio->setInterval(60'000);
    QObject::connect(Relogio, &QTimer::timeout, Rotulo, Mostra);
    Relogio->start();
    return Rotulo;
}
