#include "UnitDataLocal.h"

#include "ContextoTrabalho.h"
#include "LocalSchema.h"
#include "RelogioServidor.h"
#include "ServerSchema.h"
#include "ServidorIni.h"

#include <QDir>
#include <QUuid>

TDataLocal* DataLocal = nullptr;

QString ArquivoBaseLocal() { return QDir::current().filePath(QStringLiteral("Base/LOCAL.DB")); }

QString QuotedStr(const QString& Text) {
    QString Quoted = Text;
    Quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + Quoted + QLatin1Char('\'');
}

void ExecutaTolerante(DbConnection& Conexao, const QStringList& Comandos) {
    for (const QString& Comando : Comandos) {
        try {
            Conexao.ExecSQL(Comando);
        } catch (const std::exception& E) {
            AdicionaLog(ExceptionText(E));
        }
    }
}

TDataLocal::TDataLocal(TContextoTrabalho* Contexto, const QString& Servidor)
    : FContexto(Contexto), FServidorDado(!Servidor.isEmpty()),
      FSessao(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    Conexao.Server = Servidor;
    Conexao.BeforeConnect = [this] { ConexaoBeforeConnect(); };
    Conexao.AfterConnect = [this] { ConexaoAfterConnect(); };
    try {
        DataModuleCreate();
    } catch (const std::exception& E) {
        FErroConexao = ExceptionText(E);
        AdicionaLog(FErroConexao);
    }
}

TDataLocal::~TDataLocal() { Conexao.Close(); }

void TDataLocal::DataModuleCreate() {
    try {
        Conexao.SetConnected(true);
    } catch (const std::exception& E) {
        throw EVtmError(QStringLiteral("Não foi possível conectar-se ao banco de dados: ") +
                        ExceptionText(E));
    }
}

// A server given at creation is kept; otherwise Base/SERVIDOR.ini names the station's server, and
// without it the station works on its own file.
void TDataLocal::ConexaoBeforeConnect() {
    Conexao.Database = ArquivoBaseLocal();
    if (FServidorDado) return;
    const std::optional<TServidorIni> Servidor = LeServidorIni(ArquivoServidorIni());
    Conexao.Server = Servidor ? Servidor->Conexao : QString();
    Conexao.Station = Servidor ? Servidor->Estacao : QString();
}

void TDataLocal::ConexaoAfterConnect() {
    if (Conexao.Server.isEmpty())
        PreparaEsquemaLocal(Conexao);
    else
        PreparaEsquemaServidor(Conexao);
    if (const std::optional<QString> Recusa = RecusaDoRelogio(Conexao, QDateTime::currentDateTime()))
        throw EVtmError(*Recusa);
    // A PC cloned with its settings would weigh as the same station: one of them is refused. This
    // program's own connection, opened again after a network drop, is not.
    if (!Conexao.Station.isEmpty() && !Conexao.Engine().ClaimStation(Conexao.Station, FSessao))
        throw EVtmError(QStringLiteral("Já há uma estação com o nome \"%1\" conectada a este servidor (um "
                                       "computador clonado?). Dê a esta estação outro nome em "
                                       "Base/SERVIDOR.ini (estacao=...) e abra o programa de novo.")
                            .arg(Conexao.Station));
}

void PreparaEsquemaLocal(DbConnection& Conexao) {
    for (const QString& Statement : LocalSchemaStatements())
        Conexao.ExecSQL(Statement);
    // Indexes only speed things up, the search's too: one that cannot be made (a file whose
    // tables differ, an engine without FTS5) is skipped, and the program goes on without it. So is
    // the settings table: without it every setting keeps its default.
    ExecutaTolerante(Conexao, LocalIndexStatements());
    ExecutaTolerante(Conexao, {LocalWeighingCountStatement(), LocalSettingsStatement()});
    // Made on its own too: a guard that cannot be made is logged, and the save's own check holds.
    ExecutaTolerante(Conexao, {LocalReadingGuardStatement()});
    ExecutaTolerante(Conexao, LocalTicketFloorStatements());
    // Without it nobody signs in, and the program starts as it did before users had passwords.
    ExecutaTolerante(Conexao, UserAccessStatements() + QStringList{UserAccessSeedStatement()});
    ExecutaTolerante(Conexao, LocalAuditStatements());
    ExecutaTolerante(Conexao, LocalVoidStatements());
    // The search index and its first filling go in together: a file left with the triggers but
    // not the filling would never find its older weighings.
    try {
        TransactionGuard Transacao(Conexao);
        ExecutaTolerante(Conexao, LocalSearchStatements());
        Transacao.Commit();
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
    }
}

