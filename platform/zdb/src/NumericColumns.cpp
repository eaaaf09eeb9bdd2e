// The names the translator may take for numbers or dates: a column declared numeric (DATE) in
// every table and view of the schemas that has one of that name. A text compared with such a
// number is converted as the server converts it; such a date met by text is the session's text.
#include <utility>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

void readNumericColumns(ConnectionData* cd) {
  cd->numericColumns.clear();
  cd->dateColumns.clear();
  cd->textColumns.clear();
  cd->tableColumns.clear();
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
        QHash<QString, SqlType>& types = cd->tableColumns[QString::fromUtf8(name).toUpper()];
        for (int i = 0; i < sqlite3_column_count(cols); ++i) {
          const QString column = QString::fromUtf8(sqlite3_column_name(cols, i)).toUpper();
          const bool numeric = numericDecl(QString::fromUtf8(sqlite3_column_decltype(cols, i)));
          // Types are written in either case, as the server reads them.
          const bool date = qstricmp(sqlite3_column_decltype(cols, i), "DATE") == 0;
          const bool text = typeFromDecl(QString::fromUtf8(sqlite3_column_decltype(cols, i))) ==
                            FieldType::String;
          types.insert(column, numeric ? SqlType::Number
                               : date  ? SqlType::Date
                               : text  ? SqlType::Text
                                       : SqlType::Unknown);
          for (auto [names, is] :
               {std::pair{&cd->numericColumns, numeric}, std::pair{&cd->dateColumns, date},
                std::pair{&cd->textColumns, text}}) {
            auto it = names->find(column);
            if (it == names->end())
              names->insert(column, is);
            else
              *it = *it && is;
          }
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

namespace {

const QHash<QString, bool>& columnsRead(ConnectionData* cd, const QHash<QString, bool>& names) {
  if (!cd->numericColumnsRead) {
    // Read with no statement's restrictions in force: the schemas' own reads only.
    const int readOnly = std::exchange(cd->readOnly, 0);
    readNumericColumns(cd);
    cd->readOnly = readOnly;
  }
  return names;
}

}  // namespace

bool numericColumn(ConnectionData* cd, const QString& upperName) {
  return columnsRead(cd, cd->numericColumns).value(upperName, false);
}

bool dateColumn(ConnectionData* cd, const QString& upperName) {
  return columnsRead(cd, cd->dateColumns).value(upperName, false);
}

const QHash<QString, SqlType>* tableColumns(ConnectionData* cd, const QString& upperTable) {
  columnsRead(cd, cd->textColumns);
  const auto it = cd->tableColumns.constFind(upperTable);
  return it == cd->tableColumns.constEnd() ? nullptr : &*it;
}

bool textColumn(ConnectionData* cd, const QString& upperName) {
  return columnsRead(cd, cd->textColumns).value(upperName, false);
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
