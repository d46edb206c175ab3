/*
 * Helpers for the benchmarks: timing and peak memory, reading the size and server from the
 * arguments, filling a local file row by row through its triggers, and, on a PostgreSQL server, a
 * database per run. BaseDeBench finds or builds a template for the asked size, named by a digest
 * of the schema and the load, then copies it into a database with a random name that its
 * destructor drops. PreparaModelo marks a database as a template only once it is filled, so a run
 * that stopped halfway leaves it unmarked and the next run drops and rebuilds it.
 */
#include "BenchSupport.h"

#include "BuscaPesagem.h"
#include "DbConnection.h"
#include "FieldValue.h"
#include "ServerSchema.h"
#include "uAux.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <psapi.h>
#include <windows.h>
#else
#include <sys/resource.h>
#endif

// Both branches report the process's peak, not its current size; the second reads ru_maxrss as
// kilobytes, hence the single division by 1024.
double PeakResidentMb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS Counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof(Counters));
    return double(Counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return double(Usage.ru_maxrss) / 1024.0;
#endif
}

// For each weighing the eleven statements run in order: ?1 is its time, ?2 the key the PESAGEM
// insert generated. The plate for key 1 is n = 1: "BAA" from the three letters, then "1", "B" and
// "01", giving "BAA1B01".
void FillWeighings(DbConnection& Connection, int Count) {
    const QString Statements[] = {
        QStringLiteral("INSERT INTO PESAGEM (DATAHORA, TIPO) VALUES (?1, 1)"),
        QStringLiteral("INSERT INTO PESAGEM_EMPRESA (IDC_PESAGEM) VALUES (?2)"),
        QStringLiteral("INSERT INTO PESAGEM_USUARIO (IDC_PESAGEM) VALUES (?2)"),
        QStringLiteral("INSERT INTO PESAGEM_OPERADOR (IDC_PESAGEM) VALUES (?2)"),
        // Plates like "ABC1D23", from a pool of a few thousand.
        QStringLiteral(
            "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) SELECT ?2, char(65 + n % 26, 65 + "
            "n / 26 % 26, 65 + n / 676 % 26) || (n % 10) || char(65 + n % 23) || printf('%02d', n % 97), "
            "'GO' FROM (SELECT ?2 % 3001 AS n)"),
        QStringLiteral("INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF, RG) VALUES (?2, "
                       "printf('JOSÉ MOTORISTA %d', ?2 % 2971), '123.456.789-01', '1234567')"),
        QStringLiteral("INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF) VALUES (?2, printf('FAZENDA "
                       "SÃO JOÃO %d', ?2 % 503), '98.765.432/0001-10')"),
        QStringLiteral("INSERT INTO PESAGEM_LOCAL (IDC_PESAGEM, NOME) VALUES (?2, 'ARMAZÉM CENTRAL')"),
        QStringLiteral("INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME, QUANTIDADE, VL_TOTAL) VALUES (?2, "
                       "printf('GRÃOS TIPO %d', ?2 % 41), 18000, 45000.5)"),
        QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) VALUES (?2, "
                       "?1, 1, 0, 30000 + ?2 % 7000)"),
        QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) SELECT ?2, "
                       "?1, 1, 1, 12000.25 WHERE ?2 % 3 <> 0"),
    };
    // All Count weighings go in one transaction, committed once at the end.
    TransactionGuard Transaction(Connection);
    std::vector<StatementPtr> Prepared;
    for (const QString& Sql : Statements)
        Prepared.push_back(Connection.Prepare(Sql));
    // Index i is stamped When plus i times 900 s, 96 a day, so the 105,120th weighing reaches the
    // present and larger counts run past it.
    QDateTime When = QDateTime::currentDateTime().addDays(-3 * 365);
    for (int Index = 0; Index < Count; ++Index) {
        // The qint64 cast keeps Index * 900 from overflowing int: 3,000,000 * 900 is beyond 2^31.
        const QByteArray Time = TimestampToStorage(When.addSecs(qint64(Index) * 900)).toUtf8();
        // Key restarts at 0 for each weighing; the PESAGEM insert names no ?2, so it runs without
        // one.
        qint64 Key = 0;
        for (StatementPtr& Statement : Prepared) {
            // A ParameterIndex of 0 is taken as the parameter being absent, so each statement
            // binds only what its SQL names.
            if (const int Parameter = Statement->ParameterIndex(QStringLiteral("?1")))
                Statement->Bind(Parameter, Time);
            if (const int Parameter = Statement->ParameterIndex(QStringLiteral("?2")))
                Statement->Bind(Parameter, Key);
            Statement->StepToEnd();
            // Only the first statement leaves Key at 0, so the generated key is read once and then
            // fed to the ten snapshot and reading inserts; the exit reading's WHERE keeps it for
            // keys not divisible by 3.
            if (Key == 0) Key = Connection.GetLastAutoGenValue();
        }
    }
    Transaction.Commit();
}

