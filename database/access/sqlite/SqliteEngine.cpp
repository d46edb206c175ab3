#include "SqliteEngine.h"

#include "DbError.h"
#include "SqliteBackup.h"
#include "uAux.h"

#include <QDir>
#include <QThread>

#include <sqlite3.h>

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
// Engine instructions between two looks at the interrupt check: a look costs nothing, and a
// statement asked to stop stops within a millisecond.
constexpr int InstructionsPerCheck = 1000;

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

std::function<void(const QString&)>& AvisoDano() {
    static std::function<void(const QString&)> Aviso;
    return Aviso;
}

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

class SqliteStatement : public DbStatement {
public:
    SqliteStatement(SqliteEngine& Engine, sqlite3_stmt* Statement) : FEngine(Engine), FStatement(Statement) {}
    ~SqliteStatement() override { sqlite3_finalize(FStatement); }

    int ParameterIndex(const QString& Name) const override {
        return sqlite3_bind_parameter_index(FStatement, Name.toUtf8().constData());
    }
    void Bind(int Index, const QVariant& Value, FieldKind Kind) override {
        if (FStepped) Reset();
        if (!Value.isValid() || Value.isNull()) {
            sqlite3_bind_null(FStatement, Index);
            return;
        }
        switch (Value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(FStatement, Index, Value.toLongLong());
            return;
        case QMetaType::Double:
            sqlite3_bind_double(FStatement, Index,
                                Kind == FieldKind::Decimal ? RoundToFourPlaces(Value.toDouble())
                                                           : Value.toDouble());
            return;
        default: {
            const QByteArray Text = Value.typeId() == QMetaType::QDateTime
                                        ? TimestampToStorage(Value.toDateTime()).toUtf8()
                                        : Value.toString().toUtf8();
            sqlite3_bind_text(FStatement, Index, Text.constData(), int(Text.size()), SQLITE_TRANSIENT);
            return;
        }
        }
    }
    void Reset() override {
        sqlite3_reset(FStatement);
        FStepped = false;
    }
    bool Step() override {
        FStepped = true;
        const int Result = sqlite3_step(FStatement);
        if (Result == SQLITE_ROW) return true;
        if (Result == SQLITE_DONE) return false;
        FEngine.RaiseError();
    }
    int ColumnCount() const override { return sqlite3_column_count(FStatement); }
    FieldDef Column(int Index) const override {
        return FieldDefFromDeclaredType(QString::fromUtf8(sqlite3_column_name(FStatement, Index)),
                                        sqlite3_column_decltype(FStatement, Index));
    }
    CellType Type(int Column) const override {
        switch (sqlite3_column_type(FStatement, Column)) {
        case SQLITE_NULL:
            return CellType::Null;
        case SQLITE_INTEGER:
            return CellType::Integer;
        case SQLITE_FLOAT:
            return CellType::Float;
        default:
            return CellType::Text;
        }
    }
    qint64 Int64(int Column) const override { return sqlite3_column_int64(FStatement, Column); }
    double Double(int Column) const override { return sqlite3_column_double(FStatement, Column); }
    std::string_view Utf8(int Column) const override {
        const auto* Bytes = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, Column));
        return {Bytes ? Bytes : "", std::size_t(sqlite3_column_bytes(FStatement, Column))};
    }

private:
    SqliteEngine& FEngine;
    sqlite3_stmt* FStatement;
    bool FStepped = false;
};
} // namespace

