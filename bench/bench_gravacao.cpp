// Saving weighings as the weighing window does, against plain SQL transactions writing the same
// rows on the same connection. Safe to kill at any moment: every save is one transaction.
//   bench_gravacao --dir DIR [--prefill N] [--count K]
#include "BenchSupport.h"
#include "ContextoTrabalho.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
void Set(CachedRecordSet& Cds, const char* Field, const QVariant& Value) {
    Cds.Edit();
    Cds.FieldByName(QLatin1String(Field)).SetAsVariant(Value);
}

// The rows one save writes, as plain SQL in one transaction; the new weighing's key.
qint64 RawNewWeighing(DbConnection& Db, int Index) {
    const QString Now = QStringLiteral("'%1'").arg(TimestampToStorage(QDateTime::currentDateTime()));
    TransactionGuard Transaction(Db);
    Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (DATAHORA, TIPO) VALUES (%1, 1)").arg(Now));
    const qint64 Weighing = Db.GetLastAutoGenValue();
    const QString Key = QString::number(Weighing);
    for (const char* Table : {"PESAGEM_EMPRESA", "PESAGEM_USUARIO", "PESAGEM_OPERADOR"})
        Db.ExecSQL(QStringLiteral("INSERT INTO %1 (IDC_PESAGEM) VALUES (%2)").arg(QLatin1String(Table), Key));
    Db.ExecSQL(
        QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (%1, 'RAW%2', 'GO')")
            .arg(Key)
            .arg(Index));
    const QString Veiculo = QString::number(Db.GetLastAutoGenValue());
    Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME) VALUES (%1, 'MOTORISTA')")
                   .arg(Key));
    Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_VEICULO_MOTORISTA VALUES (%1, %2)")
                   .arg(Veiculo)
                   .arg(Db.GetLastAutoGenValue()));
    for (const char* Table : {"PESAGEM_PESSOA", "PESAGEM_LOCAL", "PESAGEM_PRODUTO"})
        Db.ExecSQL(QStringLiteral("INSERT INTO %1 (IDC_PESAGEM) VALUES (%2)").arg(QLatin1String(Table), Key));
    Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) VALUES "
                              "(%1, %2, 1, 0, 30000)")
                   .arg(Key, Now));
    Transaction.Commit();
    return Weighing;
}

void RawExitWeighing(DbConnection& Db, qint64 Key) {
    TransactionGuard Transaction(Db);
    Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) VALUES "
                              "(%1, '%2', 1, 1, 12000)")
                   .arg(Key)
                   .arg(TimestampToStorage(QDateTime::currentDateTime())));
    Transaction.Commit();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QString Dir;
    int Prefill = 0, Count = 200;
    const QStringList Args = Application.arguments();
    for (int Index = 1; Index + 1 < Args.size(); Index += 2) {
        if (Args[Index] == QLatin1String("--dir"))
            Dir = Args[Index + 1];
        else if (Args[Index] == QLatin1String("--prefill"))
            Prefill = Args[Index + 1].toInt();
        else if (Args[Index] == QLatin1String("--count"))
            Count = Args[Index + 1].toInt();
    }
    if (Dir.isEmpty()) {
        std::fprintf(stderr, "uso: bench_gravacao --dir PASTA [--prefill N] [--count K]\n");
        return 2;
    }
    QDir().mkpath(Dir + QStringLiteral("/Base"));
    QDir::setCurrent(Dir);
    SetMensagemSink([](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); });

    TContextoSimples Context;
    TDataLocal Local(&Context);
    if (!(Local.VerificaConexao() && Local.VerificaEquipamento() && Local.VerificaEmpresa() &&
          Local.VerificaUsuario()))
        return 1;
    if (Prefill > 0) FillWeighings(Local.Conexao, Prefill);

    TDataPesagem Data(Local);
    std::vector<double> Saves, Raw;
    std::vector<int> Stored;
    for (int Index = 0; Index < Count; ++Index) {
        const bool Exit = Index % 2 == 1;
        if (Exit)
            Data.PesagemDados(Stored.back(), tippsgEntradaSaida, tpsleiFinal);
        else {
            Data.PesagemDados(0, tippsgEntradaSaida, tpsleiInicial);
            Set(Data.CdsVeiculo, "PLACA", QStringLiteral("BEN%1").arg(Index, 4, 10, QLatin1Char('0')));
            Set(Data.CdsVeiculo, "UF", QStringLiteral("GO"));
            Set(Data.CdsMotorista, "NOME", QStringLiteral("MOTORISTA %1").arg(Index));
        }
        Set(Data.CdsLeitura, "PESO", Exit ? 12000.0 : 30000.0);
        QElapsedTimer Timer;
        Timer.start();
        if (!Data.PesagemDadosOK() || !Data.PesagemGravaDados()) return 1;
        Saves.push_back(Ms(Timer));
        const int Key = Data.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
        Data.PesagemDados(Key, tippsgEntradaSaida, tpsleiInicial);
        if (!Exit) Stored.push_back(Key);
    }
    // Each exit goes on the weighing entered just before it: a weighing takes one exit only.
    std::vector<qint64> RawStored;
    for (int Index = 0; Index < Count; ++Index) {
        QElapsedTimer Timer;
        Timer.start();
        if (Index % 2 == 1)
            RawExitWeighing(Local.Conexao, RawStored.back());
        else
            RawStored.push_back(RawNewWeighing(Local.Conexao, Index));
        Raw.push_back(Ms(Timer));
    }
    Local.Consulta(QStringLiteral("SELECT count(*) FROM PESAGEM"), true);
    const double SaveMs = Median(Saves), RawMs = Median(Raw);
    std::printf("n=%d saves=%d save_ms=%.3f raw_ms=%.3f ratio=%.2f\n",
                Local.QryConsulta.Fields(0).AsInteger(), Count, SaveMs, RawMs, SaveMs / RawMs);
    return 0;
}
