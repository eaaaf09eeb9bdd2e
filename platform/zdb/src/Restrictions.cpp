// What SQLite has and the server does not stays out of reach of every statement: other
// database files, PRAGMA, virtual tables and the tokenizer pointer of fts3_tokenizer; and
// ANALYZE, whose collected statistics would replace the pinned ones the plans are made for.
// An interactive statement only reads: every other action, and every function not known to be
// pure, is refused while it is prepared or steps.
#include <iterator>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

// Eponymous virtual tables of the system SQLite; the engine's own table functions are not here.
const char* const kVirtualTables[] = {"dbstat",    "sqlite_dbpage", "sqlite_stmt",
                                      "json_each", "json_tree",     "fts3tokenize",
                                      "fts4aux",   "zipfile",       "completion"};
const char* const kFunctions[] = {"fts3_tokenizer", "load_extension", "readfile", "writefile",
                                  "edit"};

// SQLite's own functions without side effects; the engine's are marked where registered (LIKE,
// INSTR and HEX among them, so that their time counts against an interactive statement's limit).
// Left out on purpose: random and randomblob, changes and last_insert_rowid, the sqlite_ ones,
// and GLOB, QUOTE and SUBSTRING (the engine's SUBSTR is the server's), which the server does not
// have and whose time nothing would count.
const char* const kPureBuiltins[] = {
    "abs",          "avg",        "ceil",        "ceiling",   "char",         "coalesce",
    "concat",       "concat_ws",  "count",       "cume_dist", "date",         "datetime",
    "dense_rank",   "exp",        "first_value", "floor",     "group_concat", "if",
    "ifnull",       "iif",        "julianday",   "lag",       "last_value",   "lead",
    "length",       "likelihood", "likely",      "ln",        "log",          "log10",
    "max",          "min",        "nth_value",   "ntile",     "nullif",       "octet_length",
    "percent_rank", "pow",        "power",       "rank",      "row_number",   "sign",
    "sqrt",         "strftime",   "string_agg",  "sum",       "time",         "total",
    "typeof",       "unicode",    "unixepoch",   "unlikely",  "zeroblob"};

// Those whose cost does not grow with their arguments' size (a zero blob is made lazily).
const char* const kConstantCost[] = {"coalesce",   "count",  "if",       "ifnull", "iif",
                                     "likelihood", "likely", "unlikely", "typeof", "zeroblob"};

bool listed(const char* name, const char* const* list, size_t n) {
  if (!name) return false;
  for (size_t i = 0; i < n; ++i)
    if (sqlite3_stricmp(name, list[i]) == 0) return true;
  return false;
}

int refuse(ConnectionData* cd, const QString& what) {
  if (cd->refusal.isEmpty())
    cd->refusal = errorText(ServerError::NoPrivilege,
                            QStringLiteral(" (an interactive statement only reads: %1)").arg(what));
  return SQLITE_DENY;
}

// While an interactive statement is read or runs: reads and pure functions, nothing else.
int readOnly(ConnectionData* cd, int action, const char* a, const char* b) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION: {
      const QByteArray name = QByteArray(b ? b : "").toLower();
      if (cd->pureFunctions.contains(name)) return SQLITE_OK;
      if (listed(name.constData(), kPureBuiltins, std::size(kPureBuiltins))) {
        // Nothing times a call of SQLite's own, so a row may hold only so many of them.
        if (listed(name.constData(), kConstantCost, std::size(kConstantCost)) ||
            ++cd->builtinCalls <= kInteractiveMaxBuiltinCalls)
          return SQLITE_OK;
        if (cd->refusal.isEmpty())
          cd->refusal = errorText(
              ServerError::Unimplemented,
              QStringLiteral(" (an interactive statement calls SQLite's own functions %1 times at "
                             "most)")
                  .arg(kInteractiveMaxBuiltinCalls));
        return SQLITE_DENY;
      }
      return refuse(cd, QStringLiteral("%1 is not allowed").arg(QString::fromUtf8(name).toUpper()));
    }
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      return refuse(cd, QStringLiteral("no %1 of %2")
                            .arg(action == SQLITE_INSERT   ? "INSERT"
                                 : action == SQLITE_UPDATE ? "UPDATE"
                                                           : "DELETE",
                                 QString::fromUtf8(a ? a : "").toUpper()));
    default:
      return refuse(cd, QStringLiteral("it may not change the database"));
  }
}

