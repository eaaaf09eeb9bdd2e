// The connection's catalogue: every table's and view's columns with their declared types, read
// from the schemas when first asked and again after the connection changes one.
#include "Catalogue.h"

#include <QRegularExpression>
#include <utility>

#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

SqlType DeclaredType::type() const {
  switch (kind) {
    case Number:
    case Integer:
    case Float:
      return SqlType::Number;
    case Varchar:
    case Char:
      return SqlType::Text;
    case Date:
      return SqlType::Date;
    default:
      return SqlType::Unknown;
  }
}

QString DeclaredType::decl() const {
  switch (kind) {
    case Number:
      if (precision <= 0) return QStringLiteral("NUMBER");
      return QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale);
    case Integer:
      return QStringLiteral("INTEGER");
    case Float:
      return QStringLiteral("REAL");
    case Varchar:
      return QStringLiteral("VARCHAR2(%1)").arg(length > 0 ? length : 4000);
    case Char:
      return QStringLiteral("CHAR(%1)").arg(length > 0 ? length : 1);
    case Date:
      return QStringLiteral("DATE");
    default:
      return QString();
  }
}

DeclaredType DeclaredType::of(SqlType t) {
  DeclaredType d;
  d.kind = t == SqlType::Number ? Number
           : t == SqlType::Text ? Varchar
           : t == SqlType::Date ? Date
                                : None;
  return d;
}

DeclaredType declaredType(QStringView declIn) {
  static const QRegularExpression form(QStringLiteral(
      "^\\s*([A-Z_0-9 ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:(?:CHAR|BYTE)\\s*)?(?:,\\s*(-?\\d+)\\s*)?\\))?"
      "\\s*$"));
  const QString decl = declIn.toString().toUpper();
  DeclaredType d;
  const QRegularExpressionMatch m = form.match(decl);
  const QString word = m.hasMatch() ? m.captured(1).simplified() : decl.simplified();
  const int n = m.captured(2).toInt();
  using K = DeclaredType;
  static const QHash<QString, K::Kind> kinds{{QStringLiteral("VARCHAR2"), K::Varchar},
                                             {QStringLiteral("VARCHAR"), K::Varchar},
                                             {QStringLiteral("NVARCHAR2"), K::Varchar},
                                             {QStringLiteral("CHARACTER VARYING"), K::Varchar},
                                             {QStringLiteral("TEXT"), K::Varchar},
                                             {QStringLiteral("CHAR"), K::Char},
                                             {QStringLiteral("NCHAR"), K::Char},
                                             {QStringLiteral("CHARACTER"), K::Char},
                                             {QStringLiteral("NUMBER"), K::Number},
                                             {QStringLiteral("NUMERIC"), K::Number},
                                             {QStringLiteral("DECIMAL"), K::Number},
                                             {QStringLiteral("DEC"), K::Number},
                                             {QStringLiteral("NUM"), K::Number},
                                             {QStringLiteral("INTEGER"), K::Integer},
                                             {QStringLiteral("INT"), K::Integer},
                                             {QStringLiteral("SMALLINT"), K::Integer},
                                             {QStringLiteral("BIGINT"), K::Integer},
                                             {QStringLiteral("REAL"), K::Float},
                                             {QStringLiteral("FLOAT"), K::Float},
                                             {QStringLiteral("DOUBLE"), K::Float},
                                             {QStringLiteral("DOUBLE PRECISION"), K::Float},
                                             {QStringLiteral("DATE"), K::Date}};
  const auto it = kinds.constFind(word);
  if (it != kinds.constEnd()) {
    d.kind = *it;
    if (d.kind == K::Varchar || d.kind == K::Char) d.length = n;
    if (d.kind == K::Char && d.length == 0 && word != QLatin1String("TEXT")) d.length = 1;
    if (d.kind == K::Number) {
      d.precision = n;
      d.scale = m.captured(3).toInt();
    }
    return d;
  }
  if (word.isEmpty()) return d;
  // Other spellings as SQLite gives them their affinity: numbers stay numbers, a long text a text.
  const FieldType t = typeFromDecl(decl);
  d.kind = t == FieldType::Integer  ? K::Integer
           : t == FieldType::Float  ? K::Float
           : t == FieldType::String ? K::Varchar
                                    : K::Other;
  if (d.kind == K::Varchar) d.length = n;
  return d;
}

