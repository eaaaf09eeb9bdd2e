#include "db/TField.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Convert.h"
#include "RecordStore.h"
#include "db/TDataSet.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

using db::detail::Cell;
using db::detail::CellKind;

namespace {

// A whole number as a 64-bit integer; one past its range (or no number) is refused, not
// turned into another.
int64_t wholeNumber(double v) {
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(FloatToStr(v)));
  return int64_t(v);
}

}  // namespace

TField::TField(TDataSet* dataSet, QString fieldName, TFieldType type, int size)
    : m_dataSet(dataSet), m_fieldName(std::move(fieldName)), m_dataType(type), m_size(size) {}

QString TField::ClassName() const {
  return db::fieldClassName(m_dataType);
}

bool TField::InheritsFrom(const QString& className) const {
  for (QString c = ClassName(); !c.isEmpty(); c = db::fieldClassParent(c))
    if (c.compare(className, Qt::CaseInsensitive) == 0) return true;
  return false;
}

int TField::DisplayWidth() const {
  if (m_displayWidth > 0) return m_displayWidth;
  if (db::isStringType(m_dataType)) return m_size > 0 ? m_size : 20;
  if (db::isDateType(m_dataType)) return 18;
  return 10;
}

bool TField::AlignRight() const {
  return db::isIntegerType(m_dataType) || db::isFloatType(m_dataType);
}

const Cell& TField::cell() const {
  return m_dataSet->CurrentCell(m_index);
}

void TField::badAccess(const char* typeName) const {
  throw EDatabaseError(
      QStringLiteral("Cannot access field '%1' as type %2").arg(m_fieldName, typeName));
}

// --- reading -------------------------------------------------------------------------------

QString TField::cellText(const Cell& c) const {
  switch (c.kind) {
    case CellKind::Null:
      return {};
    case CellKind::Text:
      return m_dataSet->Store().text(c);
    case CellKind::Int:
      if (m_dataType == ftBoolean) return c.i ? QStringLiteral("True") : QStringLiteral("False");
      return IntToStr(c.i);
    case CellKind::Float:
      return FloatToStr(c.d);
    case CellKind::Date:
      if (m_dataType == ftDate) return DateToStr(TDateTime(c.d));
      if (m_dataType == ftTime) return TimeToStr(TDateTime(c.d));
      return DateTimeToStr(TDateTime(c.d));
    case CellKind::Blob:
      return QString::fromUtf8(m_dataSet->Store().blob(c.ref));
  }
  return {};
}

double TField::cellFloat(const Cell& c) const {
  switch (c.kind) {
    case CellKind::Null:
      return 0;
    case CellKind::Int:
      return double(c.i);
    case CellKind::Float:
    case CellKind::Date:
      return c.d;
    case CellKind::Text:
      return StrToFloat(m_dataSet->Store().text(c));
    case CellKind::Blob:
      break;
  }
  badAccess("Float");
}

int64_t TField::cellInt(const Cell& c) const {
  switch (c.kind) {
    case CellKind::Null:
      return 0;
    case CellKind::Int:
      return c.i;
    case CellKind::Float:
      return wholeNumber(RoundHalfAway(c.d));
    case CellKind::Date:
      return wholeNumber(std::trunc(c.d));
    case CellKind::Text: {
      const QString s = m_dataSet->Store().text(c);
      int64_t v;
      if (TryStrToInt64(s, v)) return v;
      return wholeNumber(RoundHalfAway(StrToFloat(s)));
    }
    case CellKind::Blob:
      break;
  }
  badAccess("Integer");
}

TDateTime TField::cellDate(const Cell& c) const {
  switch (c.kind) {
    case CellKind::Null:
      return TDateTime();
    case CellKind::Int:
      return TDateTime(double(c.i));
    case CellKind::Float:
    case CellKind::Date:
      return TDateTime(m_dataType == ftDate ? std::trunc(c.d) : c.d);
    case CellKind::Text: {
      TDateTime v;
      const QString s = m_dataSet->Store().text(c);
      if (!db::detail::textToDateTime(s, v))
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(s));
      return v;
    }
    case CellKind::Blob:
      break;
  }
  badAccess("DateTime");
}

