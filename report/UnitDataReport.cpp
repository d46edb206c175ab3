#include "UnitDataReport.h"

#include "CabecalhoTicket.h"
#include "PesoDigitado.h"
#include "ReportPreview.h"
#include "TicketCancelado.h"
#include "UnitDataLocal.h"
#include "uAux.h"

TDataReport::TDataReport(TDataLocal& Local)
    : QryPrintPesagem(&Local.Conexao), FormReport(CabecalhoTicket::EmVigor(Local.Conexao)), FLocal(Local) {
    QryPrintPesagem.SQL =
        QStringList{QStringLiteral("SELECT * FROM VW_GRID_PESAGEM WHERE IDC_PESAGEM IS NULL;")};
}

void TDataReport::Prepara(int FIdcPesagem) {
    QryPrintPesagem.Params = ParametrosPesoDigitado();
    FLocal.Consulta(QryPrintPesagem,
                    SelectComPesoDigitado(
                        QStringLiteral("VW_GRID_PESAGEM grd WHERE grd.IDC_PESAGEM = %1; ").arg(FIdcPesagem)),
                    true);
    Copies = FormReport.Report083.Copies;
    Join = true; // two half-sheet tickets on each A4 sheet
    // Prepared anew every time: a second call never adds pages to the first one's result.
    Prepared = PreparedReport::Prepare(FormReport.Report083, QryPrintPesagem);
    const bool TemLinha = QryPrintPesagem.Active() && !QryPrintPesagem.Eof();
    // A voided weighing's ticket says so across it, with why.
    if (const std::optional<TCancelamento> Cancelamento =
            TemLinha ? CancelamentoDe(FLocal.Conexao, FIdcPesagem) : std::nullopt)
        MarcaTicketCancelado(Prepared, *Cancelamento);
    Prepared.Author =
        TemLinha ? QryPrintPesagem.FieldByName(QStringLiteral("EMP_NOME")).AsString() : QString();
    Created = QDateTime::currentDateTime();
    const qint64 Numero = TemLinha ? QryPrintPesagem.FieldByName(QStringLiteral("NUMERO")).AsLargeInt() : 0;
    Prepared.Name = QStringLiteral("Ticket") + NumeroPesagem(Numero);
    Prepared.Subject = QStringLiteral("Ticket de pesagem ") + NumeroPesagem(Numero);
    Prepared.Description.clear();
}

bool TDataReport::PreparaPesagem(int FIdcPesagem) {
    Prepara(FIdcPesagem);
    TReportPreview Preview(Prepared, Copies, Join);
    Preview.exec();
    return true;
}
