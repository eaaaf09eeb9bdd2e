#include "zdb/Connection.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "FolderFiles.h"
#include "Internal.h"
#include "MemoryBudget.h"
#include "ServerErrors.h"
#include "SqlNames.h"
#include "TempStorage.h"
#include "rtl/NativeFileName.h"
#include "zdb/Erp.h"

namespace zdb {

namespace {

// Open connections, so a handle from another module can be checked before use. Never
// destroyed: a connection held by a static elsewhere closes after this library's statics.
QMutex& registryMutex() {
  static auto* m = new QMutex;
  return *m;
}
QSet<Connection*>& registry() {
  static auto* s = new QSet<Connection*>;
  return *s;
}

}  // namespace

QDateTime ConnectionData::now() const {
  QDateTime t = QDateTime::currentDateTime().addSecs(clockOffset);
  t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
  return t;
}

void ConnectionData::raise(const Error& e) {
  lastErrorCode = e.code();
  lastErrorMessage = e.message();
  throw e;
}

void ConnectionData::fail(int rc, const QString& statement) {
  raise(mapSqliteError(db, rc, statement, refusal));
}

void ConnectionData::exec(const char* sql) {
  refusal.clear();
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    sqlite3_free(err);
    fail(rc, QString::fromUtf8(sql));
  }
}

Connection::Connection() : d_(std::make_unique<ConnectionData>()) {
  d_->self = this;
}

Connection::~Connection() {
  {
    QMutexLocker lock(&registryMutex());
    registry().remove(this);
  }
  d_->statements.reset();  // finalized before the close they would otherwise hold open
  if (d_->db) sqlite3_close_v2(d_->db);
}

static std::unique_ptr<Connection> openWith(std::unique_ptr<Connection> c, const QString& dir) {
  ConnectionData* d = c->data();
  d->path = dir;
  MemoryBudget::install();
  TempStorage::install();
  const QByteArray mainFile = dir.isEmpty() ? QByteArray(":memory:")
                                            : folderFiles::native(dir + QStringLiteral("/main.db"));
  // A connection serves one thread at a time (the one its host and plug-ins run on), so SQLite
  // need not lock it on every call: reading a result took a lock and an unlock per cell.
  const int rc =
      sqlite3_open_v2(mainFile.constData(), &d->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) d->fail(rc, QString());
  sqlite3_extended_result_codes(d->db, 1);
  waitForLocks(d->db, d);
  // Double-quoted text is an identifier, never a string.
  sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  d->exec("PRAGMA case_sensitive_like = ON");
  if (!dir.isEmpty()) {
    // One file for every schema, in write-ahead-log mode: a reader reads the last commit and
    // never keeps a writer waiting, and a commit is atomic over every schema. Synced at each
    // commit: a commit the clerk saw stays, also when the machine loses power.
    d->exec("PRAGMA journal_mode = WAL");
    d->exec("PRAGMA synchronous = FULL");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d->db, "PRAGMA user_version", -1, &st, nullptr);
    const bool fresh = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    if (fresh)
      d->exec(QStringLiteral("PRAGMA user_version = %1").arg(kOneFileLayout).toUtf8().constData());
    // Reports read whole tables: the file mapped rather than copied through SQLite's pages.
    d->exec("PRAGMA mmap_size = 1610612736");
  }
  // A page cache that holds a report's working set (the default is 2 MB).
  d->exec("PRAGMA cache_size = -196608");
  d->sequences = std::make_unique<SequenceStore>(
      dir.isEmpty() ? QString() : dir + QStringLiteral("/sequences.db"));
  registerDialectFunctions(d->db, d);
  registerAggregates(d->db, d);
  d->pureFunctions.insert("zdb_single");
  registerClockedLength(d->db, d);
  erp::registerServerObjects(d->db, d);
  createSessionTables(d);
  erp::registerColumnChecks(d->db, d);
  erp::addColumnChecks(d);
  d->checkedGeneration = d->schemaGeneration;
  // From here on the connection is the plug-ins' and tools': the schemas stay as attached.
  restrictConnection(d->db, d);
  {
    QMutexLocker lock(&registryMutex());
    registry().insert(c.get());
  }
  return c;
}

