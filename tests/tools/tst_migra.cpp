// A station's file copied into the server as the technician runs the copy: registers merged, two
// stations with the same ticket numbers, a copy stopped and run again, and the runs it refuses.
#include "BuscaPesagem.h"
#include "Ferramenta.h"
#include "Motores.h"
#include "PesagensEmSerie.h"
#include "ServerSchema.h"
#include "UnitDataLocal.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace {
// The run's standard output with the duration left out, and its standard error.
TExecucao Migra(const QStringList& Argumentos) {
    // The run's standard output with every " ms=<digits>" removed, so a line such as "pesagens=3
    // cadastros=5 renumeradas=1 ms=42" compares as "pesagens=3 cadastros=5 renumeradas=1" whatever
    // the run took.
    TExecucao Execucao = ExecutaFerramenta(QStringLiteral(VTM_MIGRA), Argumentos);
    Execucao.Saida.replaceInStrings(QRegularExpression(QStringLiteral(" ms=\\d+")), QString());
    return Execucao;
}

TExecucao Migra(const QString& Arquivo, const BaseVazia& Servidor, const QString& Estacao,
                const QStringList& Mais = {}) {
    // The usual run: --de names the station's file, --para the server's connection, and --estacao
    // the station's name. Any extra arguments in Mais go after these.
    return Migra(QStringList{QStringLiteral("--de"), Arquivo, QStringLiteral("--para"), Servidor.Db.Server,
                             QStringLiteral("--estacao"), Estacao} +
                 Mais);
}

// A station's file with the program's schema, holding what Sql puts in it.
void Estacao(const QString& Caminho, const QString& Sql) {
    // Opens or creates the file at Caminho and gives it the station's schema with
    // PreparaEsquemaLocal. Only then is the test's SQL run, so every insert finds its tables.
    DbConnection Db;
    Db.Database = Caminho;
    Db.Open();
    PreparaEsquemaLocal(Db);
    Db.ExecSQL(Sql);
}

// Station A: weighings 101 and 102 completed, with readings, and a second 102 (an old file's
// repeat); station B: its own 101, and 555.
const char* const SqlEstacaoA =
    "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ) VALUES (1, 'EMPRESA A', NULL),"
    " (2, 'João da Silva', '123.456.789-09'), (3, 'Transportes X', NULL);"
    "INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA) VALUES (2);"
    "INSERT INTO VEICULO (IDC_VEICULO, PLACA) VALUES (1, 'ABC1234');"
    "INSERT INTO PRODUTO (IDC_PRODUTO, NOME) VALUES (1, 'Milho');"
    "INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, DATAHORA, TIPO) VALUES (1, 101, '2024-01-01 08:00:00.000', 1),"
    " (2, 102, '2024-01-01 09:00:00.000', 1), (3, 102, '2024-01-02 09:00:00.000', 1);"
    "INSERT INTO PESAGEM_VEICULO (IDC_PESAGVEICULO, IDC_PESAGEM, IDC_VEICULO, PLACA) VALUES (1, 1, 1, "
    "'ABC1234'),"
    " (2, 2, 1, 'ABC1234'), (3, 3, NULL, 'DEF5678');"
    "INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGMOTORISTA, IDC_PESAGEM, IDC_MOTORISTA, NOME) VALUES"
    " (1, 1, 2, 'João da Silva');"
    "INSERT INTO PESAGEM_VEICULO_MOTORISTA (IDC_PESAGVEICULO, IDC_PESAGMOTORISTA) VALUES (1, 1);"
    "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, TIPO, PESO) VALUES"
    " (1, '2024-01-01 08:00:00.000', 0, 30000), (1, '2024-01-01 08:30:00.000', 1, 12000.5),"
    " (2, '2024-01-01 09:00:00.000', 0, 25000), (2, '2024-01-01 09:30:00.000', 1, 10000);"
    "UPDATE PESAGEM SET PESO_LIQCORR = 17900 WHERE IDC_PESAGEM = 1;";
