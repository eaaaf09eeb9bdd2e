// A database folder made by an earlier build opens on this one: what this build's seed has and
// the folder lacks (a table with its rows, a column, an index, a trigger, a view) is added when
// the folder is opened, as the ERP's upgrade scripts add it on the server, in one transaction
// that keeps every row. What cannot be added is refused naming it, the folder left as it was.
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <cstring>
#include <optional>

#include "FolderFiles.h"
#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

// The seed's objects as SQLite keeps them, without schemas.
struct SeedObject {
  QString type, name, table, sql;
};
struct SeedTable {
  QString name, sql;
  QStringList columns;                  // upper case, in their order
  QHash<QString, QString> definitions;  // column → its definition as the seed writes it
};
struct Seed {
  std::vector<SeedTable> tables;    // in the seed's order
  std::vector<SeedObject> objects;  // indexes, triggers and views
  QByteArray image;                 // the seed's database, its file's bytes
};

// The cells of a query's rows, row after row; *read false when it could not be read whole.
QStringList rowsOf(sqlite3* db, const char* sql, int columns = 1, bool* read = nullptr) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      for (int i = 0; i < columns; ++i)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  sqlite3_finalize(st);
  if (read) *read = rc == SQLITE_DONE;
  return out;
}

// The column definitions of a CREATE TABLE, as written ("DESCRICAO VARCHAR2(60)"), by name;
// the table's own constraints left out.
QHash<QString, QString> columnDefinitions(const QString& written) {
  QHash<QString, QString> out;
  // Its comments left out ("-- P pending, I printed" holds commas).
  QString create;
  QChar quote;
  for (qsizetype i = 0; i < written.size(); ++i) {
    const QChar c = written[i];
    if (quote.isNull() && c == u'-' && written.mid(i, 2) == u"--") {
      while (i < written.size() && written[i] != u'\n')
        ++i;
      create += u' ';
      continue;
    }
    if (quote.isNull() && c == u'/' && written.mid(i, 2) == u"/*") {
      const qsizetype end = written.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? written.size() : end + 1;
      create += u' ';
      continue;
    }
    if (!quote.isNull() && c == quote)
      quote = QChar();
    else if (quote.isNull() && (c == u'\'' || c == u'"'))
      quote = c;
    create += c;
  }
  const qsizetype open = create.indexOf(u'(');
  const qsizetype close = create.lastIndexOf(u')');
  if (open < 0 || close < open) return out;
  QStringList parts;
  int depth = 0;
  qsizetype from = open + 1;
  for (qsizetype i = from; i < close; ++i) {
    const QChar c = create[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (c == u',' && depth == 0) {
      parts << create.mid(from, i - from).trimmed();
      from = i + 1;
    }
  }
  parts << create.mid(from, close - from).trimmed();
  for (const QString& p : parts) {
    QString name = p.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QString word = name.toUpper();
    if (word == u"PRIMARY" || word == u"UNIQUE" || word == u"CHECK" || word == u"FOREIGN" ||
        word == u"CONSTRAINT")
      continue;
    if (name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
    out.insert(name.toUpper(), p);
  }
  return out;
}

// Read once per process from a database of the seed alone.
const Seed& seed() {
  static const Seed s = [] {
    Seed out;
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    const QByteArray script = erp::seedScript().toUtf8();
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const QString why = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_close(db);
      throw Error(kNotConnected, QStringLiteral("the seed cannot be read: %1").arg(why));
    }
    const QStringList tables = rowsOf(db,
                                      "SELECT name, sql FROM sqlite_schema WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite%' ORDER BY rowid",
                                      2);
    for (qsizetype i = 0; i + 1 < tables.size(); i += 2) {
      SeedTable t{tables[i], tables[i + 1], {}, columnDefinitions(tables[i + 1])};
      const QString info = QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t.name);
      for (const QString& c : rowsOf(db, info.toUtf8().constData()))
        t.columns << c.toUpper();
      out.tables.push_back(std::move(t));
    }
    const QStringList objects = rowsOf(db,
                                       "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE "
                                       "type IN ('index', 'trigger', 'view') AND sql IS NOT NULL "
                                       "ORDER BY rowid",
                                       4);
    for (qsizetype i = 0; i + 3 < objects.size(); i += 4)
      out.objects.push_back({objects[i], objects[i + 1], objects[i + 2], objects[i + 3]});
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    out.image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    if (out.image.isEmpty())
      throw Error(kNotConnected, QStringLiteral("the seed cannot be read: out of memory"));
    return out;
  }();
  return s;
}

