// Whether a text read by TO_NUMBER with a model fits it: no more digits before and after the
// decimal point than the model has places for (TO_NUMBER('12345', '99') is ORA-01722 on the
// server, not 12345).
#include "DialectFunction.h"

namespace zdb {

bool fitsNumberModel(const QString& text, const QString& model, const QString& decimalSeparator) {
  const QString m = model.toUpper();
  // Models of other kinds (hexadecimal, scientific, roman, shifted, text minimum) are read as
  // they were.
  for (const char* other : {"X", "E", "V", "RN", "TM"})
    if (m.contains(QLatin1String(other))) return true;
  qint64 intPlaces = 0, decPlaces = 0;
  bool afterPoint = false;
  for (const QChar c : m) {
    if (c == u'.' || c == u'D') afterPoint = true;
    if (c == u'9' || c == u'0') ++(afterPoint ? decPlaces : intPlaces);
  }
  qint64 intDigits = 0, decDigits = 0;
  afterPoint = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (QStringView(text).mid(i).startsWith(decimalSeparator)) afterPoint = true;
    if (text[i].isDigit()) ++(afterPoint ? decDigits : intDigits);
  }
  return intDigits <= intPlaces && decDigits <= decPlaces;
}

}  // namespace zdb
