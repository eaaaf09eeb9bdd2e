// What a column's declared type holds, checked where every write lands: a VARCHAR2(n) or
// CHAR(n) takes n characters at most (ORA-12899), a text written into a number column is
// read as TO_NUMBER reads it in the session, or refused (ORA-01722), and one written into a DATE
// column is read by the session's date format, or refused (ORA-01858, ORA-01839, ...). Triggers
// made from the declared types of the connection's catalogue on every connection of the engine
// (TEMP: they call the engine's functions, so the files stay writable by a plain SQLite
// connection), so no statement passes around them.
#include <QHash>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "DialectFunction.h"
#include "Formats.h"
#include "Internal.h"
#include "ServerErrors.h"

namespace zdb::erp {

namespace {

struct Column {
  QString name;
  int maxLength = 0;  // characters, for VARCHAR2(n) and CHAR(n)
  bool number = false;
  bool date = false;
  int precision = 0;  // NUMBER(p, s): rounded to s places, at most p digits
  int scale = 0;
};

// The columns a check holds, from the catalogue's declared types.
QList<Column> columnsOf(const CatalogueTable& table) {
  QList<Column> out;
  for (const CatalogueColumn& col : table.columns) {
    const DeclaredType& d = col.declared;
    Column c{col.name};
    if (d.kind == DeclaredType::Varchar || d.kind == DeclaredType::Char) c.maxLength = d.length;
    if (d.kind == DeclaredType::Number) {
      c.precision = d.precision;
      c.scale = d.scale;
    }
    // INTEGER PRIMARY KEY is the row id: SQLite itself takes no text there.
    c.number = !col.rowId && d.type() == SqlType::Number;
    c.date = d.kind == DeclaredType::Date;
    if (c.maxLength > 0 || c.number || c.date) out << c;
  }
  return out;
}

QString quoted(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

// convert: whether a trigger may write the table back; its body names the table unqualified
// (SQLite allows no schema there), which is safe only when no other schema has that name.
QString tableTriggers(const QString& schema, const QString& table, const QList<Column>& columns,
                      bool convert, const QString& label) {
  QStringList tooLong, checks, sizedNames, text, numberNames, conversions;
  QStringList unstored, dateNames, dateConversions;
  // Names go between double quotes, a quote in them doubled.
  const auto esc = [](QString n) { return n.replace(u'"', QLatin1String("\"\"")); };
  const QString tableName = esc(table);
  for (Column c : columns) {
    const QString raw = c.name;
    c.name = esc(c.name);
    const QString ref = QStringLiteral("NEW.\"%1\"").arg(c.name);
    if (c.maxLength > 0) {
      sizedNames << u'"' + c.name + u'"';
      tooLong << QStringLiteral("length(%1) > %2").arg(ref).arg(c.maxLength);
      checks << QStringLiteral("zdb_column_too_large(%1, %2, %3, %4, %5)")
                    .arg(quoted(label), quoted(table), quoted(raw), ref)
                    .arg(c.maxLength);
    } else if (c.date) {
      dateNames << u'"' + c.name + u'"';
      unstored << QStringLiteral("zdb_unstored_date(%1)").arg(ref);
      dateConversions << QStringLiteral("\"%1\" = zdb_nls_date(\"%1\")").arg(c.name);
    } else if (c.precision > 0) {
      // Rounded to its scale as the server stores it, ORA-01438 past its precision.
      const auto cast = [&](const QString& x) {
        return QStringLiteral("zdb_cast_number(%1, %2, %3)").arg(x).arg(c.precision).arg(c.scale);
      };
      numberNames << u'"' + c.name + u'"';
      text << QStringLiteral("typeof(%1) = 'text' OR %1 IS NOT %2").arg(ref, cast(ref));
      conversions << QStringLiteral("\"%1\" = %2").arg(c.name, cast(u'"' + c.name + u'"'));
    } else {
      numberNames << u'"' + c.name + u'"';
      text << QStringLiteral("typeof(%1) = 'text'").arg(ref);
      conversions << QStringLiteral("\"%1\" = to_number(\"%1\")").arg(c.name);
    }
  }
  QString sql;
  const auto trigger = [&](const char* suffix, const char* when, const QString& event,
                           const QStringList& conditions, const QString& body) {
    sql += QStringLiteral(
               "CREATE TEMP TRIGGER IF NOT EXISTS \"zdb_%1_%2_%3\" %4 %5 ON %1.\"%2\"\n  WHEN "
               "%6\nBEGIN\n%7\nEND;\n")
               .arg(schema, tableName, QLatin1String(suffix), QLatin1String(when), event,
                    conditions.join(QStringLiteral(" OR ")), body);
  };
  if (!checks.isEmpty()) {
    const QString body = QStringLiteral("  SELECT %1;").arg(checks.join(QStringLiteral(", ")));
    trigger("TAMANHO_INS", "BEFORE", QStringLiteral("INSERT"), tooLong, body);
    trigger("TAMANHO_UPD", "BEFORE", "UPDATE OF " + sizedNames.join(QStringLiteral(", ")), tooLong,
            body);
  }
  // A BEFORE trigger cannot change the row: it is converted once written, in the same statement.
  const auto converted = [&](const char* insert, const char* update, const QStringList& names,
                             const QStringList& when, const QStringList& sets) {
    if (!convert || sets.isEmpty()) return;
    const QString body = QStringLiteral("  UPDATE \"%1\" SET %2 WHERE rowid = NEW.rowid;")
                             .arg(tableName, sets.join(QStringLiteral(", ")));
    trigger(insert, "AFTER", QStringLiteral("INSERT"), when, body);
    trigger(update, "AFTER", "UPDATE OF " + names.join(QStringLiteral(", ")), when, body);
  };
  converted("NUMERO_INS", "NUMERO_UPD", numberNames, text, conversions);
  converted("DATA_INS", "DATA_UPD", dateNames, unstored, dateConversions);
  return sql;
}

void fnColumnTooLarge(sqlite3_context* ctx, int, sqlite3_value** v) {
  const auto text = [&](int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[i])),
                             sqlite3_value_bytes(v[i]));
  };
  const int max = sqlite3_value_int(v[4]);
  if (sqlite3_value_type(v[3]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const qsizetype actual = text(3).size();
  if (actual <= max) return sqlite3_result_null(ctx);
  const QByteArray message =
      serverError(ServerError::ColumnValueTooLarge,
                  QStringLiteral("\"%1\".\"%2\".\"%3\" (actual: %4, maximum: %5)")
                      .arg(text(0), text(1), text(2))
                      .arg(actual)
                      .arg(max))
          .message()
          .toUtf8();
  sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

// What a text column is written: zdb_stored_text(x, n, date). A number is the server's text of
// it, a date (the writer says when the value is one) the session's text of it, and a CHAR(n)
// value is blank-padded to n; its length is the checks' to refuse.
void fnStoredText(sqlite3_context* ctx, int, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  const SessionFormat& f = connectionOf(ctx)->format;
  const qint64 pad = sqlite3_value_int64(v[1]);
  QDateTime dt;
  QString s;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    s = valueText(v[0], f);
  else if (sqlite3_value_int(v[2]) && looksLikeDate(v[0], &dt))
    s = formats::toCharDate(dt, formats::sessionMask(f));
  else if (pad <= 0)
    return sqlite3_result_value(ctx, v[0]);
  else
    s = argText(v[0]);
  if (s.size() < pad) s += QString(pad - s.size(), u' ');
  resultText(ctx, s);
}

}  // namespace

void registerColumnChecks(sqlite3* db, ConnectionData* cd) {
  // Pure: they only raise or convert, so the triggers and the writes may call them.
  createFunction(db, "zdb_column_too_large", 5, SQLITE_UTF8 | SQLITE_DETERMINISTIC, cd,
                 fnColumnTooLarge, true);
  createFunction(db, "zdb_stored_text", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, cd, fnStoredText,
                 true);
}

QString columnCheckTriggers(ConnectionData* cd) {
  // One file holds every schema's tables and the session's own (TEMP) ones; an unqualified name
  // in a trigger's body finds the TEMP table first, so a schema's table hidden by one is not
  // written back.
  const QHash<QString, CatalogueTable>& tables = catalogueTables(cd);
  struct Checked {
    const CatalogueTable* table;
    bool convert;
  };
  std::vector<Checked> checked;
  for (const CatalogueTable& t : tables)
    if (!t.view) checked.push_back({&t, true});
  for (const CatalogueTable& t : cd->hiddenTables)
    if (!t.view) checked.push_back({&t, false});
  // The schemas' tables first, each set by name, so the script is the same at every read.
  std::sort(checked.begin(), checked.end(), [](const Checked& a, const Checked& b) {
    return std::pair(a.table->session, a.table->name) < std::pair(b.table->session, b.table->name);
  });
  QString sql;
  for (const Checked& c : checked) {
    const CatalogueTable& t = *c.table;
    // Named by the server's schema in their errors.
    sql += tableTriggers(t.session ? QStringLiteral("temp") : QStringLiteral("main"), t.name,
                         columnsOf(t), c.convert,
                         t.session ? sessionTableSchema(t.name) : schemaOfTable(t.name));
  }
  return sql;
}

void dropColumnChecks(ConnectionData* cd, const QString& table) {
  // A table altered keeps no checks of its old columns: SQLite refuses to drop a column that a
  // trigger names, and a column added would be left out of the triggers already there. They are
  // made again, of the new columns, before the next statement.
  static const char* const kSuffixes[] = {"TAMANHO_INS", "TAMANHO_UPD", "NUMERO_INS",
                                          "NUMERO_UPD",  "DATA_INS",    "DATA_UPD"};
  const CatalogueTable* t = catalogueTable(cd, table);
  if (!t) return;
  QString sql;
  for (const char* suffix : kSuffixes)
    sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.\"zdb_%1_%2_%3\";\n")
               .arg(t->session ? QStringLiteral("temp") : QStringLiteral("main"),
                    QString(t->name).replace(u'"', QLatin1String("\"\"")), QLatin1String(suffix));
  cd->exec(sql.toUtf8().constData());
}

void addColumnChecks(ConnectionData* cd) {
  const QByteArray sql = columnCheckTriggers(cd).toUtf8();
  char* err = nullptr;
  if (sqlite3_exec(cd->db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    throw serverError(ServerError::ScriptFailed, QStringLiteral(" %1").arg(message));
  }
}

}  // namespace zdb::erp
