/*
 * Prepares one weighing's ticket from template Report083 and shows it in a preview, logging each
 * print and export to the audit trail. Prepara reads the row, copies the template and marks the
 * reprint caption from the trail's print count, then prepares and stamps it if voided.
 * PreparaPesagem wraps Prepara in the preview; after each print it logs first and then calls
 * Prepara again, so the next copy counts the print just made.
 */
#include "UnitDataReport.h"

#include "Auditoria.h"
#include "CabecalhoTicket.h"
#include "ConsultaTicket.h"
#include "PesoDigitado.h"
#include "Protegido.h"
#include "ReportPreview.h"
#include "TicketCancelado.h"
#include "UnitDataLocal.h"
#include "uAux.h"

#include <QDir>
#include <QPrintPreviewWidget>

namespace {
// The template's own caption for a copy printed again, shown with the copy's count.
void MostraVia(ReportTemplate& Modelo, int Via) {
    // Every object named "Capt2Via" is shown, and its text is replaced. For example, Via 3 gives
    // "3ª Via".
    for (ReportObject& Objeto : Modelo.Objects)
        if (Objeto.Name == QLatin1String("Capt2Via")) {
            Objeto.Visible = true;
            Objeto.Content = QStringLiteral("%1ª Via").arg(Via);
        }
}
} // namespace

// The letterhead in force is read once, here, so every ticket from this object uses it even if it
// changes later.
TDataReport::TDataReport(TDataLocal& Local)
    : QryPrintPesagem(&Local.Conexao), FormReport(CabecalhoTicket::EmVigor(Local.Conexao)), FLocal(Local) {
    QryPrintPesagem.SQL =
        QStringList{QStringLiteral("SELECT * FROM VW_GRID_PESAGEM WHERE IDC_PESAGEM IS NULL;")};
}

void TDataReport::Prepara(int FIdcPesagem) {
    QryPrintPesagem.Params = ParametrosPesoDigitado();
    FLocal.Consulta(
        QryPrintPesagem,
        SelectDoTicket(QStringLiteral("VW_GRID_PESAGEM grd WHERE grd.IDC_PESAGEM = %1; ").arg(FIdcPesagem)),
        true);
    Copies = FormReport.Report083.Copies;
    Join = true; // two half-sheet tickets on each A4 sheet
    // Prepared anew every time: a second call never adds pages to the first one's result.
    ReportTemplate Modelo = FormReport.Report083;
    // The caption goes on a copy, Modelo, so FormReport keeps the plain template for the next
    // call. With no earlier print, the template's own caption state stands; with two earlier
    // prints, "3ª Via" is shown.
    if (const int Vezes = Impressoes(FIdcPesagem)) MostraVia(Modelo, Vezes + 1);
    Prepared = PreparedReport::Prepare(Modelo, QryPrintPesagem);
    // If the weighing has no row, the void check is skipped, the author is empty and the number is
    // 0.
    const bool TemLinha = QryPrintPesagem.Active() && !QryPrintPesagem.Eof();
    // A voided weighing's ticket says so across it, with why.
    if (const std::optional<TCancelamento> Cancelamento =
            TemLinha ? CancelamentoDe(FLocal.Conexao, FIdcPesagem) : std::nullopt)
        MarcaTicketCancelado(Prepared, *Cancelamento);
    Prepared.Author =
        TemLinha ? QryPrintPesagem.FieldByName(QStringLiteral("EMP_NOME")).AsString() : QString();
    Created = QDateTime::currentDateTime();
    FNumero = TemLinha ? QryPrintPesagem.FieldByName(QStringLiteral("NUMERO")).AsLargeInt() : 0;
    Prepared.Name = QStringLiteral("Ticket") + NumeroPesagem(FNumero);
    Prepared.Subject = QStringLiteral("Ticket de pesagem ") + NumeroPesagem(FNumero);
    Prepared.Description.clear();
}

bool TDataReport::PreparaPesagem(int FIdcPesagem) {
    Prepara(FIdcPesagem);
    TReportPreview Preview(Prepared, Copies, Join);
    QObject::connect(&Preview, &TReportPreview::Impresso, &Preview,
                     [&](const QString& Impressora, int Copias) {
                         ExecutaProtegido([&] {
                             Registra(FIdcPesagem, true,
                                      {{QStringLiteral("formato"), QStringLiteral("impressão")},
                                       {QStringLiteral("impressora"), Impressora},
                                       {QStringLiteral("copias"), Copias}});
                             // The next print from here is the next copy, and shows it.
                             Prepara(FIdcPesagem);
                             Preview.Preview->updatePreview();
                         });
                     });
    // Exports are logged as TicketExportado, which Impressoes does not count, so they never
    // advance the copy caption.
    QObject::connect(&Preview, &TReportPreview::Exportado, &Preview,
                     [&](const QString& Formato, const QString& Arquivo) {
                         ExecutaProtegido([&] {
                             Registra(FIdcPesagem, false,
                                      {{QStringLiteral("formato"), Formato},
                                       {QStringLiteral("arquivo"), QDir::toNativeSeparators(Arquivo)}});
                         });
                     });
    Preview.exec();
    return true;
}

// The key is bound as text because Registra stores it as QString::number of the same id. If no row
// is returned, the count is 0.
int TDataReport::Impressoes(int FIdcPesagem) {
    StatementPtr Conta = FLocal.Conexao.Prepare(
        QStringLiteral("SELECT count(*) FROM AUDITORIA WHERE TABELA = 'PESAGEM' AND CHAVE = ? AND ACAO = ?"));
    Conta->Bind(1, QString::number(FIdcPesagem), FieldKind::String);
    Conta->Bind(2, CodigoAcao(TAcaoAuditoria::TicketImpresso), FieldKind::String);
    return Conta->Step() ? int(Conta->Int64(0)) : 0;
}

void TDataReport::Registra(int FIdcPesagem, bool Impressao, const QJsonObject& Depois) {
    TRegistroAuditoria Registro;
    Registro.Acao = Impressao ? TAcaoAuditoria::TicketImpresso : TAcaoAuditoria::TicketExportado;
    Registro.Tabela = QStringLiteral("PESAGEM");
    Registro.Chave = QString::number(FIdcPesagem);
    // FNumero comes from the last Prepara, so this must run after it.
    Registro.NumeroPesagem = FNumero;
    Registro.Depois = Depois;
    RegistraAuditoria(FLocal.Conexao, Registro);
}
