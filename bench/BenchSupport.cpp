#include "BenchSupport.h"

#include "DbConnection.h"
#include "FieldValue.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

#ifdef _WIN32
#include <psapi.h>
#include <windows.h>
#else
#include <sys/resource.h>
#endif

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
    TransactionGuard Transaction(Connection);
    std::vector<StatementPtr> Prepared;
    for (const QString& Sql : Statements)
        Prepared.push_back(Connection.Prepare(Sql));
    QDateTime When = QDateTime::currentDateTime().addDays(-3 * 365);
    for (int Index = 0; Index < Count; ++Index) {
        const QByteArray Time = TimestampToStorage(When.addSecs(qint64(Index) * 900)).toUtf8();
        qint64 Key = 0;
        for (StatementPtr& Statement : Prepared) {
            if (const int Parameter = Statement->ParameterIndex(QStringLiteral("?1")))
                Statement->Bind(Parameter, Time);
            if (const int Parameter = Statement->ParameterIndex(QStringLiteral("?2")))
                Statement->Bind(Parameter, Key);
            Statement->StepToEnd();
            if (Key == 0) Key = Connection.GetLastAutoGenValue();
        }
    }
    Transaction.Commit();
}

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
            default:
                break;
            }
        }
    }
    return Ms(Timer);
}

double Ms(const QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> Values) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

double MelhorDeTres(const std::function<void()>& Prepare, const std::function<void()>& Work) {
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
