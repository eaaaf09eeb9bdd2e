// The server's date format models: TO_CHAR writes a date by one, TO_DATE reads a text by one,
// in the session's language (Brazilian Portuguese) and territory (the week starts on Sunday).
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "Formats.h"

namespace zdb::formats {

namespace {

const char* const kMonths[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                               "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                               "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
// Monday first, as QDate counts them.
const char* const kDays[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                             "SEXTA-FEIRA",   "SÁBADO",      "DOMINGO"};

// The server pads a spelled name to the longest of its kind unless FM is on.
qsizetype longest(const char* const* names, int n) {
  qsizetype w = 0;
  for (int i = 0; i < n; ++i)
    w = std::max(w, QString::fromUtf8(names[i]).size());
  return w;
}

enum class Kind { Year, Month, Day, WeekDay, Hour, Minute, Second, Other };

struct DateElem {
  const char* name;
  int digits;  // read: the most digits it takes; 0 for a name
  Kind kind;
  // The server reads a text only by the codes of a date's fields: not by the ISO year, the
  // week, the quarter or the century.
  bool read = true;
};

// Longest first where one name starts another.
const DateElem kElems[] = {
    {"SYYYY", 4, Kind::Year},      {"YYYY", 4, Kind::Year},
    {"RRRR", 4, Kind::Year},       {"IYYY", 4, Kind::Year, false},
    {"HH24", 2, Kind::Hour},       {"HH12", 2, Kind::Hour},
    {"SSSSS", 5, Kind::Other},     {"MONTH", 0, Kind::Month},
    {"YYY", 3, Kind::Year},        {"IYY", 3, Kind::Year, false},
    {"MON", 0, Kind::Month},       {"DAY", 0, Kind::WeekDay},
    {"DDD", 3, Kind::Day},         {"YY", 2, Kind::Year},
    {"RR", 2, Kind::Year},         {"IY", 2, Kind::Year, false},
    {"IW", 2, Kind::Other, false}, {"WW", 2, Kind::Other, false},
    {"MM", 2, Kind::Month},        {"DD", 2, Kind::Day},
    {"DY", 0, Kind::WeekDay},      {"HH", 2, Kind::Hour},
    {"MI", 2, Kind::Minute},       {"SS", 2, Kind::Second},
    {"AM", 0, Kind::Hour},         {"PM", 0, Kind::Hour},
    {"CC", 2, Kind::Other, false}, {"D", 1, Kind::WeekDay},
    {"Q", 1, Kind::Other, false},  {"W", 1, Kind::Other, false},
    {"J", 7, Kind::Day},           {"Y,YYY", 5, Kind::Year},
    {"Y", 1, Kind::Year},          {"I", 1, Kind::Year, false},
};

const DateElem* elemAt(const QString& fmt, qsizetype i) {
  const QStringView rest = QStringView(fmt).mid(i);
  for (const DateElem& e : kElems)
    if (rest.startsWith(QLatin1String(e.name), Qt::CaseInsensitive)) return &e;
  return nullptr;
}

bool is(const DateElem* e, const char* name) {
  return qstrcmp(e->name, name) == 0;
}

// A spelled name in the model's case: 'MON' all capitals, 'Mon' each word capitalised, 'mon'
// small letters.
QString inCase(const QString& name, QStringView written) {
  if (written[0].isLower()) return name.toLower();
  if (written.size() > 1 && written[1].isUpper()) return name;
  QString out = name.toLower();
  for (qsizetype i = 0; i < out.size(); ++i)
    if (i == 0 || !out[i - 1].isLetter()) out[i] = out[i].toUpper();
  return out;
}

// Sunday is day 1 where the week starts on Sunday.
int weekDay(const QDate& d) {
  return d.dayOfWeek() % 7 + 1;
}

}  // namespace

QString monthName(int month) {
  return QString::fromUtf8(kMonths[month - 1]);
}

int dayByName(QStringView text) {
  for (int d = 0; d < 7; ++d)
    if (text.startsWith(QString::fromUtf8(kDays[d]).left(3), Qt::CaseInsensitive)) return d + 1;
  return 0;
}

namespace {

// The ordinal suffix of n in English, as TH gives it, in the element's case.
QString ordinal(qint64 n, QStringView written) {
  const qint64 last = n % 10, lastTwo = n % 100;
  const char* s = lastTwo >= 11 && lastTwo <= 13 ? "TH"
                  : last == 1                    ? "ST"
                  : last == 2                    ? "ND"
                  : last == 3                    ? "RD"
                                                 : "TH";
  const QString suffix = QString::fromLatin1(s);
  return written.size() > 1 && written[1].isUpper() && written[0].isUpper() ? suffix
                                                                            : suffix.toLower();
}

const char* const kRoman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                              "VII", "VIII", "IX",  "X",  "XI", "XII"};

bool startsAt(const QString& fmt, qsizetype i, const char* word) {
  return QStringView(fmt).mid(i).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Past the quoted text that begins at i, which a model copies as it stands (to its end when
// the quote is not closed).
qsizetype pastQuoted(const QString& fmt, qsizetype i) {
  const qsizetype end = fmt.indexOf(u'"', i + 1);
  return end < 0 ? fmt.size() : end + 1;
}

}  // namespace

bool knownDateModel(const QString& fmt, bool reading, QString* what) {
  qsizetype word = -1;  // where the run of elements the next one adjoins began
  for (qsizetype i = 0; i < fmt.size();) {
    if (!fmt[i].isLetterOrNumber()) word = -1;
    if (startsAt(fmt, i, "FM")) {
      i += 2;
      continue;
    }
    // Reading exactly is not done: refused rather than read loosely.
    if (startsAt(fmt, i, "FX")) {
      if (reading) return *what = QStringLiteral("FX"), false;
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      i = pastQuoted(fmt, i);
      continue;
    }
    if (startsAt(fmt, i, "RM")) {
      if (reading) return *what = QStringLiteral("RM"), false;
      i += 2;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      if (fmt[i].isLetterOrNumber()) {
        qsizetype end = i;
        while (end < fmt.size() && fmt[end].isLetterOrNumber())
          ++end;
        const qsizetype from = word >= 0 ? word : i;
        *what = fmt.mid(from, end - from);
        return false;
      }
      ++i;
      continue;
    }
    if (word < 0) word = i;
    i += qstrlen(e->name);
    // TH is written; SP (a number spelled in English) is not.
    if (startsAt(fmt, i, "TH") && !reading && e->digits > 0) i += 2;
  }
  return true;
}

QString toCharDate(const QDateTime& dt, const QString& fmt) {
  QString out;
  bool fm = false;
  const QDate d = dt.date();
  const QTime t = dt.time();
  for (qsizetype i = 0; i < fmt.size();) {
    if (fmt.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
      fm = !fm;
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      const qsizetype end = fmt.indexOf(u'"', i + 1);
      out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? fmt.size() : end + 1;
      continue;
    }
    if (startsAt(fmt, i, "RM")) {
      const QString r = QString::fromLatin1(kRoman[d.month() - 1]);
      const QString cased = fmt[i].isLower() ? r.toLower() : r;
      out += fm ? cased : cased.leftJustified(4);
      i += 2;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      out += fmt[i++];
      continue;
    }
    const QStringView written = QStringView(fmt).mid(i, qstrlen(e->name));
    i += written.size();
    const bool th = e->digits > 0 && startsAt(fmt, i, "TH");
    if (th) i += 2;
    const auto num = [&](qint64 v, int w) {
      const QString s = QString::number(v);
      const QString suffix = th ? ordinal(v, written) : QString();
      return (fm ? s : s.rightJustified(w, u'0')) + suffix;
    };
    const auto spelled = [&](const char* const* names, int index, qsizetype width) {
      QString s = inCase(QString::fromUtf8(names[index]), written);
      if (width < 4) return s.left(width);
      return fm ? s : s.leftJustified(width);
    };
    const int isoYear = [&] {
      int y = 0;
      d.weekNumber(&y);
      return y;
    }();
    if (is(e, "YYYY") || is(e, "RRRR") || is(e, "SYYYY"))
      out += num(d.year(), 4);
    else if (is(e, "Y,YYY"))
      out += QString::number(d.year()).rightJustified(4, u'0').insert(1, u',');
    else if (is(e, "IYYY"))
      out += num(isoYear, 4);
    else if (is(e, "YYY") || is(e, "IYY"))
      out += num((is(e, "YYY") ? d.year() : isoYear) % 1000, 3);
    else if (is(e, "YY") || is(e, "RR") || is(e, "IY"))
      out += num((is(e, "IY") ? isoYear : d.year()) % 100, 2);
    else if (is(e, "Y") || is(e, "I"))
      out += QString::number((is(e, "I") ? isoYear : d.year()) % 10);
    else if (is(e, "CC"))
      out += num((d.year() + 99) / 100, 2);
    else if (is(e, "Q"))
      out += QString::number((d.month() - 1) / 3 + 1);
    else if (is(e, "MM"))
      out += num(d.month(), 2);
    else if (is(e, "MON"))
      out += spelled(kMonths, d.month() - 1, 3);
    else if (is(e, "MONTH"))
      out += spelled(kMonths, d.month() - 1, longest(kMonths, 12));
    else if (is(e, "WW"))
      out += num((d.dayOfYear() - 1) / 7 + 1, 2);
    else if (is(e, "IW"))
      out += num(d.weekNumber(), 2);
    else if (is(e, "W"))
      out += QString::number((d.day() - 1) / 7 + 1);
    else if (is(e, "DDD"))
      out += num(d.dayOfYear(), 3);
    else if (is(e, "DD"))
      out += num(d.day(), 2);
    else if (is(e, "D"))
      out += QString::number(weekDay(d));
    else if (is(e, "DY"))
      out += spelled(kDays, d.dayOfWeek() - 1, 3);
    else if (is(e, "DAY"))
      out += spelled(kDays, d.dayOfWeek() - 1, longest(kDays, 7));
    else if (is(e, "J"))
      out += QString::number(d.toJulianDay());
    else if (is(e, "HH24"))
      out += num(t.hour(), 2);
    else if (is(e, "HH") || is(e, "HH12"))
      out += num(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
    else if (is(e, "MI"))
      out += num(t.minute(), 2);
    else if (is(e, "SS"))
      out += num(t.second(), 2);
    else if (is(e, "SSSSS"))
      out += num(t.msecsSinceStartOfDay() / 1000, 5);
    else if (is(e, "AM") || is(e, "PM"))
      out += inCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), written);
  }
  return out;
}

namespace {

// RR: a two-digit year in the century that puts it within fifty years of today.
int rrYear(int v, int thisYear) {
  const int century = thisYear / 100 * 100, last = thisYear % 100;
  if (last < 50) return v < 50 ? century + v : century - 100 + v;
  return v < 50 ? century + 100 + v : century + v;
}

bool isTimeElem(const DateElem* e) {
  return e->kind == Kind::Hour || e->kind == Kind::Minute || e->kind == Kind::Second ||
         is(e, "SSSSS");
}

// What is left of the model from i holds only time elements and separators: the text may end
// before them.
bool onlyTimeLeft(const QString& fmt, qsizetype i) {
  while (i < fmt.size()) {
    if (!fmt[i].isLetterOrNumber()) {
      ++i;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e || !isTimeElem(e)) return false;
    i += qstrlen(e->name);
  }
  return true;
}

// Elements that a model read may not hold together, in either order: one gives what the other
// would, or makes it meaningless.
struct Preclusion {
  const char* one;
  const char* other;
  ServerError error;
};
const Preclusion kPreclusions[] = {
    {"J", "DDD", ServerError::JulianPrecludesDayOfYear},
    {"HH24", "AM", ServerError::Hour24PrecludesMeridian},
    {"HH24", "PM", ServerError::Hour24PrecludesMeridian},
};

// A model that the server refuses before it reads a text: a code it does not read by, one code
// twice, two codes of the year, the hour, the month or the day of the week, or two codes that
// preclude each other.
bool modelConflict(const QString& fmt, ServerError* what) {
  std::vector<const DateElem*> seen;
  for (qsizetype i = 0; i < fmt.size();) {
    if (startsAt(fmt, i, "FM") || startsAt(fmt, i, "FX")) {
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      i = pastQuoted(fmt, i);
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      ++i;
      continue;
    }
    i += qstrlen(e->name);
    if (!e->read) return *what = ServerError::NotAnInputCode, true;
    const bool meridian = is(e, "AM") || is(e, "PM");
    for (const DateElem* s : seen) {
      if (s == e) return *what = ServerError::FormatCodeTwice, true;
      for (const Preclusion& c : kPreclusions)
        if ((is(s, c.one) && is(e, c.other)) || (is(s, c.other) && is(e, c.one)))
          return *what = c.error, true;
      if (s->kind != e->kind || meridian || is(s, "AM") || is(s, "PM")) continue;
      switch (e->kind) {
        case Kind::Year:
          return *what = ServerError::YearTwice, true;
        case Kind::Hour:
          return *what = ServerError::HourTwice, true;
        case Kind::Month:
          return *what = ServerError::MonthTwice, true;
        case Kind::WeekDay:
          return *what = ServerError::DayOfWeekTwice, true;
        default:
          break;
      }
    }
    seen.push_back(e);
  }
  return false;
}

// The month at p of text, by name or abbreviation; 0 when none.
int monthAt(const QString& text, qsizetype* p) {
  for (int m = 0; m < 12; ++m) {
    const QString full = QString::fromUtf8(kMonths[m]);
    for (const QString& cand : {full, full.left(3)}) {
      if (text.mid(*p, cand.size()).compare(cand, Qt::CaseInsensitive) == 0) {
        *p += cand.size();
        return m + 1;
      }
    }
  }
  return 0;
}

// A field of the date or its time as the text gave it, or as a Julian date (J) or the seconds
// of the day (SSSSS) make it; each given both ways must agree.
enum Field { kYear, kMonth, kDay, kWeekDay, kHour, kMinute, kSecond, kFields };
struct Agreement {
  Field field;
  ServerError error;
};
const Agreement kAgreements[] = {
    {kYear, ServerError::YearConflictsWithJulian},
    {kMonth, ServerError::MonthConflictsWithJulian},
    {kDay, ServerError::DayConflictsWithJulian},
    {kWeekDay, ServerError::DayOfWeekConflictsWithJulian},
    {kHour, ServerError::HourConflictsWithSecondsInDay},
    {kMinute, ServerError::MinutesConflictWithSecondsInDay},
    {kSecond, ServerError::SecondsConflictWithSecondsInDay},
};

}  // namespace

bool toDate(const QString& textIn, const QString& fmt, const QDate& today, QDateTime* out,
            DateError* err) {
  const QString text = textIn.trimmed();
  // What the model leaves out: this year, this month, the first day, midnight.
  int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
  int dayOfYear = 0, julian = 0, secondsOfDay = -1;
  bool julianGiven = false;
  bool pm = false, hasAmPm = false, twelveHour = false;
  int given[kFields];  // what the text gave of each field; -1 where it gave nothing
  std::fill(std::begin(given), std::end(given), -1);
  qsizetype p = 0;
  const auto fail = [&](ServerError e) {
    *err = {e};
    return false;
  };
  auto isSep = [](QChar c) { return !c.isLetterOrNumber(); };
  if (ServerError conflict; modelConflict(fmt, &conflict)) return fail(conflict);
  for (qsizetype i = 0; i < fmt.size();) {
    if (fmt.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0 ||
        fmt.mid(i, 2).compare(QLatin1String("FX"), Qt::CaseInsensitive) == 0) {
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      const qsizetype end = fmt.indexOf(u'"', i + 1);
      const QString lit = fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
      if (text.mid(p, lit.size()).compare(lit, Qt::CaseInsensitive) != 0)
        return fail(ServerError::LiteralMismatch);
      p += lit.size();
      i = end < 0 ? fmt.size() : end + 1;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      // A separator of the mask matches any run of separators in the text, or none.
      if (p < text.size() && isSep(text[p])) {
        while (p < text.size() && isSep(text[p]))
          ++p;
      } else if (p < text.size() && !isSep(fmt[i])) {
        return fail(ServerError::LiteralMismatch);
      }
      ++i;
      continue;
    }
    i += qstrlen(e->name);
    while (p < text.size() && text[p].isSpace())
      ++p;
    if (p >= text.size()) {
      // Time fields at the end of the model may be left out of the text.
      if (isTimeElem(e) && onlyTimeLeft(fmt, i)) break;
      return fail(ServerError::InputTooShort);
    }
    if (is(e, "AM") || is(e, "PM")) {
      const QStringView m = QStringView(text).mid(p, 2);
      if (m.compare(QLatin1String("AM"), Qt::CaseInsensitive) != 0 &&
          m.compare(QLatin1String("PM"), Qt::CaseInsensitive) != 0)
        return fail(ServerError::AmPmRequired);
      hasAmPm = true;
      pm = m.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
      p += 2;
      continue;
    }
    // MM takes a month's name too, and MON and MONTH each other's.
    if (e->kind == Kind::Month && (e->digits == 0 || !text[p].isDigit())) {
      month = monthAt(text, &p);
      if (month == 0) return fail(ServerError::NotValidMonth);
      given[kMonth] = month;
      continue;
    }
    if (e->digits == 0) {  // a day's name: read, checked only against a Julian date
      const qsizetype start = p;
      while (p < text.size() && (text[p].isLetter() || text[p] == u'-'))
        ++p;
      const int d = dayByName(QStringView(text).mid(start, p - start));
      if (!d) return fail(ServerError::NotValidDayOfWeek);
      given[kWeekDay] = d % 7 + 1;
      continue;
    }
    // The year with its thousands apart: 2,026.
    if (is(e, "Y,YYY")) {
      const qsizetype start = p;
      QString digits;
      while (p < text.size() && p - start < 5 &&
             (text[p].isDigit() || (text[p] == u',' && p > start && p - start == 1))) {
        if (text[p].isDigit()) digits += text[p];
        ++p;
      }
      if (digits.isEmpty()) return fail(ServerError::NonNumericCharacter);
      year = digits.toInt();
      if (year == 0) return fail(ServerError::YearOutOfRange);
      given[kYear] = year;
      continue;
    }
    // YY and RR take four digits as YYYY and RRRR do.
    const bool twoDigitYear = is(e, "YY") || is(e, "RR");
    const int most = twoDigitYear ? 4 : e->digits;
    const qsizetype start = p;
    while (p < text.size() && p - start < most && text[p].isDigit())
      ++p;
    if (p == start) return fail(ServerError::NonNumericCharacter);
    const int v = text.mid(start, p - start).toInt();
    const qsizetype len = p - start;
    if (e->kind == Kind::Year) {
      if (len > 2 && twoDigitYear)
        year = v;
      else if (is(e, "RR"))
        year = rrYear(v, today.year());
      else if (is(e, "YY"))
        year = today.year() / 100 * 100 + v;
      else if (is(e, "YYY"))
        year = today.year() / 1000 * 1000 + v;
      else if (is(e, "Y"))
        year = today.year() / 10 * 10 + v;
      else
        year = v;
      if (year == 0) return fail(ServerError::YearOutOfRange);
      given[kYear] = year;
    } else if (is(e, "MM")) {
      if (v < 1 || v > 12) return fail(ServerError::NotValidMonth);
      given[kMonth] = month = v;
    } else if (is(e, "DD")) {
      if (v < 1 || v > 31) return fail(ServerError::DayOutOfRange);
      given[kDay] = day = v;
    } else if (is(e, "D")) {
      if (v < 1 || v > 7) return fail(ServerError::NotValidDayOfWeek);
      given[kWeekDay] = v;
    } else if (is(e, "DDD")) {
      if (v < 1 || v > 366) return fail(ServerError::DayOfYearOutOfRange);
      dayOfYear = v;
    } else if (is(e, "J")) {
      julian = v;
      julianGiven = true;
    } else if (is(e, "HH24")) {
      if (v > 23) return fail(ServerError::HourOutOfRange);
      given[kHour] = hour = v;
    } else if (is(e, "HH") || is(e, "HH12")) {
      if (v < 1 || v > 12) return fail(ServerError::HourOutOfRange12);
      given[kHour] = hour = v;
      twelveHour = true;
    } else if (is(e, "MI")) {
      if (v > 59) return fail(ServerError::MinutesOutOfRange);
      given[kMinute] = minute = v;
    } else if (is(e, "SS")) {
      if (v > 59) return fail(ServerError::SecondsOutOfRange);
      given[kSecond] = second = v;
    } else if (is(e, "SSSSS")) {
      if (v > 86399) return fail(ServerError::SecondsOfDayOutOfRange);
      secondsOfDay = v;
    }
  }
  while (p < text.size() && text[p].isSpace())
    ++p;
  if (p < text.size()) return fail(ServerError::FormatEndsEarly);
  if (hasAmPm && twelveHour) given[kHour] = hour = hour % 12 + (pm ? 12 : 0);
  int made[kFields];  // what J and SSSSS make of each field; -1 where neither is given
  std::fill(std::begin(made), std::end(made), -1);
  if (secondsOfDay >= 0) {
    hour = secondsOfDay / 3600;
    minute = secondsOfDay / 60 % 60;
    second = secondsOfDay % 60;
    made[kHour] = hour, made[kMinute] = minute, made[kSecond] = second;
  }
  if (year < 1 || year > 9999) return fail(ServerError::YearOutOfRange);
  QDate date;
  if (julian != 0 || julianGiven) {
    if (julian < 1 || julian > 5373484) return fail(ServerError::JulianOutOfRange);
    // Before 15/10/1582 the server counts in the Julian calendar, which the engine does not.
    if (julian < 2299161) return fail(ServerError::YearOutOfRange);
    date = QDate::fromJulianDay(julian);
    made[kYear] = date.year(), made[kMonth] = date.month(), made[kDay] = date.day();
    made[kWeekDay] = weekDay(date);
  } else if (dayOfYear > 0) {
    date = QDate(year, 1, 1).addDays(dayOfYear - 1);
    if (date.year() != year) return fail(ServerError::DayOfYearOutOfRange);
  } else {
    if (day > QDate(year, month, 1).daysInMonth()) return fail(ServerError::DayNotInMonth);
    date = QDate(year, month, day);
  }
  for (const Agreement& a : kAgreements)
    if (given[a.field] >= 0 && made[a.field] >= 0 && given[a.field] != made[a.field])
      return fail(a.error);
  *out = QDateTime(date, QTime(hour, minute, second));
  return true;
}

QString sessionMask(const SessionFormat& f) {
  return f.shortDateFormat.toUpper();
}

}  // namespace zdb::formats