// SQLite's own functions that the writer emits for the server's (NVL is ifnull, a date's days
// julianday, COUNT, MIN, MAX, COALESCE, NULLIF and the window functions SQLite's; the received
// amounts' query the next day by date), and the engine's aggregates registered without a
// connection.
const char* const kWrittenBuiltins[] = {
    "avg",         "coalesce",   "count",     "cume_dist",   "date",       "dense_rank",
    "first_value", "ifnull",     "julianday", "lag",         "last_value", "lead",
    "max",         "min",        "nth_value", "ntile",       "nullif",     "percent_rank",
    "rank",        "row_number", "sum",       "zdb_listagg", "zdb_single"};

int gateRefuses(ConnectionData* cd, const Error& e) {
  if (cd->refusal.isEmpty()) cd->refusal = e.message();
  return SQLITE_DENY;
}

// A translated statement reaches nothing of SQLite's that the tree did not read: a function
// neither the engine's nor written by it, statements the server has not. (SQLite's own tables
// are in no catalogue the tree reads names from.)
// Inside a view or a trigger (named by `inner`) the text was read when it was made.
int gate(ConnectionData* cd, int action, const char* b, const char* inner) {
  if (inner) return SQLITE_OK;
  switch (action) {
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
      // The tree read the change; what SQLite then runs to rewrite the schema or fill the index
      // is its own.
      cd->altering = true;
      return SQLITE_OK;
    case SQLITE_FUNCTION: {
      if (cd->altering) return SQLITE_OK;
      const QByteArray name = QByteArray(b ? b : "").toLower();
      if (cd->ownFunctions.contains(name) ||
          listed(name.constData(), kWrittenBuiltins, std::size(kWrittenBuiltins)))
        return SQLITE_OK;
      return gateRefuses(
          cd, serverError(ServerError::InvalidIdentifier, QString::fromUtf8(name).toUpper()));
    }
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TRIGGER:
      return gateRefuses(cd, serverError(ServerError::InvalidCreate));
    case SQLITE_REINDEX:
      if (cd->altering) return SQLITE_OK;
      return gateRefuses(cd, serverError(ServerError::InvalidStatement));
    default:
      return SQLITE_OK;
  }
}

int authorize(void* p, int action, const char* a, const char* b, const char*, const char* inner) {
  auto* cd = static_cast<ConnectionData*>(p);
  if (cd && cd->gated > 0 && gate(cd, action, b, inner) != SQLITE_OK) return SQLITE_DENY;
  // A column added with a CHECK is tried on the table's rows by SQLite's own integrity check:
  // its table read as the change compiles, the check itself as it runs.
  if (cd && a &&
      ((cd->gated > 0 && cd->altering && action == SQLITE_READ &&
        sqlite3_stricmp(a, "pragma_quick_check") == 0) ||
       (cd->alteringRuns && action == SQLITE_PRAGMA && sqlite3_stricmp(a, "quick_check") == 0)))
    return SQLITE_OK;
  switch (action) {
    case SQLITE_ATTACH:  // also VACUUM INTO
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:  // also the pragma_... table functions
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ANALYZE:
      return SQLITE_DENY;
    case SQLITE_READ:
      if (a && (sqlite3_strnicmp(a, "pragma_", 7) == 0 ||
                listed(a, kVirtualTables, std::size(kVirtualTables))))
        return SQLITE_DENY;
      break;
    case SQLITE_FUNCTION:
      if (listed(b, kFunctions, std::size(kFunctions))) return SQLITE_DENY;
      break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
      // The columns' declared types may change: read again when next asked.
      if (cd) {
        cd->catalogueRead = false;
        ++cd->schemaGeneration;
      }
      break;
    default:
      break;
  }
  return cd && cd->readOnly > 0 ? readOnly(cd, action, a, b) : SQLITE_OK;
}

}  // namespace

void restrictConnection(sqlite3* db, ConnectionData* cd) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A value over the limit is refused where it would be made (SQLITE_TOOBIG, ORA-01706), not
  // built in memory; statements are far shorter than values.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kMaxValueBytes);
  sqlite3_set_authorizer(db, authorize, cd);
}

void refuseNul(const QString& text, const char* what, ConnectionData* cd) {
  const qsizetype at = text.indexOf(QChar(0));
  if (at < 0) return;
  const Error e = serverError(
      ServerError::InvalidCharacter,
      QStringLiteral(" (NUL at position %1 of the %2)").arg(at + 1).arg(QLatin1String(what)));
  if (cd) cd->raise(e);
  throw e;
}

}  // namespace zdb
