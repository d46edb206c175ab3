// Who works at the station, in the main window: nobody signs in while no user has a password; once
// one has, the sign-in comes after the start-up checks, "Trocar usuário" and the program's end close
// the session, the screen locks after the minutes without use, and an operator finds what only an
// administrator may do disabled and refused.
#include "BarraBusca.h"
#include "BloqueioOcioso.h"
#include "Configuracao.h"
#include "ElidedLabel.h"
#include "Frame.MenuItem.h"
#include "GrupoBackup.h"
#include "TestSupportUi.h"
#include "UnitCadastro.h"
#include "UnitConfiguracao.h"
#include "UnitDataBalanca.h"
#include "UnitDataLocal.h"
#include "UnitEmpresa.h"
#include "UnitEntrada.h"
#include "UnitPrincipal.h"
#include "Usuarios.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
const QString SenhaAdmin = QStringLiteral("Chefe-Da-Balanca-31");
const QString SenhaOperador = QStringLiteral("Operador-Da-Balanca-72");

// The clock the window reads, moved by the test.
struct TRelogioDeTeste {
    QDateTime Agora{QDate(2026, 12, 14), QTime(8, 0)};
    TRelogio Relogio() {
        return [this] { return Agora; };
    }
};

// A station's file as the program leaves it, whose administrator ("admin") and operator ("operador")
// have passwords (hashed at the least cost, to keep the test quick).
struct EstacaoComSenhas {
    TestFolder Folder;
    Recorder Record;
    qint64 Operador = 0;
    EstacaoComSenhas() {
        {
            TFormPrincipal Semente;
            Semente.show();
        }
        DbConnection Db;
        Db.Database = Folder.DatabasePath();
        Db.Open();
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES ('OPERADOR DA BALANÇA')"));
        Operador = Db.GetLastAutoGenValue();
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (%1)").arg(Operador));
        GravaUsuario(Db, {1, QStringLiteral("admin"), SenhaAdmin, TPerfil::Administrador, false},
                     TLimitesSenha::Minimo());
        GravaUsuario(Db, {Operador, QStringLiteral("operador"), SenhaOperador, TPerfil::Operador, false},
                     TLimitesSenha::Minimo());
    }
    QStringList Linhas(const QString& Sql) const { return RowsFromFile(Folder.DatabasePath(), Sql); }
};

// Signs in, in the sign-in window that Abre brings up.
void EntraComo(const std::function<void()>& Abre, const QString& Login, const QString& Senha) {
    NaJanela<TFormEntrada>(Abre, [&](TFormEntrada& J) {
        J.EditLogin->setText(Login);
        J.EditSenha->setText(Senha);
        QTest::keyClick(J.EditSenha, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!J.isVisible(), 10000);
    });
}

// Makes the window the active one, where its shortcuts work.
void Ativa(QWidget& Janela) {
    Janela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Janela));
}

void Captura(QWidget& Janela, const QString& Nome) {
    QDir().mkpath(QStringLiteral(VTM_SCREENSHOT_DIR));
    QVERIFY(Janela.grab().save(QStringLiteral(VTM_SCREENSHOT_DIR "/") + Nome));
}
} // namespace