SqliteEngine::SqliteEngine(const QString& File, int BusyTimeoutMs, std::function<void(bool)> Waiting,
                           bool ReadOnly)
    : FFile(File), FBusyTimeoutMs(BusyTimeoutMs), FWaiting(std::move(Waiting)) {
    const int Result = sqlite3_open_v2(
        File.toUtf8().constData(), &FHandle,
        ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (Result != SQLITE_OK) {
        const int Code = FHandle ? sqlite3_extended_errcode(FHandle) : Result;
        const QString Reason = QString::fromUtf8(FHandle ? sqlite3_errmsg(FHandle) : sqlite3_errstr(Result));
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
        RaiseError(Code, Reason);
    }
    sqlite3_extended_result_codes(FHandle, 1);
    sqlite3_busy_handler(FHandle, &SqliteEngine::BusyHandler, this);
    // The statement that waited reports its next row or its end: the wait is over.
    sqlite3_trace_v2(FHandle, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &SqliteEngine::TraceHandler, this);
    // The settings are for writing; a file only read is left exactly as it is.
    if (ReadOnly) return;
    char* Error = nullptr;
    if (sqlite3_exec(FHandle, ConnectionSettings, nullptr, nullptr, &Error) != SQLITE_OK) {
        const QString Reason = QString::fromUtf8(Error ? Error : sqlite3_errmsg(FHandle));
        const int Code = sqlite3_extended_errcode(FHandle);
        sqlite3_free(Error);
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
        RaiseError(Code, Reason);
    }
}

SqliteEngine::~SqliteEngine() {
    // A statement finalized after the connection is gone must not call back into it.
    sqlite3_trace_v2(FHandle, 0, nullptr, nullptr);
    sqlite3_busy_handler(FHandle, nullptr, nullptr);
    sqlite3_close_v2(FHandle);
    SetWaiting(false);
}

void SqliteEngine::RaiseError() const {
    RaiseError(sqlite3_extended_errcode(FHandle), QString::fromUtf8(sqlite3_errmsg(FHandle)));
}

void SqliteEngine::RaiseError(int Code, const QString& EngineText) const {
    RaiseSqliteError(Code, EngineText, FFile);
}

void RaiseSqliteError(int Code, const QString& EngineText, const QString& File) {
    // The engine's own words stay in the log for whoever looks into it; a statement the program
    // interrupted itself (a search gone stale) is no fault.
    if (Code != SQLITE_INTERRUPT) AdicionaLog(QStringLiteral("SQLite %1: %2").arg(Code).arg(EngineText));
    // A trigger of the file refuses in its own words, written for the operator.
    if (Code == SQLITE_CONSTRAINT_TRIGGER) throw EVtmError(EngineText);
    // A constraint's engine text ends with the columns it names: "NOT NULL constraint failed: PESAGEM.PLACA".
    const qsizetype Colon = EngineText.lastIndexOf(QStringLiteral(": "));
    const QString Columns = (Code & 0xFF) == SQLITE_CONSTRAINT && Colon >= 0
                                ? QStringLiteral(" (%1)").arg(EngineText.mid(Colon + 2))
                                : QString();
    const QString Text = Fill(TextOf(Code), {QDir::toNativeSeparators(File), Columns, QString::number(Code)});
    if ((Code & 0xFF) == SQLITE_CORRUPT || (Code & 0xFF) == SQLITE_NOTADB) {
        if (AvisoDano()) AvisoDano()(File);
        throw EDbError(Text, DbFailure::Damaged);
    }
    throw EVtmError(Text);
}

std::function<void(const QString& File)> SetAvisoDano(std::function<void(const QString& File)> Aviso) {
    return std::exchange(AvisoDano(), std::move(Aviso));
}

int SqliteEngine::BusyHandler(void* Self, int Count) {
    auto* Engine = static_cast<SqliteEngine*>(Self);
    // Every lock the statement waits for gets the whole wait, as with sqlite3_busy_timeout.
    if (Count == 0) Engine->FWaitTimer.start();
    Engine->SetWaiting(true);
    const qint64 Left = Engine->FBusyTimeoutMs - Engine->FWaitTimer.elapsed();
    if (Left <= 0) {
        Engine->SetWaiting(false);
        return 0;
    }
    QThread::msleep(ulong(qMin<qint64>(Left, BusyStepMs)));
    return 1;
}

int SqliteEngine::TraceHandler(unsigned, void* Self, void*, void*) {
    static_cast<SqliteEngine*>(Self)->SetWaiting(false);
    return 0;
}

void SqliteEngine::SetInterruptCheck(std::function<bool()> Check) {
    FInterruptCheck = std::move(Check);
    sqlite3_progress_handler(FHandle, FInterruptCheck ? InstructionsPerCheck : 0,
                             FInterruptCheck ? &SqliteEngine::ProgressHandler : nullptr, this);
}

int SqliteEngine::ProgressHandler(void* Self) {
    return static_cast<SqliteEngine*>(Self)->FInterruptCheck() ? 1 : 0;
}

void SqliteEngine::SetWaiting(bool Value) {
    if (Value == FIsWaiting) return;
    FIsWaiting = Value;
    // Called from inside the engine: nothing may escape back into it.
    try {
        if (FWaiting) FWaiting(Value);
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
    }
}

StatementPtr SqliteEngine::PrepareFirst(const QString& Sql, QString* Tail) {
    const QByteArray Text = Sql.toUtf8();
    sqlite3_stmt* Raw = nullptr;
    const char* Rest = nullptr;
    const int Result = sqlite3_prepare_v2(FHandle, Text.constData(), int(Text.size()), &Raw, &Rest);
    SetWaiting(false); // a wait for the schema ends here, as the statement may never run
    if (Result != SQLITE_OK) RaiseError();
    if (Tail) *Tail = QString::fromUtf8(Rest, int(Text.constData() + Text.size() - Rest));
    if (!Raw) return nullptr;
    return std::make_unique<SqliteStatement>(*this, Raw);
}

StatementPtr SqliteEngine::Prepare(const QString& Sql) { return PrepareFirst(Sql, nullptr); }

void SqliteEngine::ExecSQL(const QString& Sql) {
    QString Rest = Sql;
    while (!Rest.trimmed().isEmpty()) {
        QString Tail;
        if (StatementPtr Statement = PrepareFirst(Rest, &Tail)) Statement->StepToEnd();
        Rest = Tail;
    }
}

// The write lock is taken at the start, so that a file another program is writing is waited for
// (the busy timeout) rather than refused half-way through the work.
void SqliteEngine::StartTransaction() { ExecSQL(QStringLiteral("BEGIN IMMEDIATE")); }

bool SqliteEngine::InTransaction() const { return sqlite3_get_autocommit(FHandle) == 0; }

qint64 SqliteEngine::LastInsertId() const { return sqlite3_last_insert_rowid(FHandle); }

int SqliteEngine::RowsChanged() const { return sqlite3_changes(FHandle); }

QString SqliteEngine::QuoteName(const QString& Name) const {
    QString Quoted = Name;
    Quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + Quoted + QLatin1Char('"');
}

namespace {
// The statement that created Table as the file keeps it; empty when there is no such table.
QString TableSql(SqliteEngine& Engine, const QString& Table) {
    StatementPtr Query = Engine.Prepare(QStringLiteral(
        "SELECT COALESCE(sql, '') FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    Query->Bind(1, Table);
    return Query->Step() ? Query->Text(0) : QString();
}
} // namespace

bool SqliteEngine::HasTable(const QString& Name) { return !TableSql(*this, Name).isEmpty(); }

DbEngine::TextIndex SqliteEngine::TextIndexOf(const QString& Table) {
    return TableSql(*this, Table).contains(QLatin1String("fts5"), Qt::CaseInsensitive) ? TextIndex::FullText
                                                                                       : TextIndex::None;
}

QString SqliteEngine::GroupConcat(const QString& Expression, const QString& Separator) const {
    return QStringLiteral("group_concat(%1, %2)").arg(Expression, Separator);
}

// A unary plus leaves the value as it is, and the planner takes no index for it.
QString SqliteEngine::WithoutIndex(const QString& Expression) const { return QLatin1Char('+') + Expression; }

std::unique_ptr<DbBackup> SqliteEngine::BackupTo(const QString& File) {
    return std::make_unique<SqliteBackup>(FHandle, File);
}
