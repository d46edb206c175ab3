// The trail's window: administrators only, from the menu or Ctrl+Shift+A; the list read a page at a
// time (off the window's thread on a server), filtered, shown whole below, exported to CSV, and Esc
// closes it.
#include "AuditoriaListModel.h"
#include "BaseComEsquema.h"
#include "Frame.MenuItem.h"
#include "LocalSchema.h"
#include "Permissoes.h"
#include "TestSupportUi.h"
#include "UnitAuditoria.h"
#include "UnitPrincipal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

namespace {
// User id 1 with the administrator profile; the window's constructor accepts it, while
// OperadorRecusado gives the same user the operator profile and is refused.
TUsuarioConectado Administrador() {
    return {1, QStringLiteral("admin"), QStringLiteral("EMPRESA"), TPerfil::Administrador};
}

// More rows than a page: the older ones weighings, the newest a product changed.
struct BaseComTrilha : BaseComEsquema {
    // The first page's status text is expected to read 200, so this is 230 weighings; with the
    // product change the trail holds 231 rows, the count the full list and the CSV are checked
    // against.
    static constexpr int Pesagens = TAuditoriaListModel::TamanhoPagina + 30;
    explicit BaseComTrilha(TMotor Motor) : BaseComEsquema(Motor) {
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA')"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1)"));
        Db.ExecSQL(UserAccessSeedStatement());
        // The records are made under user 1, whose login the list is expected to show as admin in
        // the user column.
        Db.Usuario = 1;
        // All 231 records go in one transaction, committed only after the last one.
        TransactionGuard Transacao(Db);
        // Numero is both the key and the weighing number, so weighing 1 is the oldest record and
        // lands last in a list shown newest first.
        for (int Numero = 1; Numero <= Pesagens; ++Numero)
            RegistraAuditoria(Db, {TAcaoAuditoria::PesagemEntrada,
                                   QStringLiteral("PESAGEM"),
                                   QString::number(Numero),
                                   Numero,
                                   {},
                                   QJsonObject{{"PLACA", "ABC1D23"}},
                                   {}});
        // Recorded last, this record is the newest and so row 0; its after value, as JSON, is
        // longer than a cell shows, which the truncation checks rely on.
        RegistraAuditoria(Db,
                          {TAcaoAuditoria::CadastroAlterado,
                           QStringLiteral("PRODUTO"),
                           QStringLiteral("7"),
                           std::nullopt,
                           QJsonObject{{"NOME", "SOJA"}},
                           QJsonObject{{"NOME", QStringLiteral("SOJA EM GRÃOS COM UM NOME LONGO O BASTANTE "
                                                               "PARA NÃO CABER NA CÉLULA")}},
                           {}});
        Transacao.Commit();
    }
};
} // namespace

