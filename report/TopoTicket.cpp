#include "TopoTicket.h"

#include "ConsultaTicket.h"
#include "PesoDigitado.h"
#include "PreparedReport.h"
#include "ReportRenderer.h"
#include "UnitFormReport.h"

#include <QPainter>

namespace {
// What of Report083's page is drawn: from just above its border to below the ticket number's row.
const QRectF AreaMm(3, 13, 204, 40);
} // namespace

TTopoTicket::TTopoTicket(DbConnection& Conexao) : FPesagem(&Conexao) {
    // The ticket's own columns, as it prints them.
    FPesagem.Params = ParametrosPesoDigitado();
    FPesagem.SQL = QStringList{SelectDoTicket(QStringLiteral(
        "VW_GRID_PESAGEM grd WHERE grd.IDC_PESAGEM = (SELECT max(IDC_PESAGEM) FROM PESAGEM);"))};
    FPesagem.Open();
    if (!FPesagem.Eof()) return;
    // A row of the view's columns, all null.
    FPesagem.Close();
    FPesagem.SQL =
        QStringList{SelectDoTicket(QStringLiteral("(SELECT 1) LEFT JOIN VW_GRID_PESAGEM grd ON 0;"))};
    FPesagem.Open();
}

QImage TTopoTicket::Desenha(const QString& Cabecalho, double PxPorMm) {
    const PreparedReport Ticket = PreparedReport::Prepare(TFormReport(Cabecalho).Report083, FPesagem);
    QImage Imagem(qRound(AreaMm.width() * PxPorMm), qRound(AreaMm.height() * PxPorMm), QImage::Format_RGB32);
    // The renderer measures by the device's resolution.
    Imagem.setDotsPerMeterX(qRound(PxPorMm * 1000));
    Imagem.setDotsPerMeterY(qRound(PxPorMm * 1000));
    Imagem.fill(Qt::white);
    QPainter Painter(&Imagem);
    ReportRenderer(Ticket).DrawPage(Painter, 0, -AreaMm.topLeft());
    Painter.end();
    return Imagem;
}
