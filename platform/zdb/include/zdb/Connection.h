#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "zdb/Error.h"
#include "zdb/Export.h"
#include "zdb/Statement.h"

struct sqlite3;

namespace zdb {

struct ConnectionData;

// The connection handle: an opaque pointer that the host hands to a plug-in ("DBSync"). It
// stays valid in every module of the process until the owner closes the connection; adopting
// it does not own it.
using Handle = void*;

// Format settings of the session (what SET_NLS_PARAMETERS and the host set).
struct SessionFormat {
  QString decimalSeparator = ",";
  QString thousandSeparator = ".";
  QString shortDateFormat = "dd/mm/yyyy";
  QString dateSeparator = "/";
};

// What a statement is for. Ordinary: the system's own SQL, reports and batch work; no time
// limit unless the connection sets one. Interactive: a text a user typed (the filter dialog's
// criterion): it may only read and call functions free of side effects (anything else is
// refused with ORA-01031 while it is prepared and run), and it is cancelled with ORA-01013 once
// it runs longer than the interactive limit.
enum class StatementUse { Ordinary, Interactive };
inline constexpr int kInteractiveTimeLimitMs = 10000;
// The longest text or blob a statement may make or read (SQLite's length limit): larger ones
// give ORA-01706 instead of gigabytes of memory.
inline constexpr int kMaxValueBytes = 64 * 1024 * 1024;
// While an interactive statement is prepared or steps, its time limit is looked at every few
// steps and after each of the engine's functions, and far lower limits bound what one step may
// cost: the longest value it may make or read, and the longest LIKE or GLOB pattern (whose match
// costs the value's length times the pattern's).
inline constexpr int kInteractiveMaxValueBytes = 2 * 1024 * 1024;
inline constexpr int kInteractiveMaxPatternBytes = 100;
// The memory SQLite may take for one interactive statement (its values, sorts and caches while
// it is prepared and steps); past it ORA-04030.
inline constexpr qint64 kInteractiveMaxMemoryBytes = 256LL * 1024 * 1024;

// How long a statement waits for another connection's lock on the database before it gives up
// with ORA-00054. Taking the write lock, another writer is in the way: kWriterLockWaitMs. No
// reader keeps a writer waiting, nor a writer a reader (write-ahead log); a reader waits only
// while another connection rebuilds the log's index, left by a kill: kReaderLockWaitMs.
inline constexpr int kWriterLockWaitMs = 5000;
inline constexpr int kReaderLockWaitMs = kInteractiveTimeLimitMs + 10000;

class ZDB_EXPORT Connection {
 public:
  // An ERP database folder: one file (main.db) holding the tables of every schema (ZELTA,
  // ZELTA_VEN, ZELTA_FIN, ZELTA_FIS, ZELTA_RH, ZELTA_MAT), each under its own name, which SQL
  // reaches as SCHEMA.TABLE. A folder of the earlier layout (a file per schema) is converted on
  // open. Throws when the folder is not a database (see erp::createDatabase) unless create is
  // set, which builds it from the seed.
  static std::unique_ptr<Connection> open(const QString& dir, bool create = false);
  // In-memory database with every schema attached, empty (erp::openMemory adds the seed).
  static std::unique_ptr<Connection> openMemory();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Handle handle() { return this; }
  // The connection behind a handle; nullptr for a handle that is not (or no longer) open.
  static Connection* fromHandle(Handle h);

  QString path() const;  // folder, empty for in-memory

  // Statements
  Statement prepare(const QString& sql, StatementUse use = StatementUse::Ordinary);
  // Prepares, binds by name, steps to the end; returns rows affected.
  qint64 execute(const QString& sql, const QVariantMap& params = {});
  // Prepares, binds by name, returns the first column of the first row (null if no row).
  QVariant scalar(const QString& sql, const QVariantMap& params = {});
  // Runs a script of plain SQLite statements, untranslated (seed files, fixtures): the tables
  // by their names in the one file, without the ERP's schemas.
  void executeScript(const QString& sqliteText);
  QString translate(const QString& oracleSql);  // for tests and benchmarks

  // Transactions (the host's and the forms'); savepoints nest inside. A transaction takes the
  // write lock up front; AsWritten takes it when it first writes (for short work that may only
  // read). Every commit is atomic over every schema.
  enum class Locks { EverySchema, AsWritten };
  bool inTransaction() const;
  void beginTransaction(Locks locks = Locks::EverySchema);
  void commit();
  void rollback();
  void savepoint(const QString& name);
  void releaseSavepoint(const QString& name);
  void rollbackToSavepoint(const QString& name);

  // Session
  QString user() const;  // upper case
  void setUser(const QString& user);
  QVariant company() const;  // current company (PKG_ZELTA.SET_EMPRESA / Get_Empresa), or null
  void setCompany(const QVariant& company);
  SessionFormat format() const;
  void setFormat(const SessionFormat& f);
  QStringList enabledRoles() const;  // upper case, after SET ROLE
  bool roleEnabled(const QString& role) const;
  // Seconds added to the local clock for SYSDATE (tests).
  qint64 clockOffset() const;
  void setClockOffset(qint64 seconds);
  QDateTime now() const;  // local time plus offset, whole seconds

  // Statement log: each text as sent, with secrets (role passwords) redacted.
  QStringList statementLog() const;
  void clearStatementLog();
  void setLogLimit(int entries);  // oldest entries dropped beyond it; default 10000

  // Last error raised on this connection (code 0 when none).
  int lastErrorCode() const;
  QString lastErrorMessage() const;

  // How long a statement of that use may run before it is cancelled (ORA-01013), counted from
  // its first step; 0 for no limit. Defaults: none for ordinary statements,
  // kInteractiveTimeLimitMs for interactive ones.
  int timeLimit(StatementUse use) const;
  void setTimeLimit(StatementUse use, int milliseconds);
  // The memory one interactive statement may take while it is prepared and steps (ORA-04030
  // past it); 0 for no bound. Default kInteractiveMaxMemoryBytes.
  qint64 interactiveMemoryLimit() const;
  void setInteractiveMemoryLimit(qint64 bytes);

  // Sequences (outside transactions: a rollback never gives a value back).
  qint64 nextValue(const QString& sequence);

  sqlite3* sqliteHandle();  // raw access for benchmarks and the ERP objects

  ConnectionData* data() { return d_.get(); }  // engine internals

 private:
  Connection();
  std::unique_ptr<ConnectionData> d_;
};

}  // namespace zdb