// The seed's text as a number for the folder's header, the same on every machine; never 0,
// which a folder that was never compared holds.
qint32 seedFingerprint() {
  static const qint32 value = [] {
    const QByteArray sha =
        QCryptographicHash::hash(erp::seedScript().toUtf8(), QCryptographicHash::Sha1);
    qint32 v = 0;
    std::memcpy(&v, sha.constData(), sizeof v);
    return v == 0 ? 1 : v;
  }();
  return value;
}

// What the folder's file holds: its objects' names and its tables' columns, upper case.
struct FolderSchema {
  QSet<QString> objects;
  QHash<QString, QSet<QString>> columns;
};

// Empty when the file cannot be read (the engine's own open tells why).
std::optional<FolderSchema> folderSchema(sqlite3* db) {
  FolderSchema f;
  bool read = false;
  for (const QString& n : rowsOf(db, "SELECT name FROM main.sqlite_schema", 1, &read))
    f.objects.insert(n.toUpper());
  if (!read) return std::nullopt;
  const QStringList cells = rowsOf(db,
                                   "SELECT m.name, p.name FROM main.sqlite_schema m, "
                                   "pragma_table_info(m.name, 'main') p WHERE m.type = 'table'",
                                   2, &read);
  if (!read) return std::nullopt;
  for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
    f.columns[cells[i].toUpper()].insert(cells[i + 1].toUpper());
  return f;
}

// A seed table whose name the folder gives a view is the folder's own: left as it is, with
// the seed's indexes and triggers on it.
bool heldOtherwise(const FolderSchema& f, const QString& table) {
  return !f.columns.contains(table.toUpper()) && f.objects.contains(table.toUpper());
}

bool upToDate(const FolderSchema& f) {
  for (const SeedTable& t : seed().tables) {
    if (heldOtherwise(f, t.name)) continue;
    const auto it = f.columns.constFind(t.name.toUpper());
    if (it == f.columns.cend()) return false;
    for (const QString& c : t.columns)
      if (!it->contains(c)) return false;
  }
  for (const SeedObject& o : seed().objects)
    if (!f.objects.contains(o.name.toUpper()) && !heldOtherwise(f, o.table)) return false;
  return true;
}

QString inSchema(const QString& table) {
  const QString schema = erp::schemaOfTable(table);
  return (schema == u"MAIN" ? QString() : schema + u'.') + table.toUpper();
}

class Upgrade {
 public:
  explicit Upgrade(const QString& dir) : dir_(dir) {}
  ~Upgrade() { sqlite3_close_v2(db_); }
  Upgrade(const Upgrade&) = delete;
  Upgrade& operator=(const Upgrade&) = delete;

