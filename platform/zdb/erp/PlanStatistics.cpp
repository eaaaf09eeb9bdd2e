// Fixed planner statistics. Without any, SQLite takes every look-up of a non-unique index for
// ten rows and looks up the user's teams per invoice item instead of per order; with statistics
// that ANALYZE collects from a small company it starts from those few rows and scans the price,
// company and region tables around the orders (VEN111 runs 2.4x slower). The statistics here
// describe the shape of the data instead of its size: orders are many and reached by date,
// the per-order look-ups find about one row. They live in the file's sqlite_stat1, so any
// reader of the file plans with them too.
#include <QSet>
#include <QString>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "FolderFiles.h"
#include "Internal.h"

namespace zdb::erp {

namespace {

struct PinnedStat {
  const char* table;
  const char* index;
  const char* stat;
};

const PinnedStat kPinned[] = {
    {"FUNCIONARIO", "FUNCIONARIO_USERNAME", "10000 1"},
    {"FUNCIONARIO", "FUNCIONARIO_ENTIDADE", "10000 1"},
    {"EQUIPE_VENDA_USUARIO", "EQUIPE_VENDA_USUARIO_USER", "1000 2 1"},
    {"EQUIPE_VENDA_USUARIO", "EQUIPE_VENDA_USUARIO_EQUIPE", "1000 10"},
    {"PEDIDO", "PEDIDO_FATURAMENTO", "1000000 500000 100"},
    {"PEDIDO", "PEDIDO_REPRESENTANTE", "1000000 1000 500"},
    {"PEDIDO", "PEDIDO_EQUIPE", "1000000 10000"},
};

using Rows = QSet<QString>;

QString rowKey(const QString& table, const QString& index, const QString& stat) {
  return table + QLatin1Char('\x1f') + index + QLatin1Char('\x1f') + stat;
}

bool hasStatTable(sqlite3* db, const QString& schema) {
  const QByteArray sql =
      QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_stat1'")
          .arg(schema)
          .toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

Rows storedRows(sqlite3* db, const QString& schema) {
  Rows rows;
  const QByteArray sql =
      QStringLiteral("SELECT tbl, idx, stat FROM %1.sqlite_stat1").arg(schema).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return rows;
  auto text = [st](int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  };
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.insert(rowKey(text(0), text(1), text(2)));
  sqlite3_finalize(st);
  return rows;
}

bool run(sqlite3* db, const QString& sql, const PinnedStat* p = nullptr) {
  const QByteArray b = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, b.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
  if (p) {
    sqlite3_bind_text(st, 1, p->table, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, p->index, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, p->stat, -1, SQLITE_STATIC);
  }
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// SQLite's reason and the system's under it ("unable to open database file (Read-only file
// system)").
QString failureOf(sqlite3* db) {
  QString reason = QString::fromUtf8(sqlite3_errmsg(db));
  if (const int error = sqlite3_system_errno(db); error != 0)
    reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
  return reason;
}

// Replaces whatever the schema holds by the pinned rows in one transaction and reloads them
// (ANALYZE of sqlite_schema only creates the table and reloads, it collects nothing). Empty when
// done, else the reason of the step that failed (the rollback after it would say "not an error").
QString install(sqlite3* db, const QString& schema) {
  if (!run(db, QStringLiteral("SAVEPOINT zdb_pin_stats"))) return failureOf(db);
  QString reason;
  const auto step = [&](const QString& sql, const PinnedStat* p = nullptr) {
    if (reason.isEmpty() && !run(db, sql, p)) reason = failureOf(db);
  };
  step(QStringLiteral("ANALYZE %1.sqlite_schema").arg(schema));
  step(QStringLiteral("DELETE FROM %1.sqlite_stat1").arg(schema));
  for (const PinnedStat& p : kPinned)
    step(QStringLiteral("INSERT INTO %1.sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)")
             .arg(schema),
         &p);
  step(QStringLiteral("ANALYZE %1.sqlite_schema").arg(schema));
  if (!reason.isEmpty()) run(db, QStringLiteral("ROLLBACK TO zdb_pin_stats"));
  run(db, QStringLiteral("RELEASE zdb_pin_stats"));
  return reason;
}

// Empty when the schema holds the pinned statistics (now or already), else why it does not.
QString pinSchema(sqlite3* db, const QString& schema) {
  Rows wanted;
  for (const PinnedStat& p : kPinned)
    wanted.insert(rowKey(QString::fromLatin1(p.table), QString::fromLatin1(p.index),
                         QString::fromLatin1(p.stat)));
  const bool present = hasStatTable(db, schema);
  if (present ? storedRows(db, schema) == wanted : wanted.isEmpty()) return {};
  return install(db, schema);
}

// A file that cannot be written (read-only, locked past the busy timeout) keeps its own
// statistics: the plans are slower then, the results the same.
void warn(const QString& reason) {
  qWarning("zdb: cannot pin the planner statistics: %s", qPrintable(reason));
}

}  // namespace

void pinPlanStatistics(sqlite3* db) {
  if (const QString reason = pinSchema(db, QStringLiteral("main")); !reason.isEmpty()) warn(reason);
}

// A connection that has read a schema keeps the old sizes of tables the new statistics leave
// out, so existing files are pinned through a connection of their own before the engine's reads
// them.
void pinPlanStatistics(const QString& dir) {
  sqlite3* db = nullptr;
  const QByteArray file = folderFiles::native(dir + QStringLiteral("/main.db"));
  QString reason;
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    reason = pinSchema(db, QStringLiteral("main"));
  } else {
    reason = failureOf(db);
  }
  sqlite3_close_v2(db);
  // SQLite tells what it tried last (a missing -shm beside the file); the folder may say why.
  if (!reason.isEmpty() && ::access(file.constData(), W_OK) != 0)
    reason = QStringLiteral("main.db cannot be written (%1)")
                 .arg(QString::fromLocal8Bit(std::strerror(errno)));
  if (!reason.isEmpty()) warn(reason);
}

}  // namespace zdb::erp