// The time includes preparing Sql, not only stepping through it.
double QueryFloorMs(DbConnection& Connection, const QString& Sql) {
    QElapsedTimer Timer;
    Timer.start();
    StatementPtr Statement = Connection.Prepare(Sql);
    const int Columns = Statement->ColumnCount();
    volatile long long Sink = 0; // keeps the reads from being optimised away
    while (Statement->Step()) {
        for (int Column = 0; Column < Columns; ++Column) {
            switch (Statement->Type(Column)) {
            case CellType::Integer:
                Sink = Sink + Statement->Int64(Column);
                break;
            case CellType::Float:
                Sink = Sink + (long long)Statement->Double(Column);
                break;
            case CellType::Text:
                Sink = Sink + (long long)Statement->Utf8(Column).size();
                break;
            // NULL and blob columns are left unread.
            default:
                break;
            }
        }
    }
    return Ms(Timer);
}

double Ms(const QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e6; }

// Taken by value so sorting leaves the caller's vector alone; for an even count the upper middle
// is returned: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> Values) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

double MelhorDeTres(const std::function<void()>& Prepare, const std::function<void()>& Work) {
    // 1e18 ensures the first run always replaces it; Prepare runs outside the timer.
    double Best = 1e18;
    for (int Run = 0; Run < 3; ++Run) {
        Prepare();
        QElapsedTimer Timer;
        Timer.start();
        Work();
        Best = std::min(Best, Ms(Timer));
    }
    return Best;
}

QString ServidorDosArgumentos(const QStringList& Args) {
    const qsizetype Posicao = Args.indexOf(QStringLiteral("--servidor"));
    // The value after the first "--servidor"; empty when that flag is the last argument or absent.
    return Posicao >= 0 && Posicao + 1 < Args.size() ? Args[Posicao + 1] : QString();
}

int NumeroDosArgumentos(const QStringList& Args, int Padrao) {
    // Starts at 1 to skip the program's name, and steps over the value after "--servidor" so a
    // connection string that parses as a number is not taken as the size. {"bench", "--servidor",
    // "host=h", "5000"} gives 5000.
    for (qsizetype Indice = 1; Indice < Args.size(); ++Indice) {
        if (Args[Indice] == QLatin1String("--servidor")) {
            ++Indice;
            continue;
        }
        bool Numero = false;
        const int Valor = Args[Indice].toInt(&Numero);
        // Flags such as "--dir" fail toInt and are passed over.
        if (Numero) return Valor;
    }
    return Padrao;
}