namespace {

// The files of a database folder; main.db last, since a folder is a database once it is there.
QStringList databaseFiles() {
  return {QStringLiteral("sequences.db"), QStringLiteral("main.db")};
}

// Tables of the ERP (not SQLite's own) in a file; -1 when it is no database.
int tablesIn(const QString& file) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(folderFiles::native(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return n;
}

}  // namespace

bool unfinishedDatabase(const QString& dir) {
  for (const QString& f : databaseFiles()) {
    const QString file = dir + u'/' + f;
    if (folderFiles::exists(file) && tablesIn(file) != 0) return false;
  }
  return true;
}

namespace {

[[noreturn]] void cannotCreate(const QString& what, const QString& dir) {
  throw Error(kNotConnected, QStringLiteral("cannot create the ERP database in %1: %2")
                                 .arg(folderFiles::shown(dir), what));
}

QString systemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// The sibling folder a creation builds in: DIR.zdb-creating, or, where that name would pass
// the longest name the folder above takes, DIR cut short and a digest of the whole name, so
// that a long new name is created too and a creation stopped there is found again.
QString creatingFolder(const QString& dir) {
  static const QByteArray kSuffix = ".zdb-creating";
  const QByteArray path = folderFiles::native(dir);
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray parent = path.left(slash + 1), base = path.mid(slash + 1);
  const long longest = ::pathconf(parent.isEmpty() ? "." : parent.constData(), _PC_NAME_MAX);
  const qsizetype most = longest > 0 ? qsizetype(longest) : NAME_MAX;
  if (base.size() + kSuffix.size() <= most) return dir + QString::fromLatin1(kSuffix);
  const QByteArray digest =
      QCryptographicHash::hash(base, QCryptographicHash::Sha1).toHex().left(12);
  const QByteArray shortened =
      base.left(most - kSuffix.size() - digest.size() - 1) + '~' + digest + kSuffix;
  return FileNameFromNative(parent + shortened);
}

// What a refused creation leaves: nothing.
class CreatingFolder {
 public:
  explicit CreatingFolder(QString path) : m_path(std::move(path)) {
    folderFiles::removeAll(m_path);  // left by a creation stopped there
  }
  ~CreatingFolder() { folderFiles::removeAll(m_path); }
  CreatingFolder(const CreatingFolder&) = delete;
  CreatingFolder& operator=(const CreatingFolder&) = delete;
  const QString& path() const { return m_path; }

