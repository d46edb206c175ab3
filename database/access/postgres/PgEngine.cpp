/*
 * Runs the program's statements on a PostgreSQL server through libpq. PgEngine opens and owns the
 * connection, and Prepare turns SQL into PgStatement objects after translating its placeholders;
 * for an INSERT into a table with a generated one-column key, it also appends RETURNING so that
 * the new key reaches SetLastInsertId. A PgStatement keeps its bound values as text, sends them
 * all on its first Step and then serves cells from the result it holds; before that run, column
 * descriptions come from a prepared statement. Every failure passes through RaiseError, which logs
 * the server's text and raises EDbError with an operator message chosen by SQLSTATE.
 */
#include "PgEngine.h"

#include "DbError.h"
#include "PgPlaceholders.h"

#include <QRegularExpression>

#include <libpq-fe.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Type identifiers of the server's built-in types (pg_type.oid), fixed since its first versions.
enum PgType : Oid {
    PgBool = 16,
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgText = 25,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgBpchar = 1042,
    PgVarchar = 1043,
    PgDate = 1082,
    PgTimestamp = 1114,
    PgTimestampTz = 1184,
    PgNumeric = 1700,
};

// The column's type written as a declared type, so that one rule makes fields on both engines.
QByteArray DeclaredType(Oid Type, int Modifier) {
    // Bool becomes integer, so a truth turns into an Integer field holding 1 or 0.
    switch (Type) {
    case PgInt2:
        return "smallint";
    case PgInt4:
    case PgInt8:
    case PgBool:
        return "integer";
    case PgFloat4:
    case PgFloat8:
        return "double";
    case PgNumeric:
        // The numeric modifier is ((precision << 16) | scale) + 4: numeric(18,4) arrives as
        // 1179656, and 1179652 after subtracting 4, whose high half is 18 and low half 4. A
        // modifier below 4, as for a numeric with no precision, gives plain 'numeric' and so
        // FieldValue's 18/4 default.
        if (Modifier < 4) return "numeric";
        return "numeric(" + QByteArray::number(((Modifier - 4) >> 16) & 0xFFFF) + ',' +
               QByteArray::number((Modifier - 4) & 0xFFFF) + ')';
    case PgBpchar:
    case PgVarchar:
        // A length modifier also counts 4, so varchar(64) arrives as 68; without a length the
        // field gets size 0. Fixed-length char is treated the same way.
        return Modifier > 4 ? "varchar(" + QByteArray::number(Modifier - 4) + ')' : QByteArray("varchar");
    case PgText:
        return "text";
    case PgDate:
    case PgTimestamp:
    case PgTimestampTz:
        // A date alone also makes a DateTime field.
        return "timestamp";
    default:
        // Any other type gives an empty declared type, which FieldDefFromDeclaredType leaves
        // Unknown.
        return {};
    }
}

// Numeric is read as a double, and dates, timestamps and every unlisted type are read as text.
CellType CellTypeOf(Oid Type) {
    switch (Type) {
    case PgInt2:
    case PgInt4:
    case PgInt8:
    case PgBool:
        return CellType::Integer;
    case PgFloat4:
    case PgFloat8:
    case PgNumeric:
        return CellType::Float;
    default:
        return CellType::Text;
    }
}

// The server writes "2026-12-14 08:05:00.12" (fraction without its trailing zeros); the program
// keeps "2026-12-14 08:05:00.120".
std::string StorageTimestamp(std::string_view Text) {
    // The first 19 characters are the date and the seconds; a shorter text, such as a date alone,
    // is returned unchanged.
    std::string Out(Text.substr(0, 19));
    if (Out.size() < 19) return std::string(Text);
    // Up to three fraction digits are taken after the point and padded with zeros: '5' becomes
    // '500', and no fraction becomes '000'.
    std::string Fraction =
        Text.size() > 20 && Text[19] == '.' ? std::string(Text.substr(20, 3)) : std::string();
    Fraction.resize(3, '0');
    return Out + '.' + Fraction;
}

