// A database folder of an earlier version held main.db and one file per schema, attached, in
// SQLite's rollback journals: only they make a commit over several files atomic, and with them
// a commit waits for every reader of its files (a long report on another desktop kept a save
// waiting, then failing). Now one file in write-ahead-log mode holds every schema: readers
// read the last commit while a writer commits at once, and a commit is atomic over all of it.
// A folder of the earlier layout is converted when it is first opened: its rows copied into a
// new file beside it, that file put in place of main.db in one rename, the earlier files kept
// in attached-files-layout/. Stopped at any point, the folder is either the earlier one (the
// next open converts it again) or the new one (the next open finishes moving the earlier
// files aside).
#include <QHash>
#include <QSet>

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "FolderFiles.h"
#include "Internal.h"
#include "ServerErrors.h"
#include "SqlNames.h"

namespace zdb {

namespace {

const QString kEarlierFolder = QStringLiteral("attached-files-layout");

[[noreturn]] void cannotConvert(const QString& dir, const QString& why) {
  throw Error(kNotConnected,
              QStringLiteral("the ERP database in %1 is of an earlier layout (a file per schema) "
                             "and could not be converted to one file: %2; its files are as "
                             "they were")
                  .arg(folderFiles::shown(dir), why));
}

QString schemaFile(const QString& dir, const char* schema) {
  return dir + u'/' + QLatin1String(schema) + QStringLiteral(".db");
}

QStringList earlierFilesIn(const QString& dir) {
  QStringList files;
  for (const char* s : kSchemas)
    if (folderFiles::exists(schemaFile(dir, s))) files << schemaFile(dir, s);
  return files;
}

int userVersion(const QString& file) {
  sqlite3* db = nullptr;
  int v = -1;
  if (sqlite3_open_v2(folderFiles::native(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, kWriterLockWaitMs);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return v;
}

// The earlier files kept: a second name for each (a copy where the folder takes no links).
bool keep(const QString& file, const QString& folder) {
  const QString target = folder + file.mid(file.lastIndexOf(u'/'));
  if (folderFiles::exists(target)) return true;
  if (::link(folderFiles::native(file).constData(), folderFiles::native(target).constData()) == 0)
    return true;
  return folderFiles::copy(file, target);
}

// After the rename: the earlier schema files leave the folder, kept aside.
void moveEarlierFilesAside(const QString& dir) {
  const QString folder = dir + u'/' + kEarlierFolder;
  folderFiles::makeFolders(folder);
  for (const QString& f : earlierFilesIn(dir))
    if (keep(f, folder)) {
      folderFiles::remove(f);
      folderFiles::remove(f + QStringLiteral("-journal"));
    }
}

class Sqlite {
 public:
  explicit Sqlite(const QString& file) {
    if (sqlite3_open_v2(folderFiles::native(file).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      fail(file);
    sqlite3_busy_timeout(db_, kWriterLockWaitMs);
  }
  ~Sqlite() { sqlite3_close_v2(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  bool exec(const QString& sql) { return exec(sql.toUtf8()); }
  bool exec(const QByteArray& sql) {
    return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // A file attached by the bytes the system knows it by.
  bool attach(const QString& file, const char* as) {
    return exec("ATTACH DATABASE '" + folderFiles::native(file).replace("'", "''") + "' AS " + as);
  }
  QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
  QStringList column(const QString& sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  [[noreturn]] void fail(const QString& file) {
    const QString why = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "cannot open");
    sqlite3_close_v2(db_);
    throw Error(kNotConnected,
                QStringLiteral("cannot open %1: %2").arg(folderFiles::shown(file), why));
  }
  sqlite3* db_ = nullptr;
};

// The rows of every earlier schema into the new file (attached as conv, the seed in it
// already), table by table in the seed's order so that a child meets its parent.
void copyRows(Sqlite& db, const QString& dir) {
  QHash<QString, QString> schemaOf;  // table, upper case → the earlier schema holding it
  for (const char* s : kSchemas)
    for (const QString& t : db.column(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE "
                                                     "type = 'table' AND name NOT LIKE 'sqlite%'")
                                          .arg(QLatin1String(s)))) {
      // The key lists are each session's own now: nothing of them outlives a session.
      if (t.compare(QLatin1String("CLAUSULA_IN"), Qt::CaseInsensitive) == 0) continue;
      if (schemaOf.contains(t.toUpper()))
        cannotConvert(dir, QStringLiteral("table %1 is in schemas %2 and %3")
                               .arg(t, schemaOf[t.toUpper()].toUpper(), QString(s).toUpper()));
      schemaOf.insert(t.toUpper(), QLatin1String(s));
    }
  QStringList order = db.column(QStringLiteral(
      "SELECT name FROM conv.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
      "ORDER BY rowid"));
  QSet<QString> inSeed;
  for (const QString& t : order)
    inSeed.insert(t.toUpper());
  for (auto it = schemaOf.begin(); it != schemaOf.end(); ++it) {
    if (inSeed.contains(it.key())) continue;
    // A table the seed does not know (added by hand): made as it was, its rows kept.
    const QStringList create = db.column(
        QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE type = 'table' AND upper(name) = "
                       "'%2'")
            .arg(it.value(), it.key()));
    QString sql = create.value(0);
    const qsizetype at = sql.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive);
    if (at < 0 || !db.exec(sql.insert(at + 5, QStringLiteral(" conv."))))
      cannotConvert(
          dir, QStringLiteral("table %1.%2: %3").arg(it.value().toUpper(), it.key(), db.error()));
    order << it.key();
  }
  for (const QString& table : order) {
    const QString schema = schemaOf.value(table.toUpper());
    if (schema.isEmpty()) continue;
    const QStringList earlier =
        db.column(QStringLiteral("SELECT name FROM pragma_table_info(%1, %2)")
                      .arg(u'\'' + table + u'\'', u'\'' + schema + u'\''));
    QSet<QString> now;
    for (const QString& c : db.column(QStringLiteral("SELECT name FROM pragma_table_info('%1', "
                                                     "'conv')")
                                          .arg(table)))
      now.insert(c.toUpper());
    QStringList columns;
    for (const QString& c : earlier) {
      if (!now.contains(c.toUpper()))
        cannotConvert(dir, QStringLiteral("column %1 of %2.%3 is not in this version's schema")
                               .arg(c, schema.toUpper(), table));
      columns << sqlNames::quoted(c);
    }
    const QString list = columns.join(QStringLiteral(", "));
    // The earlier file's rows, not the seed's, are the database's (the error translations).
    if (!db.exec(QStringLiteral("DELETE FROM conv.%1").arg(sqlNames::quoted(table))) ||
        !db.exec(QStringLiteral("INSERT INTO conv.%1 (%2) SELECT %2 FROM %3.%1")
                     .arg(sqlNames::quoted(table), list, schema)))
      cannotConvert(dir,
                    QStringLiteral("rows of %1.%2: %3").arg(schema.toUpper(), table, db.error()));
  }
}

void removeWork(const QString& work) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    folderFiles::remove(work + QLatin1String(suffix));
}

void convert(const QString& dir) {
  const QString mainFile = dir + QStringLiteral("/main.db");
  const QString work = dir + QStringLiteral("/main.db.converting");
  removeWork(work);
  try {
    {
      // The seed's text names no schema: it is made in the new file through a connection of
      // its own, before that file is attached beside the earlier ones.
      Sqlite seeded(work);
      if (!seeded.exec(QStringLiteral("BEGIN;\n") + erp::seedScript() +
                       QStringLiteral("\nCOMMIT;")))
        cannotConvert(dir, QStringLiteral("the seed: %1").arg(seeded.error()));
    }
    Sqlite db(mainFile);
    for (const char* s : kSchemas)
      if (!db.attach(schemaFile(dir, s), s)) cannotConvert(dir, db.error());
    if (!db.attach(work, "conv")) cannotConvert(dir, db.error());
    // No earlier program writes meanwhile; readers go on reading the earlier files.
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE")))
      cannotConvert(dir, QStringLiteral("it is in use (%1): close every desktop of it and open it "
                                        "again")
                             .arg(db.error()));
    // Converted by another program while this one waited: main.db is another file now.
    if (userVersion(mainFile) >= kOneFileLayout) {
      db.exec(QStringLiteral("ROLLBACK"));
      removeWork(work);
      return;
    }
    copyRows(db, dir);
    if (!db.exec(QStringLiteral("PRAGMA conv.user_version = %1").arg(kOneFileLayout)) ||
        !db.exec(QStringLiteral("COMMIT")))
      cannotConvert(dir, db.error());
    if (!db.exec(QStringLiteral("PRAGMA conv.journal_mode = WAL")) ||
        !db.exec(QStringLiteral("DETACH DATABASE conv")))
      cannotConvert(dir, db.error());
    const QString folder = dir + u'/' + kEarlierFolder;
    folderFiles::removeAll(folder);  // left by a conversion stopped before its rename
    const QString notKept =
        QStringLiteral("cannot keep the earlier files in %1").arg(folderFiles::shown(folder));
    if (!folderFiles::makeFolders(folder) || !keep(mainFile, folder)) cannotConvert(dir, notKept);
    for (const char* s : kSchemas)
      if (!keep(schemaFile(dir, s), folder)) cannotConvert(dir, notKept);
    // The point of the conversion: from here on the folder is of one file.
    if (!folderFiles::rename(work, mainFile))
      cannotConvert(dir, QString::fromLocal8Bit(strerror(errno)));
  } catch (...) {
    removeWork(work);
    throw;
  }
  moveEarlierFilesAside(dir);
  qInfo(
      "zdb: the ERP database in %s now keeps every schema in main.db; the earlier files are "
      "in %s",
      qPrintable(folderFiles::shown(dir)),
      qPrintable(folderFiles::shown(dir + u'/' + kEarlierFolder)));
}

}  // namespace

void convertEarlierLayout(const QString& dir) {
  const QString mainFile = dir + QStringLiteral("/main.db");
  if (!folderFiles::exists(mainFile) || earlierFilesIn(dir).isEmpty()) return;
  if (userVersion(mainFile) >= kOneFileLayout) return moveEarlierFilesAside(dir);
  // SQLite would create a missing schema file empty: the data would be gone without a word.
  for (const char* s : kSchemas)
    if (!folderFiles::exists(schemaFile(dir, s)))
      throw Error(kNotConnected,
                  QStringLiteral("the ERP database in %1 has no file for schema %2 (%3)")
                      .arg(folderFiles::shown(dir), QString::fromLatin1(s).toUpper(),
                           folderFiles::shown(schemaFile(dir, s))));
  removeStaleSuperJournals(dir);
  convert(dir);
}

}  // namespace zdb
