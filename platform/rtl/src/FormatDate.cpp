#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QVarLengthArray>

namespace {

// Output is built in a stack buffer and copied into the QString once.
using Buffer = QVarLengthArray<char16_t, 64>;

void appendText(Buffer& out, QStringView text) {
  out.append(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline char16_t lowerAscii(QChar c) {
  const char16_t u = c.unicode();
  return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

void appendNumber(Buffer& out, int value, int width) {
  char16_t buf[12];
  int n = 0;
  unsigned v = unsigned(value < 0 ? -value : value);
  do {
    buf[n++] = char16_t(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (value < 0) out.append(u'-');
  for (int i = n; i < width; ++i)
    out.append(u'0');
  while (n)
    out.append(buf[--n]);
}

int countRun(QStringView f, qsizetype i, QChar letter) {
  qsizetype j = i;
  while (j < f.size() && f[j].toLower() == letter)
    ++j;
  return int(j - i);
}

bool startsWithNoCase(QStringView f, qsizetype i, QLatin1StringView what) {
  return f.mid(i).startsWith(what, Qt::CaseInsensitive);
}

struct Parts {
  int year, month, day, hour, minute, second, msec, dow;  // dow 0 = Sunday
  bool hasTime;
  bool zeroDate;
};

bool usesAmPm(QStringView f) {
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype close = f.indexOf(c, i + 1);
      if (close < 0) return false;
      i = close;
    } else if (lowerAscii(c) == u'a' && (startsWithNoCase(f, i, QLatin1StringView("am/pm")) ||
                                         startsWithNoCase(f, i, QLatin1StringView("a/p")) ||
                                         startsWithNoCase(f, i, QLatin1StringView("ampm")))) {
      return true;
    }
  }
  return false;
}

void formatInto(Buffer& out, QStringView f, const Parts& p, const TFormatSettings& s, int depth) {
  const bool twelveHour = usesAmPm(f);
  bool afterHour = false;
  for (qsizetype i = 0; i < f.size();) {
    const QChar c = f[i];
    switch (lowerAscii(c)) {
      case u'"':
      case u'\'': {
        const qsizetype close = f.indexOf(c, i + 1);
        const qsizetype stop = close < 0 ? f.size() : close;
        appendText(out, f.mid(i + 1, stop - i - 1));
        i = stop + 1;
        continue;
      }
      case u'd': {
        const int n = countRun(f, i, u'd');
        i += n;
        if (n == 1) {
          appendNumber(out, p.day, 1);
        } else if (n == 2) {
          appendNumber(out, p.day, 2);
        } else if (n == 3) {
          appendText(out, s.ShortDayNames[size_t(p.dow)]);
        } else if (n == 4) {
          appendText(out, s.LongDayNames[size_t(p.dow)]);
        } else if (depth < 2) {
          formatInto(out, n == 5 ? s.ShortDateFormat : s.LongDateFormat, p, s, depth + 1);
        }
        afterHour = false;
        continue;
      }
      case u'm': {
        const int n = countRun(f, i, u'm');
        i += n;
        if (afterHour && n <= 2) {
          appendNumber(out, p.minute, n);
        } else if (n <= 2) {
          appendNumber(out, p.month, n);
        } else if (n == 3) {
          appendText(out, s.ShortMonthNames[size_t(p.month - 1)]);
        } else {
          appendText(out, s.LongMonthNames[size_t(p.month - 1)]);
        }
        afterHour = false;
        continue;
      }
      case u'y': {
        const int n = countRun(f, i, u'y');
        i += n;
        if (n <= 2) {
          appendNumber(out, p.year % 100, 2);
        } else {
          appendNumber(out, p.year, 4);
        }
        afterHour = false;
        continue;
      }
      case u'h': {
        const int n = countRun(f, i, u'h');
        i += n;
        int hour = p.hour;
        if (twelveHour) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        appendNumber(out, hour, std::min(n, 2));
        afterHour = true;
        continue;
      }
      case u'n': {
        const int n = countRun(f, i, u'n');
        i += n;
        appendNumber(out, p.minute, std::min(n, 2));
        afterHour = false;
        continue;
      }
      case u's': {
        const int n = countRun(f, i, u's');
        i += n;
        appendNumber(out, p.second, std::min(n, 2));
        afterHour = false;
        continue;
      }
      case u'z': {
        const int n = countRun(f, i, u'z');
        i += n;
        appendNumber(out, p.msec, n >= 3 ? 3 : 1);
        afterHour = false;
        continue;
      }
      case u't': {
        const int n = countRun(f, i, u't');
        i += n;
        if (depth < 2) {
          formatInto(out, n == 1 ? s.ShortTimeFormat : s.LongTimeFormat, p, s, depth + 1);
        }
        afterHour = false;
        continue;
      }
      case u'c':
        ++i;
        if (depth < 2) {
          if (!p.zeroDate || !p.hasTime) formatInto(out, s.ShortDateFormat, p, s, depth + 1);
          if (p.hasTime) {
            if (!p.zeroDate) out.append(u' ');
            formatInto(out, s.LongTimeFormat, p, s, depth + 1);
          }
        }
        afterHour = false;
        continue;
      case u'a':
        if (startsWithNoCase(f, i, QLatin1StringView("am/pm"))) {
          const QStringView token = f.mid(i, 5);
          const bool upper = token[0].isUpper();
          appendText(out, p.hour < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm"));
          i += 5;
          continue;
        }
        if (startsWithNoCase(f, i, QLatin1StringView("a/p"))) {
          const bool upper = f[i].isUpper();
          out.append(p.hour < 12 ? (upper ? u'A' : u'a') : (upper ? u'P' : u'p'));
          i += 3;
          continue;
        }
        if (startsWithNoCase(f, i, QLatin1StringView("ampm"))) {
          appendText(out, p.hour < 12 ? s.TimeAMString : s.TimePMString);
          i += 4;
          continue;
        }
        break;
      case u'/':
        out.append(s.DateSeparator.unicode());
        ++i;
        continue;
      case u':':
        out.append(s.TimeSeparator.unicode());
        ++i;
        continue;
      default:
        break;
    }
    out.append(c.unicode());
    ++i;
  }
}

// The date and time fields alone; dow and zeroDate are left for withDay.
Parts fieldsOf(TDateTime value) {
  Parts p{};
  DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
  p.hasTime = p.hour || p.minute || p.second || p.msec;
  return p;
}

Parts withDay(Parts p, TDateTime value) {
  p.dow = DayOfWeek(value) - 1;
  p.zeroDate = DateOf(value).IsZero();
  return p;
}

Parts partsOf(TDateTime value) {
  return withDay(fieldsOf(value), value);
}

// Digits at s[i..]; false when there are none.
bool scanNumber(QStringView s, qsizetype& i, int& value, int& length) {
  while (i < s.size() && s[i] == u' ')
    ++i;
  const qsizetype start = i;
  int64_t v = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && i - start < 9) {
    v = v * 10 + (s[i].unicode() - u'0');
    ++i;
  }
  length = int(i - start);
  value = int(v);
  return length > 0;
}

bool scanChar(QStringView s, qsizetype& i, QChar c) {
  while (i < s.size() && s[i] == u' ')
    ++i;
  if (i < s.size() && s[i] == c) {
    ++i;
    return true;
  }
  return false;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder orderOf(const QString& format) {
  for (QChar c : format) {
    const QChar l = c.toLower();
    if (l == u'd') return DateOrder::DMY;
    if (l == u'm') return DateOrder::MDY;
    if (l == u'y') return DateOrder::YMD;
  }
  return DateOrder::DMY;
}

bool scanDate(QStringView s, qsizetype& i, TDateTime& result, const TFormatSettings& st) {
  int n1, n2, n3 = 0, l1, l2, l3 = 0;
  if (!scanNumber(s, i, n1, l1)) return false;
  if (!scanChar(s, i, st.DateSeparator)) return false;
  if (!scanNumber(s, i, n2, l2)) return false;
  const bool threeParts = scanChar(s, i, st.DateSeparator);
  if (threeParts && !scanNumber(s, i, n3, l3)) return false;
  int year, month, day;
  int yearLength = 0;
  const QDate today = QDate::currentDate();
  const DateOrder order = orderOf(st.ShortDateFormat);
  if (!threeParts) {
    year = today.year();
    yearLength = 4;
    if (order == DateOrder::MDY) {
      month = n1;
      day = n2;
    } else if (order == DateOrder::DMY) {
      day = n1;
      month = n2;
    } else {
      month = n1;
      day = n2;
    }
  } else if (order == DateOrder::DMY) {
    day = n1, month = n2, year = n3, yearLength = l3;
  } else if (order == DateOrder::MDY) {
    month = n1, day = n2, year = n3, yearLength = l3;
  } else {
    year = n1, yearLength = l1, month = n2, day = n3;
  }
  if (yearLength <= 2) {
    const int centuryBase = today.year() - st.TwoDigitYearCenturyWindow;
    year += centuryBase / 100 * 100;
    if (st.TwoDigitYearCenturyWindow > 0 && year < centuryBase) year += 100;
  }
  return TryEncodeDate(year, month, day, result);
}

bool scanTime(QStringView s, qsizetype& i, TDateTime& result, const TFormatSettings& st) {
  int hour, minute = 0, second = 0, msec = 0, len;
  if (!scanNumber(s, i, hour, len)) return false;
  if (scanChar(s, i, st.TimeSeparator)) {
    if (!scanNumber(s, i, minute, len)) return false;
    if (scanChar(s, i, st.TimeSeparator)) {
      if (!scanNumber(s, i, second, len)) return false;
      if (scanChar(s, i, st.DecimalSeparator) || scanChar(s, i, u'.')) {
        if (!scanNumber(s, i, msec, len)) return false;
      }
    }
  } else {
    return false;  // a bare number is not a time
  }
  while (i < s.size() && s[i] == u' ')
    ++i;
  QStringView rest = s.mid(i);
  auto take = [&](QStringView word) {
    if (!word.isEmpty() && rest.startsWith(word, Qt::CaseInsensitive)) {
      i += word.size();
      return true;
    }
    return false;
  };
  if (take(st.TimeAMString) || take(u"AM") || take(u"A")) {
    if (hour > 12) return false;
    if (hour == 12) hour = 0;
  } else if (take(st.TimePMString) || take(u"PM") || take(u"P")) {
    if (hour > 12) return false;
    if (hour < 12) hour += 12;
  }
  return TryEncodeTime(hour, minute, second, msec, result);
}

bool atEnd(QStringView s, qsizetype i) {
  while (i < s.size() && s[i].unicode() <= u' ')
    ++i;
  return i == s.size();
}

// The messages of the Brazilian edition of the class library.
[[noreturn]] void throwDate(const QString& s, const char* what) {
  throw EConvertError(QStringLiteral("'%1' não é uma %2 válida").arg(s, QString::fromUtf8(what)));
}

}  // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
  Buffer out;
  formatInto(out, format.isEmpty() ? QStringView(u"c") : QStringView(format), partsOf(value),
             settings, 0);
  return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  const Parts p = fieldsOf(value);
  // A date alone in the short format of the session's default, as "c" writes it (every date
  // field a list or a print reads as text): written straight into its text.
  if (!p.hasTime && p.year >= 0 && p.year <= 9999 &&
      settings.ShortDateFormat == QLatin1StringView("dd/mm/yyyy")) {
    QString text(10, Qt::Uninitialized);
    auto* at = reinterpret_cast<char16_t*>(text.data());
    const auto put = [&at](int number, int width) {
      for (int i = width; i-- > 0; number /= 10)
        at[i] = char16_t(u'0' + number % 10);
      at += width;
    };
    put(p.day, 2);
    *at++ = settings.DateSeparator.unicode();
    put(p.month, 2);
    *at++ = settings.DateSeparator.unicode();
    put(p.year, 4);
    return text;
  }
  Buffer out;
  formatInto(out, u"c", withDay(p, value), settings, 0);
  return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& settings) {
  qsizetype i = 0;
  TDateTime result;
  if (!scanDate(s, i, result, settings) || !atEnd(s, i)) return false;
  value = result;
  return true;
}

TDateTime StrToDate(const QString& s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToDate(s, v, settings)) throwDate(s, "data");
  return v;
}

TDateTime StrToDateDef(const QString& s, TDateTime def, const TFormatSettings& settings) {
  TDateTime v;
  return TryStrToDate(s, v, settings) ? v : def;
}

bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& settings) {
  qsizetype i = 0;
  TDateTime result;
  if (!scanTime(s, i, result, settings) || !atEnd(s, i)) return false;
  value = result;
  return true;
}

TDateTime StrToTime(const QString& s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToTime(s, v, settings)) throwDate(s, "hora");
  return v;
}

bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& settings) {
  qsizetype i = 0;
  TDateTime date;
  if (!scanDate(s, i, date, settings)) {
    // A time alone is a valid date-time on day 0.
    return TryStrToTime(s, value, settings);
  }
  if (atEnd(s, i)) {
    value = date;
    return true;
  }
  TDateTime time;
  if (!scanTime(s, i, time, settings) || !atEnd(s, i)) return false;
  value = TDateTime(date.Value() < 0 ? date.Value() - time.Value() : date.Value() + time.Value());
  return true;
}

TDateTime StrToDateTime(const QString& s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, settings)) throwDate(s, "data e hora");
  return v;
}
