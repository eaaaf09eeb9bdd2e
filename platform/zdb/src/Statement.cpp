#include "zdb/Statement.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>

#include "Internal.h"
#include "MemoryBudget.h"
#include "ServerErrors.h"

namespace zdb {

bool blobFromVariant(const QVariant& v, QByteArray* out);  // Value.cpp

struct StatementData {
  ConnectionData* cd = nullptr;
  StatementUse use = StatementUse::Ordinary;
  std::chrono::steady_clock::time_point deadline;  // from the first step
  int limitMs = 0;
  MemoryBudget memory{0};  // what an interactive one holds, all steps (bound at prepare)
  QString sql;
  QString logged;  // as sent, secrets redacted
  Translation tr;
  sqlite3_stmt* stmt = nullptr;
  std::vector<sqlite3_stmt*> subs;
  std::vector<QVariant> values;  // blocks bind when they run
  std::vector<char> bound;
  bool started = false;
  bool done = false;
  qint64 changes = 0;
  // Result columns
  int columns = 0;
  std::vector<QString> names;
  std::vector<FieldType> types;
  std::vector<QString> decl;
  std::vector<int> sizes;       // VARCHAR2(n) → n, read from the declared type once
  std::vector<int> valueTyped;  // columns without declared type, still learning from values
  // Where the compiled statement goes back when done; empty for those not kept.
  std::weak_ptr<StatementCache> cache;
  std::uint64_t schemaGeneration = 0;  // of its translation

  ~StatementData() {
    if (auto kept = cache.lock(); kept && stmt) {
      kept->give(sql, schemaGeneration, {std::move(tr), stmt, std::move(logged)});
      stmt = nullptr;
    }
    if (stmt) sqlite3_finalize(stmt);
    for (sqlite3_stmt* s : subs)
      sqlite3_finalize(s);
  }
  [[noreturn]] void fail(int rc, sqlite3_stmt* which) {
    const Error e = mapSqliteError(cd->db, rc, logged, cd->refusal);
    if (which) sqlite3_reset(which);
    cd->raise(e);
  }
};

std::chrono::steady_clock::time_point deadlineClock() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) +
                                               std::chrono::nanoseconds(ts.tv_nsec));
}