class TestJanelaAuditoria : public QObject {
    Q_OBJECT
private slots:
    // Expected texts such as "231 ações." are in Brazilian Portuguese, so the default locale is
    // set before any window is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void OperadorRecusado() {
        BaseComEsquema Base(TMotor::Arquivo);
        TUsuarioConectado Operador = Administrador();
        Operador.Perfil = TPerfil::Operador;
        // The refusal comes while the window is being constructed, so no form exists for an
        // operator; ErrorOf yields its message, compared with the reason for the Auditoria action.
        QCOMPARE(ErrorOf([&] { TFormAuditoria J(Base.Db, Operador); }),
                 MotivoRecusa(TAcaoRestrita::Auditoria));
    }

    // The menu's entry and its key open the window for the administrator the station starts with.
    void AbertaPeloMenu_data() {
        QTest::addColumn<bool>("PeloTeclado");
        QTest::newRow("clique") << false;
        QTest::newRow("Ctrl+Shift+A") << true;
    }
    void AbertaPeloMenu() {
        QFETCH(bool, PeloTeclado);
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        QVERIFY(Form.MenuItemAuditoria->isEnabled());
        QCOMPARE(Form.MenuItemAuditoria->TextDescricao(), QStringLiteral("Auditoria"));
        NaJanela<TFormAuditoria>(
            [&] {
                if (PeloTeclado) {
                    // The shortcut reaches the main window only while it is the active one, hence
                    // the wait before the key.
                    Form.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&Form));
                    QTest::keyClick(&Form, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
                } else {
                    QTest::mouseClick(Form.MenuItemAuditoria, Qt::LeftButton);
                }
            },
            [](TFormAuditoria& J) {
                // Esc is sent only once the model has stopped reading, so the window closes over a
                // finished page read.
                QTRY_VERIFY_WITH_TIMEOUT(!J.Modelo()->Lendo(), 5000);
                QTest::keyClick(J.GridAuditoria, Qt::Key_Escape);
                QCOMPARE(J.ModalResult(), ModalForm::mrClose);
            });
        // No message box was shown on either way in.
        QVERIFY(Record.Messages.isEmpty());
    }

    // Global data: every test function here, the first two included, runs once for each engine row
    // that LinhasPorMotor adds.
    void initTestCase_data() { LinhasPorMotor(); }

    // The newest page first, the older ones as the list scrolls down to them; each filter narrows it.
    void ListaFiltraEDetalha() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        TFormAuditoria J(Base.Db, Administrador());
        J.show();
        // Only the first page is read on opening, 200 of the 231 rows.
        QTRY_COMPARE_WITH_TIMEOUT(J.Modelo()->rowCount(), TAuditoriaListModel::TamanhoPagina, 5000);
        QVERIFY(J.TextSituacao->text().startsWith(QStringLiteral("200 ações mais recentes")));
        TAuditoriaListModel& Modelo = *J.Modelo();
        QCOMPARE(Modelo.index(0, TAuditoriaListModel::ColAcao).data().toString(),
                 QStringLiteral("Cadastro alterado"));
        QCOMPARE(Modelo.index(0, TAuditoriaListModel::ColUsuario).data().toString(), QStringLiteral("admin"));
        const QString Depois = Modelo.index(0, TAuditoriaListModel::ColDepois).data().toString();
        // The cell text is cut to TextoNaCelula characters, the last one an ellipsis, while the
        // tooltip keeps the whole JSON up to its closing brace.
        QCOMPARE(Depois.size(), TAuditoriaListModel::TextoNaCelula);
        QVERIFY(Depois.endsWith(QChar(0x2026)));
        QVERIFY(Modelo.index(0, TAuditoriaListModel::ColDepois)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .endsWith(QStringLiteral("CÉLULA\"}")));
        // The current row's full detail fills the memo below the grid.
        QTRY_VERIFY(J.MemoDetalhe->toPlainText().contains(QStringLiteral("NÃO CABER NA CÉLULA")));

        J.GridAuditoria->setFocus();
        // Ctrl+End takes the view to its last row, which makes the model fetch the remaining 31
        // rows; Completa then reports that no page is left.
        QTest::keyClick(J.GridAuditoria, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Modelo.rowCount(), BaseComTrilha::Pesagens + 1, 5000);
        QTRY_VERIFY(Modelo.Completa());
        QCOMPARE(J.TextSituacao->text(), QStringLiteral("231 ações."));
        // Newest first, so the last row is weighing 1.
        QCOMPARE(Modelo.index(Modelo.rowCount() - 1, TAuditoriaListModel::ColPesagem).data().toString(),
                 QStringLiteral("1"));

        J.CboxAcao->setCurrentIndex(J.CboxAcao->findText(QStringLiteral("Pesagem de entrada")));
        J.EditPesagem->setText(QStringLiteral("17"));
        // Enter in the weighing field applies the filters: action Pesagem de entrada with weighing
        // 17 leaves exactly one row.
        QTest::keyClick(J.EditPesagem, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(Modelo.rowCount(), 1, 5000);
        QCOMPARE(Modelo.index(0, TAuditoriaListModel::ColChave).data().toString(), QStringLiteral("17"));
        QTRY_COMPARE(J.CboxUsuario->count(), 2);
        J.EditPesagem->clear();
        // No record of this action exists, so the filter ends in the empty-list message.
        J.CboxAcao->setCurrentIndex(J.CboxAcao->findText(QStringLiteral("Cópia restaurada")));
        J.BtnFiltrar->click();
        QTRY_COMPARE(J.TextSituacao->text(), QStringLiteral("Nenhuma ação registrada com estes filtros."));
    }

    // Every row the filter takes goes to the file, read and written off the window's thread.
    void ExportaCsv() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComTrilha Base(Motor);
        const QString Arquivo = QDir(Base.Folder.Path()).filePath(QStringLiteral("auditoria.csv"));
        // The callback returns the file name, so the export writes into the test folder without
        // asking for one.
        TFormAuditoria J(Base.Db, Administrador(), [&](QWidget*) { return Arquivo; });
        J.show();
        QTRY_COMPARE_WITH_TIMEOUT(J.Modelo()->rowCount(), TAuditoriaListModel::TamanhoPagina, 5000);
        QSignalSpy Terminou(&J, &TFormAuditoria::ExportacaoTerminou);
        J.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&J));
        J.BtnExportar->setFocus();
        QTest::keyClick(J.BtnExportar, Qt::Key_Return);
        // The situation text is printed if the signal has not come within ten seconds.
        QTRY_VERIFY2_WITH_TIMEOUT(Terminou.size() == 1, qPrintable(J.TextSituacao->text()), 10000);
        // All 231 rows are exported, not only the 200 of the loaded page, and the path is shown
        // with native separators.
        QCOMPARE(Terminou.at(0).at(0).toString(),
                 QStringLiteral("231 ações exportadas para %1.").arg(QDir::toNativeSeparators(Arquivo)));
        QFile Csv(Arquivo);
        QVERIFY(Csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> Linhas = Csv.readAll().split('\n');
        QCOMPARE(Linhas.size(), BaseComTrilha::Pesagens + 3); // header, rows, the end's empty piece
        // The header starts with the bytes given here, then the column names separated by
        // semicolons.
        QVERIFY(Linhas.first().startsWith("\xEF\xBB\xBF"
                                          "Data/hora;Esta\xC3\xA7\xC3\xA3o;"));
        // The line before the empty piece is the oldest record: weighing 1, key 1, by admin.
        QVERIFY(Linhas.at(Linhas.size() - 2).contains(";admin;Pesagem de entrada;PESAGEM;1;1;;"));
        // Once the signal has come, the window no longer reports an export running.
        QVERIFY(!J.Exportando());
    }
};

VTM_TEST_MAIN(TestJanelaAuditoria)
#include "tst_janelaauditoria.moc"