Variant TField::cellVariant(const Cell& c) const {
  if (c.kind == CellKind::Null) return Variant::Null();
  try {
    switch (m_dataType) {
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftAutoInc:
      case ftLargeint: {
        // The column keeps whatever integer it was given: a value wider than the field's own
        // type comes whole, never cut to the type's low bits.
        const int64_t v = cellInt(c);
        if (m_dataType == ftSmallint && v >= INT16_MIN && v <= INT16_MAX)
          return Variant(int16_t(v));
        if (m_dataType != ftLargeint && v >= INT32_MIN && v <= INT32_MAX)
          return Variant(int32_t(v));
        return Variant(static_cast<long long>(v));
      }
      case ftBoolean:
        return Variant(cellInt(c) != 0);
      case ftFloat:
      case ftCurrency:
        return Variant(cellFloat(c));
      case ftBCD:
      case ftFMTBcd:
        return Variant(::Currency(cellFloat(c)));
      case ftDate:
      case ftTime:
      case ftDateTime:
      case ftTimeStamp:
        return Variant(cellDate(c));
      default:
        break;
    }
  } catch (const EConvertError&) {
    // a value the column's type cannot hold (SQLite keeps what it was given): show it as is
  }
  switch (c.kind) {
    case CellKind::Int:
      return Variant(static_cast<long long>(c.i));
    case CellKind::Float:
      return Variant(c.d);
    case CellKind::Date:
      return Variant(TDateTime(c.d));
    case CellKind::Blob:
      if (m_dataType == ftMemo || m_dataType == ftWideMemo)
        return Variant(QString::fromUtf8(m_dataSet->Store().blob(c.ref)));
      return Variant::AnsiString(QString::fromLatin1(m_dataSet->Store().blob(c.ref)));
    default:
      return Variant(cellText(c));
  }
}

bool TField::IsNull() const {
  return cell().kind == CellKind::Null;
}
QString TField::AsString() const {
  return cellText(cell());
}
double TField::AsFloat() const {
  return cellFloat(cell());
}

int TField::AsInteger() const {
  const int64_t v = cellInt(cell());
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw EConvertError(QStringLiteral("%1 não é um valor inteiro válido").arg(v));
  return int(v);
}

int64_t TField::AsLargeInt() const {
  return cellInt(cell());
}
bool TField::AsBoolean() const {
  const Cell& c = cell();
  if (c.kind == CellKind::Text) {
    const QString s = Trim(m_dataSet->Store().text(c)).toUpper();
    return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") ||
           s == QLatin1String("Y") || s == QLatin1String("1");
  }
  return cellFloat(c) != 0;
}
::Currency TField::AsCurrency() const {
  return ::Currency(cellFloat(cell()));
}
TDateTime TField::AsDateTime() const {
  return cellDate(cell());
}
Variant TField::AsVariant() const {
  return cellVariant(cell());
}

QByteArray TField::AsBytes() const {
  const Cell& c = cell();
  if (c.kind == CellKind::Blob) return m_dataSet->Store().blob(c.ref);
  if (c.kind == CellKind::Null) return {};
  return cellText(c).toUtf8();
}

Variant TField::OldValue() const {
  const Cell* c = m_dataSet->OldCell(m_index);
  return c ? cellVariant(*c) : Variant::Null();
}

QString TField::DisplayText() const {
  return cellDisplayText(cell());
}

QString TField::cellDisplayText(const Cell& c) const {
  if (c.kind == CellKind::Null) return {};
  if (!m_displayFormat.isEmpty()) {
    if (db::isFloatType(m_dataType) || db::isIntegerType(m_dataType))
      return FormatFloat(m_displayFormat, cellFloat(c));
    if (db::isDateType(m_dataType)) return FormatDateTime(m_displayFormat, cellDate(c));
  }
  if (m_dataType == ftCurrency)
    return FloatToStrF(cellFloat(c), TFloatFormat::ffCurrency, 15,
                       FormatSettings().CurrencyDecimals);
  return cellText(c);
}

// --- writing -------------------------------------------------------------------------------

void TField::store(const Cell& c) {
  m_dataSet->StoreCell(*this, c);
  if (IsBlob()) SetModified(true);
  if (OnChange) OnChange(*this);
}

void TField::SetModified(bool modified) {
  m_modified = modified;
  if (modified) m_dataSet->m_fieldModified = true;
}

void TField::Clear() {
  store(Cell::null());
}

void TField::SetAsString(const QString& value) {
  if (value.isEmpty()) return Clear();
  if (db::isStringType(m_dataType) || m_dataType == ftMemo || m_dataType == ftWideMemo ||
      m_dataType == ftUnknown) {
    return store(m_dataSet->Store().addText(value));
  }
  if (db::isIntegerType(m_dataType)) return SetAsLargeInt(StrToInt64(Trim(value)));
  if (db::isFloatType(m_dataType)) return SetAsFloat(StrToFloat(value));
  if (m_dataType == ftBoolean) {
    const QString s = Trim(value).toUpper();
    return SetAsBoolean(s == QLatin1String("TRUE") || s == QLatin1String("T") ||
                        s == QLatin1String("1"));
  }
  if (db::isDateType(m_dataType)) {
    TDateTime v;
    if (!db::detail::textToDateTime(value, v))
      throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(value));
    return SetAsDateTime(v);
  }
  SetAsBytes(value.toUtf8());
}

