#pragma once

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>

// The class library's kinds, kept apart: code that chooses by kind depends on it.
enum class VarType {
  Empty,
  Null,
  Int8,
  Int16,
  Int32,
  Int64,
  UInt8,
  UInt16,
  UInt32,
  Single,
  Double,
  Currency,
  Date,
  Boolean,
  AnsiString,
  UnicodeString,
  OleStr,
  Array
};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(int8_t v) : m_type(VarType::Int8), m_data(int64_t(v)) {}
  Variant(int16_t v) : m_type(VarType::Int16), m_data(int64_t(v)) {}
  Variant(int32_t v) : m_type(VarType::Int32), m_data(int64_t(v)) {}
  Variant(long v) : m_type(VarType::Int64), m_data(int64_t(v)) {}
  Variant(long long v) : m_type(VarType::Int64), m_data(int64_t(v)) {}
  Variant(uint8_t v) : m_type(VarType::UInt8), m_data(int64_t(v)) {}
  Variant(uint16_t v) : m_type(VarType::UInt16), m_data(int64_t(v)) {}
  Variant(uint32_t v) : m_type(VarType::UInt32), m_data(int64_t(v)) {}
  // No unsigned 64-bit kind: sizes and counts are kept as Int64.
  Variant(unsigned long v) : m_type(VarType::Int64), m_data(int64_t(v)) {}
  Variant(unsigned long long v) : m_type(VarType::Int64), m_data(int64_t(v)) {}
  Variant(float v) : m_type(VarType::Single), m_data(double(v)) {}
  Variant(double v) : m_type(VarType::Double), m_data(v) {}
  Variant(::Currency v) : m_type(VarType::Currency), m_data(v) {}
  Variant(TDateTime v) : m_type(VarType::Date), m_data(v.Value()) {}
  Variant(bool v) : m_type(VarType::Boolean), m_data(v) {}
  Variant(const QString& v) : m_type(VarType::UnicodeString), m_data(v) {}
  Variant(const char* v) : m_type(VarType::UnicodeString), m_data(QString::fromUtf8(v)) {}
  // A character is text, as in the class library, not its code.
  Variant(char v) : m_type(VarType::UnicodeString), m_data(QString(QLatin1Char(v))) {}
  Variant(QChar v) : m_type(VarType::UnicodeString), m_data(QString(v)) {}
  Variant(const QList<Variant>& items) : m_type(VarType::Array), m_data(items) {}

  static Variant Null();
  static Variant Empty() { return {}; }
  static Variant AnsiString(const QString& v);
  static Variant OleStr(const QString& v);
  // A value of the given kind; text is converted as the class library's VarAsType does.
  static Variant OfType(VarType type, const Variant& value);

  VarType Type() const { return m_type; }
  bool IsNull() const { return m_type == VarType::Null; }
  bool IsEmpty() const { return m_type == VarType::Empty; }
  bool IsArray() const { return m_type == VarType::Array; }
  bool IsString() const;   // AnsiString, UnicodeString or OleStr
  bool IsOrdinal() const;  // the integer kinds and Boolean
  bool IsFloat() const;    // Single, Double, Currency
  bool IsNumeric() const;  // ordinal or float (not Date)

  // Empty converts to 0 / "" / false; Null raises EConvertError except for AsString ("").
  // Text converts with the plug-in's format settings; bad text raises EConvertError.
  int64_t AsInt64() const;
  int AsInteger() const;
  double AsDouble() const;
  QString AsString() const;
  bool AsBool() const;
  TDateTime AsDateTime() const;
  ::Currency AsCurrency() const;

  // Arrays (VarArrayOf); other kinds have no items.
  int ArrayCount() const;
  const Variant& operator[](int index) const;
  const QList<Variant>& Items() const;

  // Same kind family and value: numbers compare by value across kinds, text by text,
  // Null equals only Null, Empty equals only Empty; text against a number compares as
  // numbers when the text converts, else as text.
  friend bool operator==(const Variant& a, const Variant& b);
  friend std::partial_ordering operator<=>(const Variant& a, const Variant& b);

 private:
  VarType m_type = VarType::Empty;
  std::variant<std::monostate, int64_t, double, bool, ::Currency, QString, QList<Variant>> m_data;
};

Variant VarArrayOf(std::initializer_list<Variant> items);
inline bool VarIsNull(const Variant& v) {
  return v.IsNull();
}
inline bool VarIsEmpty(const Variant& v) {
  return v.IsEmpty();
}
inline bool VarIsArray(const Variant& v) {
  return v.IsArray();
}
inline bool VarIsStr(const Variant& v) {
  return v.IsString();
}
// Null or Empty, as the system's checks on field values use it.
inline bool VarIsClear(const Variant& v) {
  return v.IsNull() || v.IsEmpty();
}
QString VarTypeName(VarType type);
