#include "rtl/Variant.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <cmath>

namespace {

bool isOrdinalKind(VarType t) {
  switch (t) {
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::UInt8:
    case VarType::UInt16:
    case VarType::UInt32:
      return true;
    default:
      return false;
  }
}

bool isStringKind(VarType t) {
  return t == VarType::AnsiString || t == VarType::UnicodeString || t == VarType::OleStr;
}

[[noreturn]] void castError(VarType from, const char* to) {
  throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                          .arg(VarTypeName(from), QLatin1String(to)));
}

// A text that does not read as the kind asked for: the message quotes it.
[[noreturn]] void textCastError(VarType from, const char* to, const QString& text) {
  throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2): '%3'")
                          .arg(VarTypeName(from), QLatin1String(to), text));
}

// Integers from floats round half away from zero (never ties-to-even).
int64_t roundToInt64(double v, VarType from) {
  if (!std::isfinite(v) || std::fabs(v) >= 9.2233720368547758e18) castError(from, "Int64");
  return int64_t(RoundHalfAway(v, 0));
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.m_type = VarType::Null;
  return v;
}

Variant Variant::AnsiString(const QString& s) {
  Variant v(s);
  v.m_type = VarType::AnsiString;
  return v;
}

Variant Variant::OleStr(const QString& s) {
  Variant v(s);
  v.m_type = VarType::OleStr;
  return v;
}

Variant Variant::OfType(VarType type, const Variant& value) {
  if (type == value.m_type) return value;
  if (value.IsNull() && type != VarType::Empty) {
    if (type == VarType::Null) return value;
    castError(value.m_type, VarTypeName(type).toLatin1().constData());
  }
  switch (type) {
    case VarType::Empty:
      return {};
    case VarType::Null:
      return Null();
    case VarType::Int8:
      return int8_t(value.AsInt64());
    case VarType::Int16:
      return int16_t(value.AsInt64());
    case VarType::Int32:
      return int32_t(value.AsInt64());
    case VarType::Int64:
      return int64_t(value.AsInt64());
    case VarType::UInt8:
      return uint8_t(value.AsInt64());
    case VarType::UInt16:
      return uint16_t(value.AsInt64());
    case VarType::UInt32:
      return uint32_t(value.AsInt64());
    case VarType::Single:
      return float(value.AsDouble());
    case VarType::Double:
      return value.AsDouble();
    case VarType::Currency:
      return value.AsCurrency();
    case VarType::Date:
      return value.AsDateTime();
    case VarType::Boolean:
      return value.AsBool();
    case VarType::AnsiString:
      return AnsiString(value.AsString());
    case VarType::UnicodeString:
      return Variant(value.AsString());
    case VarType::OleStr:
      return OleStr(value.AsString());
    case VarType::Array:
      if (!value.IsArray()) castError(value.m_type, "Array");
      return value;
  }
  return {};
}

bool Variant::IsString() const {
  return isStringKind(m_type);
}
bool Variant::IsOrdinal() const {
  return isOrdinalKind(m_type) || m_type == VarType::Boolean;
}
bool Variant::IsFloat() const {
  return m_type == VarType::Single || m_type == VarType::Double || m_type == VarType::Currency;
}
bool Variant::IsNumeric() const {
  return IsOrdinal() || IsFloat();
}

int64_t Variant::AsInt64() const {
  switch (m_type) {
    case VarType::Empty:
      return 0;
    case VarType::Boolean:
      return std::get<bool>(m_data) ? -1 : 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return roundToInt64(std::get<double>(m_data), m_type);
    case VarType::Currency: {
      const int64_t raw = std::get<::Currency>(m_data).Raw();
      return (raw + (raw < 0 ? -5000 : 5000)) / 10000;
    }
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr: {
      const QString& s = std::get<QString>(m_data);
      int64_t v = 0;
      if (TryStrToInt64(s, v)) return v;
      double d = 0;
      if (TryStrToFloat(s, d)) return roundToInt64(d, m_type);
      textCastError(m_type, "Int64", s);
    }
    case VarType::Null:
    case VarType::Array:
      castError(m_type, "Int64");
    default:
      return std::get<int64_t>(m_data);
  }
}

int Variant::AsInteger() const {
  const int64_t v = AsInt64();
  if (v < INT32_MIN || v > INT32_MAX) castError(m_type, "Integer");
  return int(v);
}

double Variant::AsDouble() const {
  switch (m_type) {
    case VarType::Empty:
      return 0;
    case VarType::Boolean:
      return std::get<bool>(m_data) ? -1 : 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(m_data);
    case VarType::Currency:
      return std::get<::Currency>(m_data).ToDouble();
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr: {
      const QString& s = std::get<QString>(m_data);
      double d = 0;
      if (TryStrToFloat(s, d)) return d;
      textCastError(m_type, "Double", s);
    }
    case VarType::Null:
    case VarType::Array:
      castError(m_type, "Double");
    default:
      return double(std::get<int64_t>(m_data));
  }
}

QString Variant::AsString() const {
  switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
      return {};
    case VarType::Boolean:
      return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Single:
      return FloatToStrF(std::get<double>(m_data), TFloatFormat::ffGeneral, 7, 0);
    case VarType::Double:
      return FloatToStr(std::get<double>(m_data));
    case VarType::Date:
      return DateTimeToStr(TDateTime(std::get<double>(m_data)));
    case VarType::Currency:
      return CurrToStr(std::get<::Currency>(m_data));
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr:
      return std::get<QString>(m_data);
    case VarType::Array:
      castError(m_type, "String");
    default:
      return QString::number(std::get<int64_t>(m_data));
  }
}

