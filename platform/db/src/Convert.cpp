#include "Convert.h"

#include <cmath>
#include <cstdint>

#include "rtl/Format.h"

namespace db::detail {
namespace {

// Days between 1970-01-01 and a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kDelphiEpochFromUnix = 25569;  // 1970-01-01 is day 25569

bool digits(QStringView t, qsizetype pos, int count, int& out) {
  if (pos + count > t.size()) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = t[pos + i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  out = v;
  return true;
}

int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

}  // namespace

bool parseEngineDate(QStringView t, double& days) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (t.size() < 10 || !digits(t, 0, 4, y) || t[4] != u'-' || !digits(t, 5, 2, mo) ||
      t[7] != u'-' || !digits(t, 8, 2, d))
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return false;
  double fraction = 0;
  if (t.size() > 10) {
    if ((t[10] != u' ' && t[10] != u'T') || !digits(t, 11, 2, h) || t.size() < 16 ||
        t[13] != u':' || !digits(t, 14, 2, mi))
      return false;
    qsizetype pos = 16;
    if (t.size() > 16) {
      if (t[16] != u':' || !digits(t, 17, 2, s)) return false;
      pos = 19;
    }
    double ms = 0;
    if (pos < t.size() && t[pos] == u'.') {
      double scale = 100;
      for (++pos; pos < t.size() && t[pos].isDigit(); ++pos, scale /= 10)
        ms += (t[pos].unicode() - u'0') * scale;
    }
    if (pos != t.size() || h > 23 || mi > 59 || s > 59) return false;
    fraction = (h * 3600.0 + mi * 60.0 + s + ms / 1000.0) / 86400.0;
  }
  const double whole = double(daysFromCivil(y, mo, d) + kDelphiEpochFromUnix);
  days = whole < 0 ? whole - fraction : whole + fraction;
  return true;
}

QString engineDateText(TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  if (ms >= 500) {  // whole seconds, as the engine stores them
    value = IncSecond(TDateTime(value.Value()), 1);
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  }
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(y, 4, 10, QLatin1Char('0'))
      .arg(mo, 2, 10, QLatin1Char('0'))
      .arg(d, 2, 10, QLatin1Char('0'))
      .arg(h, 2, 10, QLatin1Char('0'))
      .arg(mi, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'));
}

bool textToDateTime(const QString& text, TDateTime& value) {
  const QString t = Trim(text);
  double days;
  if (parseEngineDate(t, days)) {
    value = TDateTime(days);
    return true;
  }
  return TryStrToDateTime(t, value);
}

}  // namespace db::detail