bool ConnectionData::pastDeadline() {
  if (deadline == std::chrono::steady_clock::time_point::max() || deadlineClock() < deadline)
    return false;
  refusal = errorText(ServerError::CancelledByTimeLimit, QString::number(deadlineMs / 1000.0));
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// How many virtual machine steps run between two looks at the clock. SQLite looks only where a
// loop goes round, so a row's own expressions are bounded by the engine's functions looking too.
constexpr int kStepsBetweenChecks = 100;

int overTime(void* p) {
  auto* cd = static_cast<ConnectionData*>(p);
  return cd->outOfMemory || cd->pastDeadline();
}

// While a statement is prepared or steps: the read-only rule, the lower limits and the memory
// budget of an interactive one (`memory`), and the earliest deadline of those running.
class Running {
 public:
  Running(ConnectionData* cd, MemoryBudget* memory, Clock::time_point deadline, int limitMs)
      : cd_(cd), interactive_(memory), saved_(cd->deadline), savedMs_(cd->deadlineMs) {
    if (interactive_) {
      ++cd_->readOnly;
      cd_->builtinCalls = 0;
      for (size_t i = 0; i < std::size(kInteractiveLimits); ++i)
        savedLimits_[i] =
            sqlite3_limit(cd_->db, kInteractiveLimits[i].id, kInteractiveLimits[i].value);
    }
    if (deadline < cd_->deadline) {
      cd_->deadline = deadline;
      cd_->deadlineMs = limitMs;
    }
    if (cd_->deadline != Clock::time_point::max() || memory)
      sqlite3_progress_handler(cd_->db, kStepsBetweenChecks, overTime, cd_);
    // A failed allocation makes SQLite give up the whole transaction: with writes pending none
    // is refused, and the statement stops at its next look at its limits instead.
    if (memory)
      budget_.emplace(memory, cd_, sqlite3_txn_state(cd_->db, nullptr) != SQLITE_TXN_WRITE);
  }
  // Before the error is raised: its handling is not the statement's to pay for.
  void endBudget() { budget_.reset(); }
  ~Running() {
    budget_.reset();
    if (interactive_) {
      --cd_->readOnly;
      for (size_t i = 0; i < std::size(kInteractiveLimits); ++i)
        sqlite3_limit(cd_->db, kInteractiveLimits[i].id, savedLimits_[i]);
    }
    cd_->deadline = saved_;
    cd_->deadlineMs = savedMs_;
    if (saved_ == Clock::time_point::max() && cd_->readOnly == 0)
      sqlite3_progress_handler(cd_->db, 0, nullptr, nullptr);
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  struct Limit {
    int id;
    int value;
  };
  static constexpr Limit kInteractiveLimits[] = {
      {SQLITE_LIMIT_LENGTH, kInteractiveMaxValueBytes},
      {SQLITE_LIMIT_SQL_LENGTH, kInteractiveMaxValueBytes},
      {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kInteractiveMaxPatternBytes},
  };
  ConnectionData* cd_;
  bool interactive_;
  Clock::time_point saved_;
  int savedMs_;
  int savedLimits_[std::size(kInteractiveLimits)] = {};
  std::optional<MemoryBudget::Scope> budget_;
};

int bindOne(sqlite3_stmt* st, int idx, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, idx);
  QByteArray blob;
  if (blobFromVariant(v, &blob))
    return sqlite3_bind_blob64(st, idx, blob.constData(), sqlite3_uint64(blob.size()),
                               SQLITE_TRANSIENT);
  switch (v.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      // Past 64 signed bits the nearest number, never the value wrapped below zero.
      if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return sqlite3_bind_double(st, idx, double(v.toULongLong()));
      return sqlite3_bind_int64(st, idx, v.toLongLong());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
      return sqlite3_bind_int64(st, idx, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(st, idx, v.toDouble());
    case QMetaType::QDate:
      return bindOne(st, idx, dateText(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
      return bindOne(st, idx, dateText(v.toDateTime()));
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      if (b.isEmpty()) return sqlite3_bind_null(st, idx);
      return sqlite3_bind_text(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
      // '' is NULL, as on the server.
      const QByteArray b = v.toString().toUtf8();
      if (b.isEmpty()) return sqlite3_bind_null(st, idx);
      return sqlite3_bind_text(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
  }
}

bool onlySpace(const char* tail) {
  for (; tail && *tail; ++tail)
    if (!isspace(static_cast<unsigned char>(*tail)) && *tail != ';') return false;
  return true;
}

sqlite3_stmt* prepareOne(StatementData* d, const QString& text) {
  const QByteArray b = text.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  ++d->cd->gated;
  const int rc = sqlite3_prepare_v3(d->cd->db, b.constData(), int(b.size()),
                                    SQLITE_PREPARE_PERSISTENT, &st, &tail);
  --d->cd->gated;
  d->cd->altering = false;
  if (rc != SQLITE_OK) d->fail(rc, nullptr);
  if (sqlite3_stmt_isexplain(st)) {
    sqlite3_finalize(st);
    d->cd->raise(serverError(ServerError::MissingKeyword, QString(), d->logged));
  }
  if (!onlySpace(tail)) {
    sqlite3_finalize(st);
    d->cd->raise(serverError(ServerError::NotProperlyEnded,
                             QStringLiteral(": a second statement in one text"), d->logged));
  }
  return st;
}

void bindBlock(StatementData* d, sqlite3_stmt* st) {
  const int n = sqlite3_bind_parameter_count(st);
  for (int k = 1; k <= n; ++k) {
    const char* name = sqlite3_bind_parameter_name(st, k);
    const int idx = name ? atoi(name + 1) - 1 : -1;
    if (idx >= 0 && idx < int(d->values.size())) bindOne(st, k, d->values[idx]);
  }
}

void runStatements(StatementData* d) {
  for (size_t k = 0; k < d->subs.size(); ++k) {
    if (!d->subs[k]) d->subs[k] = prepareOne(d, d->tr.blockSql[qsizetype(k)]);
    sqlite3_stmt* st = d->subs[k];
    sqlite3_reset(st);
    bindBlock(d, st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) d->fail(rc, st);
    sqlite3_reset(st);
  }
}

void runBlock(StatementData* d) {
  ConnectionData* cd = d->cd;
  // Outside a transaction the block takes the write lock before its first statement: taken as
  // it goes, a block that read first could meet another writer's commit in the way of its
  // first write. Inside the host's transaction a savepoint nests.
  if (sqlite3_get_autocommit(cd->db)) {
    {
      const WriteLocks writer(cd);
      cd->exec("BEGIN IMMEDIATE");
    }
    try {
      runStatements(d);
      cd->exec("COMMIT");
    } catch (...) {
      if (!sqlite3_get_autocommit(cd->db))
        sqlite3_exec(cd->db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return;
  }
  const QByteArray sp = QByteArray("zdb_block_") + QByteArray::number(++cd->blockSerial);
  cd->exec(("SAVEPOINT " + sp).constData());
  try {
    runStatements(d);
  } catch (...) {
    cd->exec(("ROLLBACK TO " + sp).constData());
    cd->exec(("RELEASE " + sp).constData());
    throw;
  }
  cd->exec(("RELEASE " + sp).constData());
}

void setRole(StatementData* d) {
  ConnectionData* cd = d->cd;
  const Translation& t = d->tr;
  const QString role = t.role.toUpper();
  if (role == QLatin1String("NONE")) {
    cd->roles.clear();
    return;
  }
  if (role != QLatin1String("ZELTA_USER"))
    cd->raise(serverError(ServerError::RoleNotGranted, role, d->logged));
  QString problem;
  const QString expected = erp::rolePassword(&problem);
  const QString given = t.passwordQuoted ? t.password : t.password.toUpper();
  const bool ok = t.hasPassword && !expected.isEmpty() &&
                  (t.passwordQuoted ? given == expected : given == expected.toUpper());
  if (!ok) cd->raise(serverError(ServerError::InvalidPassword, role, d->logged));
  if (!cd->roles.contains(role)) cd->roles << role;
}

// Translates and compiles the statement's text.
void prepareAnew(StatementData* d, StatementUse use) {
  ConnectionData* cd = d->cd;
  d->logged = redactSecrets(d->sql);
  // A typed text is read only as far as SQLite would compile one: past that it is refused
  // before the tree reads it.
  if (use == StatementUse::Interactive && d->sql.size() > kInteractiveMaxValueBytes / 4 &&
      d->sql.toUtf8().size() > kInteractiveMaxValueBytes)
    cd->raise(serverError(ServerError::ValueTooLarge,
                          QStringLiteral(" (over %1 MB)").arg(kInteractiveMaxValueBytes >> 20),
                          d->logged));
  try {
    d->tr =
        zdb::translate(d->sql, [cd](const QString& table) { return catalogueTable(cd, table); });
  } catch (const Error& e) {
    cd->raise(Error(e.code(), e.text(), d->logged));
  }
  checkNumberTexts(cd, d->tr.numberTexts, d->logged);
  // Before it is compiled: dropping them later would have SQLite compile the change again as
  // it runs, past the gate that lets its own integrity check through.
  if (!d->tr.altered.isEmpty()) erp::dropColumnChecks(cd, d->tr.altered);
  const bool readOnly = use == StatementUse::Interactive;
  if (readOnly && d->tr.kind != StatementKind::Sql)
    cd->raise(serverError(ServerError::NoPrivilege,
                          QStringLiteral(" (an interactive statement only reads: no blocks, "
                                         "roles or transactions)"),
                          d->logged));
  {
    MemoryBudget memory(cd->interactiveMemoryBytes);
    Running reading(cd, readOnly ? &memory : nullptr, Clock::time_point::max(), 0);
    switch (d->tr.kind) {
      case StatementKind::Sql:
        d->stmt = prepareOne(d, d->tr.sql);
        break;
      case StatementKind::Block: {
        // What follows a definition reads what it makes or changes: compiled when it runs.
        bool made = false;
        for (const QString& s : d->tr.blockSql) {
          d->subs.push_back(made ? nullptr : prepareOne(d, s));
          made = made || s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ||
                 s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive) ||
                 s.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
        }
        break;
      }
      default:
        break;
    }
  }
  if (readOnly && d->stmt && !sqlite3_stmt_readonly(d->stmt))
    cd->raise(serverError(ServerError::NoPrivilege,
                          QStringLiteral(" (an interactive statement only reads: it may not "
                                         "change the database)"),
                          d->logged));
}

}  // namespace

FieldType typeFromDecl(const QString& declIn) {
  const QString decl = declIn.toUpper();
  if (decl.isEmpty()) return FieldType::Unknown;
  if (decl.contains(QLatin1String("CLOB")) || decl.contains(QLatin1String("LONG")))
    return FieldType::Memo;
  if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("RAW")))
    return FieldType::Blob;
  if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIMESTAMP")))
    return FieldType::Date;
  if (decl.contains(QLatin1String("INT"))) return FieldType::Integer;
  if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT")))
    return FieldType::String;
  if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
      decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("NUM")) ||
      decl.contains(QLatin1String("DEC")))
    return FieldType::Float;
  return FieldType::Unknown;
}

bool numericDecl(const QString& decl) {
  const FieldType t = typeFromDecl(decl);
  return t == FieldType::Integer || t == FieldType::Float;
}

Statement Connection::prepare(const QString& sql, StatementUse use) {
  auto d = std::make_unique<StatementData>();
  d->cd = d_.get();
  d->use = use;
  d->memory = MemoryBudget(d_->interactiveMemoryBytes);
  d->sql = sql;
  d_->refusal.clear();
  d_->outOfMemory = false;
  // A table created or changed through the engine gets its columns' checks before the next
  // statement writes it.
  if (d_->checkedGeneration != d_->schemaGeneration) {
    d_->checkedGeneration = d_->schemaGeneration;
    erp::addColumnChecks(d_.get());
  }
  // Only what the product runs outside any interactive statement is kept: those are compiled
  // under the read-only rule, and one compiled without it must never run under it.
  const bool keepable = use == StatementUse::Ordinary && d_->readOnly == 0;
  d->schemaGeneration = d_->schemaGeneration;
  StatementCache::Entry kept;
  if (keepable && d_->statements->take(sql, d->schemaGeneration, &kept)) {
    d->tr = std::move(kept.tr);
    d->stmt = kept.stmt;
    d->logged = std::move(kept.logged);
    checkNumberTexts(d_.get(), d->tr.numberTexts, d->logged);
    if (!d->tr.altered.isEmpty()) erp::dropColumnChecks(d_.get(), d->tr.altered);
  } else {
    prepareAnew(d.get(), use);
  }
  if (keepable && d->tr.kind == StatementKind::Sql && d->stmt) d->cache = d_->statements;
  const int n = int(d->tr.params.names.size());
  d->values.resize(n);
  d->bound.assign(n, 0);
  if (d->stmt) {
    // SQLite's check of a column added with a CHECK is a query of its own: no rows of the ALTER.
    d->columns = d->tr.altered.isEmpty() ? sqlite3_column_count(d->stmt) : 0;
    for (int i = 0; i < d->columns; ++i) {
      const QString name = QString::fromUtf8(sqlite3_column_name(d->stmt, i));
      d->names.push_back(d->tr.quoted.contains(name) ? name : name.toUpper());
      QString decl = QString::fromUtf8(sqlite3_column_decltype(d->stmt, i));
      if (decl.isEmpty() &&
          std::binary_search(d->tr.dateColumns.begin(), d->tr.dateColumns.end(), i))
        decl = QStringLiteral("DATE");
      d->decl.push_back(decl);
      const FieldType ft = typeFromDecl(decl);
      const int open = int(decl.indexOf(u'('));
      d->sizes.push_back(open < 0 || ft != FieldType::String
                             ? 0
                             : decl.mid(open + 1, decl.indexOf(u')') - open - 1)
                                   .section(u',', 0, 0)
                                   .trimmed()
                                   .toInt());
      d->types.push_back(ft);
      if (ft == FieldType::Unknown) d->valueTyped.push_back(i);
    }
  }
  return Statement(std::move(d));
}

Statement::Statement() = default;
Statement::Statement(std::unique_ptr<StatementData> d) : d_(std::move(d)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

QString Statement::sql() const {
  return d_->sql;
}
QString Statement::translated() const {
  return d_->tr.kind == StatementKind::Block ? d_->tr.blockSql.join(QStringLiteral(";\n"))
                                             : d_->tr.sql;
}

int Statement::paramCount() const {
  return int(d_->tr.params.names.size());
}
QString Statement::paramName(int index) const {
  return d_->tr.params.names.value(index);
}
int Statement::paramIndex(const QString& name) const {
  QString n = name;
  if (n.startsWith(u':')) n.remove(0, 1);
  return d_->tr.params.find(n);
}

void Statement::bind(int index, const QVariant& value) {
  if (index < 0 || index >= paramCount())
    d_->cd->raise(serverError(ServerError::IllegalVariable, QString(), d_->logged));
  if (d_->started) reset();
  d_->values[index] = value;
  d_->bound[index] = 1;
  // A parameter only in a clause the engine need not write has no place in SQLite's text.
  if (d_->stmt && index < sqlite3_bind_parameter_count(d_->stmt)) {
    const int rc = bindOne(d_->stmt, index + 1, value);
    if (rc != SQLITE_OK) d_->fail(rc, nullptr);
  }
}

void Statement::bind(const QString& name, const QVariant& value) {
  const int i = paramIndex(name);
  if (i < 0)
    d_->cd->raise(
        serverError(ServerError::IllegalVariable, QStringLiteral(" (%1)").arg(name), d_->logged));
  bind(i, value);
}

void Statement::clearBindings() {
  if (d_->started) reset();
  if (d_->stmt) sqlite3_clear_bindings(d_->stmt);
  std::fill(d_->values.begin(), d_->values.end(), QVariant());
  std::fill(d_->bound.begin(), d_->bound.end(), 0);
}

int Statement::columnCount() const {
  return d_->columns;
}
QString Statement::columnName(int index) const {
  return d_->names.at(index);
}
FieldType Statement::columnType(int index) const {
  const FieldType t = d_->types.at(index);
  return t == FieldType::Unknown && d_->done ? FieldType::String : t;
}
QString Statement::columnDeclType(int index) const {
  return d_->decl.at(index);
}
int Statement::columnSize(int index) const {
  return d_->sizes.at(index);
}

bool Statement::step() {
  StatementData* d = d_.get();
  const bool first = !d->started;
  if (first) {
    d->started = true;
    d->done = false;
    d->changes = 0;
    for (size_t i = 0; i < d->bound.size(); ++i)
      if (!d->bound[i]) {
        d->done = true;
        d->cd->raise(serverError(ServerError::NotAllBound,
                                 QStringLiteral(" (%1)").arg(d->tr.params.names[int(i)]),
                                 d->logged));
      }
    d->cd->addLog(d->logged);
    d->limitMs = d->cd->timeLimitMs[int(d->use)];
    d->deadline = d->limitMs > 0 ? deadlineClock() + std::chrono::milliseconds(d->limitMs)
                                 : Clock::time_point::max();
  }
  d->cd->refusal.clear();
  d->cd->outOfMemory = false;
  d->cd->alteringRuns = !d->tr.altered.isEmpty();
  const struct Altering {
    bool& runs;
    ~Altering() { runs = false; }
  } altering{d->cd->alteringRuns};
  Running running(d->cd, d->use == StatementUse::Interactive ? &d->memory : nullptr, d->deadline,
                  d->limitMs);
  if (first) {
    switch (d->tr.kind) {
      case StatementKind::Sql:
        break;
      case StatementKind::Block:
        d->done = true;
        runBlock(d);
        return false;
      case StatementKind::SetRole:
        d->done = true;
        setRole(d);
        return false;
      case StatementKind::Commit:
        d->done = true;
        if (!sqlite3_get_autocommit(d->cd->db)) d->cd->exec("COMMIT");
        return false;
      case StatementKind::Rollback:
        d->done = true;
        if (!sqlite3_get_autocommit(d->cd->db)) d->cd->exec("ROLLBACK");
        return false;
    }
  }
  if (d->done) return false;
  int rc;
  {
    const WriteLocks writer(d->cd, !sqlite3_stmt_readonly(d->stmt));
    rc = sqlite3_step(d->stmt);
  }
  if (d->cd->outOfMemory && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
    // Over its memory with writes pending: stopped here, its own end, the writes kept.
    running.endBudget();
    sqlite3_reset(d->stmt);
    d->done = true;
    d->cd->raise(mapSqliteError(nullptr, SQLITE_NOMEM, d->logged, d->cd->refusal));
  }
  if (rc == SQLITE_ROW) {
    if (!d->valueTyped.empty()) {
      // Columns without a declared type learn it from their values (integers widen to floats).
      for (auto it = d->valueTyped.begin(); it != d->valueTyped.end();) {
        const int c = *it;
        const int vt = sqlite3_column_type(d->stmt, c);
        FieldType& ft = d->types[c];
        bool settled = false;
        if (vt == SQLITE_INTEGER) {
          if (ft == FieldType::Unknown) ft = FieldType::Integer;
        } else if (vt == SQLITE_FLOAT) {
          ft = FieldType::Float;
          settled = true;
        } else if (vt == SQLITE_TEXT) {
          QDateTime dt;
          ft =
              parseDateText(
                  QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(d->stmt, c))),
                  dt)
                  ? FieldType::Date
                  : FieldType::String;
          settled = true;
        } else if (vt == SQLITE_BLOB) {
          ft = FieldType::Blob;
          settled = true;
        }
        it = settled ? d->valueTyped.erase(it) : it + 1;
      }
    }
    return true;
  }
  d->done = true;
  if (rc == SQLITE_DONE) {
    d->changes = sqlite3_stmt_readonly(d->stmt) ? 0 : sqlite3_changes64(d->cd->db);
    return false;
  }
  running.endBudget();
  d->fail(rc, d->stmt);
}

void Statement::reset() {
  if (d_->stmt) sqlite3_reset(d_->stmt);
  d_->started = false;
  d_->done = false;
}

StorageType Statement::storageType(int index) const {
  switch (sqlite3_column_type(d_->stmt, index)) {
    case SQLITE_INTEGER:
      return StorageType::Integer;
    case SQLITE_FLOAT:
      return StorageType::Float;
    case SQLITE_TEXT:
      return StorageType::Text;
    case SQLITE_BLOB:
      return StorageType::Blob;
    default:
      return StorageType::Null;
  }
}

bool Statement::isNull(int index) const {
  return sqlite3_column_type(d_->stmt, index) == SQLITE_NULL;
}
qint64 Statement::asInt64(int index) const {
  return sqlite3_column_int64(d_->stmt, index);
}
double Statement::asDouble(int index) const {
  return sqlite3_column_double(d_->stmt, index);
}
QString Statement::asText(int index) const {
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(d_->stmt, index));
  return QString::fromUtf8(t, sqlite3_column_bytes(d_->stmt, index));
}
Statement::Reading::Reading(const Statement& st)
    : mutex_(st.d_->stmt ? sqlite3_db_mutex(sqlite3_db_handle(st.d_->stmt)) : nullptr) {
  sqlite3_mutex_enter(mutex_);
}
Statement::Reading::~Reading() {
  sqlite3_mutex_leave(mutex_);
}