bool Variant::AsBool() const {
  switch (m_type) {
    case VarType::Empty:
      return false;
    case VarType::Boolean:
      return std::get<bool>(m_data);
    case VarType::AnsiString:
    case VarType::UnicodeString:
    case VarType::OleStr: {
      const QString& s = std::get<QString>(m_data);
      if (SameText(s, QStringLiteral("True"))) return true;
      if (SameText(s, QStringLiteral("False"))) return false;
      double d = 0;
      if (TryStrToFloat(s, d)) return d != 0;
      textCastError(m_type, "Boolean", s);
    }
    case VarType::Null:
    case VarType::Array:
      castError(m_type, "Boolean");
    case VarType::Currency:
      return std::get<::Currency>(m_data).Raw() != 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(m_data) != 0;
    default:
      return std::get<int64_t>(m_data) != 0;
  }
}

TDateTime Variant::AsDateTime() const {
  if (IsString()) {
    const QString& s = std::get<QString>(m_data);
    TDateTime v;
    if (TryStrToDateTime(s, v)) return v;
    textCastError(m_type, "Date", s);
  }
  if (m_type == VarType::Null || m_type == VarType::Array) castError(m_type, "Date");
  return TDateTime(AsDouble());
}

::Currency Variant::AsCurrency() const {
  if (m_type == VarType::Currency) return std::get<::Currency>(m_data);
  if (isOrdinalKind(m_type)) return ::Currency::FromRaw(std::get<int64_t>(m_data) * 10000);
  if (IsString()) {
    ::Currency c;
    if (TryStrToCurr(std::get<QString>(m_data), c)) return c;
    textCastError(m_type, "Currency", std::get<QString>(m_data));
  }
  if (m_type == VarType::Null || m_type == VarType::Array) castError(m_type, "Currency");
  return ::Currency(AsDouble());
}

int Variant::ArrayCount() const {
  return IsArray() ? int(Items().size()) : 0;
}

const Variant& Variant::operator[](int index) const {
  const QList<Variant>& items = Items();
  if (index < 0 || index >= items.size()) {
    throw Exception(QStringLiteral("Variant or safe array index out of bounds"));
  }
  return items[index];
}

const QList<Variant>& Variant::Items() const {
  static const QList<Variant> none;
  if (!IsArray()) return none;
  return std::get<QList<Variant>>(m_data);
}

namespace {

enum class Family { Empty, Null, Number, Text, Array };

Family familyOf(const Variant& v) {
  if (v.IsEmpty()) return Family::Empty;
  if (v.IsNull()) return Family::Null;
  if (v.IsString()) return Family::Text;
  if (v.IsArray()) return Family::Array;
  return Family::Number;  // ordinal, float, currency, date, Boolean
}

std::partial_ordering compareNumbers(const Variant& a, const Variant& b) {
  const bool exactA = a.IsOrdinal() || a.Type() == VarType::Currency;
  const bool exactB = b.IsOrdinal() || b.Type() == VarType::Currency;
  if (exactA && exactB) {
    // Compare in currency units so 1 and 1.0000 (currency) are equal without rounding.
    auto units = [](const Variant& v) {
      return v.Type() == VarType::Currency ? __int128(v.AsCurrency().Raw())
                                           : __int128(v.AsInt64()) * 10000;
    };
    const __int128 x = units(a), y = units(b);
    return x < y   ? std::partial_ordering::less
           : x > y ? std::partial_ordering::greater
                   : std::partial_ordering::equivalent;
  }
  return a.AsDouble() <=> b.AsDouble();
}

std::partial_ordering compare(const Variant& a, const Variant& b) {
  const Family fa = familyOf(a), fb = familyOf(b);
  if (fa == Family::Array || fb == Family::Array) {
    if (fa != fb) return std::partial_ordering::unordered;
    const auto& x = a.Items();
    const auto& y = b.Items();
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
      const auto c = compare(x[i], y[i]);
      if (c != std::partial_ordering::equivalent) return c;
    }
    return x.size() <=> y.size();
  }
  // Empty and Null come before every value.
  if (fa == Family::Empty || fa == Family::Null || fb == Family::Empty || fb == Family::Null) {
    if (fa == fb) return std::partial_ordering::equivalent;
    if (fa == Family::Empty) return std::partial_ordering::less;
    if (fb == Family::Empty) return std::partial_ordering::greater;
    return fa == Family::Null ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  if (fa == Family::Number && fb == Family::Number) return compareNumbers(a, b);
  if (fa == Family::Text && fb == Family::Text) {
    const int c = QString::compare(a.AsString(), b.AsString(), Qt::CaseSensitive);
    return c <=> 0;
  }
  // Text against a number: as numbers when the text converts, else as text.
  const Variant& text = fa == Family::Text ? a : b;
  double d = 0;
  if (TryStrToFloat(text.AsString(), d)) {
    return fa == Family::Text ? d <=> b.AsDouble() : a.AsDouble() <=> d;
  }
  return QString::compare(a.AsString(), b.AsString(), Qt::CaseSensitive) <=> 0;
}

}  // namespace

bool operator==(const Variant& a, const Variant& b) {
  return compare(a, b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(const Variant& a, const Variant& b) {
  return compare(a, b);
}

Variant VarArrayOf(std::initializer_list<Variant> items) {
  return QList<Variant>(items);
}

QString VarTypeName(VarType type) {
  static const char* const names[] = {
      "Empty", "Null",    "ShortInt", "SmallInt",      "Integer", "Int64",
      "Byte",  "Word",    "LongWord", "Single",        "Double",  "Currency",
      "Date",  "Boolean", "String",   "UnicodeString", "OleStr",  "Array"};
  return QLatin1String(names[int(type)]);
}
