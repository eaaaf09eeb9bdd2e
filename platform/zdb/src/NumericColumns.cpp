// The names the translator may take for numbers: a column declared numeric in every table and
// view of the schemas that has one of that name. A text compared with such a column is
// converted as the server converts it.
#include <utility>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

void readNumericColumns(ConnectionData* cd) {
  cd->numericColumns.clear();
  const auto scan = [cd](const char* schema) {
    const QByteArray list =
        QByteArray("SELECT name FROM ") + schema + ".sqlite_master WHERE type IN ('table', 'view')";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(cd->db, list.constData(), -1, &st, nullptr) != SQLITE_OK)
      return sqlite3_finalize(st), void();
    QList<QByteArray> names;
    while (sqlite3_step(st) == SQLITE_ROW)
      names << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QByteArray& name : names) {
      if (name.startsWith("sqlite_")) continue;
      const QByteArray all = QByteArray("SELECT * FROM ") + schema + ".\"" + name + '"';
      sqlite3_stmt* cols = nullptr;
      if (sqlite3_prepare_v2(cd->db, all.constData(), -1, &cols, nullptr) == SQLITE_OK) {
        for (int i = 0; i < sqlite3_column_count(cols); ++i) {
          const QString column = QString::fromUtf8(sqlite3_column_name(cols, i)).toUpper();
          const bool numeric = numericDecl(QString::fromUtf8(sqlite3_column_decltype(cols, i)));
          auto it = cd->numericColumns.find(column);
          if (it == cd->numericColumns.end())
            cd->numericColumns.insert(column, numeric);
          else
            *it = *it && numeric;
        }
      }
      sqlite3_finalize(cols);
    }
  };
  scan("main");
  scan("temp");  // the session's own tables
  cd->numericColumnsRead = true;
}

}  // namespace

bool numericColumn(ConnectionData* cd, const QString& upperName) {
  if (!cd->numericColumnsRead) {
    // Read with no statement's restrictions in force: the schemas' own reads only.
    const int readOnly = std::exchange(cd->readOnly, 0);
    readNumericColumns(cd);
    cd->readOnly = readOnly;
  }
  return cd->numericColumns.value(upperName, false);
}

void checkNumberTexts(ConnectionData* cd, const QStringList& texts, const QString& statement) {
  if (texts.isEmpty()) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(cd->db, "SELECT to_number(?1)", -1, &st, nullptr) != SQLITE_OK)
    return sqlite3_finalize(st), void();
  for (const QString& t : texts) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(st);
      cd->raise(serverError(ServerError::InvalidNumber, QString(), statement));
    }
  }
  sqlite3_finalize(st);
}

}  // namespace zdb