// Station B reuses A's keys (person 1, weighing 1) and A's number 101. Its rows differ from A's
// only in how they are written: a CPF with digits only, a name in lower case with extra spaces, a
// plate with a hyphen, and a product with spaces. This is what lets the merge of registers be
// checked.
const char* const SqlEstacaoB =
    "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ) VALUES (1, 'EMPRESA B', NULL),"
    " (5, 'JOAO S.', '12345678909'), (6, ' transportes  x ', NULL);"
    "INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA) VALUES (5);"
    "INSERT INTO VEICULO (IDC_VEICULO, PLACA) VALUES (7, 'abc-1234'), (8, 'XYZ9A99');"
    "INSERT INTO PRODUTO (IDC_PRODUTO, NOME) VALUES (3, ' MILHO ');"
    "INSERT INTO PESAGEM (IDC_PESAGEM, NUMERO, DATAHORA, TIPO) VALUES (1, 101, '2024-02-01 08:00:00.000', 1),"
    " (2, 555, '2024-02-01 09:00:00.000', 1);"
    "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, IDC_VEICULO, PLACA) VALUES (1, 7, 'ABC-1234'), (2, 8, "
    "'XYZ9A99');"
    "INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, IDC_MOTORISTA, NOME) VALUES (1, 5, 'JOAO S.');"
    "INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, IDC_PRODUTO, NOME) VALUES (1, 3, 'MILHO');"
    "INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, TIPO, PESO) VALUES (1, '2024-02-01 08:00:00.000', 0,"
    " 41000.25);";

// Wraps one text in a one-item list. QLatin1String reads each byte as one character, and it is
// used here only with ASCII text.
QStringList Linha(const char* Texto) { return {QLatin1String(Texto)}; }
} // namespace

// Each test copies station files into a server database that starts empty. The copy is done by
// running the migration tool as its own process, and the server's rows are then checked with
// queries.
class TestMigra : public QObject {
    Q_OBJECT
private slots:
    // Station A, then station B with the same numbers, then B again.
    void TwoStations() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        // The empty server database that every run below copies into.
        BaseVazia Servidor(TMotor::Servidor);
        Estacao(QStringLiteral("Base/A.DB"), QString::fromUtf8(SqlEstacaoA));
        Estacao(QStringLiteral("Base/B.DB"), QString::fromUtf8(SqlEstacaoB));
        const QString A = QStringLiteral("A"), B = QStringLiteral("B");
        // Traced for A: 3 weighings (101, 102 and a second 102). The 5 registers are 3 persons, 1
        // vehicle and 1 product. The second 102 is the only one renumbered.
        QCOMPARE(Migra(QStringLiteral("Base/A.DB"), Servidor, A).Saida,
                 Linha("pesagens=3 cadastros=5 renumeradas=1"));
        // B counts its own rows read: 3 persons, 2 vehicles and 1 product make cadastros=6, even
        // though most of them merge with A's rows. Its 101, already taken by A, is the one
        // renumbered.
        const TExecucao DeB = Migra(QStringLiteral("Base/B.DB"), Servidor, B);
        QCOMPARE(DeB.Status, 0);
        QCOMPARE(DeB.Saida, Linha("pesagens=2 cadastros=6 renumeradas=1"));
        // The last standard-error line is the check of what B sent: 2 weighings and its single
        // reading of 41000.25 kg.
        QVERIFY2(
            DeB.Erros.constLast().startsWith(QStringLiteral("Conferência: 2 pesagens, 1 leituras, entrada "
                                                            "41000.25 kg, saída 0 kg, líquido 0 kg")),
            qPrintable(DeB.Erros.join(QLatin1Char('\n'))));
        // A third run of B finds everything already on the server, copies nothing, and still ends
        // with status 0.
        const TExecucao Outra = Migra(QStringLiteral("Base/B.DB"), Servidor, B);
        QCOMPARE(Outra.Status, 0);
        QCOMPARE(Outra.Saida, Linha("pesagens=0 cadastros=0 renumeradas=0"));