namespace {
// The same server, database Base: libpq takes the last dbname a connection string gives.
QString NaBase(const QString& Servidor, const QString& Base) {
    return Servidor + QStringLiteral(" dbname=") + Base;
}

// The default QString() is null, so calls without Valor bind nothing; the answer is the first
// column of the first row, or a null string when there is no row.
QString Pergunta(DbConnection& Conexao, const QString& Sql, const QString& Valor = QString()) {
    StatementPtr Consulta = Conexao.Prepare(Sql);
    if (!Valor.isNull()) Consulta->Bind(1, Valor);
    return Consulta->Step() ? Consulta->Text(0) : QString();
}

// The weighings, their snapshot rows and readings, each table in one statement over
// generate_series(1, ?1), the key being the series' number. What the file's triggers would have
// written is written out: the number is the key, the entry and exit weights and times are copied
// into the weighing, and the net weight is the exit's reading less the entry's. The statements
// begin with WITH so that the engine hands no key back for each of a million rows.
const QStringList& Carga() {
    // The shared opening of the plain loads: ?1, the size, cast to integer, numbers the rows 1 to
    // N.
    static const QString Serie =
        QStringLiteral("WITH g AS (SELECT n FROM generate_series(1, ?1::integer) n) ");
    // Built once and hashed by NomeDoModelo, so any change to these texts changes the template's
    // name. In the PESAGEM load, n = 1 gives entry 30001, exit 12000.25 and net -18000.75; n = 3
    // leaves exit and net NULL. The plates use the same formula as FillWeighings, so n = 1 gives
    // "BAA1B01" here too.
    static const QStringList Comandos = {
        QStringLiteral(
            "WITH g AS (SELECT n, date_trunc('second', LOCALTIMESTAMP) - interval '1095 days'"
            " + (n - 1) * interval '900 seconds' AS t FROM generate_series(1, ?1::integer) n)"
            " INSERT INTO PESAGEM (IDC_PESAGEM, DATAHORA, NUMERO, TIPO, ENTRADA_DATAHORA, ENTRADA_PESO,"
            " SAIDA_DATAHORA, SAIDA_PESO, PESO_LIQUIDO) SELECT n, t, n, 1, t, 30000 + n % 7000,"
            " CASE WHEN n % 3 <> 0 THEN t END, CASE WHEN n % 3 <> 0 THEN 12000.25 END,"
            " CASE WHEN n % 3 <> 0 THEN 12000.25 - (30000 + n % 7000) END FROM g"),
        Serie + QStringLiteral("INSERT INTO PESAGEM_EMPRESA (IDC_PESAGEM) SELECT n FROM g"),
        Serie + QStringLiteral("INSERT INTO PESAGEM_USUARIO (IDC_PESAGEM) SELECT n FROM g"),
        Serie + QStringLiteral("INSERT INTO PESAGEM_OPERADOR (IDC_PESAGEM) SELECT n FROM g"),
        // Plates like "ABC1D23", from a pool of a few thousand.
        Serie +
            QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) SELECT n, chr(65 + m % 26)"
                           " || chr(65 + m / 26 % 26) || chr(65 + m / 676 % 26) || (m % 10)::text"
                           " || chr(65 + m % 23) || lpad((m % 97)::text, 2, '0'), 'GO'"
                           " FROM (SELECT n, n % 3001 AS m FROM g) p"),
        Serie + QStringLiteral("INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME, CPF, RG) SELECT n,"
                               " 'JOSÉ MOTORISTA ' || (n % 2971)::text, '123.456.789-01', '1234567' FROM g"),
        Serie + QStringLiteral("INSERT INTO PESAGEM_PESSOA (IDC_PESAGEM, NOME, CNPJCPF) SELECT n,"
                               " 'FAZENDA SÃO JOÃO ' || (n % 503)::text, '98.765.432/0001-10' FROM g"),
        Serie + QStringLiteral(
                    "INSERT INTO PESAGEM_LOCAL (IDC_PESAGEM, NOME) SELECT n, 'ARMAZÉM CENTRAL' FROM g"),
        Serie +
            QStringLiteral("INSERT INTO PESAGEM_PRODUTO (IDC_PESAGEM, NOME, QUANTIDADE, VL_TOTAL) SELECT n,"
                           " 'GRÃOS TIPO ' || (n % 41)::text, 18000, 45000.5 FROM g"),
        // The entry's reading, then the exit's for two weighings in three.
        QStringLiteral(
            "WITH g AS (SELECT n, date_trunc('second', LOCALTIMESTAMP) - interval '1095 days'"
            " + (n - 1) * interval '900 seconds' AS t FROM generate_series(1, ?1::integer) n)"
            " INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) SELECT n, t, 1, l.TIPO,"
            " CASE WHEN l.TIPO = 0 THEN 30000 + n % 7000 ELSE 12000.25 END FROM g"
            " CROSS JOIN (VALUES (0), (1)) l (TIPO) WHERE l.TIPO = 0 OR n % 3 <> 0 ORDER BY n, l.TIPO"),
    };
    return Comandos;
}

