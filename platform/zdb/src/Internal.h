#pragma once

#include <sqlite3.h>

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>

#include "Catalogue.h"
#include "InternalCodes.h"
#include "StatementCache.h"
#include "Translator.h"
#include "zdb/Connection.h"
#include "zdb/DateText.h"
#include "zdb/Value.h"

namespace zdb {

class SequenceStore;

struct ConnectionData {
  Connection* self = nullptr;
  sqlite3* db = nullptr;
  QString path;  // empty for in-memory
  QString user = QStringLiteral("ZELTA");
  QVariant company;
  SessionFormat format;
  QStringList roles;
  qint64 clockOffset = 0;
  std::deque<QString> log;
  int logLimit = 10000;
  int lastErrorCode = 0;
  QString lastErrorMessage;
  int blockSerial = 0;
  std::unique_ptr<SequenceStore> sequences;
  // Interactive statements: while one is prepared or steps, only reads and the functions
  // named here (lower case) are allowed; what was refused, for the error.
  int readOnly = 0;
  QSet<QByteArray> pureFunctions;
  // While a translated statement is compiled: only the functions the engine registered
  // (lower case, here) and those its writer emits, and no statement of SQLite's own.
  int gated = 0;
  // While a gated ALTER TABLE or CREATE INDEX compiles: SQLite rewrites the schema with its own
  // functions, and fills the index.
  bool altering = false;
  // While an ALTER TABLE the tree read runs: a column added with a CHECK is tried on the rows by
  // SQLite's own integrity check.
  bool alteringRuns = false;
  QSet<QByteArray> ownFunctions;
  QString refusal;
  int timeLimitMs[2] = {0, kInteractiveTimeLimitMs};           // by StatementUse
  qint64 interactiveMemoryBytes = kInteractiveMaxMemoryBytes;  // 0 for no bound
  // The earliest deadline of the statements stepping now; none when max().
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  int deadlineMs = 0;  // the limit that set it, for the message
  // Every table's and view's columns with their declared types (upper-case name), read from
  // the schemas when first asked and again after the connection changes a schema.
  QHash<QString, CatalogueTable> catalogue;
  // The schemas' tables a session's table of the same name stands for.
  QHash<QString, CatalogueTable> hiddenTables;
  bool catalogueRead = false;
  // Counts the connection's changes of a table's or view's columns: translations made before
  // the last one are not reused.
  std::uint64_t schemaGeneration = 0;
  std::uint64_t checkedGeneration = 0;  // the schemas the column checks were made for
  // The product's own statements between uses; shared with them so that one outliving the
  // connection finalizes its own.
  std::shared_ptr<StatementCache> statements = std::make_shared<StatementCache>();
  // The interactive statement running went past its memory budget (the refusal tells so).
  bool outOfMemory = false;
  // Calls of SQLite's own functions in the interactive statement being read.
  int builtinCalls = 0;
  // Lock waits: while positive, what is being locked is for writing (another writer is in the
  // way); when the present wait began.
  int takingWriteLocks = 0;
  std::chrono::steady_clock::time_point lockWaitFrom;
  // Whether the running statements are past their deadline; when they are, the refusal tells
  // so. Cheap enough to ask every few steps and after every function of the engine.
  bool pastDeadline();

  void addLog(const QString& text) {
    log.push_back(text);
    while (int(log.size()) > logLimit)
      log.pop_front();
  }
  QDateTime now() const;
  // Raises the error of the last failed call on db as zdb::Error (and records it).
  [[noreturn]] void fail(int rc, const QString& statement);
  [[noreturn]] void raise(const Error& e);
  // Internal statements, never logged: SQLite's text, the tables without their schemas.
  void exec(const char* sql);
};

// The calls of SQLite's own functions an interactive statement may hold (ORA-03001 past it):
// nothing looks at the clock inside one, and each may read a 2 MB value.
inline constexpr int kInteractiveMaxBuiltinCalls = 200;

// The clock of the statements' deadlines: the coarse monotonic one, read in nanoseconds.
std::chrono::steady_clock::time_point deadlineClock();

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// Registers fn so that no exception leaves it into SQLite: an Error becomes the statement's
// error, an allocation failure SQLite's out-of-memory. A pure function (no side effect, no
// write) may run in an interactive statement; any other is also kept out of views and triggers.
void createFunction(sqlite3* db, const char* name, int args, int flags, ConnectionData* cd,
                    SqlFunction fn, bool pure);
// The connection of a function registered with createFunction.
ConnectionData* connectionOf(sqlite3_context* ctx);
// A function's text result. Without a NUL inside it is handed over as ended by its NUL, so
// that reading it as text later need not add the end to a copy.
inline void resultUtf8(sqlite3_context* ctx, const char* utf8, int bytes) {
  const bool ended = utf8[bytes] == '\0' && !std::memchr(utf8, 0, size_t(bytes));
  sqlite3_result_text(ctx, utf8, ended ? -1 : bytes, SQLITE_TRANSIENT);
}
inline void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  resultUtf8(ctx, b.constData(), int(b.size()));
}

// Refuses what the server does not have (ATTACH, DETACH, VACUUM INTO, PRAGMA, virtual tables,
// the two-argument fts3_tokenizer) and ANALYZE on the connection from now on; while cd's
// readOnly is set, everything but reads and its pure functions. Sets the length limits.
void restrictConnection(sqlite3* db, ConnectionData* cd);

// A creation stopped before its seed was committed (by an engine that built in place): main.db
// is there but no file holds a table, so nothing is lost by building it again.
bool unfinishedDatabase(const QString& dir);

