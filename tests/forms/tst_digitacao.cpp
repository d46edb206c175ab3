// Typing in the weighing window, offscreen and key by key: what the operator types reaches the file
// in capitals, and an edit only passed through leaves the stored text as it is.
#include "JanelaPesagem.h"
#include "PesagemListModel.h"
#include "TestSupportUi.h"
#include "UnitDataPesagem.h"
#include "UnitFrameLeitura.h"
#include "UnitFrameLocal.h"
#include "UnitFrameMotorista.h"
#include "UnitFramePessoa.h"
#include "UnitFrameProduto.h"
#include "UnitFrameVeiculo.h"
#include "UnitPesagem.h"
#include "UnitPrincipal.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Weighing 1 has a row in every snapshot the panels show, with text no operator typed (lower case,
// a plate longer than the edit takes); weighing 2 has only its entry reading.
const char* const Pesagens = R"SQL(
INSERT INTO PESAGEM (IDC_PESAGEM, TIPO) VALUES (1, 1), (2, 1);
INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (1, 'abc1d23xyz', 'go');
INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF, RG) VALUES (1, 'joão', '123.456.789-01', 'mg-12');
INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF, INSCRICAO) VALUES (1, 'Cerealista São José', '1', 'isento');
INSERT INTO PESAGEM_LOCAL (IDC_PESAGEM, NOME) VALUES (1, 'armazém');
INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME) VALUES (1, 'soja');
INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, TIPO, PESO) VALUES (1, 0, 30000), (2, 0, 30000);
)SQL";

const QStringList Instantaneos = {QStringLiteral("PESAGEM_VEICULO"), QStringLiteral("PESAGEM_MOTORISTA"),
                                  QStringLiteral("PESAGEM_PESSOA"), QStringLiteral("PESAGEM_LOCAL"),
                                  QStringLiteral("PESAGEM_PRODUTO")};

// The main window on a fresh database, with the stored weighings when asked for.
struct Estacao {
    TestFolder Folder;
    Recorder Record;
    std::unique_ptr<TFormPrincipal> Form;
    explicit Estacao(bool ComPesagens) {
        if (ComPesagens) {
            {
                TFormPrincipal Seed;
                Seed.show();
            }
            ExecOnFile(Folder.DatabasePath(), QString::fromUtf8(Pesagens));
        }
        Form = std::make_unique<TFormPrincipal>();
        Form->show();
    }
    // Opens the new weighing (key 0) or the exit weighing of a stored one.
    void NaJanela(int Chave, const std::function<void(TFormPesagem&)>& Work) {
        if (Chave == 0) return NaJanelaPesagem(Form->BtnModNovo, Work);
        Form->ListaPesagem()->SetCurrentCard(Chave - 1);
        NaJanelaPesagem(Form->BtnModPesagSaida, Work);
    }
    QStringList Rows(const QString& Sql) const { return RowsFromFile(Folder.DatabasePath(), Sql); }
    QString Value(const QString& Sql) const { return ValueFromFile(Folder.DatabasePath(), Sql); }
};

// Every edit of the entry panels in Tab order, then the reading's weight.
QList<QLineEdit*> Edicoes(TFormPesagem& J) {
    return {J.FrameVeiculo->EditPlaca,  J.FrameVeiculo->EditPlacaUF, J.FrameMotorista->EditNome,
            J.FrameMotorista->EditCPF,  J.FrameMotorista->EditRG,    J.FramePessoa->EditNome,
            J.FramePessoa->EditCNPJCPF, J.FramePessoa->EditIE,       J.FrameLocal->EditNome,
            J.FrameProduto->EditNome,   J.FrameLeitura->EditPeso};
}

// The plate and the weight are clicked into, their text selected to be typed over (an exit weighing
// starts at the reading); the entry panels' other edits are reached with Tab.
void Entra(TFormPesagem& J, QLineEdit* Edit) {
    if (Edit != J.FrameVeiculo->EditPlaca && Edit != J.FrameLeitura->EditPeso) return;
    QTest::mouseClick(Edit, Qt::LeftButton);
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
}

// For each edit, in the same order, the column it fills and what the operator types there.
struct Campo {
    const char* Tabela;
    const char* Coluna;
    const char* Digitado;
};
const QList<Campo> Campos = {{"PESAGEM_VEICULO", "PLACA", "abc1d23"},
                             {"PESAGEM_VEICULO", "UF", "go"},
                             {"PESAGEM_MOTORISTA", "NOME", "joão d'ávila"},
                             {"PESAGEM_MOTORISTA", "CPF", "123.456.789-01"},
                             {"PESAGEM_MOTORISTA", "RG", "mg12x"},
                             {"PESAGEM_PESSOA", "NOME", "cerealista são josé"},
                             {"PESAGEM_PESSOA", "CNPJCPF", "12.abc.345/01de-35"},
                             {"PESAGEM_PESSOA", "INSCRICAO", "isento"},
                             {"PESAGEM_LOCAL", "NOME", "armazém três"},
                             {"PESAGEM_PRODUTO", "NOME", "soja em grãos"},
                             {"PESAGEM_LEITURA", "PESO", "25000"}};
} // namespace

class TestDigitacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void TypedValuesReachTheFile_data() {
        QTest::addColumn<int>("Chave");
        QTest::newRow("new weighing") << 0;
        QTest::newRow("exit weighing without snapshots") << 2;
    }
    void TypedValuesReachTheFile() {
        QFETCH(int, Chave);
        Estacao E(Chave != 0);
        E.NaJanela(Chave, [&](TFormPesagem& J) {
            const QList<QLineEdit*> Edits = Edicoes(J);
            QCOMPARE(Edits.size(), Campos.size());
            for (int Index = 0; Index < Edits.size(); ++Index) {
                Entra(J, Edits[Index]);
                QCOMPARE(J.focusWidget(), Edits[Index]);
                TypeText(Edits[Index], QString::fromUtf8(Campos[Index].Digitado));
                QTest::keyClick(Edits[Index], Qt::Key_Tab);
            }
            GravaPesoDigitado(J);
            QVERIFY(!J.isVisible());
        });
        QStringList Gravados, Digitados;
        for (const Campo& Item : Campos) {
            Gravados << E.Value(QStringLiteral("SELECT %1 FROM %2 WHERE IDC_PESAGEM = %3 ORDER BY ROWID DESC")
                                    .arg(QLatin1String(Item.Coluna), QLatin1String(Item.Tabela))
                                    .arg(Chave ? Chave : 1));
            Digitados << QString::fromUtf8(Item.Digitado).toUpper();
        }
        QCOMPARE(Gravados, Digitados);
        QVERIFY(E.Record.Messages.isEmpty());
    }

    // The CNPJ/CPF edit takes digits, letters (a CNPJ's, in capitals), the number's own punctuation
    // and spaces; anything else typed is left out.
    void DocumentTakesItsOwnCharacters() {
        Estacao E(false);
        E.NaJanela(0, [&](TFormPesagem& J) {
            QLineEdit* Documento = J.FramePessoa->EditCNPJCPF;
            const std::pair<const char*, const char*> Casos[] = {{"12.abc.345/01de-35", "12.ABC.345/01DE-35"},
                                                                 {"8_1488826811/", "81488826811/"},
                                                                 {"529,982;247*25", "52998224725"},
                                                                 {"111 444 777-35", "111 444 777-35"},
                                                                 {"çá12", "12"}};
            for (const auto& [Digitado, Aceito] : Casos) {
                Documento->setFocus();
                Documento->clear();
                TypeText(Documento, QString::fromUtf8(Digitado));
                QCOMPARE(Documento->text(), QString::fromUtf8(Aceito));
            }
            Documento->clear();
        });
    }

    void PassingThroughLeavesStoredText() {
        Estacao E(true);
        QStringList Antes;
        for (const QString& Tabela : Instantaneos)
            Antes << E.Rows(QStringLiteral("SELECT * FROM ") + Tabela);
        E.NaJanela(1, [&](TFormPesagem& J) {
            // Shown as stored: neither capitals nor the plate edit's eight characters.
            QCOMPARE(J.FrameVeiculo->EditPlaca->text(), QStringLiteral("abc1d23xyz"));
            QCOMPARE(J.FrameMotorista->EditNome->text(), QStringLiteral("joão"));
            QCOMPARE(J.FramePessoa->EditNome->text(), QStringLiteral("Cerealista São José"));
            for (QLineEdit* Edit : Edicoes(J)) {
                Entra(J, Edit);
                QCOMPARE(J.focusWidget(), Edit);
                if (Edit == J.FrameLeitura->EditPeso) QTest::keyClicks(Edit, QStringLiteral("12000"));
                QTest::keyClick(Edit, Qt::Key_Tab);
            }
            // Nothing taken for a change (the vehicle set is put into edit state on loading).
            TDataPesagem& D = *J.Dados();
            for (CachedRecordSet* Cds : {&D.CdsMotorista, &D.CdsPessoa, &D.CdsLocal, &D.CdsProduto})
                QCOMPARE(Cds->State(), DataSetState::Browse);
            GravaPesoDigitado(J);
            QVERIFY(!J.isVisible());
        });
        QStringList Depois;
        for (const QString& Tabela : Instantaneos)
            Depois << E.Rows(QStringLiteral("SELECT * FROM ") + Tabela);
        QCOMPARE(Depois, Antes);
        QCOMPARE(E.Value(QStringLiteral("SELECT SAIDA_PESO FROM PESAGEM WHERE IDC_PESAGEM = 1")),
                 QStringLiteral("12000"));
        QVERIFY(E.Record.Messages.isEmpty());
    }
};

VTM_TEST_MAIN(TestDigitacao)
#include "tst_digitacao.moc"
