#include "db/TQuery.h"

#include <QHash>
#include <QScopeGuard>
#include <QVariant>

#include <iterator>
#include <limits>

#include "Convert.h"
#include "DbError.h"
#include "RecordStore.h"
#include "db/TDatabase.h"
#include "rtl/Exceptions.h"
#include "zdb/Connection.h"
#include "zdb/Statement.h"
#include "zdb/Value.h"

using db::detail::Cell;
using db::detail::CellKind;
using db::detail::engine;

// --- SqlLines ------------------------------------------------------------------------------

namespace db {

void SqlLines::changed() {
  if (m_onChange) m_onChange();
}
void SqlLines::SetStrings(int index, const QString& s) {
  m_lines[index] = s;
  changed();
}
int SqlLines::Add(const QString& s) {
  const int i = m_lines.Add(s);
  changed();
  return i;
}
void SqlLines::AddStrings(const TStringList& lines) {
  m_lines.AddStrings(lines);
  changed();
}
void SqlLines::Insert(int index, const QString& s) {
  m_lines.Insert(index, s);
  changed();
}
void SqlLines::Delete(int index) {
  m_lines.Delete(index);
  changed();
}
void SqlLines::Clear() {
  m_lines.Clear();
  changed();
}
void SqlLines::SetText(const QString& text) {
  m_lines.SetText(text);
  changed();
}
void SqlLines::Assign(const TStringList& lines) {
  m_lines = lines;
  changed();
}

}  // namespace db

// --- TQuery --------------------------------------------------------------------------------

TQuery::TQuery(QObject* owner) : TDataSet(owner) {
  m_sql.m_onChange = [this] { sqlChanged(); };
}

TQuery::~TQuery() {
  m_sql.m_onChange = nullptr;
  if (Active()) {
    BeforeClose = AfterClose = nullptr;  // events of a half-destroyed owner must not run
    Close();
  }
}

void TQuery::sqlChanged() {
  Close();
  UnPrepare();
  m_paramsStale = true;
}

void TQuery::Prepare() {
  zdb::Connection* conn = Database()->Connection();
  const QString sql = m_sql.Text();
  m_prepared = engine([&] { return std::make_unique<zdb::Statement>(conn->prepare(sql, use())); });
  m_preparedOn = conn;
}

void TQuery::UnPrepare() {
  m_prepared.reset();
  m_preparedOn = nullptr;
}

TParams& TQuery::Params() {
  if (m_paramsStale) {
    m_paramsStale = false;
    m_params.Clear();
    for (const QString& name : TParams::ParseSQL(m_sql.Text()))
      m_params.CreateParam(ftUnknown, name);
  }
  return m_params;
}

void TQuery::SetDatabaseName(const QString& name) {
  if (name == m_databaseName) return;
  Close();
  UnPrepare();
  m_databaseName = name;
}

void TQuery::SetDatabase(TDatabase* database) {
  if (database == m_pinned) return;
  Close();
  UnPrepare();
  m_pinned = database;
  if (database) m_databaseName = database->DatabaseName();
}

TDatabase* TQuery::Database() {
  TDatabase* db = m_pinned ? m_pinned.data() : nullptr;
  if (!db) {
    if (m_databaseName.isEmpty()) DatabaseError(QStringLiteral("No database name"));
    db = TDatabase::FindDatabase(m_databaseName);
    if (!db) DatabaseError(QStringLiteral("Unknown database '%1'").arg(m_databaseName));
  }
  if (!db->Connected()) db->Open();
  return db;
}

namespace {

QVariant bindValue(const TParam& p) {
  const Variant v = p.Value();
  if (v.IsNull() || v.IsEmpty()) return QVariant();
  TFieldType type = p.DataType();
  if (type == ftUnknown) {
    switch (v.Type()) {
      case VarType::Date:
        type = ftDateTime;
        break;
      case VarType::Single:
      case VarType::Double:
      case VarType::Currency:
        type = ftFloat;
        break;
      case VarType::Boolean:
        type = ftBoolean;
        break;
      default:
        type = v.IsString() ? ftString : ftLargeint;
    }
  }
  if (db::isStringType(type) || type == ftMemo || type == ftWideMemo || type == ftFmtMemo)
    return v.AsString();
  if (db::isIntegerType(type)) return QVariant(qlonglong(v.AsInt64()));
  if (db::isFloatType(type)) return v.AsDouble();
  if (type == ftBoolean) return QVariant(qlonglong(v.AsBool() ? 1 : 0));
  if (db::isDateType(type)) {
    // The engine keeps dates as text; a text value is passed as typed.
    if (v.IsString()) {
      TDateTime dt;
      if (!db::detail::textToDateTime(v.AsString(), dt))
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(v.AsString()));
      return db::detail::engineDateText(dt);
    }
    return db::detail::engineDateText(v.AsDateTime());
  }
  if (db::isBlobType(type) || type == ftBytes || type == ftVarBytes)
    return zdb::blobValue(p.AsBlob().isNull() ? v.AsString().toLatin1() : p.AsBlob());
  return v.IsString() ? QVariant(v.AsString()) : QVariant(v.AsDouble());
}

