// SQLite's errors as the server's: the ORA code and text a caller of the engine sees.
#include <QRegularExpression>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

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
      msg.startsWith(QLatin1String("vtable constructor failed")))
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
  // An interactive statement stopped by its memory budget or its clock, which refuse an
  // allocation or interrupt it: the reason is the error.
  const int primary = rc & 0xff;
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
      return serverError(ServerError::UniqueViolated, QStringLiteral(" (%1)").arg(msg), statement);
    case SQLITE_CONSTRAINT_NOTNULL:
      return serverError(ServerError::CannotInsertNull, QStringLiteral(" (%1)").arg(msg),
                         statement);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return serverError(
          statement.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)
              ? ServerError::ChildRecordFound
              : ServerError::ParentKeyMissing,
          QStringLiteral(" (%1)").arg(msg), statement);
    default:
      break;
  }
  if ((rc & 0xff) == SQLITE_ERROR && msg.contains(QLatin1String("syntax error")))
    return serverError(ServerError::InvalidStatement, QStringLiteral(" (%1)").arg(msg), statement);
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    return serverError(ServerError::ResourceBusy, QStringLiteral(" (%1)").arg(msg), statement);
  return serverError(ServerError::InternalError, QStringLiteral(" [%1]").arg(msg), statement);
}

}  // namespace zdb
