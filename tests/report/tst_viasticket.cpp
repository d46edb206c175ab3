// Who took each reading, on the ticket, and a ticket printed again: its copy's caption and the trail
// of every print and export, on the station's file and on a server.
#include "ContextoTrabalho.h"
#include "Motores.h"
#include "ReportPreview.h"
#include "TestSupportUi.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"
#include "UnitDataReport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPrinter>

namespace {
// Listed first among Estacao's bases. Bases are built in the order they are declared, so its
// Recorder exists before BaseVazia and the data module are built, and it is destroyed after them.
struct Gravador {
    Recorder Record;
};

// A station's program on Motor after its start-up checks, with one weighing whose entry user 1
// (ANA LIMA) took and whose exit user 7 (BRUNO SOUZA) took.
struct Estacao : Gravador, BaseVazia {
    // Declared before Local, which keeps its address. Members are destroyed in reverse order, so
    // Local always goes before the context it points at.
    TContextoSimples Context;
    std::unique_ptr<TDataLocal> Local;
    // Stays 0 through the entry reading and is set only after that reading is saved. The exit
    // reading then reopens the same weighing, and both tests pass this key to the report.
    int Chave = 0;
    explicit Estacao(TMotor Motor)
        : BaseVazia(Motor), Local(std::make_unique<TDataLocal>(&Context, Db.Server)) {
        // The checks run before the SQL below, because that SQL updates person 1 and so needs the
        // row to exist already.
        Local->VerificaEquipamento();
        Local->VerificaEmpresa();
        Local->VerificaUsuario();
        // Person 7 gets a row in both PESSOA and PESSOA_USUARIO. This gives the exit reading a
        // user whose name differs from the entry's, so each reading's operator can be told apart
        // on the ticket.
        Db.ExecSQL(QStringLiteral("UPDATE PESSOA SET NOME = 'ANA LIMA' WHERE IDC_PESSOA = 1;"
                                  "INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (7, 'BRUNO SOUZA');"
                                  "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (7);"));
        TDataPesagem Dados(*Local);
        // The first call goes out with Chave still 0. Only the saved weighing's IDC_PESAGEM lets
        // the second call reach the same record.
        Pesa(Dados, tpsleiInicial, 1, 30000);
        Chave = Dados.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
        Pesa(Dados, tpsleiFinal, 7, 12000);
    }
    void Pesa(TDataPesagem& Dados, TPsgLeituraTipo Leitura, int Usuario, double Peso) {
        // The same user is put on the connection and also passed to PesagemGravaDados, so both
        // paths name one operator for this reading.
        Local->Conexao.Usuario = Usuario;
        QVERIFY(Dados.PesagemDados(Chave, tippsgEntradaSaida, Leitura));
        // The reading record must be in edit mode before PESO is written, and PesagemDadosOK then
        // validates it before the save.
        Dados.CdsLeitura.Edit();
        Dados.CdsLeitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(Peso);
        QVERIFY(Dados.PesagemDadosOK() && Dados.PesagemGravaDados({Usuario, {}}));
    }
    QStringList Linhas(const QString& Sql) const { return LinhasDe(*this, Sql); }
};

// Looks only at the first prepared page and returns the text of the first object with that name.
// When there is no such object it returns "<ausente>", which is what the copy test expects before
// any print.
QString Texto(const TDataReport& Report, const char* Nome) {
    for (const PreparedObject& Object : Report.Prepared.Pages.value(0))
        if (Object.Object.Name == QLatin1String(Nome)) return Object.Text;
    return QStringLiteral("<ausente>");
}
} // namespace

