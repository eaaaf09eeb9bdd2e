// SQLite's errors as the server's: the ORA code and text a caller of the engine sees.
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include <unistd.h>
#include <cerrno>

#include "Internal.h"
#include "ServerErrors.h"
#include "TempStorage.h"

namespace zdb {

namespace {

// SQLite's refusals of what a user may type that the server refuses with a code of its own;
// detail: the text after the sentence, %1 the pattern's capture. The others keep their reason
// under ORA-00600, which the Portuguese text tells (erp/PortugueseMessages.cpp).
struct KnownRefusal {
  const char* pattern;
  ServerError error;
  const char* detail;
};
constexpr KnownRefusal kKnownRefusals[] = {
    {"^no such collation sequence: (.*)$", ServerError::UnknownCollation, "%1"},
    {"^argument of (ntile) must be a positive integer$", ServerError::FunctionArgumentOutOfRange,
     "%1"},
    {"^second argument to (nth_value) must be a positive integer$",
     ServerError::FunctionArgumentOutOfRange, "%1"},
    {"^second argument to (likelihood)\\(\\) must be a constant between 0\\.0 and 1\\.0$",
     ServerError::FunctionArgumentOutOfRange, "%1"},
    {"^no such index: (.*)$", ServerError::IndexMissing, " (%1)"},
    {"^\\w+ ORDER BY term (out of range|does not match any column)",
     ServerError::OrderByItemOutOfList, ""},
    {"^SELECTs to the left and right of \\w+( \\w+)? do not have the same number of result "
     "columns$",
     ServerError::WrongResultColumnCount, ""},
    {"^row value misused$", ServerError::InvalidRelationalOperator, ""},
    // A column added to a table with rows: NOT NULL without a default, or a CHECK they break.
    {"^Cannot add a NOT NULL column with default value NULL$",
     ServerError::MandatoryColumnNeedsEmptyTable, ""},
    {"^CHECK constraint failed$", ServerError::CheckNotValidated, ""},
    // The engine's own WITH around a subquery that stands for a value (Translator.cpp).
    {"^table zdb_row has \\d+ values for 1 columns$", ServerError::TooManyValues, ""},
    {"^table (\\S+) has \\d+ values for \\d+ columns$", ServerError::WithColumnCountMismatch, ""},
    {"^multiple (references to recursive table|recursive references): (\\S+)$",
     ServerError::RecursiveWithTwice, ""},
    {"^recursive reference in a subquery: (\\S+)$", ServerError::RecursiveWithTwice, ""},
    {"^circular reference: (\\S+)$", ServerError::IllegalWithReference, ""},
    // A recursive WITH query's step that windows or aggregates the rows before it.
    {"^cannot use window functions in recursive queries$", ServerError::RecursiveWithUnsupported,
     ""},
    {"^recursive aggregate queries not supported$", ServerError::RecursiveWithUnsupported, ""},
    {"^aggregate functions are not allowed in the GROUP BY clause$",
     ServerError::GroupFunctionMisplaced, ""},
    {"^misuse of aliased aggregate (\\S+)$", ServerError::GroupFunctionMisplaced, ""},
    {"^cannot join using column (\\S+) - column not present in both tables$",
     ServerError::InvalidIdentifier, "%1"},
    {"^too many columns in result set$", ServerError::TooManyColumns, ""},
    {"^too many arguments on function (\\w+)$", ServerError::TooManyArguments, " (%1)"},
    {"^unrecognized token: (.*)$", ServerError::InvalidCharacter, " (%1)"},
    {"^incomplete input$", ServerError::UnexpectedEnd, ""},
    {"^integer overflow$", ServerError::NumericOverflow, ""},
    // An INSERT's column list, as an UPDATE's SET and a query name one (no such column).
    {"^table \\S+ has no column named (.+)$", ServerError::InvalidIdentifier, "%1"},
};

std::optional<Error> knownRefusal(const QString& msg, const QString& statement) {
  // An IN list or comparison with a sub-query of another width.
  static const QRegularExpression width(
      QStringLiteral("^sub-select returns (\\d+) columns - expected (\\d+)$"));
  if (const auto w = width.match(msg); w.hasMatch())
    return serverError(w.captured(1).toInt() > w.captured(2).toInt() ? ServerError::TooManyValues
                                                                     : ServerError::NotEnoughValues,
                       QString(), statement);
  for (const KnownRefusal& k : kKnownRefusals) {
    // Names stand as typed ("LIKELIHOOD()").
    const QRegularExpression pattern(QString::fromUtf8(k.pattern),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(msg);
    if (!m.hasMatch()) continue;
    QString detail = QString::fromUtf8(k.detail);
    if (detail.contains(QLatin1String("%1"))) {
      QString name = m.captured(1);
      if (k.error != ServerError::UnknownCollation) name = name.toUpper();
      detail = detail.arg(name);
    }
    return serverError(k.error, detail, statement);
  }
  return std::nullopt;
}

// A missing table named as the statement names it: SQLite reads it without its schema (one
// file holds them all), a session's own table under its own schema.
QString tableAsWritten(const QString& name, const QString& statement) {
  if (name.startsWith(QLatin1String("temp."), Qt::CaseInsensitive)) {
    const QString table = name.mid(5);
    const QString schema = sessionTableSchema(table);
    if (!schema.isEmpty()) return (schema + u'.' + table).toUpper();
  }
  if (name.contains(u'.')) return name.toUpper();
  static const QRegularExpression qualified(QStringLiteral("\\b(zelta\\w*)\\s*\\.\\s*(\\w+)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  for (auto it = qualified.globalMatch(statement); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(2).compare(name, Qt::CaseInsensitive) == 0)
      return (m.captured(1) + u'.' + m.captured(2)).toUpper();
  }
  return name.toUpper();
}

// The constraint a duplicate met, as the server names it (SCHEMA.NAME): the unique index of
// the columns SQLite names ("UNIQUE constraint failed: T.A, T.B"), or the table's primary key
// (its CONSTRAINT name, else PK_ and the table's). Empty when neither is found.
QString uniqueConstraint(sqlite3* db, const QString& msg, bool primaryKey) {
  const qsizetype colon = msg.indexOf(u':');
  if (!db || colon < 0) return {};
  QString table;
  QStringList columns;
  for (const QString& c : msg.mid(colon + 1).split(u',')) {
    const QString name = c.trimmed();
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0) return {};
    table = name.left(dot).toUpper();
    columns << name.mid(dot + 1).toUpper();
  }
  const QString schema = erp::schemaOfTable(table);
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = ?1 COLLATE NOCASE AND "
      "type IN ('table', 'index') AND sql IS NOT NULL";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return {};
  }
  const QByteArray t = table.toUtf8();
  sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  static const QRegularExpression listed(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  static const QRegularExpression named(QStringLiteral("\\bCONSTRAINT\\s+(\\w+)\\s+PRIMARY\\s+KEY"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString found;
  while (found.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
    const auto text = [st](int i) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    };
    const QString definition = text(2);
    if (text(0) == QLatin1String("table")) {
      if (!primaryKey) continue;
      const QRegularExpressionMatch m = named.match(definition);
      found = m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("PK_") + table;
      continue;
    }
    if (!definition.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive)) continue;
    const QRegularExpressionMatch m = listed.match(definition);
    QStringList indexed;
    for (const QString& c : m.captured(1).split(u','))
      indexed << c.trimmed().remove(u'"').toUpper();
    if (m.hasMatch() && indexed == columns) found = text(1).toUpper();
  }
  sqlite3_finalize(st);
  return found.isEmpty() ? QString() : schema + u'.' + found;
}

// The name SQLite knows a connection's database file by, without its folder.
QString databaseFileName(sqlite3* db) {
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  const QString name = QString::fromUtf8(file && *file ? file : "main.db");
  return name.mid(name.lastIndexOf(u'/') + 1);
}

// Why the system will not let a database file be written, asked of the file and of the folder
// its journal goes in; none when both may be written (root passes the permission bits, not
// the immutable flag nor a read-only mount).
std::optional<ServerError> refusedWrite(sqlite3* db) {
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  if (!file || !*file) return std::nullopt;
  const QByteArray path(file);
  const QByteArray folder = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
  if (::access(path.constData(), W_OK) != 0) {
    if (errno == EROFS) return ServerError::ReadOnlyFileSystem;
    if (errno == EPERM) return ServerError::FileImmutable;
    if (errno == EACCES) return ServerError::FilePermissionDenied;
  }
  if (::access(folder.constData(), W_OK) != 0) {
    if (errno == EROFS) return ServerError::ReadOnlyFileSystem;
    if (errno == EPERM || errno == EACCES) return ServerError::FolderNotWritable;
  }
  return std::nullopt;
}

}  // namespace

Error mapSqliteError(sqlite3* db, int rc, const QString& statement, const QString& refusal) {
  const QString msg =
      db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  const int ext = db ? sqlite3_extended_errcode(db) : rc;
  // Errors raised by our own functions already carry their server code.
  static const QRegularExpression ora(QStringLiteral("^ORA-(\\d{5}): (.*)$"),
                                      QRegularExpression::DotMatchesEverythingOption);
  const auto m = ora.match(msg);
  if (m.hasMatch()) return Error(m.captured(1).toInt(), m.captured(2), statement);
  auto after = [&](const char* prefix) { return msg.mid(int(qstrlen(prefix))).trimmed(); };
  if (msg.startsWith(QLatin1String("no such table:")))
    return serverError(
        ServerError::TableMissing,
        QStringLiteral(" (%1)").arg(tableAsWritten(after("no such table:"), statement)), statement);
  if (msg.startsWith(QLatin1String("no such column:")))
    return serverError(ServerError::InvalidIdentifier, after("no such column:").toUpper(),
                       statement);
  if (msg.startsWith(QLatin1String("no such function:")))
    return serverError(ServerError::InvalidIdentifier, after("no such function:").toUpper(),
                       statement);
  if (msg.startsWith(QLatin1String("ambiguous column name:")))
    return serverError(ServerError::ColumnAmbiguous,
                       QStringLiteral(" (%1)").arg(after("ambiguous column name:").toUpper()),
                       statement);
  // A refused function is an ordinary error of the prepare ("not authorized to use function").
  // A virtual table refused while it is made (an interactive statement's) is one refused too.
  if ((rc & 0xff) == SQLITE_AUTH || ext == SQLITE_AUTH ||
      msg.startsWith(QLatin1String("not authorized")) ||
      msg.startsWith(QLatin1String("vtable constructor failed"))) {
    // What the gate refused carries the server's code.
    if (const auto r = ora.match(refusal); r.hasMatch())
      return Error(r.captured(1).toInt(), r.captured(2), statement);
    return Error(
        refusal.startsWith(QLatin1String(serverErrorText(ServerError::Unimplemented).english))
            ? kUnimplemented
            : kNoPrivilege,
        !refusal.isEmpty()
            ? refusal
            : errorText(ServerError::NoPrivilege,
                        QStringLiteral(" (ATTACH, DETACH, VACUUM, PRAGMA, ANALYZE and "
                                       "virtual tables are not available)")),
        statement);
  }
  // An interactive statement stopped by its memory budget or its clock, which refuse an
  // allocation or interrupt it: the reason is the error.
  const int primary = rc & 0xff;
  if ((primary == SQLITE_INTERRUPT || primary == SQLITE_NOMEM || primary == SQLITE_FULL) &&
      refusal.startsWith(
          QString::fromUtf8(serverErrorText(ServerError::TempFullInStatement).english)
              .remove(QLatin1String("%1"))))
    return Error(kTempFull, refusal, statement);
  // A temporary file of the system's that found its disk full (a database's own file is told
  // as SQLite tells it).
  if (const int blocks = TempStorage::takeFull(); blocks > 0 && primary == SQLITE_FULL)
    return serverError(ServerError::TempSegmentFull, QString::number(blocks), statement);
  // The database's own files: the write the disk refused, and why.
  // The log's index beside the file (main.db-shm) grows by writing: the disk full there is an
  // I/O error of SQLite's, ENOSPC the system's.
  if (primary == SQLITE_FULL ||
      (primary == SQLITE_IOERR && db &&
       (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT)))
    return serverError(ServerError::DiskFull, databaseFileName(db), statement);
  // A file or folder the system will not have written: which, and why.
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
    if (const std::optional<ServerError> why = refusedWrite(db))
      return serverError(*why, databaseFileName(db), statement);
  switch (ext) {
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
      return serverError(ServerError::WriteFailed, databaseFileName(db), statement);
    default:
      break;
  }
  if ((primary == SQLITE_INTERRUPT || primary == SQLITE_NOMEM) &&
      refusal.startsWith(QLatin1String(serverErrorText(ServerError::OutOfMemory).english)))
    return Error(kOutOfMemory, refusal, statement);
  if (primary == SQLITE_INTERRUPT || (primary == SQLITE_NOMEM && !refusal.isEmpty()))
    return Error(kCancelled, !refusal.isEmpty() ? refusal : errorText(ServerError::Cancelled),
                 statement);
  // The limit in force, which is lower while an interactive statement runs.
  if ((rc & 0xff) == SQLITE_TOOBIG)
    return serverError(ServerError::ValueTooLarge,
                       QStringLiteral(" (over %1 MB)")
                           .arg((db ? sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1) : kMaxValueBytes) /
                                (1024 * 1024)),
                       statement);
  if ((rc & 0xff) == SQLITE_NOMEM || ext == SQLITE_NOMEM)
    return serverError(ServerError::OutOfMemory, QStringLiteral(" (%1)").arg(msg), statement);
  static const QRegularExpression arguments(
      QStringLiteral("^wrong number of arguments to function (\\w+)\\(\\)"));
  if (const auto a = arguments.match(msg); a.hasMatch())
    return serverError(ServerError::InvalidArgumentCount,
                       QStringLiteral(" (%1)").arg(a.captured(1).toUpper()), statement);
  if (msg.startsWith(QLatin1String("misuse of aggregate")))
    return serverError(ServerError::GroupFunctionMisplaced, QStringLiteral(" (%1)").arg(msg),
                       statement);
  if (msg.startsWith(QLatin1String("misuse of window function")))
    return serverError(ServerError::WindowFunctionMisplaced,
                       QStringLiteral(" (%1)").arg(after("misuse of window function")), statement);
  // SQLite's own bounds on a statement's size, far beyond what the ERP writes.
  for (const char* bound : {"parser stack overflow", "Expression tree is too large",
                            "too many terms in compound SELECT", "at most 64 tables in a join"}) {
    if (msg.startsWith(QLatin1String(bound)))
      return serverError(ServerError::Unimplemented,
                         QStringLiteral(": statement too large or nested too deeply (%1)").arg(msg),
                         statement);
  }
  if (msg.startsWith(QLatin1String("LIKE or GLOB pattern too complex")))
    return serverError(ServerError::ValueTooLarge,
                       QStringLiteral(" (a LIKE pattern over %1 bytes)")
                           .arg(db ? sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) : 0),
                       statement);
  switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      if (const QString name = uniqueConstraint(db, msg, ext == SQLITE_CONSTRAINT_PRIMARYKEY);
          !name.isEmpty())
        return serverError(ServerError::UniqueConstraintViolated, name, statement);
      return serverError(ServerError::UniqueViolated, QStringLiteral(" (%1)").arg(msg), statement);
    case SQLITE_CONSTRAINT_NOTNULL:
      return serverError(ServerError::CannotInsertNull, QStringLiteral(" (%1)").arg(msg),
                         statement);
    case SQLITE_CONSTRAINT_CHECK:
      return serverError(ServerError::CheckViolated, QStringLiteral(" (%1)").arg(msg), statement);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return serverError(
          statement.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)
              ? ServerError::ChildRecordFound
              : ServerError::ParentKeyMissing,
          QStringLiteral(" (%1)").arg(msg), statement);
    default:
      break;
  }
  if (std::optional<Error> known = knownRefusal(msg, statement)) return *known;
  if ((rc & 0xff) == SQLITE_MISMATCH)
    return serverError(ServerError::InconsistentDatatypes, QStringLiteral(" (%1)").arg(msg),
                       statement);
  if ((rc & 0xff) == SQLITE_ERROR && msg.contains(QLatin1String("syntax error")))
    return serverError(ServerError::InvalidStatement, QStringLiteral(" (%1)").arg(msg), statement);
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    return serverError(ServerError::ResourceBusy, QStringLiteral(" (%1)").arg(msg), statement);
  return serverError(ServerError::InternalError, QStringLiteral(" [%1]").arg(msg), statement);
}

}  // namespace zdb