// The ten tables Carga writes to, whose user triggers are switched off for the load and back on
// after it.
const char* const TabelasDaCarga[] = {
    "PESAGEM",           "PESAGEM_EMPRESA", "PESAGEM_USUARIO", "PESAGEM_OPERADOR", "PESAGEM_VEICULO",
    "PESAGEM_MOTORISTA", "PESAGEM_PESSOA",  "PESAGEM_LOCAL",   "PESAGEM_PRODUTO",  "PESAGEM_LEITURA"};

// The template's name: its size, and a digest of the schema and the load, so that a template left
// by an older program is never taken for the current one.
QString NomeDoModelo(int Pesagens) {
    // The digest covers the table and schema statements, every upgrade and the load's text, joined
    // by newlines; the name keeps the first eight hex digits of its SHA-1 after the size.
    QStringList Esquema = ServerTableStatements() + ServerSchemaStatements();
    for (const QStringList& Versao : ServerSchemaUpgrades())
        Esquema += Versao;
    const QString Tudo = (Esquema + Carga()).join(QLatin1Char('\n'));
    const QByteArray Resumo =
        QCryptographicHash::hash(Tudo.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QStringLiteral("vortim_bench_%1_%2").arg(Pesagens).arg(QString::fromLatin1(Resumo));
}

void EnchePesagens(DbConnection& Conexao, int Pesagens) {
    {
        // The triggers' work is written out by the load itself; the keys' own checks stay on.
        TransactionGuard Transacao(Conexao);
        // Inside the same transaction, so switching the triggers off and on again commits together
        // with the rows.
        for (const char* Tabela : TabelasDaCarga)
            Conexao.ExecSQL(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(QLatin1String(Tabela)));
        for (const QString& Comando : Carga()) {
            StatementPtr Carrega = Conexao.Prepare(Comando);
            // Every command takes the count as its one parameter, bound as 64-bit.
            Carrega->Bind(1, qint64(Pesagens));
            Carrega->StepToEnd();
        }
        for (const char* Tabela : TabelasDaCarga)
            Conexao.ExecSQL(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(QLatin1String(Tabela)));
        // The load gave PESAGEM keys 1 to N itself instead of letting the table generate them.
        Conexao.FollowGivenKeys(QStringLiteral("PESAGEM"));
        // The counters the triggers would keep are set from the loaded rows: the last number
        // becomes N and the quantity the row count.
        Conexao.ExecSQL(QStringLiteral(
            "UPDATE NUMERACAO_PESAGEM SET ULTIMO = (SELECT COALESCE(MAX(NUMERO), 0) FROM PESAGEM)"));
        Conexao.ExecSQL(
            QStringLiteral("UPDATE QUANTIDADE_PESAGEM SET QUANTIDADE = (SELECT count(*) FROM PESAGEM)"));
        // Every weighing waits for the search index, as the file's triggers leave them.
        Conexao.ExecSQL(QStringLiteral(
            "INSERT INTO BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM) SELECT IDC_PESAGEM FROM PESAGEM"));
        Transacao.Commit();
    }
    QElapsedTimer Tempo;
    Tempo.start();
    // The index catch-up runs after the commit and is timed apart; VACUUM cannot run inside a
    // transaction block, so it comes last, outside the guard's scope.
    AtualizaIndiceBusca(Conexao);
    std::fprintf(stderr, "search index caught up in %.1f s\n", Ms(Tempo) / 1000);
    Conexao.ExecSQL(QStringLiteral("VACUUM ANALYZE"));
}

// Made once: a database that is not yet a template is one a run left half made, and is made again.
void PreparaModelo(DbConnection& Admin, const QString& Servidor, const QString& Modelo, int Pesagens) {
    // Three answers: 'pronto' for a marked template, 'incompleto' for a database of that name not
    // yet marked, and empty when none exists.
    const QString Estado = Pergunta(
        Admin,
        QStringLiteral("SELECT CASE WHEN datistemplate THEN 'pronto' ELSE 'incompleto' END FROM pg_database"
                       " WHERE datname = ?1"),
        Modelo);
    if (Estado == QLatin1String("pronto")) return;
    // The names are written into the text because CREATE and DROP DATABASE take no bound
    // parameters; FORCE drops it even with sessions still open.
    if (!Estado.isEmpty()) Admin.ExecSQL(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(Modelo));
    std::fprintf(stderr, "making the template %s with %d weighings...\n", qPrintable(Modelo), Pesagens);
    QElapsedTimer Tempo;
    Tempo.start();
    Admin.ExecSQL(QStringLiteral("CREATE DATABASE %1").arg(Modelo));
    {
        // The block ends the connection object's life before the marking, as a template with open
        // sessions cannot be copied.
        DbConnection Conexao;
        Conexao.Server = NaBase(Servidor, Modelo);
        Conexao.Open();
        PreparaEsquemaServidor(Conexao);
        if (Pesagens > 0) EnchePesagens(Conexao, Pesagens);
    }
    // Marked only once the schema and load have succeeded; any failure before this leaves it
    // 'incompleto' for the next run.
    Admin.ExecSQL(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(Modelo));
    std::fprintf(stderr, "template made in %.1f s\n", Ms(Tempo) / 1000);
}
} // namespace