bool TDataLocal::VerificaConexao() {
    Conexao.SetConnected(true);
    return Conexao.Connected();
}

namespace {
bool TemLinha(DbConnection& Conexao, const QString& Select) {
    StatementPtr Consulta = Conexao.Prepare(Select);
    return Consulta->Step();
}
} // namespace

// Looks a seed row up with Select; when missing, runs Insert and looks again. Another station may
// be seeding the same row at that moment: the row is looked for again in the transaction that
// inserts it, once the other's has ended, so that it is seeded once. An Insert that gives the row's
// key names its table in ChaveDada, whose generated keys then go on after it.
bool TDataLocal::ConsultaSemeando(const QString& Select, const QString& Insert, const QString& FaltaLog,
                                  const QString& ChaveDada) {
    if (!Consulta(Select, true)) return false;
    if (!QryConsulta.Eof()) return true;
    {
        TransactionGuard Transacao(Conexao);
        Conexao.SerializeTransaction(ChaveSemeadura);
        if (!TemLinha(Conexao, Select)) {
            Conexao.ExecSQL(Insert);
            if (!ChaveDada.isEmpty()) Conexao.FollowGivenKeys(ChaveDada);
        }
        Transacao.Commit();
    }
    if (!Consulta(Select, true)) return false;
    if (!QryConsulta.Eof()) return true;
    AdicionaLog(FaltaLog);
    return false;
}

// The key of Tabela's row describing the station Estacao, made when missing; another station
// seeding at that moment is waited for, so that each station gets one row.
qint64 TDataLocal::LinhaDaEstacao(const QString& Tabela, const QString& Chave, const QString& Estacao) {
    const QString Select =
        QStringLiteral("SELECT %2 FROM %1 WHERE DESCRICAO = ? ORDER BY %2 LIMIT 1").arg(Tabela, Chave);
    const auto Procura = [&] {
        StatementPtr Consulta = Conexao.Prepare(Select);
        Consulta->Bind(1, Estacao, FieldKind::String);
        return Consulta->Step() ? Consulta->Int64(0) : 0;
    };
    if (const qint64 Achada = Procura()) return Achada;
    TransactionGuard Transacao(Conexao);
    Conexao.SerializeTransaction(ChaveSemeadura);
    qint64 Linha = Procura();
    if (!Linha) {
        StatementPtr Insere =
            Conexao.Prepare(QStringLiteral("INSERT INTO %1 (DESCRICAO) VALUES (?)").arg(Tabela));
        Insere->Bind(1, Estacao, FieldKind::String);
        Insere->StepToEnd();
        Linha = Conexao.GetLastAutoGenValue();
    }
    Transacao.Commit();
    return Linha;
}