namespace {

inline Statement::Raw readValue(sqlite3_stmt* stmt, int index, bool text) {
  sqlite3_value* v = sqlite3_column_value(stmt, index);
  Statement::Raw r;
  const int type = text ? SQLITE_TEXT : sqlite3_value_type(v);
  if (type == SQLITE_INTEGER) {
    r.type = StorageType::Integer;
    r.i = sqlite3_value_int64(v);
  } else if (type == SQLITE_FLOAT) {
    r.type = StorageType::Float;
    r.d = sqlite3_value_double(v);
  } else if (type == SQLITE_TEXT) {
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (t) {
      r.type = StorageType::Text;
      r.bytes = QByteArrayView(t, sqlite3_value_bytes(v));
    }
  } else if (type == SQLITE_BLOB) {
    r.type = StorageType::Blob;
    r.bytes =
        QByteArrayView(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
  }
  return r;
}

}  // namespace

Statement::Raw Statement::read(int index, bool text) const {
  return readValue(d_->stmt, index, text);
}

void Statement::readRow(Raw* out, const uint8_t* text) const {
  sqlite3_stmt* stmt = d_->stmt;
  for (int c = 0, n = d_->columns; c < n; ++c)
    out[c] = readValue(stmt, c, text[c]);
}

QByteArray Statement::asBlob(int index) const {
  const char* b = static_cast<const char*>(sqlite3_column_blob(d_->stmt, index));
  return QByteArray(b, sqlite3_column_bytes(d_->stmt, index));
}

QVariant Statement::value(int index) const {
  switch (sqlite3_column_type(d_->stmt, index)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(d_->stmt, index)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(d_->stmt, index));
    case SQLITE_TEXT:
      return QVariant(asText(index));
    case SQLITE_BLOB:
      return QVariant(asBlob(index));
    default:
      return QVariant();
  }
}

qint64 Statement::execute() {
  reset();
  while (step()) {
  }
  return d_->changes;
}

qint64 Statement::rowsAffected() const {
  return d_->changes;
}

}  // namespace zdb
