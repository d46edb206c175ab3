// Several stations on one server: each speaks for its own name, with its own equipment and scale,
// and a clock that agrees with the server's.
#include "ContextoTrabalho.h"
#include "Motores.h"
#include "RelogioServidor.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

namespace {
// A station's program started in the test's folder, through its start-up checks.
struct Estacao {
    TContextoSimples Context;
    TDataLocal Local{&Context};
    bool Iniciou = Local.ErroConexao().isEmpty() && Local.VerificaEquipamento() && Local.VerificaEmpresa() &&
                   Local.VerificaUsuario();
};
} // namespace

class TestIdentidadeEstacao : public QObject {
    Q_OBJECT
private slots:
    // A station's clock is compared with the server's; the file has no other clock.
    void Relogio_data() {
        QTest::addColumn<TMotor>("Motor");
        QTest::addColumn<int>("Diferenca");
        QTest::addColumn<QString>("Recusa");
        for (TMotor Motor : Motores()) {
            const bool Servidor = Motor == TMotor::Servidor;
            QTest::addRow("%s: same time", NomeMotor(Motor)) << Motor << 0 << QString();
            QTest::addRow("%s: within the tolerance", NomeMotor(Motor)) << Motor << -3 << QString();
            QTest::addRow("%s: a minute ahead", NomeMotor(Motor))
                << Motor << 60 << (Servidor ? QStringLiteral("60 s adiantado") : QString());
            QTest::addRow("%s: two hours behind", NomeMotor(Motor))
                << Motor << -7200 << (Servidor ? QStringLiteral("7200 s atrasado") : QString());
        }
    }
    void Relogio() {
        QFETCH(TMotor, Motor);
        QFETCH(int, Diferenca);
        QFETCH(QString, Recusa);
        PULA_SEM_SERVIDOR(Motor);
        BaseVazia Base(Motor);
        const std::optional<QString> Texto =
            RecusaDoRelogio(Base.Db, QDateTime::currentDateTime().addSecs(Diferenca));
        QCOMPARE(Texto.has_value(), !Recusa.isEmpty());
        if (Texto) {
            QVERIFY2(Texto->contains(Recusa), qPrintable(*Texto));
            QVERIFY(Texto->contains(QStringLiteral("Acerte a data e a hora")));
        }
    }

    // A PC cloned with its settings is refused while the first is connected, and may start once
    // it is gone; stations of other names each get their equipment and scale, named after them,
    // and every reading they save names the scale that weighed.
    void EstacoesComNome() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        Recorder Record;
        BaseVazia Base(TMotor::Servidor);
        EscreveServidorIni(Base.Db.Server, QStringLiteral("PORTARIA"));
        auto Portaria = std::make_unique<Estacao>();
        QVERIFY2(Portaria->Iniciou, qPrintable(Portaria->Local.ErroConexao()));
        {
            Estacao Clone;
            QVERIFY(!Clone.Iniciou);
            QVERIFY2(Clone.Local.ErroConexao().contains(QStringLiteral(
                         "Já há uma estação com o nome \"PORTARIA\" conectada a este servidor")),
                     qPrintable(Clone.Local.ErroConexao()));
            QVERIFY(!Clone.Local.Conexao.Connected());
        }
        EscreveServidorIni(Base.Db.Server, QStringLiteral("SAÍDA"));
        Estacao Saida;
        QVERIFY2(Saida.Iniciou, qPrintable(Saida.Local.ErroConexao()));
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT IDC_EQUIPAMENTO, DESCRICAO FROM EQUIPAMENTO ORDER BY 1")),
            (QStringList{QStringLiteral("1|'PORTARIA'"), QStringLiteral("2|'SAÍDA'")}));
        QCOMPARE(
            LinhasDe(Base, QStringLiteral(
                               "SELECT IDC_EQUIPBALANCA, DESCRICAO FROM EQUIPAMENTO_BALANCA ORDER BY 1")),
            (QStringList{QStringLiteral("1|'PORTARIA'"), QStringLiteral("2|'SAÍDA'")}));
        QCOMPARE(Portaria->Context.IdcEquipamento(), 1);
        QCOMPARE(Saida.Context.IdcEquipamento(), 2);

        // The entry weighed at the gate, the exit at the other scale.
        {
            TDataPesagem Entrada(Portaria->Local);
            QVERIFY(Entrada.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial));
            Entrada.CdsLeitura.Edit();
            Entrada.CdsLeitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(30000);
            QVERIFY(Entrada.PesagemDadosOK() && Entrada.PesagemGravaDados());
        }
        TDataPesagem Saida1(Saida.Local);
        QVERIFY(Saida1.PesagemDados(1, tippsgEntradaSaida, tpsleiFinal));
        Saida1.CdsLeitura.Edit();
        Saida1.CdsLeitura.FieldByName(QStringLiteral("PESO")).SetAsFloat(12000);
        QVERIFY(Saida1.PesagemDadosOK() && Saida1.PesagemGravaDados());
        QCOMPARE(
            LinhasDe(Base, QStringLiteral("SELECT TIPO, IDC_BALANCA FROM PESAGEM_LEITURA ORDER BY TIPO")),
            (QStringList{QStringLiteral("0|1"), QStringLiteral("1|2")}));

        // The first PC closed: the cloned one may now start as that station, and gets its rows.
        Portaria.reset();
        EscreveServidorIni(Base.Db.Server, QStringLiteral("PORTARIA"));
        Estacao Sucessora;
        QVERIFY2(Sucessora.Iniciou, qPrintable(Sucessora.Local.ErroConexao()));
        QCOMPARE(Sucessora.Context.IdcEquipamento(), 1);
    }
};

QTEST_GUILESS_MAIN(TestIdentidadeEstacao)
#include "tst_identidadeestacao.moc"