  void run() {
    const QByteArray file = folderFiles::native(dir_ + QStringLiteral("/main.db"));
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      return;  // the engine's own open tells why
    sqlite3_busy_timeout(db_, kWriterLockWaitMs);
    // Reading the seed costs a quarter of an open: a folder found up to date with this seed
    // carries its fingerprint and is not compared again.
    if (stamp() == seedFingerprint()) return;
    const std::optional<FolderSchema> f = folderSchema(db_);
    if (!f) return;
    if (upToDate(*f)) return markUpToDate();
    // The seed's rows of a table the folder lacks come from the seed's database, attached from
    // its bytes: its text names no schema to make it in. A copy of them, since the write lock
    // below is taken on every attached database and a read-only one refuses it.
    const QByteArray& image = seed().image;
    if (!exec("ATTACH DATABASE ':memory:' AS zdb_seed"))
      refuse(QStringLiteral("the seed: %1").arg(error()));
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!bytes) refuse(QStringLiteral("the seed: out of memory"));
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    // Freed by SQLite, also when it fails.
    if (sqlite3_deserialize(db_, "zdb_seed", bytes, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK)
      refuse(QStringLiteral("the seed: %1").arg(error()));
    if (sqlite3_db_readonly(db_, "main") == 1) refuse(QStringLiteral("main.db cannot be written"));
    if (!exec("BEGIN IMMEDIATE"))
      refuse(QStringLiteral("it is in use (%1): close every desktop of it and open it again")
                 .arg(error()));
    // Brought up to date by another program while this one waited.
    const std::optional<FolderSchema> read = folderSchema(db_);
    if (!read) refuse(error());
    const FolderSchema& folder = *read;
    QStringList added;
    for (const SeedTable& t : seed().tables) {
      if (heldOtherwise(folder, t.name)) continue;
      const auto it = folder.columns.constFind(t.name.toUpper());
      if (it == folder.columns.cend()) {
        if (!exec(t.sql) || !exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM "
                                                 "zdb_seed.\"%1\"")
                                      .arg(t.name)))
          refuse(QStringLiteral("table %1 cannot be added (%2)").arg(inSchema(t.name), error()));
        added << QStringLiteral("table %1").arg(inSchema(t.name));
        continue;
      }
      for (const QString& c : t.columns) {
        if (it->contains(c)) continue;
        if (!exec(QStringLiteral("ALTER TABLE main.\"%1\" ADD COLUMN %2")
                      .arg(t.name, t.definitions.value(c, c))))
          refuse(QStringLiteral("column %1 of %2 cannot be added (%3)")
                     .arg(c, inSchema(t.name), error()));
        added << QStringLiteral("column %1.%2").arg(inSchema(t.name), c);
      }
    }
    for (const SeedObject& o : seed().objects) {
      if (folder.objects.contains(o.name.toUpper()) || heldOtherwise(folder, o.table)) continue;
      if (!exec(o.sql))
        refuse(QStringLiteral("%1 %2 of %3 cannot be added (%4)")
                   .arg(o.type, o.name.toUpper(), inSchema(o.table), error()));
      added << QStringLiteral("%1 %2").arg(o.type, o.name.toUpper());
    }
    if (!exec("COMMIT")) refuse(error());
    exec("DETACH DATABASE zdb_seed");
    markUpToDate();
    if (!added.isEmpty())
      qInfo("zdb: the ERP database in %s was brought up to this version: %s added",
            qPrintable(folderFiles::shown(dir_)), qPrintable(added.join(QStringLiteral(", "))));
  }

 private:
  qint32 stamp() const {
    sqlite3_stmt* st = nullptr;
    qint32 value = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
  }
  // A folder that cannot be written keeps no stamp and is compared at every open.
  void markUpToDate() {
    exec(QStringLiteral("PRAGMA main.application_id = %1").arg(seedFingerprint()));
  }
  bool exec(const QString& sql) {
    return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
  [[noreturn]] void refuse(const QString& why) {
    const QString reason = why;
    exec("ROLLBACK");
    throw Error(kNotConnected,
                QStringLiteral("the ERP database in %1 is of an earlier version and could not be "
                               "brought up to this one: %2; its files are as they were")
                    .arg(folderFiles::shown(dir_), reason));
  }

  QString dir_;
  sqlite3* db_ = nullptr;
};

}  // namespace

void bringUpToSeed(const QString& dir) {
  Upgrade(dir).run();
}

}  // namespace zdb
