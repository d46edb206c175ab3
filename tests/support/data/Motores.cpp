/*
 * Lists the two engines for data-driven tests and, for the server, creates a uniquely named
 * database that is dropped after the test. BaseVazia opens the program's connection on either a
 * file in the test folder or that database. LinhasDe reads rows back on a second connection as
 * text for comparison.
 */
#include "Motores.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

QList<TMotor> Motores() { return {TMotor::Arquivo, TMotor::Servidor}; }

const char* NomeMotor(TMotor Motor) { return Motor == TMotor::Arquivo ? "arquivo" : "servidor"; }

void LinhasPorMotor() {
    QTest::addColumn<TMotor>("Motor");
    // Rows are named after the engines, so a failure reads as "arquivo" or "servidor".
    for (TMotor Motor : Motores())
        QTest::newRow(NomeMotor(Motor)) << Motor;
}

QString ServidorDeTeste(const QString& Database) {
    QFile Estado(qEnvironmentVariable("VORTIM_SERVIDOR_TESTE"));
    // The variable names a file holding the host. If it is unset or unreadable, the tests run
    // without a server and the result is empty.
    if (Estado.fileName().isEmpty() || !Estado.open(QIODevice::ReadOnly)) return {};
    const QString Pasta = QString::fromUtf8(Estado.readAll()).trimmed();
    // For example, a file holding /tmp/pg with Database vtm_1 gives "host=/tmp/pg user=vortim
    // dbname=vtm_1".
    return QStringLiteral("host=%1 user=vortim dbname=%2").arg(Pasta, Database);
}

namespace {
void NoServidor(const QString& Sql) {
    DbConnection Admin;
    // Each statement runs on a fresh connection to the default database, never to the one being
    // created or dropped.
    Admin.Server = ServidorDeTeste();
    Admin.Open();
    Admin.ExecSQL(Sql);
}
} // namespace

BaseNoServidor::BaseNoServidor()
    : FNome(QStringLiteral("vtm_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate64(), 0, 36)) {
    NoServidor(QStringLiteral("CREATE DATABASE %1").arg(FNome));
    FConexao = ServidorDeTeste(FNome);
}

BaseNoServidor::~BaseNoServidor() {
    try {
        // FORCE ends sessions still on the database. A failure only warns, so nothing is thrown
        // from the destructor.
        NoServidor(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FNome));
    } catch (const std::exception& E) {
        qWarning("%s", E.what());
    }
}

BaseVazia::BaseVazia(TMotor Motor) {
    if (Motor == TMotor::Servidor) {
        Servidor = std::make_unique<BaseNoServidor>();
        Db.Server = Servidor->Conexao();
    } else {
        Db.Database = Folder.DatabasePath();
    }
    Db.Open();
}

QStringList LinhasDe(const BaseVazia& Base, const QString& Sql) {
    DbConnection Outra;
    Outra.Database = Base.Db.Database;
    Outra.Server = Base.Db.Server;
    Outra.Open();
    StatementPtr Consulta = Outra.Prepare(Sql);
    QStringList Linhas;
    while (Consulta->Step()) {
        QStringList Valores;
        for (int Coluna = 0; Coluna < Consulta->ColumnCount(); ++Coluna)
            switch (Consulta->Type(Coluna)) {
            case CellType::Null:
                Valores << QStringLiteral("NULL");
                break;
            case CellType::Integer:
                Valores << QString::number(Consulta->Int64(Coluna));
                break;
            case CellType::Float:
                Valores << QString::number(Consulta->Double(Coluna), 'g', QLocale::FloatingPointShortest);
                break;
            case CellType::Text:
                Valores << QLatin1Char('\'') + Consulta->Text(Coluna) + QLatin1Char('\'');
                break;
            }
        Linhas << Valores.join(QLatin1Char('|'));
    }
    return Linhas;
}

void EscreveServidorIni(const QString& Conexao, const QString& Estacao) {
    QDir().mkpath(QStringLiteral("Base"));
    QFile Ini(QStringLiteral("Base/SERVIDOR.ini"));
    // On failure QVERIFY returns from this function, so nothing is written. The path is relative
    // to the current folder, which is a TestFolder's.
    QVERIFY(Ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Ini.write(QStringLiteral("[servidor]\nconexao=%1\nestacao=%2\n").arg(Conexao, Estacao).toUtf8());
}
