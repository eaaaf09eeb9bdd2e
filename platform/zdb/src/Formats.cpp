// The server's number format models of TO_CHAR: numbers written as the model says.
#include "Formats.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace zdb::formats {

// ---- number formats: 9, 0, '.', D, ',', G, FM, S, MI -------------------------------------

namespace {

// |value| times 10^places as a whole number's digits, rounded halves away from zero on the
// decimal the server holds: the double carries it to 15 significant digits, so 3.4499999999999997
// from 1.15 * 3 is 3.45 and writes "3.5" with one place, as ROUND gives.
QString heldScaled(double value, int places) {
  if (!std::isfinite(value))
    return QString::number(std::round(std::fabs(value) * std::pow(10.0, places)), 'f', 0);
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
  const qsizetype at = e.indexOf(u'e');
  QString digits = e.left(at).remove(u'.');
  const qsizetype keep = e.mid(at + 1).toLongLong() + 1 + places;  // digits before the cut
  if (keep < 0) return QStringLiteral("0");
  if (keep >= digits.size()) return digits + QString(keep - digits.size(), u'0');
  const bool up = digits[keep] >= u'5';
  digits.truncate(keep);
  if (up) {
    qsizetype i = keep - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
      digits[i] = u'0';
    if (i >= 0)
      digits[i] = QChar(digits[i].unicode() + 1);
    else
      digits.prepend(u'1');
  }
  while (digits.size() > 1 && digits.startsWith(u'0'))
    digits.remove(0, 1);
  return digits.isEmpty() ? QStringLiteral("0") : digits;
}

}  // namespace

QString toCharNumber(double value, const QString& fmtIn, const SessionFormat& f, bool* ok) {
  *ok = true;
  QString fmt = fmtIn.toUpper();
  bool fm = false;
  if (fmt.startsWith(QLatin1String("FM"))) {
    fm = true;
    fmt.remove(0, 2);
  }
  bool leadS = false, trailS = false, trailMI = false;
  if (fmt.startsWith(u'S')) {
    leadS = true;
    fmt.remove(0, 1);
  }
  if (fmt.endsWith(QLatin1String("MI"))) {
    trailMI = true;
    fmt.chop(2);
  } else if (fmt.endsWith(u'S')) {
    trailS = true;
    fmt.chop(1);
  }
  // G and D take the session's characters, ',' and '.' their own: one model takes one pair,
  // and no group separator begins it or follows the decimal one.
  const bool session = fmt.contains(u'G') || fmt.contains(u'D');
  if ((session && (fmt.contains(u',') || fmt.contains(u'.'))) || fmt.startsWith(u',') ||
      fmt.startsWith(u'G')) {
    *ok = false;
    return {};
  }
  int point = -1;
  for (int i = 0; i < fmt.size(); ++i) {
    const QChar c = fmt[i];
    if ((c == u',' || c == u'G') && point >= 0) {
      *ok = false;
      return {};
    }
    if (c == u'.' || c == u'D') {
      if (point >= 0) {
        *ok = false;
        return {};
      }
      point = i;
    } else if (c != u'9' && c != u'0' && c != u',' && c != u'G') {
      *ok = false;
      return {};
    }
  }
  const QString intFmt = point < 0 ? fmt : fmt.left(point);
  const QString decFmt = point < 0 ? QString() : fmt.mid(point + 1);
  const int decDigits = int(decFmt.count(u'9') + decFmt.count(u'0'));
  const int intDigits = int(intFmt.count(u'9') + intFmt.count(u'0'));
  const bool negative = value < 0;
  const QString all = heldScaled(value, decDigits);
  QString ip = all.left(std::max<qsizetype>(0, all.size() - decDigits));
  QString dp = all.right(decDigits).rightJustified(decDigits, u'0');
  if (ip.isEmpty()) ip = QStringLiteral("0");
  const bool zeroInt = ip == QLatin1String("0");
  if ((zeroInt ? 0 : ip.size()) > intDigits) return QString(fmtIn.size() + 1, u'#');

  // Integer part, right to left.
  const int firstZero = int(intFmt.indexOf(u'0'));
  QString intOut;
  int d = int(ip.size()) - 1;
  bool anyDigit = false;
  for (int i = int(intFmt.size()) - 1; i >= 0; --i) {
    const QChar c = intFmt[i];
    const bool fill = firstZero >= 0 && i >= firstZero;
    if (c == u',' || c == u'G') {
      const QString sep = c == u',' ? QStringLiteral(",") : f.thousandSeparator;
      intOut.prepend((d >= 0 && !(zeroInt && !fill)) || fill ? sep : QStringLiteral(" "));
      continue;
    }
    if (d >= 0 && !(zeroInt && !fill)) {
      intOut.prepend(ip[d--]);
      anyDigit = true;
    } else if (fill) {
      intOut.prepend(u'0');
      anyDigit = true;
    } else {
      intOut.prepend(u' ');
    }
  }
  if (!anyDigit && decDigits == 0 && !intOut.isEmpty()) intOut[intOut.size() - 1] = u'0';
  if (fm) {
    // FM drops the zeros that end the decimals where the model has a 9 (a 0 keeps its digit).
    QString places = decFmt;
    places.remove(u',').remove(u'G');
    while (!dp.isEmpty() && dp.back() == u'0' && places.size() >= dp.size() &&
           places[dp.size() - 1] == u'9')
      dp.chop(1);
  }
  QString out = intOut;
  if (point >= 0) out += (fmt[point] == u'D' ? f.decimalSeparator : QStringLiteral(".")) + dp;
  // Sign: a blank (or '-') just before the first printed character, as the server does.
  const bool isNegative = negative && all != QLatin1String("0");
  if (leadS || trailS) {
    const QString sign = isNegative ? QStringLiteral("-") : QStringLiteral("+");
    int first = 0;
    while (first < out.size() && out[first] == u' ')
      ++first;
    if (leadS)
      out.insert(first, sign);
    else
      out += sign;
  } else if (trailMI) {
    out += isNegative ? QStringLiteral("-") : QStringLiteral(" ");
  } else {
    int first = 0;
    while (first < out.size() && out[first] == u' ')
      ++first;
    out.insert(first, isNegative ? u'-' : u' ');
  }
  if (fm) out = out.trimmed();
  return out;
}

}  // namespace zdb::formats
