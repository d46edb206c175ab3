// A voided weighing's ticket: "CANCELADA" across it and, above the signatures, when and why; a
// weighing in force prints neither.
#include "BancoDeTeste.h"
#include "PesagemCancelada.h"
#include "ReportRenderer.h"
#include "UnitDataLocal.h"
#include "UnitDataReport.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace {
// 1: complete and voided; 2: the same weighing in force.
const char* const Pesagens = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO) VALUES (1, '2026-12-01 08:00:00.000', 42, 1);
INSERT INTO PESAGEM_EMPRESA (IDC_PESAGEM, NOME) VALUES (1, 'CEREAIS SÃO JOÃO');
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'ABC1D23', 'GO');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF) VALUES (1, 'JOÃO DA SILVA', '123.456.789-01');
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF) VALUES (1, 'FAZENDA BOA VISTA', '98.765.432/0001-10');
INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (1, 'SOJA');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 0, 30000, '2026-12-01 08:00:00.000');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (1, 1, 12000, '2026-12-01 09:30:00.000');
INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, IDC_USUARIO, MOTIVO)
  VALUES (1, '2026-12-01 10:15:00.000', 1, 'Produto errado: a carga era milho, não soja');
INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO) VALUES (2, '2026-12-01 08:00:00.000', 43, 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (2, 'ABC1D23', 'GO');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (2, 0, 30000, '2026-12-01 08:00:00.000');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO, DATAHORA) VALUES (2, 1, 12000, '2026-12-01 09:30:00.000');
)SQL";

struct Ticket : BancoDeTeste {
    std::unique_ptr<TDataReport> Report;
    Ticket() {
        Executa(QString::fromUtf8(Pesagens));
        Report = std::make_unique<TDataReport>(*Local);
    }
    const PreparedObject* Objeto(const char* Nome) const {
        for (const PreparedObject& Objeto : Report->Prepared.Pages.value(0))
            if (Objeto.Object.Name == QLatin1String(Nome)) return &Objeto;
        return nullptr;
    }
    // The prepared page drawn on a white half sheet, PxPorMm pixels a millimetre.
    QImage Pagina(double PxPorMm) const {
        QImage Imagem(int(210 * PxPorMm), int(148.5 * PxPorMm), QImage::Format_RGB32);
        Imagem.setDotsPerMeterX(int(PxPorMm * 1000));
        Imagem.setDotsPerMeterY(int(PxPorMm * 1000));
        Imagem.fill(Qt::white);
        QPainter Painter(&Imagem);
        ReportRenderer(Report->Prepared).DrawPage(Painter, 0);
        return Imagem;
    }
};

// Pixels that are not white in the band from Y0 to Y1 millimetres, the ticket's free row above the
// weights, which the stamp crosses.
int Tinta(const QImage& Imagem, double PxPorMm, double Y0, double Y1) {
    int Pontos = 0;
    for (int Y = int(Y0 * PxPorMm); Y < int(Y1 * PxPorMm); ++Y)
        for (int X = 0; X < Imagem.width(); ++X)
            if (qGray(Imagem.pixel(X, Y)) < 250) ++Pontos;
    return Pontos;
}
} // namespace

class TestTicketCancelado : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void CanceladaAtravessaOTicket() {
        Ticket T;
        T.Report->Prepara(1);
        const PreparedObject* Carimbo = T.Objeto("TextCancelada");
        QVERIFY(Carimbo);
        QCOMPARE(Carimbo->Text, QStringLiteral("CANCELADA"));
        QVERIFY(Carimbo->Object.Stamp);
        const PreparedObject* Motivo = T.Objeto("TextMotivoCancelamento");
        QVERIFY(Motivo);
        QCOMPARE(Motivo->Text,
                 QStringLiteral("CANCELADA em 01/12/2026 10:15 — Motivo: Produto errado: a carga "
                                "era milho, não soja"));
        // The ticket's own texts are still there, under the stamp.
        QVERIFY(T.Objeto("TextPsgNumero"));

        constexpr double PxPorMm = 5;
        const QImage Cancelado = T.Pagina(PxPorMm);
        QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
        QVERIFY(Cancelado.save(QStringLiteral(VTM_SCREENSHOT_DIR "/ticket_cancelado.png")));

        T.Report->Prepara(2);
        QVERIFY(!T.Objeto("TextCancelada"));
        QVERIFY(!T.Objeto("TextMotivoCancelamento"));
        const QImage EmVigor = T.Pagina(PxPorMm);
        // The margin 5 mm and the band's row of "Obs." at 72 mm: from 67 to 76 mm on the page the
        // ticket in force has only its frame and "Obs.:", the voided one the stamp across.
        QVERIFY2(Tinta(Cancelado, PxPorMm, 67, 76) > 4 * Tinta(EmVigor, PxPorMm, 67, 76),
                 qPrintable(QStringLiteral("%1 / %2")
                                .arg(Tinta(Cancelado, PxPorMm, 67, 76))
                                .arg(Tinta(EmVigor, PxPorMm, 67, 76))));
    }
};

QTEST_MAIN(TestTicketCancelado)
#include "tst_ticketcancelado.moc"
