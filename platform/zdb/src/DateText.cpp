#include "zdb/DateText.h"

namespace zdb {

namespace {

// A character of a date's text, read alike from UTF-16 and from bytes.
char16_t at(QStringView t, qsizetype i) {
  return t[i].unicode();
}
char16_t at(QByteArrayView t, qsizetype i) {
  return char16_t(uint8_t(t[i]));
}

template <class Text>
bool digits(Text t, qsizetype pos, int count, int& out) {
  if (pos + count > t.size()) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = at(t, pos + i);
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

void put(QString& out, long long value, int width) {
  char16_t buf[24];
  int n = 0;
  for (auto v = static_cast<unsigned long long>(value); v != 0 || n < width; v /= 10)
    buf[n++] = char16_t(u'0' + v % 10);
  while (n > 0)
    out += QChar(buf[--n]);
}

template <class Text>
bool parseDateTextOf(Text t, DateParts& out) {
  DateParts p;
  if (t.size() < 10 || !digits(t, 0, 4, p.year) || at(t, 4) != u'-' || !digits(t, 5, 2, p.month) ||
      at(t, 7) != u'-' || !digits(t, 8, 2, p.day))
    return false;
  if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month))
    return false;
  if (t.size() > 10) {
    if ((at(t, 10) != u' ' && at(t, 10) != u'T') || !digits(t, 11, 2, p.hour) || t.size() < 16 ||
        at(t, 13) != u':' || !digits(t, 14, 2, p.minute))
      return false;
    qsizetype pos = 16;
    if (t.size() > 16) {
      if (at(t, 16) != u':' || !digits(t, 17, 2, p.second)) return false;
      pos = 19;
    }
    if (pos < t.size() && at(t, pos) == u'.') {
      double scale = 100;
      for (++pos; pos < t.size() && QChar(at(t, pos)).isDigit(); ++pos, scale /= 10)
        p.msec += (at(t, pos) - u'0') * scale;
    }
    if (pos != t.size() || p.hour > 23 || p.minute > 59 || p.second > 59) return false;
  }
  out = p;
  return true;
}

}  // namespace

bool parseDateText(QStringView text, DateParts& out) {
  return parseDateTextOf(text, out);
}

bool parseDateText(QByteArrayView text, DateParts& out) {
  return parseDateTextOf(text, out);
}

QString dateText(const DateParts& p) {
  QString out;
  out.reserve(20);
  // A year before the first: its sign, then four digits at least.
  if (p.year < 0) out += u'-';
  put(out, p.year < 0 ? -static_cast<long long>(p.year) : p.year, 4);
  out += u'-';
  put(out, p.month, 2);
  out += u'-';
  put(out, p.day, 2);
  out += u' ';
  put(out, p.hour, 2);
  out += u':';
  put(out, p.minute, 2);
  out += u':';
  put(out, p.second, 2);
  return out;
}

QString dateText(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  const QDate d = dt.date();
  const QTime t = dt.time();
  return dateText(DateParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), 0});
}

bool parseDateText(QStringView text, QDateTime& out) {
  const qsizetype n = text.size();
  DateParts p;
  if ((n != 10 && !(n == 19 && text[10] == u' ' && text[16] == u':')) || !parseDateText(text, p))
    return false;
  const QDateTime dt(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
  if (!dt.isValid()) return false;
  out = dt;
  return true;
}

}  // namespace zdb
