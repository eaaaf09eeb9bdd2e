// A commit over several schemas writes a super-journal (main.db-mj...) naming each file's journal,
// and deleting it is the commit's very point. Killed before any journal named it, the journals
// are rolled back when next read, and the super-journal stays for good: nothing names it.
#include "FolderFiles.h"
#include "Internal.h"
#include "rtl/NativeFileName.h"

namespace zdb {

namespace {

// The super-journal a hot journal names: recorded at its end, before the journal's magic. A
// journal whose header never got its magic is never rolled back, whatever it names.
QString superJournalOf(const QString& journal) {
  static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  const QByteArray f = folderFiles::readAll(journal);
  if (f.size() < 16 || !f.startsWith(kMagic)) return {};
  const QByteArray tail = f.right(16);
  if (tail.mid(8) != kMagic) return {};
  const auto* b = reinterpret_cast<const uchar*>(tail.constData());
  const qint64 length = qint64(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  if (length <= 0 || length > f.size() - 16) return {};
  return FileNameFromNative(f.mid(f.size() - 16 - length, length));
}

// Whether a hot journal the super-journal lists (where it was written, or beside the database)
// names it.
bool named(const QString& dir, const QString& super) {
  if (!folderFiles::exists(super)) return true;
  const auto fileName = [](const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); };
  const QString self = fileName(super);
  for (const QByteArray& listed : folderFiles::readAll(super).split('\0')) {
    if (listed.isEmpty()) continue;
    const QString path = FileNameFromNative(listed);
    for (const QString& journal : {path, dir + u'/' + fileName(path)})
      if (fileName(superJournalOf(journal)) == self) return true;
  }
  return false;
}

}  // namespace

void removeStaleSuperJournals(const QString& dir) {
  const QStringList supers = folderFiles::namesIn(dir, QStringLiteral("main.db-mj"));
  if (supers.isEmpty()) return;
  // Only while every schema's write lock is held: no commit is under way then, and taking them
  // rolled back each journal left hot. Anyone writing now: left for another open.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(folderFiles::native(dir + QStringLiteral("/main.db")).constData(), &db,
                      SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return;
  }
  bool attached = true;
  for (const char* s : kSchemas) {
    // The file's bytes as the system has them, inside the literal.
    const QByteArray sql =
        "ATTACH DATABASE '" +
        folderFiles::native(dir + u'/' + QLatin1String(s) + ".db").replace("'", "''") + "' AS " + s;
    attached =
        attached && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (attached && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    for (const QString& s : supers) {
      const QString super = dir + u'/' + s;
      if (!named(dir, super)) folderFiles::remove(super);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

}  // namespace zdb