// Field type of a result column from the engine's kind and the declared type.
TFieldType declaredType(zdb::FieldType kind, const QString& decl) {
  // Every open asks for every column: the declared type is read without a copy of its own.
  const auto has = [&decl](const char* word) {
    return decl.contains(QLatin1String(word), Qt::CaseInsensitive);
  };
  switch (kind) {
    case zdb::FieldType::Integer:
      if (has("SMALLINT")) return ftSmallint;
      if (has("BIGINT")) return ftLargeint;
      if (has("BOOL")) return ftBoolean;
      return ftInteger;
    case zdb::FieldType::Float:
      if (has("MONEY") || has("CURRENCY")) return ftCurrency;
      if (has("NUMERIC") || has("DECIMAL")) return ftBCD;
      return ftFloat;
    case zdb::FieldType::Date:
      return decl.compare(QLatin1String("TIME"), Qt::CaseInsensitive) == 0 ? ftTime : ftDateTime;
    case zdb::FieldType::Blob:
      return ftBlob;
    case zdb::FieldType::Memo:
      return ftMemo;
    case zdb::FieldType::String:
      return ftString;
    case zdb::FieldType::Unknown:
      break;
  }
  return ftUnknown;
}

// A parameter without a value stops the open, except in a user's criterion, where a name typed
// after ':' is the engine's to refuse as the server does (ORA-01008).
void bindAll(zdb::Statement& st, TParams& params, TDataSet& owner, bool userCriterion) {
  // Many parameters are found through a table of their folded names (the first of a name
  // wins, as FindParam's search); a few by that search.
  constexpr int kSearched = 8;
  QHash<QString, TParam*> byName;
  if (st.paramCount() > kSearched)
    for (int i = params.Count(); i-- > 0;)
      byName.insert(params[i].Name().toCaseFolded(), &params[i]);
  for (int i = 0; i < st.paramCount(); ++i) {
    const QString name = st.paramName(i);
    TParam* p =
        st.paramCount() > kSearched ? byName.value(name.toCaseFolded()) : params.FindParam(name);
    if ((!p || !p->Bound()) && userCriterion) continue;
    if (!p || !p->Bound()) {
      const QString who = owner.objectName();
      throw EDatabaseError((who.isEmpty() ? QString() : who + QStringLiteral(": ")) +
                           QStringLiteral("No value for parameter '%1'").arg(name));
    }
    st.bind(i, bindValue(*p));
  }
}

// The engine's date text, read without building a string when it is short and ASCII.
bool engineDate(QByteArrayView utf8, double& days) {
  char16_t wide[40];
  bool plain = utf8.size() <= qsizetype(std::size(wide));
  for (qsizetype i = 0; plain && i < utf8.size(); ++i) {
    const auto b = uint8_t(utf8[i]);
    plain = !(b & 0x80);
    wide[i] = b;
  }
  if (!plain) return db::detail::parseEngineDate(QString::fromUtf8(utf8), days);
  return db::detail::parseEngineDate(QStringView(wide, utf8.size()), days);
}

enum SeenKind : uint8_t { kSeenInt = 1, kSeenFloat = 2, kSeenText = 4, kSeenBlob = 8, kWide = 16 };

}  // namespace

zdb::StatementUse TQuery::use() const {
  return m_userCriterion ? zdb::StatementUse::Interactive : zdb::StatementUse::Ordinary;
}

