#include "DbConnection.h"

#include "uAux.h"

#include <QDir>
#include <QThread>

#include <algorithm>

#include <sqlite3.h>

void SqliteCloser::operator()(sqlite3* Handle) const { sqlite3_close_v2(Handle); }
void StatementFinalizer::operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }

namespace {
// Settings of every opening. Writes are fully synchronous: the file is the station's only record
// of its weighings and a scale house loses power now and then.
const char* const ConnectionSettings = "PRAGMA encoding = 'UTF-8'; "
                                       "PRAGMA foreign_keys = ON; "
                                       "PRAGMA locking_mode = NORMAL; "
                                       "PRAGMA synchronous = FULL; "
                                       "PRAGMA journal_mode = DELETE; "
                                       "PRAGMA cache_size = 10000; ";
// Short steps, so that a lock given up is taken soon after.
constexpr int BusyStepMs = 10;

// What the operator is told for each result code: %1 is the file, %2 the columns a constraint
// names (" (PESAGEM.PLACA)"), %3 the code. Extended codes come before their primary code.
struct ErrorText {
    int Code;
    const char* Text;
};
const ErrorText ErrorTexts[] = {
    {SQLITE_CONSTRAINT_FOREIGNKEY,
     "Um dos cadastros informados não existe, ou o registro ainda é usado por outro: "
     "confira os dados e tente de novo."},
    {SQLITE_CONSTRAINT_NOTNULL, "Falta preencher um dado obrigatório%2: preencha-o e tente de novo."},
    {SQLITE_CONSTRAINT_UNIQUE, "Já existe um registro com esse valor%2: altere-o e tente de novo."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, "Já existe um registro com esse valor%2: altere-o e tente de novo."},
    {SQLITE_CONSTRAINT_CHECK, "Um dos dados informados não é aceito%2: corrija-o e tente de novo."},
    {SQLITE_CONSTRAINT,
     "Os dados informados não são aceitos pelo banco de dados%2: confira-os e tente de novo."},
    {SQLITE_BUSY, "O banco de dados está em uso por outro programa; tente de novo."},
    {SQLITE_LOCKED, "O banco de dados está em uso por outro programa; tente de novo."},
    {SQLITE_PROTOCOL, "O banco de dados está em uso por outro programa; tente de novo."},
    {SQLITE_FULL, "Disco cheio: libere espaço no disco onde fica %1 e tente de novo."},
    {SQLITE_READONLY,
     "Sem permissão para gravar em %1: verifique se o arquivo não está como somente leitura e se o "
     "usuário pode gravar na pasta."},
    {SQLITE_PERM,
     "Sem permissão para gravar em %1: verifique se o arquivo não está como somente leitura e se o "
     "usuário pode gravar na pasta."},
    {SQLITE_CANTOPEN,
     "O arquivo %1 não pode ser aberto: verifique se a pasta existe e se o usuário pode gravar nela."},
    {SQLITE_CORRUPT,
     "O arquivo %1 não é um banco de dados válido ou está danificado: restaure a última cópia de "
     "segurança ou chame o suporte."},
    {SQLITE_NOTADB,
     "O arquivo %1 não é um banco de dados válido ou está danificado: restaure a última cópia de "
     "segurança ou chame o suporte."},
    {SQLITE_IOERR, "Erro de leitura ou gravação em %1: verifique o disco e tente de novo."},
    {SQLITE_NOMEM, "Memória insuficiente: feche outros programas e tente de novo."},
    {SQLITE_TOOBIG, "Um dos dados é grande demais para o banco de dados: reduza-o e tente de novo."},
    {SQLITE_SCHEMA, "A estrutura do banco de dados foi alterada por outro programa; tente de novo."},
    {SQLITE_INTERRUPT, "A operação no banco de dados foi interrompida; tente de novo."},
};
const char* const OtherError = "Erro no banco de dados (código %3): anote esta mensagem e chame o suporte.";

const char* TextOf(int Code) {
    for (const ErrorText& Entry : ErrorTexts)
        if (Entry.Code == Code) return Entry.Text;
    for (const ErrorText& Entry : ErrorTexts)
        if (Entry.Code == (Code & 0xFF)) return Entry.Text;
    return OtherError;
}

// Puts Values in for %1, %2... in one pass: a text may leave any of them out, and a value's own
// '%' is never read as a placeholder.
QString Fill(const char* Text, const QStringList& Values) {
    const QString Pattern = QString::fromUtf8(Text);
    QString Result;
    for (qsizetype At = 0; At < Pattern.size(); ++At) {
        const int Index =
            At + 1 < Pattern.size() && Pattern[At] == QLatin1Char('%') ? Pattern[At + 1].digitValue() : -1;
        if (Index >= 1 && Index <= Values.size()) {
            Result += Values[Index - 1];
            ++At;
        } else {
            Result += Pattern[At];
        }
    }
    return Result;
}

QString ClosedText() { return QStringLiteral("A conexão com o banco de dados está fechada; tente de novo."); }
} // namespace