        // The first station's numbers kept, the repeat and the second station's taken one renumbered.
        QCOMPARE(
            LinhasDe(Servidor, QStringLiteral("SELECT p.NUMERO, a.ESTACAO, a.NUMERO FROM PESAGEM p LEFT JOIN"
                                              " PESAGEM_NUMERO_ANTERIOR a ON a.IDC_PESAGEM = p.IDC_PESAGEM"
                                              " ORDER BY p.NUMERO")),
            (QStringList{QStringLiteral("101|NULL|NULL"), QStringLiteral("102|NULL|NULL"),
                         QStringLiteral("103|'A'|102"), QStringLiteral("555|NULL|NULL"),
                         QStringLiteral("556|'B'|101")}));
        // Registers merged: a person by CPF/CNPJ or by name, a vehicle by plate, a product by name.
        QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT NOME, CPFCNPJ FROM PESSOA ORDER BY IDC_PESSOA")),
                 (QStringList{QStringLiteral("'EMPRESA A'|NULL"),
                              QStringLiteral("'João da Silva'|'123.456.789-09'"),
                              QStringLiteral("'Transportes X'|NULL"), QStringLiteral("'EMPRESA B'|NULL")}));
        // B's 'abc-1234' merges with A's ABC1234, and only XYZ9A99 is added.
        QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT PLACA FROM VEICULO ORDER BY IDC_VEICULO")),
                 (QStringList{QStringLiteral("'ABC1234'"), QStringLiteral("'XYZ9A99'")}));
        // B's ' MILHO ' merges with A's 'Milho', so one product remains and keeps A's spelling.
        QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT NOME FROM PRODUTO")),
                 QStringList{QStringLiteral("'Milho'")});
        // B's driver 5 merges with A's person 2 by CPF, so the driver link is kept once, under the
        // server's key.
        QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT IDC_PESSOA FROM PESSOA_MOTORISTA")),
                 QStringList{QStringLiteral("2")});
        // The snapshots name the server's rows; a snapshot without a register row keeps its texts.
        QCOMPARE(LinhasDe(Servidor,
                          QStringLiteral(
                              "SELECT p.NUMERO, v.PLACA, ve.PLACA, pe.NOME, pr.NOME, (SELECT count(*) FROM"
                              " PESAGEM_VEICULO_MOTORISTA vm WHERE vm.IDC_PESAGVEICULO = v.IDC_PESAGVEICULO"
                              " AND vm.IDC_PESAGMOTORISTA = m.IDC_PESAGMOTORISTA) FROM PESAGEM p"
                              " JOIN PESAGEM_VEICULO v ON v.IDC_PESAGEM = p.IDC_PESAGEM"
                              " LEFT JOIN VEICULO ve ON ve.IDC_VEICULO = v.IDC_VEICULO"
                              " LEFT JOIN PESAGEM_MOTORISTA m ON m.IDC_PESAGEM = p.IDC_PESAGEM"
                              " LEFT JOIN PESSOA pe ON pe.IDC_PESSOA = m.IDC_MOTORISTA"
                              " LEFT JOIN PESAGEM_PRODUTO pp ON pp.IDC_PESAGEM = p.IDC_PESAGEM"
                              " LEFT JOIN PRODUTO pr ON pr.IDC_PRODUTO = pp.IDC_PRODUTO ORDER BY p.NUMERO")),
                 (QStringList{QStringLiteral("101|'ABC1234'|'ABC1234'|'João da Silva'|NULL|1"),
                              QStringLiteral("102|'ABC1234'|'ABC1234'|NULL|NULL|0"),
                              QStringLiteral("103|'DEF5678'|NULL|NULL|NULL|0"),
                              QStringLiteral("555|'XYZ9A99'|'XYZ9A99'|NULL|NULL|0"),
                              QStringLiteral("556|'ABC-1234'|'ABC1234'|'João da Silva'|'Milho'|0")}));
        // Completed weighings keep their readings and weights, the corrected net weight too.
        QCOMPARE(
            LinhasDe(Servidor, QStringLiteral("SELECT p.NUMERO, p.ENTRADA_PESO, p.SAIDA_PESO, p.PESO_LIQUIDO,"
                                              " p.PESO_LIQCORR, (SELECT count(*) FROM PESAGEM_LEITURA l"
                                              " WHERE l.IDC_PESAGEM = p.IDC_PESAGEM) FROM PESAGEM p"
                                              " ORDER BY p.NUMERO")),
            (QStringList{QStringLiteral("101|30000|12000.5|-17999.5|17900|2"),
                         QStringLiteral("102|25000|10000|-15000|NULL|2"),
                         QStringLiteral("103|NULL|NULL|NULL|NULL|0"),
                         QStringLiteral("555|NULL|NULL|NULL|NULL|0"),
                         QStringLiteral("556|41000.25|NULL|NULL|NULL|1")}));
        // A former number finds the weighing that had it, beside the one that has it now.
        TFiltroPesagem Filtro;
        // The search text "101" must find the weighing whose number is 101 now, and also the one
        // that was B's 101 before it was renumbered to 556. That older number is kept in
        // PESAGEM_NUMERO_ANTERIOR.
        Filtro.Texto = QStringLiteral("101");
        QStringList Numeros;
        // ChavesPesagem gives server keys, not numbers, so each key is turned back into its
        // NUMERO.
        for (const qint64 Chave : ChavesPesagem(Servidor.Db, Filtro))
            Numeros << LinhasDe(
                Servidor, QStringLiteral("SELECT NUMERO FROM PESAGEM WHERE IDC_PESAGEM = %1").arg(Chave));
        // The current holder of 101 comes before the former one, in the order ChavesPesagem
        // returns the keys.
        QCOMPARE(Numeros, (QStringList{QStringLiteral("101"), QStringLiteral("556")}));
    }

    // What only the program adds beside the weighings travels with them: a void stays a void, a typed
    // weight keeps its reason, a user who signs in keeps their log-in and password, and the trail names
    // the server's rows; run again, nothing is copied twice.
    void VoidsUsersAndTrail() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Servidor(TMotor::Servidor);
        // Persons 1 and 9 are users, but only maria (9) has a password hash. The cancellation and
        // the audit row name file key 2, which is the first weighing 102. The reading motive names
        // reading key 1, which the query below expects to be weighing 101's type-0 reading.
        Estacao(
            QStringLiteral("Base/A.DB"),
            QString::fromUtf8(SqlEstacaoA) +
                QStringLiteral(
                    "INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (9, 'Maria Operadora');"
                    "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1), (9);"
                    "INSERT INTO USUARIO_ACESSO (IDC_PESSOA, LOGIN_NOME, SENHA_HASH, PERFIL) VALUES"
                    " (1, 'admin', NULL, 'A'), (9, 'maria', '$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA', 'O');"
                    "INSERT INTO PESAGEM_CANCELAMENTO (IDC_PESAGEM, DATAHORA, IDC_USUARIO, MOTIVO) VALUES"
                    " (2, '2024-01-01 10:00:00.000', 9, 'Placa trocada na entrada');"
                    "INSERT INTO PESAGEM_LEITURA_MOTIVO (IDC_PESAGLEITURA, MOTIVO) VALUES"
                    " (1, 'Indicador desligado da rede');"
                    "INSERT INTO AUDITORIA (DATAHORA, ESTACAO, IDC_USUARIO, USUARIO_LOGIN, ACAO, TABELA, "
                    "CHAVE,"
                    " NUMERO_PESAGEM, MOTIVO) VALUES ('2024-01-01 10:00:00.000', 'PC-BALANCA', 9, 'maria',"
                    " 'PESAGEM_CANCELADA', 'PESAGEM', '2', 102, 'Placa trocada na entrada');"));
        // The server already has a weighing, so that the file's keys and the server's differ.
        PreparaEsquemaServidor(Servidor.Db);
        // The server's PESAGEM already holds one weighing, so file key 2 and the server key of the
        // copied weighing can no longer coincide. A link copied with the file's key would then
        // point at the wrong row.
        Servidor.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (NUMERO, TIPO) VALUES (900, 1)"));
        // The file is copied as station A.
        const TExecucao Copia = Migra(QStringLiteral("Base/A.DB"), Servidor, QStringLiteral("A"));
        QCOMPARE(Copia.Status, 0);
        // Only one user is counted as copied with access: maria, the only one whose hash is set.
        // admin has a NULL hash.
        QVERIFY2(Copia.Erros.contains(QStringLiteral("Usuários: 1 com acesso copiados.")),
                 qPrintable(Copia.Erros.join(QLatin1Char('\n'))));
        // The cancellation must reach number 102 and Maria Operadora through their server keys.
        QCOMPARE(
            LinhasDe(Servidor, QStringLiteral("SELECT p.NUMERO, c.MOTIVO, pe.NOME FROM PESAGEM_CANCELAMENTO c"
                                              " JOIN PESAGEM p ON p.IDC_PESAGEM = c.IDC_PESAGEM"
                                              " JOIN PESSOA pe ON pe.IDC_PESSOA = c.IDC_USUARIO")),
            Linha("102|'Placa trocada na entrada'|'Maria Operadora'"));
        // The motive must still belong to weighing 101's type-0 reading after the reading has a
        // new key on the server.
        QCOMPARE(LinhasDe(Servidor,
                          QStringLiteral("SELECT p.NUMERO, l.TIPO, m.MOTIVO FROM PESAGEM_LEITURA_MOTIVO m"
                                         " JOIN PESAGEM_LEITURA l ON l.IDC_PESAGLEITURA = m.IDC_PESAGLEITURA"
                                         " JOIN PESAGEM p ON p.IDC_PESAGEM = l.IDC_PESAGEM")),
                 Linha("101|0|'Indicador desligado da rede'"));
        // Only maria's log-in keeps a password hash on the server, with her profile 'O'.
        QCOMPARE(
            LinhasDe(Servidor, QStringLiteral("SELECT a.LOGIN_NOME, a.PERFIL, pe.NOME FROM USUARIO_ACESSO a"
                                              " JOIN PESSOA pe ON pe.IDC_PESSOA = a.IDC_PESSOA"
                                              " WHERE a.SENHA_HASH IS NOT NULL")),
            Linha("'maria'|'O'|'Maria Operadora'"));
        // CHAVE is stored as text, so it is cast to integer to join with the server's PESAGEM. The
        // join only finds 102 if the copy rewrote CHAVE to the server's key.
        const QString Trilha = QStringLiteral(
            "SELECT a.ESTACAO, pe.NOME, a.ACAO, p.NUMERO, a.MOTIVO FROM AUDITORIA a"
            " JOIN PESSOA pe ON pe.IDC_PESSOA = a.IDC_USUARIO"
            " JOIN PESAGEM p ON a.TABELA = 'PESAGEM' AND p.IDC_PESAGEM = CAST(a.CHAVE AS integer)");
        // The station column reads 'A', the name given by --estacao, and not 'PC-BALANCA' from the
        // file's row.
        QCOMPARE(LinhasDe(Servidor, Trilha),
                 Linha("'A'|'Maria Operadora'|'PESAGEM_CANCELADA'|102|'Placa trocada na entrada'"));
        // A second run of the same file must add no second audit row and no second user with
        // access.
        QCOMPARE(Migra(QStringLiteral("Base/A.DB"), Servidor, QStringLiteral("A")).Status, 0);
        QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT count(*) FROM AUDITORIA")), Linha("1"));
        QCOMPARE(LinhasDe(Servidor,
                          QStringLiteral("SELECT count(*) FROM USUARIO_ACESSO WHERE SENHA_HASH IS NOT NULL")),
                 Linha("1"));
    }

    // A copy stopped part of the way, by --limite or by a weighing the server refuses (a note longer
    // than its column), leaves whole weighings only, and goes on where it stopped when run again,
    // under the station's default name, the computer's.
    void StoppedAndResumed_data() {
        // Parada holds the extra arguments that make the first run stop. Recusada is the expected
        // start of its last error line, and is empty when --limite stops it. Copiadas is how many
        // weighings the first run leaves on the server.
        QTest::addColumn<QStringList>("Parada");
        QTest::addColumn<QString>("Recusada");
        QTest::addColumn<int>("Copiadas");
        // --limite 70 makes the first run stop after 70 weighings, with no error line to check.
        QTest::newRow("--limite") << QStringList{QStringLiteral("--limite"), QStringLiteral("70")}
                                  << QString() << 70;
        // The weighing is the tenth of the second transaction of fifty.
        QTest::newRow("a weighing refused")
            << QStringList()
            << QStringLiteral("A migração não terminou: pesagem 60, chave 60 do arquivo: ...") << 50;
    }
    void StoppedAndResumed() {
        QFETCH(QStringList, Parada);
        QFETCH(QString, Recusada);
        QFETCH(int, Copiadas);
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Servidor(TMotor::Servidor);
        const QString Arquivo = QStringLiteral("Base/A.DB");
        // A station file with a series of 120 weighings.
        Estacao(Arquivo, SqlPesagensEmSerie(120));
        // Only in the refused row, number 60's note is made 600 characters long.
        if (!Recusada.isEmpty())
            ExecOnFile(Arquivo, QStringLiteral("UPDATE PESAGEM SET OBS = '%1' WHERE NUMERO = 60")
                                    .arg(QString(600, QLatin1Char('x'))));
        // The station name passed is the computer's host name, the same one the later runs get
        // when they leave out --estacao. The resumed run then continues this copy and is not taken
        // for another station.
        const TExecucao Primeira = Migra(Arquivo, Servidor, QSysInfo::machineHostName(), Parada);
        // Both ways of stopping end with status 1.
        QCOMPARE(Primeira.Status, 1);
        if (Recusada.isEmpty())
            QCOMPARE(Primeira.Saida,
                     QStringList{QStringLiteral("pesagens=%1 cadastros=0 renumeradas=0").arg(Copiadas)});
        else
            QVERIFY2(Primeira.Erros.constLast().startsWith(Recusada.chopped(3)),
                     qPrintable(Primeira.Erros.join(QLatin1Char('\n'))));
        // The count, distinct count and largest NUMERO of the weighings, then the count of vehicle
        // rows and of driver rows. All five equal Copiadas only when each copied weighing arrived
        // once, whole, with one vehicle row and one driver row.
        const QString Contagem =
            QStringLiteral("SELECT count(*), count(DISTINCT NUMERO), max(NUMERO), (SELECT count(*) FROM"
                           " PESAGEM_VEICULO), (SELECT count(*) FROM PESAGEM_MOTORISTA) FROM PESAGEM");
        QCOMPARE(LinhasDe(Servidor, Contagem), QStringList{QStringLiteral("%1|%1|%1|%1|%1").arg(Copiadas)});
        // The oversized note is cleared, so the resumed run can copy number 60.
        ExecOnFile(Arquivo, QStringLiteral("UPDATE PESAGEM SET OBS = NULL"));
        const QStringList Padrao{QStringLiteral("--de"), Arquivo, QStringLiteral("--para"),
                                 Servidor.Db.Server};
        // No --estacao is given, so the station name falls back to the default.
        const TExecucao Retomada = Migra(Padrao);
        QCOMPARE(Retomada.Status, 0);
        // The resumed run copies only the rest: 120 - 70 = 50 in one row, and 120 - 50 = 70 in the
        // other.
        QCOMPARE(Retomada.Saida,
                 QStringList{QStringLiteral("pesagens=%1 cadastros=0 renumeradas=0").arg(120 - Copiadas)});
        QCOMPARE(LinhasDe(Servidor, Contagem), QStringList{QStringLiteral("120|120|120|120|120")});
        // A further run finds every weighing copied and adds none.
        QCOMPARE(Migra(Padrao).Saida, Linha("pesagens=0 cadastros=0 renumeradas=0"));
    }

    // The runs refused, with their exit status and the beginning of each line of standard error
    // ("..." leaves the rest out). @de is station A's file, @para the server; before the run, the file
    // may have been copied as station A (CopiadaComoA), and Sql is run on the server.
    void Refused_data() {
        // Argumentos may hold the placeholders @de and @para. Erros holds patterns matched the
        // same way as in Refused.
        QTest::addColumn<QStringList>("Argumentos");
        QTest::addColumn<bool>("CopiadaComoA");
        QTest::addColumn<QString>("Sql");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QStringList>("Erros");
        const QString De = QStringLiteral("--de"), Para = QStringLiteral("--para"),
                      Arquivo = QStringLiteral("@de"), Servidor = QStringLiteral("@para"),
                      Estacao = QStringLiteral("--estacao");
        // The full usage line, expected whole, after every argument error here.
        const QStringList Uso{
            QStringLiteral("Uso: vortim-migra --de Base/LOCAL.DB --para \"<conexão do servidor>\" "
                           "[--estacao NOME]")};
        QTest::newRow("no arguments") << QStringList() << false << QString() << 2 << Uso;
        QTest::newRow("no server") << QStringList{De, Arquivo} << false << QString() << 2 << Uso;
        // The option parser's message comes first, then the usage line.
        QTest::newRow("unknown option")
            << QStringList{De, Arquivo, Para, Servidor, QStringLiteral("--rapido")} << false << QString() << 2
            << (QStringList{QStringLiteral("Unknown option ...")} + Uso);
        // Here a password in the connection is refused among the argument errors, with status 2,
        // before any database is opened.
        QTest::newRow("a password on the command line")
            << QStringList{De, Arquivo, Para, QStringLiteral("host=servidor password=segredo")} << false
            << QString() << 2
            << QStringList{QStringLiteral("A conexão informada contém a senha do servidor: ...")};
        // A station name made only of a space is refused like an empty one.
        QTest::newRow("an empty station name")
            << QStringList{De, Arquivo, Para, Servidor, Estacao, QStringLiteral(" ")} << false << QString()
            << 2
            << QStringList{QStringLiteral("Informe em --estacao o nome da estação, de 1 a 64 caracteres.")};
        // A failure after the run starts ends with status 1. The message says that what was
        // already copied stays on the server and that running again continues the copy.
        QTest::newRow("missing file")
            << QStringList{De, QStringLiteral("Base/OUTRO.DB"), Para, Servidor} << false << QString() << 1
            << QStringList{
                   QStringLiteral("A migração não terminou: Banco de dados não encontrado: Base/OUTRO.DB. "
                                  "O que já foi copiado fica no servidor; corrija o problema e rode o "
                                  "comando de novo para continuar.")};
        // The server database already holds a table that belongs to another program, so the copy
        // does not start.
        QTest::newRow("another program's server database")
            << QStringList{De, Arquivo, Para, Servidor} << false
            << QStringLiteral("CREATE TABLE CLIENTE (NOME text)") << 1
            << QStringList{
                   QStringLiteral("A migração não terminou: O banco de dados do servidor já tem tabelas de "
                                  "outro programa: ...")};
        // A weighing copied and then changed on the server: the run copies nothing, and says so.
        QTest::newRow("the comparison fails")
            << QStringList{De, Arquivo, Para, Servidor, Estacao, QStringLiteral("A")} << true
            << QStringLiteral("UPDATE PESAGEM SET ENTRADA_PESO = 1") << 1
            << QStringList{QStringLiteral("Cadastros: 0 ..."), QStringLiteral("Usuários: 0 ..."),
                           QStringLiteral("Auditoria: 0 ..."),
                           QStringLiteral("A migração não terminou: A conferência não fecha: o arquivo tem 3 "
                                          "pesagens, 4 leituras, entrada 55000 kg, ...")};
        // Every weighing would be there twice.
        QTest::newRow("the file copied as another station")
            << QStringList{De, Arquivo, Para, Servidor, Estacao, QStringLiteral("B")} << true << QString()
            << 1
            << QStringList{
                   QStringLiteral("A migração não terminou: Este arquivo já foi copiado para o servidor "
                                  "como a estação \"A\": rode o comando com --estacao \"A\" para "
                                  "continuar a cópia. ...")};
    }
    // Each row starts from a server database that is empty and from a new file for station A.
    void Refused() {
        QFETCH(QStringList, Argumentos);
        QFETCH(bool, CopiadaComoA);
        QFETCH(QString, Sql);
        QFETCH(int, Status);
        QFETCH(QStringList, Erros);
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseVazia Servidor(TMotor::Servidor);
        Estacao(QStringLiteral("Base/A.DB"), QString::fromUtf8(SqlEstacaoA));
        for (QString& Argumento : Argumentos) {
            // The placeholders are swapped for the real file and the real server connection before
            // the run.
            if (Argumento == QLatin1String("@de")) Argumento = QStringLiteral("Base/A.DB");
            if (Argumento == QLatin1String("@para")) Argumento = Servidor.Db.Server;
        }
        // For rows that need it, a first full copy as A must succeed before the run under test.
        if (CopiadaComoA)
            QCOMPARE(Migra(QStringLiteral("Base/A.DB"), Servidor, QStringLiteral("A")).Status, 0);
        // The SQL runs after that first copy, so an UPDATE changes the weighings already copied.
        if (!Sql.isEmpty()) Servidor.Db.ExecSQL(Sql);
        const TExecucao Resultado = Migra(Argumentos);
        QCOMPARE(Resultado.Status, Status);
        // A refused run writes nothing to standard output, not even a summary line.
        QCOMPARE(Resultado.Saida, QStringList());
        QCOMPARE(Resultado.Erros.size(), Erros.size());
        // The same in-order match of the parts between "..." as in the import tool's test.
        for (int Linha = 0; Linha < Erros.size(); ++Linha) {
            qsizetype Desde = 0;
            for (const QString& Parte : Erros[Linha].split(QStringLiteral("..."))) {
                Desde = Resultado.Erros[Linha].indexOf(Parte, Desde);
                QVERIFY2(Desde >= 0, qPrintable(Resultado.Erros[Linha]));
                Desde += Parte.size();
            }
            if (!Erros[Linha].endsWith(QStringLiteral("..."))) QCOMPARE(Desde, Resultado.Erros[Linha].size());
        }
        // After a refused run, the server still has only the three weighings from the first copy.
        // The refused run added none.
        if (CopiadaComoA)
            QCOMPARE(LinhasDe(Servidor, QStringLiteral("SELECT count(*) FROM PESAGEM")),
                     QStringList{QStringLiteral("3")});
    }
};

QTEST_GUILESS_MAIN(TestMigra)
#include "tst_migra.moc"
