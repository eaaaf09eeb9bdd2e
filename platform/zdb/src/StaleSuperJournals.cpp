// A commit over several schemas writes a super-journal (main.db-mj...) naming each file's journal,
// and deleting it is the commit's very point. Killed before any journal named it, the journals
// are rolled back when next read, and the super-journal stays for good: nothing names it.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Internal.h"

namespace zdb {

namespace {

// The super-journal a hot journal names: recorded at its end, before the journal's magic. A
// journal whose header never got its magic is never rolled back, whatever it names.
QString superJournalOf(const QString& journal) {
  static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  QFile f(journal);
  if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || f.read(8) != kMagic ||
      !f.seek(f.size() - 16))
    return {};
  const QByteArray tail = f.read(16);
  if (tail.size() != 16 || tail.mid(8) != kMagic) return {};
  const auto* b = reinterpret_cast<const uchar*>(tail.constData());
  const qint64 length = qint64(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  if (length <= 0 || length > f.size() - 16 || !f.seek(f.size() - 16 - length)) return {};
  return QString::fromUtf8(f.read(length));
}

// Whether a hot journal the super-journal lists (where it was written, or beside the database)
// names it.
bool named(const QString& dir, const QString& super) {
  QFile f(super);
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QString self = QFileInfo(super).fileName();
  for (const QByteArray& listed : f.readAll().split('\0')) {
    if (listed.isEmpty()) continue;
    const QString path = QString::fromUtf8(listed);
    for (const QString& journal : {path, QDir(dir).filePath(QFileInfo(path).fileName())})
      if (QFileInfo(superJournalOf(journal)).fileName() == self) return true;
  }
  return false;
}

}  // namespace

void removeStaleSuperJournals(const QString& dir) {
  const QStringList supers =
      QDir(dir).entryList({QStringLiteral("main.db-mj*")}, QDir::Files | QDir::Hidden);
  if (supers.isEmpty()) return;
  // Only while every schema's write lock is held: no commit is under way then, and taking them
  // rolled back each journal left hot. Anyone writing now: left for another open.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QDir(dir).filePath("main.db").toUtf8().constData(), &db,
                      SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return;
  }
  bool attached = true;
  for (const char* s : kSchemas) {
    const QByteArray sql =
        QStringLiteral("ATTACH DATABASE '%1' AS %2")
            .arg(QDir(dir).filePath(QLatin1String(s) + ".db").replace("'", "''"), QLatin1String(s))
            .toUtf8();
    attached =
        attached && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (attached && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    for (const QString& s : supers) {
      const QString super = QDir(dir).filePath(s);
      if (!named(dir, super)) QFile::remove(super);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

}  // namespace zdb