void TQuery::InternalOpen() {
  TDatabase* db = Database();
  zdb::Connection* conn = db->Connection();
  engine([&] {
    // A prepared statement runs again from the start, and is left reset for the next open.
    // A user's criterion is prepared afresh: the engine limits it when it prepares it.
    const bool reuse = m_prepared && m_preparedOn == conn && !m_userCriterion;
    zdb::Statement fresh;
    if (!reuse) fresh = conn->prepare(m_sql.Text(), use());
    zdb::Statement& st = reuse ? *m_prepared : fresh;
    if (reuse) st.reset();
    const auto rewind = qScopeGuard([&] {
      if (reuse) st.reset();
    });
    bindAll(st, Params(), *this, m_userCriterion);
    const zdb::Statement::Reading reading(st);
    bool more = st.step();
    const int columns = st.columnCount();
    std::vector<ColumnDef> defs{size_t(columns)};
    std::vector<uint8_t> dateColumn(size_t(columns), 0);
    std::vector<uint8_t> seen(size_t(columns), 0);
    std::vector<uint8_t> undeclared(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
      const zdb::FieldType kind = st.columnType(c);
      const QString decl = st.columnDeclType(c);
      defs[size_t(c)] = ColumnDef{st.columnName(c), declaredType(kind, decl), st.columnSize(c)};
      dateColumn[size_t(c)] = kind == zdb::FieldType::Date;
      undeclared[size_t(c)] = decl.isEmpty() && kind != zdb::FieldType::Date;
    }
    db::detail::RecordStore& store = BeginLoad(defs);
    // Declared text and date columns read their text at once (a null comes back as a null
    // string), which saves asking the engine for the storage kind of every cell.
    std::vector<uint8_t> textFirst(size_t(columns), 0);
    for (int c = 0; c < columns; ++c)
      textFirst[size_t(c)] = !undeclared[size_t(c)] &&
                             (db::isStringType(defs[size_t(c)].type) || dateColumn[size_t(c)]);
    auto storeText = [&](Cell& cell, int c, QByteArrayView utf8) {
      double days;
      if (dateColumn[size_t(c)] && engineDate(utf8, days)) {
        cell = Cell::ofDate(days);
      } else {
        cell = store.addUtf8(utf8);
        seen[size_t(c)] |= kSeenText;
      }
    };
    std::vector<zdb::Statement::Raw> values(static_cast<size_t>(columns));
    for (; more; more = st.step()) {
      Cell* row = store.allocRawRow();
      st.readRow(values.data(), textFirst.data());
      for (int c = 0; c < columns; ++c) {
        Cell& cell = row[c];
        const zdb::Statement::Raw& v = values[size_t(c)];
        switch (v.type) {
          case zdb::StorageType::Null:
            cell = Cell::null();
            break;
          case zdb::StorageType::Integer:
            cell = Cell::ofInt(v.i);
            seen[size_t(c)] |= kSeenInt;
            if (cell.i < std::numeric_limits<int32_t>::min() ||
                cell.i > std::numeric_limits<int32_t>::max())
              seen[size_t(c)] |= kWide;
            break;
          case zdb::StorageType::Float:
            cell = Cell::ofFloat(v.d);
            seen[size_t(c)] |= kSeenFloat;
            break;
          case zdb::StorageType::Text:
            storeText(cell, c, v.bytes);
            break;
          case zdb::StorageType::Blob:
            cell.kind = CellKind::Blob;
            cell.ref = store.addBlob(QByteArray(v.bytes.data(), v.bytes.size()));
            seen[size_t(c)] |= kSeenBlob;
            break;
        }
      }
      AddLoadedRow(row);
    }
    // Expressions have no declared type: their values decide.
    for (int c = 0; c < columns; ++c) {
      if (!undeclared[size_t(c)] && defs[size_t(c)].type != ftUnknown) continue;
      const uint8_t s = seen[size_t(c)];
      TFieldType t = defs[size_t(c)].type;
      if (s & kSeenText)
        t = ftString;
      else if (s & kSeenFloat)
        t = ftFloat;
      else if (s & kSeenInt)
        t = (s & kWide) ? ftLargeint : ftInteger;
      else if (s & kSeenBlob)
        t = ftBlob;
      else if (t == ftUnknown)
        t = ftString;
      SetFieldType(c, t);
    }
  });
  for (const auto& [name, type] : m_fieldTypes)
    if (TField* f = FindField(name)) SetFieldType(f->Index(), type);
  m_attached = db;
  db->AttachDataSet(this);
}

void TQuery::DefineFieldType(const QString& fieldName, TFieldType type) {
  m_fieldTypes.insert_or_assign(fieldName.toUpper(), type);
}

void TQuery::InternalClose() {
  if (m_attached) m_attached->DetachDataSet(this);
  m_attached = nullptr;
}

void TQuery::ExecSQL() {
  TDatabase* db = Database();
  zdb::Connection* conn = db->Connection();
  const QString sql = m_sql.Text();
  m_rowsAffected = engine([&] {
    zdb::Statement st = conn->prepare(sql, use());
    bindAll(st, Params(), *this, m_userCriterion);
    return st.execute();
  });
}