// Lets unique_ptr free a result with PQclear.
struct ResultFree {
    void operator()(PGresult* Result) const { PQclear(Result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultFree>;

// The operator's text for a failure that happened while connecting (libpq gives no SQLSTATE
// there, only its message).
QString ConnectFailureText(const QString& Message, const QString& Server) {
    // Tested in this order, and the first match wins; a message that matches none gets the general
    // unreachable-server text.
    if (Message.contains(QLatin1String("password")))
        return QStringLiteral(
                   "O servidor %1 recusou a senha: confira a senha da estação no arquivo de senhas do "
                   "PostgreSQL (pgpass.conf) ou em PGPASSWORD e tente de novo.")
            .arg(Server);
    if (Message.contains(QLatin1String("does not exist")))
        return QStringLiteral(
                   "O servidor %1 não tem o banco de dados ou o usuário informado: confira o arquivo "
                   "Base/SERVIDOR.ini ou chame o administrador do servidor.")
            .arg(Server);
    if (Message.contains(QLatin1String("no pg_hba.conf entry")) ||
        Message.contains(QLatin1String("permission")))
        return QStringLiteral(
                   "O servidor %1 não aceita esta estação: peça ao administrador do servidor que libere "
                   "o acesso dela.")
            .arg(Server);
    return QStringLiteral("Não foi possível ligar ao servidor %1: verifique se ele está ligado e se a rede "
                          "funciona, e tente de novo.")
        .arg(Server);
}

// Where the server is, for messages: its host and database, never the connection string.
QString ServerName(PGconn* Handle) {
    // libpq may give no host or database, and each is then shown empty.
    const char* Host = PQhost(Handle);
    const char* Database = PQdb(Handle);
    return QStringLiteral("\"%1/%2\"")
        .arg(QString::fromUtf8(Host ? Host : ""), QString::fromUtf8(Database ? Database : ""));
}

struct StateText {
    const char* State; // a SQLSTATE, or its class (two characters)
    DbFailure Failure;
    const char* Text;
};
// RaiseError takes the first entry whose State begins the SQLSTATE, so each five-character code
// comes before its two-character class: 23505 has its own text, and any other code in class 23
// gets the class's text. %1 marks where the table and column names go.
const StateText StateTexts[] = {
    {"23505", DbFailure::Other, "Já existe um registro com esse valor%1: altere-o e tente de novo."},
    {"23503", DbFailure::Other,
     "Um dos cadastros informados não existe, ou o registro ainda é usado por outro: confira os dados e "
     "tente "
     "de novo."},
    {"23502", DbFailure::Other, "Falta preencher um dado obrigatório%1: preencha-o e tente de novo."},
    {"23514", DbFailure::Other, "Um dos dados informados não é aceito%1: corrija-o e tente de novo."},
    {"23", DbFailure::Other,
     "Os dados informados não são aceitos pelo banco de dados%1: confira-os e tente de novo."},
    {"22", DbFailure::Other,
     "Um dos dados informados não é aceito pelo banco de dados%1: corrija-o e tente de novo."},
    {"40001", DbFailure::Conflict, "Outra estação gravou os mesmos dados ao mesmo tempo; tente de novo."},
    {"40P01", DbFailure::Conflict, "Outra estação gravou os mesmos dados ao mesmo tempo; tente de novo."},
    {"57P01", DbFailure::ConnectionLost,
     "O servidor de banco de dados está sendo desligado ou reiniciado: nada foi gravado; aguarde um momento "
     "e tente "
     "de novo."},
    {"57P02", DbFailure::ConnectionLost,
     "O servidor de banco de dados está sendo desligado ou reiniciado: nada foi gravado; aguarde um momento "
     "e tente "
     "de novo."},
    {"57P03", DbFailure::ConnectionLost,
     "O servidor de banco de dados está sendo desligado ou reiniciado: nada foi gravado; aguarde um momento "
     "e tente "
     "de novo."},
    {"08", DbFailure::ConnectionLost,
     "A ligação com o servidor de banco de dados caiu: nada foi gravado; verifique a rede e tente de novo."},
    {"28", DbFailure::Other,
     "O servidor recusou a senha da estação: confira a senha no arquivo de senhas do PostgreSQL "
     "(pgpass.conf) "
     "ou em PGPASSWORD."},
    {"42501", DbFailure::Other,
     "O usuário desta estação não tem permissão para esta operação no servidor: peça ao administrador do "
     "servidor as permissões da estação."},
    {"53100", DbFailure::Other,
     "Disco cheio no servidor de banco de dados: avise o administrador do servidor."},
    {"57014", DbFailure::Other, "A operação no banco de dados foi interrompida; tente de novo."},
};
} // namespace

// A statement runs on its first step, with the values bound by then; its rows are read whole.
class PgStatement : public DbStatement {
public:
    // Every parameter slot starts empty, which is sent as null.
    PgStatement(PgEngine& Engine, PgPlaceholders Translated, bool ReturnsKey)
        : FEngine(Engine), FSql(Translated.Sql.toUtf8()), FPositions(std::move(Translated.Positions)),
          FValues(std::size_t(Translated.Count)), FReturnsKey(ReturnsKey) {}

    int ParameterIndex(const QString& Name) const override {
        // A '?N' name maps to N when the statement has that many parameters; any other name looks
        // up its position, and QHash::value gives 0 for a name that is not there.
        if (!Name.startsWith(QLatin1Char('?'))) return FPositions.value(Name);
        const int Position = Name.mid(1).toInt();
        return Position <= int(FValues.size()) ? Position : 0;
    }

    void Bind(int Index, const QVariant& Value, FieldKind Kind) override {
        // Any binding drops the result first, so the next Step runs the statement again with the
        // values bound at that point.
        Reset();
        if (Index < 1 || Index > int(FValues.size()))
            throw EVtmError(QStringLiteral("Parâmetro %1 fora do comando SQL").arg(Index));
        std::optional<QByteArray>& Slot = FValues[std::size_t(Index - 1)];
        // Null is an empty slot, passed to the server as SQL NULL.
        if (!Value.isValid() || Value.isNull()) {
            Slot.reset();
            return;
        }
        switch (Value.typeId()) {
        case QMetaType::Double: {
            const double Number =
                Kind == FieldKind::Decimal ? RoundToFourPlaces(Value.toDouble()) : Value.toDouble();
            // The shortest text that reads back to the same double, so 0.1 is sent as '0.1'.
            Slot = QByteArray::number(Number, 'g', QLocale::FloatingPointShortest);
            return;
        }
        case QMetaType::Bool:
            // A truth is sent as 1 or 0, so it fits integer columns.
            Slot = Value.toBool() ? "1" : "0";
            return;
        case QMetaType::QDateTime:
            // Date-times are sent as storage-form text.
            Slot = TimestampToStorage(Value.toDateTime()).toUtf8();
            return;
        default:
            // Integers and texts are sent as their text, and the server infers each parameter's
            // type.
            Slot = Value.toString().toUtf8();
            return;
        }
    }

    void Reset() override {
        // Bound values stay in FValues; only the result is dropped, so the next Step executes
        // again.
        FResult.reset();
        FRow = -1;
    }

    bool Step() override {
        if (!FResult) Execute();
        // FRow starts at -1, so with three rows Step returns true three times and then false on
        // every later call.
        if (FRow + 1 >= FRows) return false;
        ++FRow;
        return true;
    }

    // Before the first step this asks the server for a description; after it, the count comes from
    // the result.
    int ColumnCount() const override { return PQnfields(Described()); }
    FieldDef Column(int Index) const override {
        const PGresult* Result = Described();
        // Column names come back upper-cased.
        return FieldDefFromDeclaredType(
            QString::fromUtf8(PQfname(Result, Index)).toUpper(),
            DeclaredType(PQftype(Result, Index), PQfmod(Result, Index)).constData());
    }
    CellType Type(int Column) const override {
        // Reads the current row, so it needs a Step that returned true.
        if (PQgetisnull(FResult.get(), FRow, Column)) return CellType::Null;
        return CellTypeOf(PQftype(FResult.get(), Column));
    }
    qint64 Int64(int Column) const override {
        const char* Text = PQgetvalue(FResult.get(), FRow, Column);
        // A truth arrives as 't' or 'f'.
        if (PQftype(FResult.get(), Column) == PgBool) return *Text == 't' ? 1 : 0;
        // A float or numeric read as an integer is truncated, so '2.9' gives 2.
        if (CellTypeOf(PQftype(FResult.get(), Column)) == CellType::Float)
            return qint64(std::strtod(Text, nullptr));
        return std::strtoll(Text, nullptr, 10);
    }
    double Double(int Column) const override {
        // The length is passed so that the conversion stops at the cell's end.
        return QByteArray::fromRawData(PQgetvalue(FResult.get(), FRow, Column),
                                       PQgetlength(FResult.get(), FRow, Column))
            .toDouble();
    }
    std::string_view Utf8(int Column) const override {
        const std::string_view Text(PQgetvalue(FResult.get(), FRow, Column),
                                    std::size_t(PQgetlength(FResult.get(), FRow, Column)));
        const Oid Kind = PQftype(FResult.get(), Column);
        // A truth reads as the file's: 1 or 0.
        if (Kind == PgBool) return Text == "t" ? "1" : "0";
        // Other texts point into the result and last until it is reset or replaced.
        if (Kind != PgTimestamp && Kind != PgTimestampTz) return Text;
        // Timestamps are rebuilt in FCell, which the next timestamp read of this statement
        // overwrites.
        FCell = StorageTimestamp(Text);
        return FCell;
    }

private:
    void Execute() {
        // Checked before sending, so an interrupted engine sends nothing more.
        if (FEngine.Interrupted())
            throw EDbError(QStringLiteral("A operação no banco de dados foi interrompida; tente de novo."),
                           DbFailure::Other);
        std::vector<const char*> Values;
        std::vector<int> Lengths;
        for (const auto& Value : FValues) {
            // libpq takes a null pointer as a null parameter; with no types or formats given,
            // every parameter goes as text and the server infers its type.
            Values.push_back(Value ? Value->constData() : nullptr);
            Lengths.push_back(Value ? int(Value->size()) : 0);
        }
        PGresult* Raw = PQexecParams(FEngine.Handle(), FSql.constData(), int(Values.size()), nullptr,
                                     Values.data(), Lengths.data(), nullptr, 0);
        const ExecStatusType Status = PQresultStatus(Raw);
        // RaiseError takes over Raw and throws on every path, so a failed result is never kept.
        if (Status != PGRES_TUPLES_OK && Status != PGRES_COMMAND_OK) FEngine.RaiseError(Raw);
        FResult.reset(Raw);
        FRow = -1;
        FRows = PQntuples(Raw);
        // Commands without rows report how many rows they changed; PQcmdTuples gives an empty text
        // for commands that count nothing, which reads as 0.
        if (Status == PGRES_COMMAND_OK) {
            FEngine.SetRowsChanged(QByteArray(PQcmdTuples(Raw)).toInt());
        } else if (FReturnsKey) {
            // The key the engine added to the INSERT: its rows are not the caller's.
            FEngine.SetRowsChanged(FRows);
            // The key is the first column of the last returned row, so a multi-row INSERT reports
            // its last key.
            if (FRows > 0) FEngine.SetLastInsertId(std::strtoll(PQgetvalue(Raw, FRows - 1, 0), nullptr, 10));
            // The rows are hidden, so Step returns false at once.
            FRows = 0;
        }
    }

    // The result, or the description of the columns the statement will give before it runs.
    const PGresult* Described() const {
        // After a run, the result itself describes the columns.
        if (FResult) return FResult.get();
        // The description is fetched once, through the unnamed prepared statement, and kept until
        // the statement is destroyed.
        if (!FDescription) {
            ResultPtr Prepared(
                PQprepare(FEngine.Handle(), "", FSql.constData(), int(FValues.size()), nullptr));
            // release hands the result to RaiseError, which frees it.
            if (PQresultStatus(Prepared.get()) != PGRES_COMMAND_OK) FEngine.RaiseError(Prepared.release());
            PGresult* Raw = PQdescribePrepared(FEngine.Handle(), "");
            if (PQresultStatus(Raw) != PGRES_COMMAND_OK) FEngine.RaiseError(Raw);
            FDescription.reset(Raw);
        }
        return FDescription.get();
    }

    // The engine must outlive its statements.
    PgEngine& FEngine;
    QByteArray FSql;
    QHash<QString, int> FPositions;
    std::vector<std::optional<QByteArray>> FValues;
    bool FReturnsKey;
    ResultPtr FResult;
    // Filled in by const methods, hence mutable, as FCell is.
    mutable ResultPtr FDescription;
    int FRow = -1, FRows = 0;
    mutable std::string FCell;
};

PgConnectionString PgConnectionStringCheck(const QString& ConnectionString) {
    // libpq's own reading, so that a password in any of its forms (keyword or URI) is seen; its
    // message may repeat part of the string, so it is never passed on.
    char* Error = nullptr;
    // The error text is freed without being read.
    PQconninfoOption* Options = PQconninfoParse(ConnectionString.toUtf8().constData(), &Error);
    PQfreemem(Error);
    if (!Options) return PgConnectionString::Unreadable;
    bool Password = false;
    // The option array ends with a null keyword, and a password counts only when its value is not
    // empty.
    for (const PQconninfoOption* Option = Options; Option->keyword; ++Option)
        if (qstrcmp(Option->keyword, "password") == 0 && Option->val && *Option->val) Password = true;
    PQconninfoFree(Options);
    return Password ? PgConnectionString::HoldsPassword : PgConnectionString::Usable;
}

PgEngine::PgEngine(const QString& ConnectionString) {
    // Defaults of a station on a network that may drop: a server that does not answer is given up
    // in seconds rather than minutes. Anything the connection string says comes after, and wins.
    const QByteArray Given = ConnectionString.toUtf8();
    const char* const Keywords[] = {"connect_timeout",
                                    "keepalives_idle",
                                    "keepalives_interval",
                                    "keepalives_count",
                                    "tcp_user_timeout",
                                    "application_name",
                                    "dbname",
                                    nullptr};
    // connect_timeout and the keepalive settings are in seconds and tcp_user_timeout in
    // milliseconds, so 20000 is 20 seconds.
    const char* const Values[] = {"10", "10", "5", "3", "20000", "VortimBalanca", Given.constData(), nullptr};
    // The last argument, 1, has libpq read the dbname value as a whole connection string, and
    // because it comes last, its keywords replace the defaults above.
    FHandle = PQconnectdbParams(Keywords, Values, 1);
    if (PQstatus(FHandle) != CONNECTION_OK) {
        // The message and the server name are read before PQfinish frees the handle they come
        // from.
        const QString Message = QString::fromUtf8(PQerrorMessage(FHandle)).trimmed();
        const QString Server = ServerName(FHandle);
        PQfinish(FHandle);
        FHandle = nullptr;
        // The log gets libpq's message, while the operator gets the text ConnectFailureText picks.
        AdicionaLog(QStringLiteral("PostgreSQL %1: %2").arg(Server, Message));
        throw EDbError(ConnectFailureText(Message, Server), DbFailure::ConnectionLost);
    }
    // What the server says besides errors (a notice, a connection being closed) goes to the log.
    PQsetNoticeProcessor(
        FHandle,
        [](void*, const char* Message) {
            AdicionaLog(QStringLiteral("PostgreSQL: ") + QString::fromUtf8(Message).trimmed());
        },
        nullptr);
    // Texts and date-times in the forms the program reads, whatever the server's defaults.
    ExecSQL(QStringLiteral("SET client_encoding TO 'UTF8'; SET DateStyle TO ISO, YMD; "
                           "SET client_min_messages TO warning"));
}

PgEngine::~PgEngine() { PQfinish(FHandle); }

void PgEngine::RaiseError(pg_result* Raw) const {
    // Takes ownership of Raw, which may be null, and frees it on whichever path throws.
    ResultPtr Result(Raw);
    const char* State = Result ? PQresultErrorField(Result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QString Code = QString::fromLatin1(State ? State : "");
    const QString EngineText =
        QString::fromUtf8(Result ? PQresultErrorMessage(Result.get()) : PQerrorMessage(FHandle)).trimmed();
    AdicionaLog(QStringLiteral("PostgreSQL %1: %2").arg(Code, EngineText));
    // A broken connection, or a failure with no SQLSTATE, is reported as a lost connection
    // whatever its cause.
    if (PQstatus(FHandle) != CONNECTION_OK || Code.isEmpty())
        throw EDbError(
            QStringLiteral(
                "A ligação com o servidor de banco de dados caiu: nada foi gravado; verifique a rede e "
                "tente de novo."),
            DbFailure::ConnectionLost);
    // A trigger of the database refuses in its own words, written for the operator.
    if (Code == QLatin1String("P0001"))
        throw EDbError(QString::fromUtf8(PQresultErrorField(Result.get(), PG_DIAG_MESSAGE_PRIMARY)),
                       DbFailure::Other);
    const char* Table = PQresultErrorField(Result.get(), PG_DIAG_TABLE_NAME);
    const char* Column = PQresultErrorField(Result.get(), PG_DIAG_COLUMN_NAME);
    const char* Constraint = PQresultErrorField(Result.get(), PG_DIAG_CONSTRAINT_NAME);
    // Table and column name the failure when both are known, and the constraint otherwise, as '
    // (TABLE.COLUMN)' or ' (CONSTRAINT)' in upper case; with neither, nothing is added.
    const QString Names =
        Table && Column ? QStringLiteral(" (%1.%2)")
                              .arg(QString::fromUtf8(Table).toUpper(), QString::fromUtf8(Column).toUpper())
        : Constraint ? QStringLiteral(" (%1)").arg(QString::fromUtf8(Constraint).toUpper())
                     : QString();
    // The first match in StateTexts wins; a code that none of them begins gets the general text,
    // with the code for support.
    for (const StateText& Entry : StateTexts)
        if (Code.startsWith(QLatin1String(Entry.State)))
            throw EDbError(QString::fromUtf8(Entry.Text).replace(QLatin1String("%1"), Names), Entry.Failure);
    throw EDbError(
        QStringLiteral("Erro no banco de dados (código %1): anote esta mensagem e chame o suporte.")
            .arg(Code),
        DbFailure::Other);
}

QString PgEngine::GeneratedKey(const QString& Table) {
    // Cached by lower-cased name, an empty answer included, so each table is asked about once per
    // engine.
    const QString Name = Table.toLower();
    const auto Known = FGeneratedKeys.constFind(Name);
    if (Known != FGeneratedKeys.cend()) return *Known;
    // Finds a one-column primary key whose column is an identity or owns a serial sequence;
    // to_regclass gives null for an unknown table, and then no row comes back.
    const QByteArray Sql =
        "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
        "a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass($1) AND i.indisprimary AND "
        "i.indnatts = 1 AND (a.attidentity <> '' OR pg_get_serial_sequence($1, a.attname) "
        "IS NOT NULL)";
    const QByteArray Value = Name.toUtf8();
    const char* Values[] = {Value.constData()};
    ResultPtr Result(PQexecParams(FHandle, Sql.constData(), 1, nullptr, Values, nullptr, nullptr, 0));
    if (PQresultStatus(Result.get()) != PGRES_TUPLES_OK) RaiseError(Result.release());
    const QString Key =
        PQntuples(Result.get()) ? QString::fromUtf8(PQgetvalue(Result.get(), 0, 0)) : QString();
    FGeneratedKeys.insert(Name, Key);
    return Key;
}

StatementPtr PgEngine::Prepare(const QString& Sql) {
    // An empty or blank text gives no statement.
    if (Sql.trimmed().isEmpty()) return nullptr;
    PgPlaceholders Translated = TranslatePlaceholders(Sql);
    // An INSERT hands back the key it generated, as the file's last row id does.
    static const QRegularExpression Insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+\"?(\\w+)\"?"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Returning(QStringLiteral("\\bRETURNING\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto Match = Insert.match(Translated.Sql);
    bool ReturnsKey = false;
    // Only an INSERT that has no RETURNING clause of its own, into a table with a generated key,
    // is changed.
    if (Match.hasMatch() && !Translated.Sql.contains(Returning)) {
        const QString Key = GeneratedKey(Match.captured(1));
        if (!Key.isEmpty()) {
            // Trailing semicolons and blanks are removed first, so the clause lands inside the
            // statement: 'INSERT ... VALUES (...);' ends as 'INSERT ... VALUES (...) RETURNING'
            // followed by the key's name.
            while (Translated.Sql.endsWith(QLatin1Char(';')) || Translated.Sql.back().isSpace())
                Translated.Sql.chop(1);
            Translated.Sql += QStringLiteral(" RETURNING ") + Key;
            ReturnsKey = true;
        }
    }
    return std::make_unique<PgStatement>(*this, std::move(Translated), ReturnsKey);
}

void PgEngine::ExecSQL(const QString& Sql) {
    // PQexec accepts several statements in one text, as the constructor's settings need.
    PGresult* Result = PQexec(FHandle, Sql.toUtf8().constData());
    const ExecStatusType Status = PQresultStatus(Result);
    if (Status != PGRES_COMMAND_OK && Status != PGRES_TUPLES_OK) RaiseError(Result);
    // The rows changed by the last command in the text.
    FRowsChanged = QByteArray(PQcmdTuples(Result)).toInt();
    PQclear(Result);
}

// The channel is quoted, and so lower-cased, because the server keeps unquoted names in lower
// case.
void PgEngine::Listen(const QString& Channel) { ExecSQL(QStringLiteral("LISTEN ") + QuoteName(Channel)); }

std::vector<DbNotification> PgEngine::TakeNotifications() {
    std::vector<DbNotification> Received;
    // Reads whatever the socket holds without waiting; a failure is reported as a connection
    // failure.
    if (!PQconsumeInput(FHandle)) RaiseError(nullptr);
    while (PGnotify* Notification = PQnotifies(FHandle)) {
        Received.push_back(
            {QString::fromUtf8(Notification->relname), QString::fromUtf8(Notification->extra)});
        // Each notification is copied, then freed with PQfreemem.
        PQfreemem(Notification);
    }
    return Received;
}

// The socket to watch for incoming notifications.
qintptr PgEngine::NotificationSocket() const { return PQsocket(FHandle); }

bool PgEngine::Usable() const { return PQstatus(FHandle) == CONNECTION_OK; }

// An empty query whose result is discarded: it only exercises the connection, whose state Usable
// then reflects.
void PgEngine::Ping() { PQclear(PQexec(FHandle, "")); }

void PgEngine::StartTransaction() { ExecSQL(QStringLiteral("BEGIN")); }

bool PgEngine::InTransaction() const {
    const PGTransactionStatusType Status = PQtransactionStatus(FHandle);
    // A command in progress or a failed transaction still counts, since a failed one stays open
    // until it is rolled back.
    return Status == PQTRANS_INTRANS || Status == PQTRANS_INERROR || Status == PQTRANS_ACTIVE;
}

// Names are created unquoted, so the server keeps them in lower case.
QString PgEngine::QuoteName(const QString& Name) const {
    // A name Peso is sent as "peso", and any embedded quote is doubled.
    QString Quoted = Name.toLower();
    Quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + Quoted + QLatin1Char('"');
}

void PgEngine::SerializeTransaction(qint64 Key) {
    const QByteArray Value = QByteArray::number(Key);
    const char* Values[] = {Value.constData()};
    // A transaction-level advisory lock: a second caller with the same Key waits here until the
    // first caller's transaction ends and releases it.
    ResultPtr Result(PQexecParams(FHandle, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, Values,
                                  nullptr, nullptr, 0));
    if (PQresultStatus(Result.get()) != PGRES_TUPLES_OK) RaiseError(Result.release());
}

// A key given does not move the identity's sequence. The sequence's own next value takes part, so
// that keys another station took and has not committed yet are not handed out again.
void PgEngine::FollowGivenKeys(const QString& Table) {
    const QString Key = GeneratedKey(Table);
    if (Key.isEmpty()) return;
    // setval with false makes the next nextval return exactly the value given. With a highest key
    // of 120 and a sequence about to give 100, it is set to 121; if the sequence had already
    // reached 130, nextval gives 131, which wins.
    StatementPtr Seguir =
        Prepare(QStringLiteral("SELECT setval(s.seq, GREATEST((SELECT COALESCE(max(%1), 0) FROM %2) + 1,"
                               " nextval(s.seq)), false)"
                               " FROM (SELECT pg_get_serial_sequence(?1, ?2)::regclass AS seq) s")
                    .arg(QuoteName(Key), QuoteName(Table)));
    // The sequence lookup takes names as the server keeps them, in lower case.
    Seguir->Bind(1, Table.toLower());
    Seguir->Bind(2, Key);
    Seguir->StepToEnd();
}

namespace {
bool Answer(PgEngine& Engine, const QString& Sql, const QString& Table) {
    // Reads the first column of the first row as a truth; each query used here returns one row.
    StatementPtr Query = Engine.Prepare(Sql);
    Query->Bind(1, Table.toLower());
    Query->Step();
    return Query->Int64(0) != 0;
}
} // namespace

bool PgEngine::HasTable(const QString& Name) {
    // to_regclass gives null for a table that does not exist.
    return Answer(*this, QStringLiteral("SELECT to_regclass(?1) IS NOT NULL"), Name);
}

DbEngine::TextIndex PgEngine::TextIndexOf(const QString& Table) {
    // True when any index of the table uses the trigram operator class gin_trgm_ops.
    return Answer(*this,
                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_opclass o"
                                 " ON o.oid = ANY (CAST(i.indclass AS oid[]))"
                                 " WHERE i.indrelid = to_regclass(?1) AND o.opcname = 'gin_trgm_ops')"),
                  Table)
               ? TextIndex::Trigrams
               : TextIndex::None;
}

QString PgEngine::GroupConcat(const QString& Expression, const QString& Separator) const {
    // Separator is inserted as SQL, so it must come as a quoted literal.
    return QStringLiteral("string_agg(%1, %2)").arg(Expression, Separator);
}

// Writers of the table take ROW EXCLUSIVE, which this mode excludes, as it excludes itself; readers
// take ACCESS SHARE, which it lets in.
void PgEngine::LockAgainstWriters(const QString& Table) {
    // The lock holds until the transaction ends; PostgreSQL accepts LOCK only inside a
    // transaction.
    ExecSQL(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(QuoteName(Table)));
}

namespace {
// The advisory lock a station's live connection holds for its name: (this class, the name's hash).
constexpr int ClasseEstacao = 4099;
} // namespace

// The claim is a session's advisory lock, so a connection that ends (or whose server restarts)
// gives it up by itself. The holder's Token goes into its application_name, which every role may
// read, so that a connection of this same holder that the server still counts can be told apart
// from another PC and ended.
bool PgEngine::ClaimStation(const QString& Name, const QString& Token) {
    // Marks this connection first, with false so that the setting lasts for the whole session, so
    // that a later claimant can read the token.
    StatementPtr Mark = Prepare(QStringLiteral("SELECT set_config('application_name', ?, false)"));
    Mark->Bind(1, QStringLiteral("VortimBalanca ") + Token, FieldKind::String);
    Mark->StepToEnd();
    // A two-key session lock that does not wait: true when it is taken.
    StatementPtr Claim =
        Prepare(QStringLiteral("SELECT pg_try_advisory_lock(%1, hashtext(?))").arg(ClasseEstacao));
    // Finds another backend holding the same lock. pg_locks shows a two-key lock as classid and
    // objid with objsubid 2, the objid unsigned, so hashtext's signed result is moved into that
    // range: -1 becomes 4294967295.
    StatementPtr Holder =
        Prepare(QStringLiteral(
                    "SELECT a.pid, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = "
                    "l.pid WHERE l.locktype = 'advisory' AND l.granted AND l.database = (SELECT oid FROM "
                    "pg_database WHERE datname = current_database()) AND l.classid = %1 AND l.objid::bigint "
                    "= (hashtext(?)::bigint + 4294967296) % 4294967296 AND l.objsubid = 2 AND l.pid <> "
                    "pg_backend_pid()")
                    .arg(ClasseEstacao));
    // Ending a connection left behind takes the server a moment: a tenth of a second between
    // rounds, five seconds at most.
    StatementPtr End = Prepare(QStringLiteral("SELECT pg_terminate_backend(?::integer), pg_sleep(0.1)"));
    // Fifty rounds, each ending a holder with a tenth-of-a-second sleep, bound the wait to about
    // five seconds.
    for (int Round = 0; Round < 50; ++Round) {
        Claim->Reset();
        Claim->Bind(1, Name, FieldKind::String);
        // A lock taken ends the claim.
        if (Claim->Step() && Claim->Int64(0) != 0) return true;
        Holder->Reset();
        Holder->Bind(1, Name, FieldKind::String);
        if (!Holder->Step()) continue; // ended meanwhile
        // A holder with another token is another PC and keeps the station; one with this token is
        // a connection of this same holder, and it is ended before the next round.
        if (Holder->Text(1) != QStringLiteral("VortimBalanca ") + Token) return false;
        End->Reset();
        // The holder's process id, cast to integer for pg_terminate_backend.
        End->Bind(1, Holder->Int64(0), FieldKind::Integer);
        End->StepToEnd();
    }
    // The lock was still held after every round.
    return false;
}

std::optional<QDateTime> PgEngine::ServerClock() {
    // clock_timestamp is the time of the call rather than the start of the transaction, and it is
    // sent as milliseconds since the epoch.
    StatementPtr Clock =
        Prepare(QStringLiteral("SELECT (extract(epoch FROM clock_timestamp()) * 1000)::bigint"));
    Clock->Step();
    // Always returns a value here; a failure throws instead.
    return QDateTime::fromMSecsSinceEpoch(Clock->Int64(0));
}