class TestSessao : public QObject {
    Q_OBJECT
private slots:
    // Without passwords the program starts as user 1, an administrator, with nobody signing in and
    // no session recorded; "Trocar usuário" says how the station gets passwords.
    void SemSenhaNinguemEntra() {
        TestFolder Folder;
        Recorder Record;
        TFormPrincipal Form;
        Form.show();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Form.UsuarioConectado().IdcPessoa, qint64(1));
        QCOMPARE(Form.UsuarioConectado().Perfil, TPerfil::Administrador);
        QVERIFY(Form.MenuItemConfiguracao->isEnabled() && Form.AreaEmpresa->isEnabled());
        QVERIFY(!Form.BloqueioOcioso()->Ativo());
        QVERIFY(Record.Messages.isEmpty());
        Ativa(Form);
        QTest::keyClick(&Form, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Record.Messages,
                 QStringList{
                     QStringLiteral("Nenhum usuário tem senha ainda: um administrador cadastra as senhas em "
                                    "\"Dados do usuário\" e, a partir daí, cada um entra com a sua.")});
        QCOMPARE(ValueFromFile(Folder.DatabasePath(), QStringLiteral("SELECT count(*) FROM LOGIN")),
                 QStringLiteral("0"));
    }

    // The one signed in is the station's user (header, the connection's user, the profile);
    // "Trocar usuário" ends the session (LOGOUT) and another signs in; closing the program ends the
    // second.
    void EntraTrocaESai() {
        EstacaoComSenhas Estacao;
        TRelogioDeTeste Relogio;
        {
            TFormPrincipal Form(nullptr, Relogio.Relogio());
            EntraComo([&] { Form.show(); }, QStringLiteral("operador"), SenhaOperador);
            QCOMPARE(Form.UsuarioConectado().IdcPessoa, Estacao.Operador);
            QCOMPARE(qint64(Form.IdcUsuario()), Estacao.Operador);
            QCOMPARE(Form.TextUsuarioNome->text(), QStringLiteral("OPERADOR DA BALANÇA"));
            QCOMPARE(DataLocal->Conexao.Usuario, Estacao.Operador);
            QCOMPARE(Form.UsuarioConectado().Perfil, TPerfil::Operador);
            QVERIFY(!Form.MenuItemConfiguracao->isEnabled());
            QCOMPARE(Form.Modulo(), ModServicoAgroPesagem);
            Form.setWindowState(Qt::WindowNoState);
            Captura(Form, QStringLiteral("principal_operador.png"));

            Relogio.Agora = Relogio.Agora.addSecs(3600);
            Ativa(Form);
            EntraComo([&] { QTest::keyClick(&Form, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); },
                      QStringLiteral("ADMIN"), SenhaAdmin);
            QCOMPARE(Form.UsuarioConectado().IdcPessoa, qint64(1));
            QCOMPARE(Form.TextUsuarioNome->text(), QStringLiteral("EMPRESA"));
            QCOMPARE(DataLocal->Conexao.Usuario, qint64(1));
            QVERIFY(Form.MenuItemConfiguracao->isEnabled() && Form.AreaEmpresa->isEnabled());
            QCOMPARE(Estacao.Linhas(
                         QStringLiteral("SELECT IDC_USUARIO, OK, LOGOUT FROM LOGIN ORDER BY IDC_LOGIN")),
                     (QStringList{QStringLiteral("%1|1|'2026-12-14 09:00:00.000'").arg(Estacao.Operador),
                                  QStringLiteral("1|1|NULL")}));
            Relogio.Agora = Relogio.Agora.addSecs(60);
        }
        QCOMPARE(Estacao.Linhas(QStringLiteral("SELECT LOGOUT FROM LOGIN WHERE IDC_USUARIO = 1")),
                 QStringList{QStringLiteral("'2026-12-14 09:01:00.000'")});
        QVERIFY(Estacao.Record.Messages.isEmpty());
    }

    // "Sair" in the sign-in closes the program, which did nothing else.
    void SairFechaOPrograma() {
        EstacaoComSenhas Estacao;
        TFormPrincipal Form;
        NaJanela<TFormEntrada>([&] { Form.show(); }, [](TFormEntrada& J) { J.BtnSair->click(); });
        QTRY_VERIFY(!Form.isVisible());
        QCOMPARE(Form.Modulo(), TModulo(0));
        QVERIFY(Estacao.Linhas(QStringLiteral("SELECT 1 FROM LOGIN")).isEmpty());
    }

    // After the minutes the settings say without use the screen locks, what was on it kept: only the
    // same user's password opens it, and a wrong one counts toward the lock-out as any sign-in.
    void BloqueioPorFaltaDeUso() {
        EstacaoComSenhas Estacao;
        ExecOnFile(
            Estacao.Folder.DatabasePath(),
            QStringLiteral("INSERT INTO CONFIGURACAO (CHAVE, VALOR) VALUES ('sessao.bloqueio.min', '2')"));
        TRelogioDeTeste Relogio;
        TFormPrincipal Form(nullptr, Relogio.Relogio());
        EntraComo([&] { Form.show(); }, QStringLiteral("operador"), SenhaOperador);
        TBloqueioOcioso* Bloqueio = Form.BloqueioOcioso();
        QVERIFY(Bloqueio->Ativo());
        Form.BarraBusca->EditBusca->setFocus();
        TypeText(Form.BarraBusca->EditBusca, QStringLiteral("abc"));

        Relogio.Agora = Relogio.Agora.addSecs(119);
        Bloqueio->Confere();
        QVERIFY(!QApplication::activeModalWidget());
        Relogio.Agora = Relogio.Agora.addSecs(1);
        NaJanela<TFormEntrada>(
            [&] { Bloqueio->Confere(); },
            [&](TFormEntrada& J) {
                QCOMPARE(J.EditLogin->text(), QStringLiteral("operador"));
                QVERIFY(!J.EditLogin->isEnabled() && J.BtnSair->isHidden());
                Captura(J, QStringLiteral("tela_bloqueada.png"));
                QTest::keyClick(&J, Qt::Key_Escape);
                J.close();
                QVERIFY(J.isVisible());
                TypeText(J.EditSenha, QStringLiteral("errada"));
                QTest::keyClick(J.EditSenha, Qt::Key_Return);
                QTRY_VERIFY_WITH_TIMEOUT(J.TextRecusa->isVisible(), 10000);
                QCOMPARE(J.TextRecusa->text(), MensagemAcessoIncorreto());
                QCOMPARE(Estacao.Linhas(
                             QStringLiteral("SELECT FALHAS_SEGUIDAS FROM USUARIO_ACESSO WHERE LOGIN_NOME = "
                                            "'operador'")),
                         QStringList{QStringLiteral("1")});
                TypeText(J.EditSenha, SenhaOperador);
                QTest::keyClick(J.EditSenha, Qt::Key_Return);
                QTRY_VERIFY_WITH_TIMEOUT(!J.isVisible(), 10000);
            });
        QCOMPARE(Form.UsuarioConectado().IdcPessoa, Estacao.Operador);
        QCOMPARE(Form.BarraBusca->EditBusca->text(), QStringLiteral("abc"));
        QVERIFY(Bloqueio->Ativo());
        QCOMPARE(
            Estacao.Linhas(QStringLiteral("SELECT OK, CASE WHEN LOGOUT IS NULL THEN 0 ELSE 1 END FROM LOGIN"
                                          " ORDER BY IDC_LOGIN")),
            (QStringList{QStringLiteral("1|1"), QStringLiteral("0|0"), QStringLiteral("1|0")}));
        QVERIFY(Estacao.Record.Messages.isEmpty());
    }

    // What only an administrator may do, for an operator: shown disabled with why, and refused by the
    // code behind it when reached another way (a key, the control enabled anyway, the window made
    // directly).
    void OperadorNaoPode_data() {
        QTest::addColumn<int>("Acao");
        QTest::newRow("configuração") << int(TAcaoRestrita::Configuracao);
        QTest::newRow("dados da empresa") << int(TAcaoRestrita::Empresa);
        QTest::newRow("exclusão de cadastro") << int(TAcaoRestrita::ExclusaoCadastro);
        QTest::newRow("restauração de cópia") << int(TAcaoRestrita::Restauracao);
    }
    void OperadorNaoPode() {
        QFETCH(int, Acao);
        const TAcaoRestrita Restrita = TAcaoRestrita(Acao);
        EstacaoComSenhas Estacao;
        TFormPrincipal Form;
        EntraComo([&] { Form.show(); }, QStringLiteral("operador"), SenhaOperador);
        const TPerfil Operador = TPerfil::Operador;
        DbConnection& Conexao = DataLocal->Conexao;
        std::unique_ptr<QWidget> Janela;
        QWidget* Controle = nullptr;
        std::function<void()> PorOutroCaminho;
        std::function<void()> AbreDireto;
        switch (Restrita) {
        case TAcaoRestrita::Configuracao:
            Controle = Form.MenuItemConfiguracao;
            PorOutroCaminho = [&] {
                Controle->setEnabled(true);
                Controle->setFocus();
                QTest::keyClick(Controle, Qt::Key_Return);
            };
            AbreDireto = [&] { TFormConfiguracao J(Conexao, DataBalanca->ThreadBalanca(), Operador); };
            break;
        case TAcaoRestrita::Empresa:
            Controle = Form.AreaEmpresa;
            PorOutroCaminho = [&] {
                Ativa(Form);
                QTest::keyClick(&Form, Qt::Key_E, Qt::ControlModifier);
            };
            AbreDireto = [&] { TFormEmpresa J(Conexao, Form.IdcEmpresa(), Operador); };
            break;
        case TAcaoRestrita::ExclusaoCadastro: {
            Conexao.ExecSQL(QStringLiteral("INSERT INTO PRODUTO (NOME) VALUES ('SOJA')"));
            auto* Cadastro = new TFormCadastro(Conexao, TTipoCadastro::Produtos, Operador);
            Janela.reset(Cadastro);
            Cadastro->show();
            Controle = Cadastro->BtnExcluir;
            PorOutroCaminho = [Cadastro] {
                Cadastro->Grade->setFocus();
                Cadastro->Grade->selectRow(0);
                QTest::keyClick(Cadastro->Grade, Qt::Key_Delete);
            };
            break;
        }
        case TAcaoRestrita::Restauracao: {
            auto* Grupo = new TGrupoBackup(Conexao, nullptr, Operador);
            Janela.reset(Grupo);
            Controle = Grupo->BtnRestaurar;
            PorOutroCaminho = [Grupo] {
                Grupo->BtnRestaurar->setEnabled(true);
                Grupo->BtnRestaurar->click();
            };
            break;
        }
        default:
            QFAIL("ação sem caso no teste");
        }
        QVERIFY(!Controle->isEnabled());
        QCOMPARE(Controle->toolTip(), MotivoRecusa(Restrita));
        PorOutroCaminho();
        QCOMPARE(Estacao.Record.Messages, QStringList{MotivoRecusa(Restrita)});
        QVERIFY(!QApplication::activeModalWidget());
        if (AbreDireto) QCOMPARE(ErrorOf(AbreDireto), MotivoRecusa(Restrita));
        if (Restrita == TAcaoRestrita::ExclusaoCadastro)
            QCOMPARE(Estacao.Linhas(QStringLiteral("SELECT NOME FROM PRODUTO")), QStringList{"'SOJA'"});
    }
};

VTM_TEST_MAIN(TestSessao)
#include "tst_sessao.moc"
