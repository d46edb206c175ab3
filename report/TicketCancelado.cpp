#include "TicketCancelado.h"

namespace {
// Where Report083 draws its frame, and the free line between the weights and the signatures.
const QRectF MolduraMm(0.5, 10, 199, 100);
const QRectF MotivoMm(10, 89.5, 180, 10);
} // namespace

void MarcaTicketCancelado(PreparedReport& Ticket, const TCancelamento& Cancelamento) {
    ReportObject Carimbo;
    Carimbo.Name = QStringLiteral("TextCancelada");
    Carimbo.Mm = MolduraMm;
    Carimbo.Content = MarcaCancelada;
    Carimbo.Literal = true;
    Carimbo.Bold = true;
    Carimbo.Stamp = true;
    Carimbo.Align = Qt::AlignCenter;
    ReportObject Motivo;
    Motivo.Name = QStringLiteral("TextMotivoCancelamento");
    Motivo.Mm = MotivoMm;
    Motivo.Small = true;
    Motivo.Bold = true;
    Motivo.Wrap = true;
    Motivo.Literal = true;
    Motivo.Content =
        QStringLiteral("%1 em %2 — Motivo: %3")
            .arg(MarcaCancelada, Cancelamento.DataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                 Cancelamento.Motivo);
    // Drawn last, over the ticket's own objects.
    for (QList<PreparedObject>& Pagina : Ticket.Pages)
        Pagina << PreparedObject{Motivo, Motivo.Content} << PreparedObject{Carimbo, Carimbo.Content};
}
