// Saving weighings as the weighing window does, against plain SQL transactions writing the same
// rows on the same connection. Safe to kill at any moment: every save is one transaction.
//   bench_gravacao --dir DIR [--prefill N] [--count K]
//   bench_gravacao --servidor "<conexão>" [--prefill N] [--count K]   (a copy of the template of N
//   weighings on that server, the working folder a temporary one)
#include "BenchSupport.h"
#include "ContextoTrabalho.h"
#include "UnitDataLocal.h"
#include "UnitDataPesagem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Puts the record set into editing before the field is written, so every value set through here
// goes into the record being edited.
void Set(CachedRecordSet& Cds, const char* Field, const QVariant& Value) {
    Cds.Edit();
    Cds.FieldByName(QLatin1String(Field)).SetAsVariant(Value);
}

// Runs one statement with its values; the key it generated, if any.
qint64 Executa(DbConnection& Db, const QString& Sql, const QVariantList& Valores = {}) {
    StatementPtr Comando = Db.Prepare(Sql);
    for (int Indice = 0; Indice < Valores.size(); ++Indice)
        Comando->Bind(Indice + 1, Valores[Indice]);
    Comando->StepToEnd();
    return Db.GetLastAutoGenValue();
}

// The rows one save writes, as plain SQL in one transaction; the new weighing's key.
qint64 RawNewWeighing(DbConnection& Db, int Index) {
    const QString Now = TimestampToStorage(QDateTime::currentDateTime());
    // Everything from here to Commit at 400 is one transaction, so a process killed in between
    // leaves none of these rows behind.
    TransactionGuard Transaction(Db);
    const qint64 Weighing =
        Executa(Db, QStringLiteral("INSERT INTO PESAGEM (DATAHORA, TIPO) VALUES (?1, 1)"), {Now});
    for (const char* Table : {"PESAGEM_EMPRESA", "PESAGEM_USUARIO", "PESAGEM_OPERADOR"})
        Executa(Db, QStringLiteral("INSERT INTO %1 (IDC_PESAGEM) VALUES (?1)").arg(QLatin1String(Table)),
                {Weighing});
    const qint64 Veiculo = Executa(
        Db, QStringLiteral("INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA, UF) VALUES (?1, ?2, 'GO')"),
        {Weighing, QStringLiteral("RAW%1").arg(Index)});
    const qint64 Motorista = Executa(
        Db, QStringLiteral("INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME) VALUES (?1, 'MOTORISTA')"),
        {Weighing});
    // The link row needs the generated keys of both the vehicle row and the driver row, so it must
    // come after both of them.
    Executa(
        Db,
        QStringLiteral("INSERT INTO PESAGEM_VEICULO_MOTORISTA (IDC_PESAGVEICULO, IDC_PESAGMOTORISTA) VALUES "
                       "(?1, ?2)"),
        {Veiculo, Motorista});
    for (const char* Table : {"PESAGEM_PESSOA", "PESAGEM_LOCAL", "PESAGEM_PRODUTO"})
        Executa(Db, QStringLiteral("INSERT INTO %1 (IDC_PESAGEM) VALUES (?1)").arg(QLatin1String(Table)),
                {Weighing});
    // The entry reading is order 1, type 0, 30000; the exit at 406 is type 1, 12000. These are the
    // weights the window loop sets at 464.
    Executa(Db,
            QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) VALUES "
                           "(?1, ?2, 1, 0, 30000)"),
            {Weighing, Now});
    Transaction.Commit();
    return Weighing;
}

