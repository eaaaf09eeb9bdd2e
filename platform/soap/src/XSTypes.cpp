/*
 * Converts date-times to and from ISO 8601 text with milliseconds; text that does not parse leaves
 * the value unchanged.
 */
#include "soap/XSTypes.h"

#include <QDateTime>

QString TXSDateTime::NativeToXS() const {
  return m_value.ToQDateTime().toString(Qt::ISODateWithMs);
}

bool TXSDateTime::XSToNative(const QString& text) {
  const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) return false;
  // Text with an offset is moved to local time: 12:00Z becomes 09:00 where local time is UTC-3.
  m_value = TDateTime::FromQDateTime(parsed.toLocalTime());
  return true;
}
