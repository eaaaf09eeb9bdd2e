#pragma once

#include "rtl/DateTime.h"
#include "soap/Remotable.h"

#include <QString>

// The class library's XML Schema value objects that contracts hold by reference and own.
class TXSDateTime : public TRemotable {
 public:
  TXSDateTime() = default;
  explicit TXSDateTime(TDateTime value) : m_value(value) {}

  TDateTime AsDateTime() const { return m_value; }
  void SetAsDateTime(TDateTime value) { m_value = value; }
  // ISO 8601 text as it travels ("2024-01-31T10:00:00"); bad text leaves the value alone.
  QString NativeToXS() const;
  bool XSToNative(const QString& text);

 private:
  TDateTime m_value;
};

class TXSDecimal : public TRemotable {
 public:
  TXSDecimal() = default;
  explicit TXSDecimal(const QString& decimalString) : m_text(decimalString) {}

  // Kept as its decimal text so no digit is lost to binary floating point.
  const QString& DecimalString() const { return m_text; }
  void SetDecimalString(const QString& text) { m_text = text; }

 private:
  QString m_text;
};

namespace soap {
inline const TypeInfo& soapTypeInfo(const TXSDateTime*) {
  return XsDateTime;
}
inline const TypeInfo& soapTypeInfo(const TXSDecimal*) {
  return XsDecimal;
}
}  // namespace soap