bool ServidorGravaEmDisco(const QString& Servidor) {
    DbConnection Conexao;
    Conexao.Server = Servidor;
    Conexao.Open();
    const QString Fsync = Pergunta(Conexao, QStringLiteral("SHOW fsync"));
    const QString Sincrono = Pergunta(Conexao, QStringLiteral("SHOW synchronous_commit"));
    std::printf("fsync=%s synchronous_commit=%s\n", qPrintable(Fsync), qPrintable(Sincrono));
    std::fflush(stdout);
    // Both settings must read exactly "on"; any other value prints the reason and returns false.
    if (Fsync == QLatin1String("on") && Sincrono == QLatin1String("on")) return true;
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral(
                                "O servidor não espera o disco ao gravar (fsync=%1, synchronous_commit=%2): "
                                "ligue os dois (on) na configuração do servidor e rode de novo; "
                                "medidas sem eles não valem para uma estação.")
                                .arg(Fsync, Sincrono)));
    return false;
}

// The name joins the process id and a random number below 1,000,000, for example
// vortim_bench_run_4242_123456, so two runs on one server are unlikely to share it.
BaseDeBench::BaseDeBench(const QString& Servidor, int Pesagens)
    : FServidor(Servidor), FNome(QStringLiteral("vortim_bench_run_%1_%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QRandomGenerator::global()->generate() % 1000000)) {
    DbConnection Admin;
    Admin.Server = Servidor;
    Admin.Open();
    const QString Modelo = NomeDoModelo(Pesagens);
    PreparaModelo(Admin, Servidor, Modelo, Pesagens);
    QElapsedTimer Tempo;
    Tempo.start();
    // A copy of the files rather than of their every page through the log: seconds, not minutes.
    try {
        Admin.ExecSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(FNome, Modelo));
    } catch (const EVtmError&) {
        // When the server refuses the STRATEGY clause, the plain form copies the template instead.
        Admin.ExecSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(FNome, Modelo));
    }
    std::fprintf(stderr, "database %s copied from %s in %.1f s\n", qPrintable(FNome), qPrintable(Modelo),
                 Ms(Tempo) / 1000);
    // The copy's connection string is set only once the copy exists.
    FConexao = NaBase(Servidor, FNome);
}

BaseDeBench::~BaseDeBench() {
    // Every std::exception is caught and only printed, so nothing leaves the destructor; FORCE
    // drops the copy even while this run's connections are still open.
    try {
        DbConnection Admin;
        Admin.Server = FServidor;
        Admin.Open();
        Admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FNome));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n", E.what());
    }
}