 private:
  QString m_path;
};

// Builds the database beside the folder and moves it in whole: killed or out of disk half-way,
// the folder holds no main.db and a second creation starts again.
void createFolder(const QString& dirIn, std::unique_ptr<Connection> (*build)(const QString&)) {
  QString dir = folderFiles::absolute(dirIn);
  while (dir.size() > 1 && dir.endsWith(u'/'))
    dir.chop(1);
  struct stat st {};
  // A loop of links names no folder: replaced by one, the loop the user made would be lost.
  if (::stat(folderFiles::native(dir).constData(), &st) != 0 && errno == ELOOP)
    cannotCreate(systemReason(ELOOP), dir);
  const CreatingFolder work(creatingFolder(dir));
  if (!folderFiles::makeFolders(work.path()))
    cannotCreate(QStringLiteral("no folder %1 (%2)")
                     .arg(folderFiles::shown(work.path()), systemReason(errno)),
                 dir);
  build(work.path());  // closed again at once
  const bool emptyDir = !folderFiles::exists(dir) || folderFiles::isEmptyFolder(dir);
  // An empty folder is replaced in one step.
  if (emptyDir && folderFiles::rename(work.path(), dir)) return;
  if (!folderFiles::makeFolders(dir))
    cannotCreate(QStringLiteral("no folder (%1)").arg(systemReason(errno)), dir);
  for (const QString& f : databaseFiles()) {
    const QString target = dir + u'/' + f;
    for (const char* left : {"-journal", "-wal", "-shm"})
      folderFiles::remove(target + QLatin1String(left));
    if (!folderFiles::rename(work.path() + u'/' + f, target))
      cannotCreate(systemReason(errno), dir);
  }
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& dir, bool create) {
  refuseNul(dir, "folder name");
  bool exists = folderFiles::exists(dir + QStringLiteral("/main.db"));
  if (exists && unfinishedDatabase(dir)) {
    if (!create)
      throw Error(kNotConnected, QStringLiteral("the ERP database in %1 was never completed (its "
                                                "creation stopped half-way): create it again")
                                     .arg(folderFiles::shown(dir)));
    exists = false;
  }
  if (!exists) {
    if (!create)
      throw Error(kNotConnected, QStringLiteral("no ERP database in %1 (create it with --create)")
                                     .arg(folderFiles::shown(dir)));
    createFolder(dir, [](const QString& work) {
      std::unique_ptr<Connection> c = openWith(std::unique_ptr<Connection>(new Connection()), work);
      erp::seedNewDatabase(*c);
      return c;
    });
  }
  convertEarlierLayout(dir);
  bringUpToSeed(dir);
  erp::pinPlanStatistics(dir);
  try {
    return openWith(std::unique_ptr<Connection>(new Connection()), dir);
  } catch (const Error& e) {
    // The write-ahead log needs its index beside the file: a folder that cannot be written is
    // why SQLite "cannot open" the database.
    const QByteArray main = folderFiles::native(dir + QStringLiteral("/main.db"));
    const int error = ::access(main.constData(), W_OK) == 0 ? 0 : errno;
    if ((e.code() == 600 || e.code() == kWriteFailed) && (error == EROFS || error == EACCES))
      throw Error(kNotConnected,
                  QStringLiteral("the ERP database in %1 cannot be opened: main.db cannot be "
                                 "written (%2)")
                      .arg(folderFiles::shown(dir), systemReason(error)));
    throw;
  }
}

std::unique_ptr<Connection> Connection::openMemory() {
  return openWith(std::unique_ptr<Connection>(new Connection()), QString());
}

Connection* Connection::fromHandle(Handle h) {
  QMutexLocker lock(&registryMutex());
  auto* c = static_cast<Connection*>(h);
  return registry().contains(c) ? c : nullptr;
}

QString Connection::path() const {
  return d_->path;
}

qint64 Connection::execute(const QString& sql, const QVariantMap& params) {
  Statement st = prepare(sql);
  for (auto it = params.begin(); it != params.end(); ++it)
    st.bind(it.key(), it.value());
  return st.execute();
}

QVariant Connection::scalar(const QString& sql, const QVariantMap& params) {
  Statement st = prepare(sql);
  for (auto it = params.begin(); it != params.end(); ++it)
    st.bind(it.key(), it.value());
  if (!st.step() || st.columnCount() == 0) return {};
  return st.value(0);
}

void Connection::executeScript(const QString& sqliteText) {
  refuseNul(sqliteText, "script", d_.get());
  const QByteArray b = sqliteText.toUtf8();
  char* err = nullptr;
  const int rc = sqlite3_exec(d_->db, b.constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    d_->raise(serverError(ServerError::ScriptFailed, QStringLiteral(" %1").arg(msg)));
  }
}

QString Connection::translate(const QString& oracleSql) {
  ConnectionData* cd = d_.get();
  const Translation t =
      zdb::translate(oracleSql, [cd](const QString& table) { return catalogueTable(cd, table); });
  return t.kind == StatementKind::Block ? t.blockSql.join(QStringLiteral(";\n")) : t.sql;
}

bool Connection::inTransaction() const {
  return !sqlite3_get_autocommit(d_->db);
}

void Connection::beginTransaction(Locks locks) {
  if (inTransaction()) d_->raise(serverError(ServerError::TransactionInProgress));
  // The write lock up front: a transaction taking it as it writes could read, then find
  // another writer's commit in the way of its first write (see runBlock).
  // One file holds every schema: AsWritten takes its one lock as well, so that a first write
  // never finds another writer's commit after the transaction's snapshot.
  (void)locks;
  const WriteLocks writer(d_.get());
  d_->exec("BEGIN IMMEDIATE");
}

void Connection::commit() {
  if (inTransaction()) d_->exec("COMMIT");
}

void Connection::rollback() {
  if (inTransaction()) d_->exec("ROLLBACK");
}

static QString savepointName(ConnectionData* d, const QString& name) {
  refuseNul(name, "savepoint name", d);
  return sqlNames::quoted(name);
}

void Connection::savepoint(const QString& name) {
  d_->exec(("SAVEPOINT " + savepointName(d_.get(), name)).toUtf8().constData());
}

void Connection::releaseSavepoint(const QString& name) {
  d_->exec(("RELEASE SAVEPOINT " + savepointName(d_.get(), name)).toUtf8().constData());
}

void Connection::rollbackToSavepoint(const QString& name) {
  d_->exec(("ROLLBACK TO SAVEPOINT " + savepointName(d_.get(), name)).toUtf8().constData());
}

QString Connection::user() const {
  return d_->user;
}
void Connection::setUser(const QString& user) {
  d_->user = user.trimmed().toUpper();
}
QVariant Connection::company() const {
  return d_->company;
}
void Connection::setCompany(const QVariant& company) {
  d_->company = company;
}
SessionFormat Connection::format() const {
  return d_->format;
}
void Connection::setFormat(const SessionFormat& f) {
  d_->format = f;
}
QStringList Connection::enabledRoles() const {
  return d_->roles;
}
bool Connection::roleEnabled(const QString& role) const {
  return d_->roles.contains(role, Qt::CaseInsensitive);
}
qint64 Connection::clockOffset() const {
  return d_->clockOffset;
}
void Connection::setClockOffset(qint64 seconds) {
  d_->clockOffset = seconds;
}
QDateTime Connection::now() const {
  return d_->now();
}

QStringList Connection::statementLog() const {
  return QStringList(d_->log.begin(), d_->log.end());
}
void Connection::clearStatementLog() {
  d_->log.clear();
}
void Connection::setLogLimit(int entries) {
  d_->logLimit = std::max(0, entries);
  while (int(d_->log.size()) > d_->logLimit)
    d_->log.pop_front();
}

int Connection::lastErrorCode() const {
  return d_->lastErrorCode;
}
QString Connection::lastErrorMessage() const {
  return d_->lastErrorMessage;
}

int Connection::timeLimit(StatementUse use) const {
  return d_->timeLimitMs[int(use)];
}
void Connection::setTimeLimit(StatementUse use, int milliseconds) {
  d_->timeLimitMs[int(use)] = std::max(0, milliseconds);
}
qint64 Connection::interactiveMemoryLimit() const {
  return d_->interactiveMemoryBytes;
}
void Connection::setInteractiveMemoryLimit(qint64 bytes) {
  d_->interactiveMemoryBytes = std::max<qint64>(0, bytes);
}

qint64 Connection::nextValue(const QString& sequence) {
  if (!SequenceStore::known(sequence)) d_->raise(serverError(ServerError::SequenceMissing));
  try {
    return d_->sequences->next(sequence);
  } catch (const Error& e) {
    d_->raise(e);
  }
}

sqlite3* Connection::sqliteHandle() {
  return d_->db;
}

}  // namespace zdb