class TestViasTicket : public QObject {
    Q_OBJECT
private slots:
    // Applies pt-BR formatting to every slot, so the dates and numbers in the prepared texts do
    // not depend on the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Entry and exit each name, after their own date and time, who took them.
    void EachReadingNamesItsOperator_data() { LinhasPorMotor(); }
    void EachReadingNamesItsOperator() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Estacao E(Motor);
        TDataReport Report(*E.Local);
        // Prepares without any preview window. The texts are then read straight from the prepared
        // page.
        Report.Prepara(E.Chave);
        const QString Entrada = Texto(Report, "TextPsgEntrada"), Saida = Texto(Report, "TextPsgSaida");
        QVERIFY2(Entrada.startsWith(QLatin1String("ENTRADA: ")) &&
                     Entrada.endsWith(QLatin1String(" - Oper.: ANA LIMA")),
                 qPrintable(Entrada));
        QVERIFY2(Saida.startsWith(QStringLiteral("SAÍDA: ")) &&
                     Saida.endsWith(QLatin1String(" - Oper.: BRUNO SOUZA")),
                 qPrintable(Saida));
        // Neither line may keep a run of three underscores.
        QVERIFY(!Entrada.contains(QLatin1String("___")) && !Saida.contains(QLatin1String("___")));
    }

    // Opening the preview counts nothing; each print does, and the next print from the same preview
    // already shows its copy. Every print and export leaves its row in the trail.
    void PrintedAgainShowsItsCopy_data() { LinhasPorMotor(); }
    void PrintedAgainShowsItsCopy() {
        QFETCH(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        Estacao E(Motor);
        TDataReport Report(*E.Local);
        // The first preview is only opened and accepted. The count of zero that follows shows that
        // opening alone writes no TICKET row.
        NaJanela<TReportPreview>([&] { Report.PreparaPesagem(E.Chave); },
                                 [](TReportPreview& Preview) { Preview.accept(); });
        QCOMPARE(E.Linhas(QStringLiteral("SELECT count(*) FROM AUDITORIA WHERE ACAO LIKE 'TICKET%'")),
                 QStringList{QStringLiteral("0")});

        // Prints to a PDF file in the station's folder, so Imprime runs with no physical printer.
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(E.Folder.Path() + QStringLiteral("/impresso.pdf"));
        QStringList Vias;
        NaJanela<TReportPreview>([&] { Report.PreparaPesagem(E.Chave); },
                                 [&](TReportPreview& Preview) {
                                     // Three passes but only two prints: the caption is read
                                     // before each print and once more after the second. Pass 0
                                     // reads "<ausente>" and prints, pass 1 reads "2ª Via" and
                                     // prints, and pass 2 reads "3ª Via" and does not print.
                                     for (int Vez = 0; Vez < 3; ++Vez) {
                                         Vias << Texto(Report, "Capt2Via");
                                         if (Vez < 2) Preview.Imprime(Printer);
                                     }
                                     Preview.ExportaPdf(E.Folder.Path() + QStringLiteral("/ticket.pdf"));
                                     Preview.ExportaPlanilha(E.Folder.Path() +
                                                             QStringLiteral("/ticket.xlsx"));
                                     Preview.accept();
                                 });
        QCOMPARE(Vias, (QStringList{QStringLiteral("<ausente>"), QStringLiteral("2ª Via"),
                                    QStringLiteral("3ª Via")}));
        // Prepared anew, the ticket counts the prints the trail holds.
        TDataReport Outro(*E.Local);
        // A fresh report with no preview can only take its count from the trail. It holds two
        // TICKET_IMPRESSO rows, which gives "3ª Via", and the two export rows do not add to it.
        Outro.Prepara(E.Chave);
        QCOMPARE(Texto(Outro, "Capt2Via"), QStringLiteral("3ª Via"));

        // The expected row as LinhasDe renders it: fields joined by '|', with text in single
        // quotes. %1 is the action, %2 is the weighing key, and NUMERO_PESAGEM is 1.
        const QString Cabeca = QStringLiteral("'%1'|'PESAGEM'|'%2'|1");
        QCOMPARE(E.Linhas(QStringLiteral("SELECT ACAO, TABELA, CHAVE, NUMERO_PESAGEM FROM AUDITORIA"
                                         " WHERE ACAO LIKE 'TICKET%' ORDER BY IDC_AUDITORIA")),
                 (QStringList{Cabeca.arg(QLatin1String("TICKET_IMPRESSO")).arg(E.Chave),
                              Cabeca.arg(QLatin1String("TICKET_IMPRESSO")).arg(E.Chave),
                              Cabeca.arg(QLatin1String("TICKET_EXPORTADO")).arg(E.Chave),
                              Cabeca.arg(QLatin1String("TICKET_EXPORTADO")).arg(E.Chave)}));
        QStringList Formatos;
        // DEPOIS comes back in quotes like the other text columns. mid(1).chopped(1) strips those
        // quotes before the JSON is parsed and its "formato" member is read.
        for (const QString& Depois : E.Linhas(QStringLiteral(
                 "SELECT DEPOIS FROM AUDITORIA WHERE ACAO LIKE 'TICKET%' ORDER BY IDC_AUDITORIA")))
            Formatos << QJsonDocument::fromJson(Depois.mid(1).chopped(1).toUtf8())
                            .object()
                            .value(QStringLiteral("formato"))
                            .toString();
        // Ordered by IDC_AUDITORIA, the formats follow the order the lambda ran them in: two
        // prints, then the PDF, then the spreadsheet.
        QCOMPARE(Formatos, (QStringList{QStringLiteral("impressão"), QStringLiteral("impressão"),
                                        QStringLiteral("PDF"), QStringLiteral("XLSX")}));
    }
};

VTM_TEST_MAIN(TestViasTicket)
#include "tst_viasticket.moc"