// Removes the super-journals of a database folder of the earlier layout that no journal names
// (a commit over several schemas killed half-way leaves one), when nobody is writing to it.
void removeStaleSuperJournals(const QString& dir);

// main.db's user_version once it holds every schema (write-ahead log); 0 for the earlier layout,
// main.db beside one file per schema.
inline constexpr int kOneFileLayout = 2;
// Converts a folder of the earlier layout into one file, keeping the earlier files aside, or
// finishes a conversion that stopped; nothing for a folder of one file. Refused with ORA-03114
// and the reason when it cannot, the folder left as it was.
void convertEarlierLayout(const QString& dir);
// Adds to a folder of one file what this build's seed has and it lacks (tables with the seed's
// rows, columns, indexes, triggers, views), in one transaction; refused with ORA-03114 naming
// what cannot be added, the folder left as it was.
void bringUpToSeed(const QString& dir);

// Refuses a text that SQLite would cut at a NUL (ORA-00911), recorded on cd when given.
void refuseNul(const QString& text, const char* what, ConnectionData* cd = nullptr);

// The schemas of the ERP, whose tables one file holds.
inline constexpr const char* kSchemas[] = {"zelta",     "zelta_ven", "zelta_fin",
                                           "zelta_fis", "zelta_rh",  "zelta_mat"};
inline bool isSchema(QStringView name) {
  for (const char* s : kSchemas)
    if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The server's global temporary tables (ZELTA.CLAUSULA_IN): TEMP tables of each connection
// (sessionTable in Translator.h); the server's schema of such a table (upper case), else empty.
QString sessionTableSchema(const QString& table);
void createSessionTables(ConnectionData* cd);

// SQL functions of the dialect (TO_CHAR, TO_DATE, ...) and of the session (USER, SYSDATE).
void registerDialectFunctions(sqlite3* db, ConnectionData* cd);
// While alive, the connection's lock waits are for write locks.
class WriteLocks {
 public:
  explicit WriteLocks(ConnectionData* cd, bool writing = true) : cd_(writing ? cd : nullptr) {
    if (cd_) ++cd_->takingWriteLocks;
  }
  ~WriteLocks() {
    if (cd_) --cd_->takingWriteLocks;
  }
  WriteLocks(const WriteLocks&) = delete;
  WriteLocks& operator=(const WriteLocks&) = delete;

 private:
  ConnectionData* cd_;
};

// Waits for other connections' locks on the schema files as long as what holds them may last.
void waitForLocks(sqlite3* db, ConnectionData* cd);

// SQLite's LENGTH in place, its calls timed like the engine's own functions.
void registerClockedLength(sqlite3* db, ConnectionData* cd);

// What a column's declared type holds, read as SQLite reads a declared type; numeric: a number
// (the NUMBER, INTEGER, FLOAT and DECIMAL of the schemas).
FieldType typeFromDecl(const QString& decl);
bool numericDecl(const QString& decl);

// A table or view of the catalogue (upper-case name, without schema), nullptr for none; all
// of them, read first when the catalogue is not (hiddenTables is then read too).
const CatalogueTable* catalogueTable(ConnectionData* cd, const QString& upperTable);
const QHash<QString, CatalogueTable>& catalogueTables(ConnectionData* cd);
// Raises ORA-01722 for the first text TO_NUMBER does not read in the session.
void checkNumberTexts(ConnectionData* cd, const QStringList& texts, const QString& statement);

// SUM and AVG on the decimals the amounts stand for, as the server adds (in place of SQLite's).
void registerAggregates(sqlite3* db, ConnectionData* cd);

// Error text of SQLite turned into an Oracle-like error; refusal: what the authorizer refused.
Error mapSqliteError(sqlite3* db, int rc, const QString& statement,
                     const QString& refusal = QString());

// Sequences outside transactions: a rollback never gives a value back.
class SequenceStore {
 public:
  explicit SequenceStore(const QString& file);  // empty: in memory
  ~SequenceStore();
  qint64 next(const QString& name);
  qint64 current(const QString& name) const;
  void set(const QString& name, qint64 last);
  static bool known(const QString& name);

 private:
  sqlite3* db_ = nullptr;
  QHash<QString, qint64> memory_;
  QHash<QString, qint64> current_;
};

}  // namespace zdb

namespace zdb::erp {
void registerServerObjects(sqlite3* db, ConnectionData* cd);
QString rolePassword(QString* problem);
void seedNewDatabase(Connection& conn);
// The seed's SQL as written (tables under their schemas' names), its parent-key triggers in
// place; and the schema the seed gives a table (upper case), else "ZELTA".
QString seedScript();
QString schemaOfTable(const QString& table);
// The declared types' checks on every write: lengths of VARCHAR2(n)/CHAR(n) (ORA-12899) and
// texts in number columns read by TO_NUMBER (ORA-01722). The connection's TEMP triggers for the
// tables its catalogue holds now (again after the seed), and the function they raise through.
QString columnCheckTriggers(ConnectionData* cd);
void addColumnChecks(ConnectionData* cd);
// Before an ALTER TABLE of `table` (upper case) runs.
void dropColumnChecks(ConnectionData* cd, const QString& table);
void registerColumnChecks(sqlite3* db, ConnectionData* cd);
// Writes the fixed planner statistics into every schema whose own differ (missing or collected):
// through the connection that just created the schemas, or into the files of an existing database.
void pinPlanStatistics(sqlite3* db);
void pinPlanStatistics(const QString& dir);
}  // namespace zdb::erp