DbConnection::~DbConnection() { Close(); }

void DbConnection::Open() {
    if (Connected()) return;
    if (BeforeConnect) BeforeConnect();
    sqlite3* Raw = nullptr;
    const int Result = sqlite3_open_v2(Database.toUtf8().constData(), &Raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> Opened(Raw);
    if (Result != SQLITE_OK)
        RaiseError(Raw ? sqlite3_extended_errcode(Raw) : Result,
                   QString::fromUtf8(Raw ? sqlite3_errmsg(Raw) : sqlite3_errstr(Result)));
    sqlite3_extended_result_codes(Raw, 1);
    sqlite3_busy_handler(Raw, &DbConnection::BusyHandler, this);
    // The statement that waited reports its next row or its end: the wait is over.
    sqlite3_trace_v2(Raw, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &DbConnection::TraceHandler, this);
    char* Error = nullptr;
    if (sqlite3_exec(Raw, ConnectionSettings, nullptr, nullptr, &Error) != SQLITE_OK) {
        const QString Reason = QString::fromUtf8(Error ? Error : sqlite3_errmsg(Raw));
        sqlite3_free(Error);
        RaiseError(sqlite3_extended_errcode(Raw), Reason);
    }
    FHandle = std::move(Opened);
    if (AfterConnect) AfterConnect();
}

void DbConnection::Close() {
    // A statement finalized after the connection is gone must not call back into it.
    if (FHandle) {
        sqlite3_trace_v2(FHandle.get(), 0, nullptr, nullptr);
        sqlite3_busy_handler(FHandle.get(), nullptr, nullptr);
    }
    FHandle.reset();
    SetWaiting(false);
}

void DbConnection::SetConnected(bool Value) {
    if (Value)
        Open();
    else
        Close();
}

void DbConnection::RaiseEngineError() const {
    if (!FHandle) throw EVtmError(ClosedText());
    RaiseError(sqlite3_extended_errcode(FHandle.get()), QString::fromUtf8(sqlite3_errmsg(FHandle.get())));
}

QString DbConnection::ErrorMessage(int Code, const QString& EngineText) const {
    // A trigger of the file refuses in its own words, written for the operator.
    if (Code == SQLITE_CONSTRAINT_TRIGGER) return EngineText;
    // A constraint's engine text ends with the columns it names: "NOT NULL constraint failed: PESAGEM.PLACA".
    const qsizetype Colon = EngineText.lastIndexOf(QStringLiteral(": "));
    const QString Columns = (Code & 0xFF) == SQLITE_CONSTRAINT && Colon >= 0
                                ? QStringLiteral(" (%1)").arg(EngineText.mid(Colon + 2))
                                : QString();
    return Fill(TextOf(Code), {QDir::toNativeSeparators(Database), Columns, QString::number(Code)});
}

void DbConnection::RaiseError(int Code, const QString& EngineText) const {
    // The engine's own words stay in the log for whoever looks into it; a statement the program
    // interrupted itself (a search gone stale) is no fault.
    if (Code != SQLITE_INTERRUPT) AdicionaLog(QStringLiteral("SQLite %1: %2").arg(Code).arg(EngineText));
    throw EVtmError(ErrorMessage(Code, EngineText));
}

int DbConnection::BusyHandler(void* Self, int Count) {
    auto* Connection = static_cast<DbConnection*>(Self);
    // Every lock the statement waits for gets the whole wait, as with sqlite3_busy_timeout.
    if (Count == 0) Connection->FWaitTimer.start();
    Connection->SetWaiting(true);
    const qint64 Left = Connection->BusyTimeoutMs - Connection->FWaitTimer.elapsed();
    if (Left <= 0) {
        Connection->SetWaiting(false);
        return 0;
    }
    QThread::msleep(ulong(qMin<qint64>(Left, BusyStepMs)));
    return 1;
}

int DbConnection::TraceHandler(unsigned, void* Self, void*, void*) {
    static_cast<DbConnection*>(Self)->SetWaiting(false);
    return 0;
}

void DbConnection::SetWaiting(bool Value) {
    if (Value == FWaiting) return;
    FWaiting = Value;
    // Called from inside the engine: nothing may escape back into it.
    try {
        AguardaBancoDados(Value);
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
    }
}

StatementPtr DbConnection::Prepare(const QString& Sql, QString* Tail) {
    if (!FHandle) throw EVtmError(ClosedText());
    const QByteArray Text = Sql.toUtf8();
    sqlite3_stmt* Raw = nullptr;
    const char* Rest = nullptr;
    const int Result = sqlite3_prepare_v2(FHandle.get(), Text.constData(), int(Text.size()), &Raw, &Rest);
    SetWaiting(false); // a wait for the schema ends here, as the statement may never run
    if (Result != SQLITE_OK) RaiseEngineError();
    if (Tail) *Tail = QString::fromUtf8(Rest, int(Text.constData() + Text.size() - Rest));
    return StatementPtr(Raw);
}

void DbConnection::StepToEnd(sqlite3_stmt* Statement) {
    int Result;
    while ((Result = sqlite3_step(Statement)) == SQLITE_ROW) {
    }
    if (Result != SQLITE_DONE) RaiseEngineError();
}

void DbConnection::ExecSQL(const QString& Sql) {
    QString Rest = Sql;
    while (!Rest.trimmed().isEmpty()) {
        QString Tail;
        StatementPtr Statement = Prepare(Rest, &Tail);
        if (Statement) StepToEnd(Statement.get());
        Rest = Tail;
    }
}

// The write lock is taken at the start, so that a file another program is writing is waited for
// (BusyTimeoutMs) rather than refused half-way through the work.
void DbConnection::StartTransaction() { ExecSQL(QStringLiteral("BEGIN IMMEDIATE")); }

void DbConnection::Commit() {
    ExecSQL(QStringLiteral("COMMIT"));
    Committed();
}

void DbConnection::Rollback() {
    try {
        if (InTransaction()) ExecSQL(QStringLiteral("ROLLBACK"));
    } catch (...) {
        RolledBackTo({});
        throw;
    }
    RolledBackTo({});
}

bool DbConnection::InTransaction() const { return FHandle && sqlite3_get_autocommit(FHandle.get()) == 0; }

void DbConnection::AfterCommit(std::function<void()> Work) {
    if (InTransaction())
        FAfterCommit.push_back(std::move(Work));
    else
        Work();
}

void DbConnection::UndoOnRollback(std::function<void()> Undo) {
    if (InTransaction()) FUndo.push_back(std::move(Undo));
}

void DbConnection::Committed() {
    FUndo.clear();
    std::vector<std::function<void()>> Work;
    Work.swap(FAfterCommit);
    for (const auto& Step : Work)
        Step();
}

void DbConnection::RolledBackTo(QueueMarks Mark) {
    // Undo steps may queue nothing new: the transaction part they belong to is already gone.
    std::vector<std::function<void()>> Undo(FUndo.begin() + std::ptrdiff_t(std::min(Mark.Undo, FUndo.size())),
                                            FUndo.end());
    FUndo.resize(std::min(Mark.Undo, FUndo.size()));
    FAfterCommit.resize(std::min(Mark.AfterCommit, FAfterCommit.size()));
    for (auto Step = Undo.rbegin(); Step != Undo.rend(); ++Step)
        (*Step)();
}

qint64 DbConnection::GetLastAutoGenValue() const {
    return FHandle ? sqlite3_last_insert_rowid(FHandle.get()) : 0;
}

int DbConnection::RowsChanged() const { return FHandle ? sqlite3_changes(FHandle.get()) : 0; }

TransactionGuard::~TransactionGuard() {
    if (FDone) return;
    try {
        FConnection.Rollback();
    } catch (const EVtmError&) {
        // The engine already undid the transaction; its undo steps ran all the same.
    }
}

void TransactionGuard::Commit() {
    FConnection.Commit();
    FDone = true;
}

SavepointGuard::SavepointGuard(DbConnection& Connection, const QString& Name)
    : FConnection(Connection), FName(Name), FMark(Connection.Marks()) {
    Connection.ExecSQL(QStringLiteral("SAVEPOINT ") + Name);
}

SavepointGuard::~SavepointGuard() {
    if (FDone) return;
    try {
        if (FConnection.InTransaction())
            FConnection.ExecSQL(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(FName));
    } catch (const EVtmError&) {
        // The engine already undid the whole transaction; the outer guard rolls back the rest.
    }
    // Released with nothing left open, the savepoint was the transaction.
    if (FConnection.InTransaction())
        FConnection.RolledBackTo(FMark);
    else
        FConnection.RolledBackTo({});
}

void SavepointGuard::Release() {
    FConnection.ExecSQL(QStringLiteral("RELEASE ") + FName);
    FDone = true;
    if (!FConnection.InTransaction()) FConnection.Committed();
}
