#include <limits>

#include "FolderFiles.h"
#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {
// The keys are 64-bit integers: the sequences end there (NOCYCLE).
constexpr qint64 kMaxValue = std::numeric_limits<qint64>::max();

[[noreturn]] void exhausted(const QString& name) {
  throw serverError(ServerError::SequenceExhausted, name);
}
const char* const kSequences[] = {"ZELTA_VEN.SQ_EQUIPE_VENDA", "ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO",
                                  "ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO"};

int makeTable(sqlite3* db) {
  return sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS ZDB_SEQUENCE(NAME TEXT PRIMARY KEY, "
                      "VALUE INTEGER)",
                      nullptr, nullptr, nullptr);
}
}  // namespace

bool SequenceStore::known(const QString& name) {
  for (const char* s : kSequences)
    if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  return false;
}

SequenceStore::SequenceStore(const QString& file) {
  if (file.isEmpty()) return;
  // Its own connection and file: values are taken outside the session's transaction.
  if (sqlite3_open_v2(folderFiles::native(file).constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error(kNotConnected, QStringLiteral("cannot open the sequence store: ") + msg);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  // A store that cannot be made now (a full disk, a file that may not be written) is made
  // again when a value is first asked of it, which tells why it cannot be.
  makeTable(db_);
}

SequenceStore::~SequenceStore() {
  if (db_) sqlite3_close(db_);
}

qint64 SequenceStore::next(const QString& nameIn) {
  const QString name = nameIn.toUpper();
  qint64 value = 0;
  if (!db_) {
    qint64& last = memory_[name];
    if (last >= kMaxValue) exhausted(name);
    value = ++last;
  } else {
    const QByteArray n = name.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO ZDB_SEQUENCE(NAME, VALUE) VALUES(?1, 1) "
        "ON CONFLICT(NAME) DO UPDATE SET VALUE = VALUE + 1 WHERE VALUE < 9223372036854775807 "
        "RETURNING VALUE";
    // A store that cannot be read or written says why (a full disk, a lock, the disk's error):
    // the sequence itself is known.
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
      if (const int rc = makeTable(db_); rc != SQLITE_OK)
        throw mapSqliteError(db_, rc, QString(), QString());
      if (const int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr); rc != SQLITE_OK)
        throw mapSqliteError(db_, rc, QString(), QString());
    }
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // At its maximum the update does not happen and returns no row.
    if (rc == SQLITE_DONE) exhausted(name);
    if (rc != SQLITE_ROW) throw mapSqliteError(db_, rc, QString(), QString());
  }
  current_[name] = value;
  return value;
}

qint64 SequenceStore::current(const QString& name) const {
  return current_.value(name.toUpper(), -1);
}

void SequenceStore::set(const QString& nameIn, qint64 last) {
  const QString name = nameIn.toUpper();
  if (!db_) {
    memory_[name] = last;
    return;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_,
                     "INSERT INTO ZDB_SEQUENCE(NAME, VALUE) VALUES(?1, ?2) "
                     "ON CONFLICT(NAME) DO UPDATE SET VALUE = excluded.VALUE",
                     -1, &st, nullptr);
  const QByteArray n = name.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, last);
  sqlite3_step(st);
  sqlite3_finalize(st);
}

}  // namespace zdb
