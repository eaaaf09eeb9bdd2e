#include "db/TParams.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "zdb/SqlLexer.h"

TParam::TParam(QString name, TFieldType type) : m_name(std::move(name)), m_dataType(type) {}

void TParam::set(TFieldType type, Variant value) {
  m_dataType = type;
  m_value = std::move(value);
  m_blob.clear();
  m_bound = true;
}

namespace {

TFieldType typeOfVariant(const Variant& v) {
  switch (v.Type()) {
    case VarType::Int8:
    case VarType::Int16:
    case VarType::UInt8:
      return ftSmallint;
    case VarType::Int32:
    case VarType::UInt16:
      return ftInteger;
    case VarType::Int64:
    case VarType::UInt32:
      return ftLargeint;
    case VarType::Single:
    case VarType::Double:
      return ftFloat;
    case VarType::Currency:
      return ftCurrency;
    case VarType::Date:
      return ftDateTime;
    case VarType::Boolean:
      return ftBoolean;
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr:
      return ftString;
    default:
      return ftUnknown;
  }
}

}  // namespace

void TParam::SetValue(const Variant& value) {
  set(m_dataType != ftUnknown ? m_dataType : typeOfVariant(value), value);
}

void TParam::Clear() {
  m_value = Variant::Null();
  m_blob.clear();
  m_bound = true;
}

QString TParam::AsString() const {
  return VarToStr(m_value);
}
double TParam::AsFloat() const {
  return IsNull() ? 0 : m_value.AsDouble();
}
int TParam::AsInteger() const {
  return IsNull() ? 0 : m_value.AsInteger();
}
TDateTime TParam::AsDateTime() const {
  return IsNull() ? TDateTime() : m_value.AsDateTime();
}
bool TParam::AsBoolean() const {
  return !IsNull() && m_value.AsBool();
}
::Currency TParam::AsCurrency() const {
  return IsNull() ? ::Currency() : m_value.AsCurrency();
}

void TParam::SetAsString(const QString& value) {
  set(ftString, Variant(value));
}
void TParam::SetAsMemo(const QString& value) {
  set(ftMemo, Variant(value));
}
void TParam::SetAsFloat(double value) {
  set(ftFloat, Variant(value));
}
void TParam::SetAsCurrency(double value) {
  set(ftCurrency, Variant(value));
}
void TParam::SetAsBCD(::Currency value) {
  set(ftBCD, Variant(value));
}
void TParam::SetAsInteger(int value) {
  set(ftInteger, Variant(int32_t(value)));
}
void TParam::SetAsSmallInt(int value) {
  if (value < INT16_MIN || value > INT16_MAX)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(value));
  set(ftSmallint, Variant(int16_t(value)));
}
void TParam::SetAsLargeInt(int64_t value) {
  set(ftLargeint, Variant(static_cast<long long>(value)));
}
void TParam::SetAsBoolean(bool value) {
  set(ftBoolean, Variant(value));
}
void TParam::SetAsDate(TDateTime value) {
  set(ftDate, Variant(DateOf(value)));
}
void TParam::SetAsTime(TDateTime value) {
  set(ftTime, Variant(TimeOf(value)));
}
void TParam::SetAsDateTime(TDateTime value) {
  set(ftDateTime, Variant(value));
}
void TParam::SetAsBlob(const QByteArray& value) {
  set(ftBlob, value.isNull() ? Variant::Null() : Variant::AnsiString(QString::fromLatin1(value)));
  m_blob = value;
}

void TParam::Assign(const TParam& other) {
  m_name = other.m_name;
  m_dataType = other.m_dataType;
  m_value = other.m_value;
  m_blob = other.m_blob;
  m_bound = other.m_bound;
}

// --- TParams -------------------------------------------------------------------------------

TParam& TParams::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *m_items[size_t(index)];
}

TParam* TParams::FindParam(const QString& name) const {
  // Names of another length never match; most are asked for as they were written.
  for (const auto& p : m_items)
    if (p->Name().size() == name.size() &&
        (p->Name() == name || p->Name().compare(name, Qt::CaseInsensitive) == 0))
      return p.get();
  return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam& TParams::CreateParam(TFieldType type, const QString& name) {
  m_items.push_back(std::make_unique<TParam>(name, type));
  return *m_items.back();
}

void TParams::Assign(const TParams& other) {
  if (&other == this) return;
  m_items.clear();
  for (const auto& p : other.m_items) {
    m_items.push_back(std::make_unique<TParam>());
    m_items.back()->Assign(*p);
  }
}

void TParams::AssignValues(const TParams& other) {
  for (const auto& p : m_items)
    if (const TParam* src = other.FindParam(p->Name())) {
      const QString name = p->Name();
      p->Assign(*src);
      p->SetName(name);
    }
}

QStringList TParams::ParseSQL(const QString& sql) {
  return zdb::parameterNames(sql);
}