void RawExitWeighing(DbConnection& Db, qint64 Key) {
    TransactionGuard Transaction(Db);
    Executa(Db,
            QStringLiteral("INSERT INTO PESAGEM_LEITURA (IDC_PESAGEM, DATAHORA, ORDEM, TIPO, PESO) VALUES "
                           "(?1, ?2, 1, 1, 12000)"),
            {Key, TimestampToStorage(QDateTime::currentDateTime())});
    Transaction.Commit();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QString Dir;
    int Prefill = 0, Count = 200;
    const QStringList Args = Application.arguments();
    // Arguments are read in pairs: a flag at an odd index and its value after it. With "--servidor
    // X --count 5", index 1 skips X and index 3 reads 5. A flag given without a value shifts every
    // pair after it.
    for (int Index = 1; Index + 1 < Args.size(); Index += 2) {
        if (Args[Index] == QLatin1String("--dir"))
            Dir = Args[Index + 1];
        else if (Args[Index] == QLatin1String("--prefill"))
            Prefill = Args[Index + 1].toInt();
        else if (Args[Index] == QLatin1String("--count"))
            Count = Args[Index + 1].toInt();
    }
    const QString Servidor = ServidorDosArgumentos(Args);
    QTemporaryDir Temporaria;
    // The temporary folder is removed when Temporaria is destroyed, which is only at the end of
    // main, so it lasts the whole run.
    if (Dir.isEmpty() && !Servidor.isEmpty()) Dir = Temporaria.path();
    if (Dir.isEmpty()) {
        std::fprintf(stderr,
                     "uso: bench_gravacao --dir PASTA | --servidor CONEXAO [--prefill N] [--count K]\n");
        return 2;
    }
    QDir().mkpath(Dir + QStringLiteral("/Base"));
    QDir::setCurrent(Dir);
    SetMensagemSink([](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); });

    std::unique_ptr<BaseDeBench> Base;
    if (!Servidor.isEmpty()) {
        if (!ServidorGravaEmDisco(Servidor)) return 1;
        Base = std::make_unique<BaseDeBench>(Servidor, Prefill);
    }
    TContextoSimples Context;
    TDataLocal Local(&Context, Base ? Base->Conexao() : QString());
    if (!(Local.VerificaConexao() && Local.VerificaEquipamento() && Local.VerificaEmpresa() &&
          Local.VerificaUsuario()))
        return 1;
    // On a server, BaseDeBench already received Prefill at 442. Only a local base is filled here.
    if (Prefill > 0 && !Base) FillWeighings(Local.Conexao, Prefill);

    TDataPesagem Data(Local);
    std::vector<double> Saves, Raw;
    std::vector<int> Stored;
    // Even indexes enter a new weighing and odd ones take the exit of the entry just before. With
    // Count 200 that is 100 entries and 100 exits. Index 0 is always an entry, so Stored is never
    // empty when an exit needs it.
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
        // The timer covers only the check and the save, not the filling of fields above.
        QElapsedTimer Timer;
        Timer.start();
        // Any refused or failed save ends the run with 1. Nothing is tried again.
        if (!Data.PesagemDadosOK() || !Data.PesagemGravaDados()) return 1;
        Saves.push_back(Ms(Timer));
        // The key is read before PesagemDados reloads the record sets. Only entries keep it, for
        // the exit that follows.
        const int Key = Data.CdsPesagem.FieldByName(QStringLiteral("IDC_PESAGEM")).AsInteger();
        Data.PesagemDados(Key, tippsgEntradaSaida, tpsleiInicial);
        if (!Exit) Stored.push_back(Key);
    }
    // Each exit goes on the weighing entered just before it: a weighing takes one exit only.
    std::vector<qint64> RawStored;
    // Follows the same alternation as the window loop. Here the timer also covers preparing every
    // statement inside the transaction.
    for (int Index = 0; Index < Count; ++Index) {
        QElapsedTimer Timer;
        Timer.start();
        if (Index % 2 == 1)
            RawExitWeighing(Local.Conexao, RawStored.back());
        else
            RawStored.push_back(RawNewWeighing(Local.Conexao, Index));
        Raw.push_back(Ms(Timer));
    }
    // The count covers every row in PESAGEM at the end, prefilled ones included, not just this
    // run's saves.
    Local.Consulta(QStringLiteral("SELECT count(*) FROM PESAGEM"), true);
    // Medians keep a single slow save from moving the figures. A ratio above 1 means the window's
    // save was slower than plain SQL.
    const double SaveMs = Median(Saves), RawMs = Median(Raw);
    std::printf("n=%d saves=%d save_ms=%.3f raw_ms=%.3f ratio=%.2f\n",
                Local.QryConsulta.Fields(0).AsInteger(), Count, SaveMs, RawMs, SaveMs / RawMs);
    return 0;
}