// A station named on a server has its own equipment and scale, described by its name, and its
// readings say which scale weighed; the station's file keeps one equipment and no scale.
bool TDataLocal::VerificaEquipamento() {
    if (!Conexao.Station.isEmpty()) {
        try {
            FContexto->SetIdcEquipamento(int(LinhaDaEstacao(
                QStringLiteral("EQUIPAMENTO"), QStringLiteral("IDC_EQUIPAMENTO"), Conexao.Station)));
            FBalanca = int(LinhaDaEstacao(QStringLiteral("EQUIPAMENTO_BALANCA"),
                                          QStringLiteral("IDC_EQUIPBALANCA"), Conexao.Station));
        } catch (const std::exception& E) {
            AdicionaLog(ExceptionText(E));
            return false;
        }
        return FContexto->IdcEquipamento() > 0;
    }
    if (!ConsultaSemeando(
            QStringLiteral("SELECT IDC_EQUIPAMENTO FROM EQUIPAMENTO ORDER BY IDC_EQUIPAMENTO LIMIT 1; "),
            QStringLiteral("INSERT INTO EQUIPAMENTO (DESCRICAO) VALUES (") +
                QuotedStr(QStringLiteral("EQUIPAMENTO")) + QStringLiteral("); "),
            QStringLiteral("Equipamento não registrado")))
        return false;
    FContexto->SetIdcEquipamento(QryConsulta.FieldByName(QStringLiteral("IDC_EQUIPAMENTO")).AsInteger());
    return FContexto->IdcEquipamento() > 0;
}

bool TDataLocal::VerificaEmpresa() {
    // The company is person 1.
    if (!ConsultaSemeando(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA WHERE IDC_PESSOA = 1; "),
                          QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA,NOME) VALUES (1,") +
                              QuotedStr(QStringLiteral("EMPRESA")) + QStringLiteral("); "),
                          QStringLiteral("Pessoa não registrada"), QStringLiteral("PESSOA")))
        return false;
    if (!ConsultaSemeando(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA_EMPRESA WHERE IDC_PESSOA = 1; "),
                          QStringLiteral("INSERT INTO PESSOA_EMPRESA (IDC_PESSOA) VALUES (1); "),
                          QStringLiteral("Empresa não registrada")))
        return false;
    FContexto->SetIdcEmpresa(QryConsulta.FieldByName(QStringLiteral("IDC_PESSOA")).AsInteger());
    return FContexto->IdcEmpresa() > 0;
}

bool TDataLocal::VerificaUsuario() {
    if (!ConsultaSemeando(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA_USUARIO WHERE IDC_PESSOA = 1; "),
                          QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1); "),
                          QStringLiteral("Usuário não registrado")))
        return false;
    // A new database has user 1 only now; without access data it signs nobody in.
    ExecutaTolerante(Conexao, {UserAccessSeedStatement()});
    FContexto->SetIdcUsuario(1);
    return FContexto->IdcUsuario() > 0;
}

bool TDataLocal::Consulta(const QString& FSQL, bool FOpen) { return Consulta(QryConsulta, FSQL, FOpen); }

bool TDataLocal::Consulta(DbQuery& FQuery, const QString& FSQL, bool FOpen) {
    struct LogClosing {
        ~LogClosing() { AdicionaLog(QStringLiteral("Consulta;")); }
    } Closing;
    AdicionaLog(QStringLiteral("Consulta:"));
    AdicionaLog(FSQL);
    FQuery.Close();
    FQuery.SQL.clear();
    FQuery.SQL.append(FSQL);
    if (FOpen) {
        try {
            FQuery.Open();
        } catch (const std::exception& E) {
            AdicionaLog(ExceptionText(E));
            return false;
        }
    }
    return true;
}

bool TDataLocal::AplicaAtualizacoes(CachedRecordSet* FClient) {
    FClient->OnReconcileError = [this](CachedRecordSet* DataSet, const QString& Message, UpdateKind Kind,
                                       ReconcileAction& Action) {
        OnReconcileError(DataSet, Message, Kind, Action);
    };
    try {
        if (FClient->ApplyUpdates(0) != 0) throw EVtmError(LastException);
        Conexao.AfterCommit([Nome = FClient->objectName().mid(3)] {
            AdicionaLog(QStringLiteral("Registro(s) do ") + Nome +
                        QStringLiteral(" gravado(s) com sucesso;"));
        });
        return true;
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        return false;
    }
}

void TDataLocal::OnReconcileError(CachedRecordSet*, const QString& Message, UpdateKind, ReconcileAction&) {
    LastException = Message;
}