const CatalogueColumn* CatalogueTable::column(const QString& upperName) const {
  for (const CatalogueColumn& c : columns)
    if (c.name.compare(upperName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

namespace {

const QLatin1String kTypesMark("/* columns: ");

}  // namespace

QString viewTypesComment(const std::vector<DeclaredType>& types) {
  QStringList decls;
  for (const DeclaredType& t : types)
    decls << (t.kind == DeclaredType::None ? QStringLiteral("-") : t.decl());
  return kTypesMark + decls.join(QStringLiteral("; ")) + QStringLiteral(" */");
}

std::vector<DeclaredType> viewTypesIn(QStringView viewSql) {
  std::vector<DeclaredType> out;
  const qsizetype b = viewSql.indexOf(kTypesMark);
  if (b < 0) return out;
  const qsizetype from = b + kTypesMark.size();
  const qsizetype e = viewSql.indexOf(QLatin1String("*/"), from);
  if (e < 0) return out;
  for (QStringView d : viewSql.mid(from, e - from).split(u';'))
    out.push_back(d.trimmed() == QLatin1String("-") ? DeclaredType() : declaredType(d));
  return out;
}

namespace {

void readCatalogue(ConnectionData* cd) {
  cd->catalogue.clear();
  cd->hiddenTables.clear();
  const auto scan = [cd](const char* schema, bool session) {
    const QByteArray list = QByteArray("SELECT type, name, sql FROM ") + schema +
                            ".sqlite_master WHERE type IN ('table', 'view')";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(cd->db, list.constData(), -1, &st, nullptr) != SQLITE_OK)
      return sqlite3_finalize(st), void();
    struct Entry {
      bool view;
      QByteArray name;
      QString sql;
    };
    std::vector<Entry> entries;
    while (sqlite3_step(st) == SQLITE_ROW)
      entries.push_back(
          {qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "view") == 0,
           QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
    sqlite3_finalize(st);
    for (const Entry& entry : entries) {
      if (entry.name.startsWith("sqlite_")) continue;
      const QByteArray all = QByteArray("SELECT * FROM ") + schema + ".\"" + entry.name + '"';
      sqlite3_stmt* cols = nullptr;
      if (sqlite3_prepare_v2(cd->db, all.constData(), -1, &cols, nullptr) == SQLITE_OK) {
        // A session's own table stands for the schemas' one of its name; the column checks
        // still hold that one.
        const QString key = QString::fromUtf8(entry.name).toUpper();
        if (session && cd->catalogue.contains(key))
          cd->hiddenTables.insert(key, cd->catalogue.take(key));
        CatalogueTable& table = cd->catalogue[key];
        table = CatalogueTable();
        table.name = QString::fromUtf8(entry.name);
        table.view = entry.view;
        table.session = session;
        const std::vector<DeclaredType> typed =
            entry.view ? viewTypesIn(entry.sql) : std::vector<DeclaredType>();
        const int count = sqlite3_column_count(cols);
        for (int i = 0; i < count; ++i) {
          CatalogueColumn c{
              QString::fromUtf8(sqlite3_column_name(cols, i)),
              size_t(count) == typed.size()
                  ? typed[size_t(i)]
                  : declaredType(QString::fromUtf8(sqlite3_column_decltype(cols, i)))};
          if (!entry.view && c.declared.kind == DeclaredType::Integer) {
            int key = 0;
            const QByteArray column = c.name.toUtf8();
            sqlite3_table_column_metadata(cd->db, schema, entry.name.constData(),
                                          column.constData(), nullptr, nullptr, nullptr, &key,
                                          nullptr);
            c.rowId = key && qstricmp(sqlite3_column_decltype(cols, i), "INTEGER") == 0;
          }
          table.types.insert(c.name.toUpper(), c.declared.type());
          table.columns.push_back(std::move(c));
        }
      }
      sqlite3_finalize(cols);
    }
  };
  scan("main", false);
  scan("temp", true);
  cd->catalogueRead = true;
}

}  // namespace

const QHash<QString, CatalogueTable>& catalogueTables(ConnectionData* cd) {
  if (!cd->catalogueRead) {
    // Read with no statement's restrictions in force: the schemas' own reads only.
    const int readOnly = std::exchange(cd->readOnly, 0);
    readCatalogue(cd);
    cd->readOnly = readOnly;
  }
  return cd->catalogue;
}

const CatalogueTable* catalogueTable(ConnectionData* cd, const QString& upperTable) {
  const QHash<QString, CatalogueTable>& tables = catalogueTables(cd);
  const auto it = tables.constFind(upperTable);
  return it == tables.constEnd() ? nullptr : &*it;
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