void TField::SetAsFloat(double value) {
  if (db::isStringType(m_dataType)) return SetAsString(FloatToStr(value));
  if (db::isIntegerType(m_dataType) || m_dataType == ftBoolean)
    return store(Cell::ofInt(wholeNumber(RoundHalfAway(value))));
  if (db::isDateType(m_dataType)) return store(Cell::ofDate(value));
  if (IsBlob()) badAccess("Float");
  store(Cell::ofFloat(value));
}

void TField::SetAsInteger(int value) {
  SetAsLargeInt(value);
}

void TField::SetAsLargeInt(int64_t value) {
  if (db::isStringType(m_dataType)) return SetAsString(IntToStr(value));
  if (db::isFloatType(m_dataType)) return store(Cell::ofFloat(double(value)));
  if (db::isDateType(m_dataType)) return store(Cell::ofDate(double(value)));
  if (IsBlob()) badAccess("Integer");
  store(Cell::ofInt(value));
}

void TField::SetAsBoolean(bool value) {
  if (db::isStringType(m_dataType))
    return SetAsString(value ? QStringLiteral("True") : QStringLiteral("False"));
  SetAsLargeInt(value ? 1 : 0);
}

void TField::SetAsCurrency(::Currency value) {
  SetAsFloat(value.ToDouble());
}

void TField::SetAsDateTime(TDateTime value) {
  if (db::isStringType(m_dataType)) return SetAsString(DateTimeToStr(value));
  if (db::isDateType(m_dataType)) {
    double v = value.Value();
    if (m_dataType == ftDate) v = std::trunc(v);
    return store(Cell::ofDate(v));
  }
  SetAsFloat(value.Value());
}

void TField::SetAsBytes(const QByteArray& value) {
  if (value.isEmpty()) return Clear();
  if (!IsBlob() && m_dataType != ftBytes && m_dataType != ftVarBytes)
    return SetAsString(QString::fromUtf8(value));
  Cell c;
  c.kind = CellKind::Blob;
  c.ref = m_dataSet->Store().addBlob(value);
  store(c);
}

void TField::SetAsVariant(const Variant& value) {
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return Clear();
    case VarType::Boolean:
      return SetAsBoolean(value.AsBool());
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      return SetAsFloat(value.AsDouble());
    case VarType::Date:
      return SetAsDateTime(value.AsDateTime());
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr:
      if (IsBlob() && m_dataType != ftMemo && m_dataType != ftWideMemo)
        return SetAsBytes(value.AsString().toLatin1());
      return SetAsString(value.AsString());
    case VarType::Array:
      throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    default:
      return SetAsLargeInt(value.AsInt64());
  }
}

// --- TFields -------------------------------------------------------------------------------

TField& TFields::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *m_list[size_t(index)];
}

void TFields::SetList(std::vector<TField*> list) {
  // The same fields again (a reopen) keep their names but for case: what was found stays.
  if (list != m_list) {
    m_found.clear();
    m_recent.reset();
    m_recentCount = 0;
  }
  m_list = std::move(list);
}

TField* TFields::FindField(const QString& name) const {
  // The table keeps a free place always: a search ends at one at the latest.
  if (!m_recent) m_recent = std::make_unique<Recent[]>(kRecent);
  size_t i = RecentSlot(name);
  for (; m_recent[i].name; i = (i + 1) % kRecent) {
    if (m_recent[i].name != name.constData()) continue;
    const QString& found = m_recent[i].field->FieldName();
    if (found.size() == name.size() && (std::memcmp(found.constData(), name.constData(),
                                                    size_t(name.size()) * sizeof(QChar)) == 0 ||
                                        found.compare(name, Qt::CaseInsensitive) == 0))
      return m_recent[i].field;
    // Other characters where those of a name were: this place is the new name's.
    TField* f = SearchField(name);
    if (f) m_recent[i].field = f;
    return f;
  }
  TField* f = SearchField(name);
  if (f && m_recentCount < kRecent * 3 / 8) {
    m_recent[i] = {name.constData(), f};
    ++m_recentCount;
  }
  return f;
}

TField* TFields::SearchField(const QString& name) const {
  if (const auto it = m_found.constFind(name); it != m_found.cend()) return *it;
  // Names of another length never match: most fields are passed over without comparing.
  for (TField* f : m_list)
    if (f->FieldName().size() == name.size() &&
        f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
      // A copy of its own: the name asked with may be a view of someone else's characters.
      m_found.insert(QString(name.constData(), name.size()), f);
      return f;
    }
  return nullptr;
}

TField& TFields::FieldByName(const QString& name) const {
  if (TField* f = FindField(name)) return *f;
  NotFound(name);
}

void TFields::NotFound(const QString& name) const {
  const QString owner = m_dataSet ? m_dataSet->objectName() : QString();
  throw EDatabaseError((owner.isEmpty() ? QString() : owner + QStringLiteral(": ")) +
                       QStringLiteral("Field '%1' not found").arg(name));
}
