// The server's date functions: ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, NEXT_DAY, EXTRACT, TRUNC
// and ROUND of a date, and a date met by text (the session's date format).
#include <QDate>
#include <cmath>

#include "DialectFunction.h"
#include "Formats.h"

namespace zdb {

namespace {

// A date as a day and the seconds into it: no local time, so no daylight-saving gap moves it.
struct Moment {
  QDate date;
  int secs = 0;
};

Moment momentOf(const DateParts& p) {
  return {QDate(p.year, p.month, p.day), p.hour * 3600 + p.minute * 60 + p.second};
}

bool resultMoment(sqlite3_context* ctx, Moment m) {
  m.date = m.date.addDays(m.secs / 86400);
  m.secs %= 86400;
  if (!m.date.isValid() || m.date.year() < 1 || m.date.year() > 9999) {
    resultError(ctx, ServerError::YearOutOfRange);
    return false;
  }
  resultText(ctx, dateText(DateParts{m.date.year(), m.date.month(), m.date.day(), m.secs / 3600,
                                     m.secs / 60 % 60, m.secs % 60, 0}));
  return true;
}

// A date argument: the engine's own text, or a text read by the session's date format; NULL
// gives false with a NULL result, anything else an error.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, Moment* out) {
  if (isNull(v)) {
    sqlite3_result_null(ctx);
    return false;
  }
  if (DateParts p; dateParts(v, p)) {
    *out = momentOf(p);
    return true;
  }
  if (sqlite3_value_type(v) != SQLITE_TEXT) {
    resultError(ctx, ServerError::InconsistentDatatypes, QStringLiteral(": expected DATE"));
    return false;
  }
  QDateTime dt;
  formats::DateError err{};
  if (!sessionDate(connectionOf(ctx), argText(v), &dt, &err)) {
    resultError(ctx, err.what);
    return false;
  }
  *out = {dt.date(), dt.time().msecsSinceStartOfDay() / 1000};
  return true;
}

bool lastDayOfMonth(const QDate& d) {
  return d.day() == d.daysInMonth();
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** v) {
  Moment m;
  if (!dateArg(ctx, v[0], &m)) return;
  if (isNull(v[1])) return sqlite3_result_null(ctx);
  qint64 n = 0;
  if (!intArg(ctx, v[1], &n)) return;
  const qint64 months = qint64(m.date.year()) * 12 + m.date.month() - 1 + n;
  if (months < 12 || months >= 120000) return resultError(ctx, ServerError::YearOutOfRange);
  const QDate first(int(months / 12), int(months % 12) + 1, 1);
  // The last day of a month stays the last day; a day the month lacks becomes its last.
  const int day =
      lastDayOfMonth(m.date) ? first.daysInMonth() : std::min(m.date.day(), first.daysInMonth());
  resultMoment(ctx, {first.addDays(day - 1), m.secs});
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** v) {
  Moment m;
  if (!dateArg(ctx, v[0], &m)) return;
  resultMoment(ctx, {m.date.addDays(m.date.daysInMonth() - m.date.day()), m.secs});
}

// Whole months when the days are the same or both the last of their months; otherwise the
// rest counts in 31-day months, the time of day included.
void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** v) {
  Moment a, b;
  if (!dateArg(ctx, v[0], &a) || !dateArg(ctx, v[1], &b)) return;
  const qint64 months =
      (qint64(a.date.year()) - b.date.year()) * 12 + a.date.month() - b.date.month();
  if (a.date.day() == b.date.day() || (lastDayOfMonth(a.date) && lastDayOfMonth(b.date)))
    return sqlite3_result_int64(ctx, months);
  const double days = a.date.day() - b.date.day() + (a.secs - b.secs) / 86400.0;
  resultNumber(ctx, double(months) + days / 31);
}

void fnNextDay(sqlite3_context* ctx, int, sqlite3_value** v) {
  Moment m;
  if (!dateArg(ctx, v[0], &m)) return;
  if (isNull(v[1])) return sqlite3_result_null(ctx);
  const int target = formats::dayByName(argText(v[1]).trimmed());
  if (target == 0) return resultError(ctx, ServerError::NotValidDayOfWeek);
  const int ahead = (target - m.date.dayOfWeek() + 7) % 7;
  resultMoment(ctx, {m.date.addDays(ahead == 0 ? 7 : ahead), m.secs});
}

// EXTRACT(field FROM d), written zdb_extract('FIELD', d): a DATE has a year, a month and a day
// for it; its time of day belongs to a TIMESTAMP.
void fnExtract(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString field = argText(v[0]);
  Moment m;
  if (!dateArg(ctx, v[1], &m)) return;
  if (field == QLatin1String("YEAR")) return sqlite3_result_int(ctx, m.date.year());
  if (field == QLatin1String("MONTH")) return sqlite3_result_int(ctx, m.date.month());
  if (field == QLatin1String("DAY")) return sqlite3_result_int(ctx, m.date.day());
  resultError(ctx, ServerError::InvalidExtractField);
}

enum class Unit {
  Century,
  Year,
  IsoYear,
  Quarter,
  Month,
  YearWeek,
  IsoWeek,
  MonthWeek,
  Day,
  Week,
  Hour,
  Minute,
  None
};

struct UnitName {
  const char* name;
  Unit unit;
};

const UnitName kUnits[] = {
    {"CC", Unit::Century},  {"SCC", Unit::Century},  {"SYYYY", Unit::Year},  {"YYYY", Unit::Year},
    {"YEAR", Unit::Year},   {"SYEAR", Unit::Year},   {"YYY", Unit::Year},    {"YY", Unit::Year},
    {"Y", Unit::Year},      {"IYYY", Unit::IsoYear}, {"IYY", Unit::IsoYear}, {"IY", Unit::IsoYear},
    {"I", Unit::IsoYear},   {"Q", Unit::Quarter},    {"MONTH", Unit::Month}, {"MON", Unit::Month},
    {"MM", Unit::Month},    {"RM", Unit::Month},     {"WW", Unit::YearWeek}, {"IW", Unit::IsoWeek},
    {"W", Unit::MonthWeek}, {"DDD", Unit::Day},      {"DD", Unit::Day},      {"J", Unit::Day},
    {"DAY", Unit::Week},    {"DY", Unit::Week},      {"D", Unit::Week},      {"HH", Unit::Hour},
    {"HH12", Unit::Hour},   {"HH24", Unit::Hour},    {"MI", Unit::Minute},
};

Unit unitOf(const QString& model) {
  for (const UnitName& u : kUnits)
    if (model == QLatin1String(u.name)) return u.unit;
  return Unit::None;
}

// The Monday that starts the ISO year of d.
QDate isoYearStart(const QDate& d) {
  int year = 0;
  d.weekNumber(&year);
  const QDate jan4(year, 1, 4);
  return jan4.addDays(1 - jan4.dayOfWeek());
}

// The start of the unit that holds m.
Moment truncated(const Moment& m, Unit unit) {
  const QDate d = m.date;
  switch (unit) {
    case Unit::Century:
      return {QDate((d.year() - 1) / 100 * 100 + 1, 1, 1)};
    case Unit::Year:
      return {QDate(d.year(), 1, 1)};
    case Unit::IsoYear:
      return {isoYearStart(d)};
    case Unit::Quarter:
      return {QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1)};
    case Unit::Month:
      return {QDate(d.year(), d.month(), 1)};
    case Unit::YearWeek:
      return {d.addDays(-((d.dayOfYear() - 1) % 7))};
    case Unit::IsoWeek:
      return {d.addDays(1 - d.dayOfWeek())};
    case Unit::MonthWeek:
      return {d.addDays(-((d.day() - 1) % 7))};
    case Unit::Week:  // the week starts on Sunday
      return {d.addDays(-(d.dayOfWeek() % 7))};
    case Unit::Hour:
      return {d, m.secs / 3600 * 3600};
    case Unit::Minute:
      return {d, m.secs / 60 * 60};
    default:
      return {d};
  }
}

// The nearest start: the calendar units by the day the server rounds up on, the others at
// their middle.
Moment rounded(const Moment& m, Unit unit) {
  const QDate d = m.date;
  const Moment down = truncated(m, unit);
  switch (unit) {
    case Unit::Century:
      return (d.year() - 1) % 100 >= 50 ? Moment{down.date.addYears(100)} : down;
    case Unit::Year:
      return d.month() >= 7 ? Moment{down.date.addYears(1)} : down;
    case Unit::Quarter: {
      const int inQuarter = (d.month() - 1) % 3;
      const bool up = inQuarter == 2 || (inQuarter == 1 && d.day() >= 16);
      return up ? Moment{down.date.addMonths(3)} : down;
    }
    case Unit::Month:
      return d.day() >= 16 ? Moment{down.date.addMonths(1)} : down;
    case Unit::IsoYear: {
      int year = 0;
      d.weekNumber(&year);
      const QDate next = isoYearStart(QDate(year + 1, 7, 1));
      return down.date.daysTo(d) * 2 >= down.date.daysTo(next) ? Moment{next} : down;
    }
    case Unit::YearWeek:
    case Unit::IsoWeek:
    case Unit::MonthWeek:
    case Unit::Week: {
      // Half a week later, cut again.
      const int half = m.secs + 43200;
      return truncated({d.addDays(3 + half / 86400), half % 86400}, unit);
    }
    case Unit::Hour:
      return {d, (m.secs + 1800) / 3600 * 3600};
    case Unit::Minute:
      return {d, (m.secs + 30) / 60 * 60};
    default:
      return {m.secs >= 43200 ? d.addDays(1) : d};
  }
}

}  // namespace

bool sessionDate(ConnectionData* cd, const QString& text, QDateTime* out, formats::DateError* err) {
  if (parseDateText(text, *out)) return true;
  // A time of day only after a blank: '16/12/20261' is no date at 01:00.
  const bool timed = text.trimmed().contains(u' ');
  return formats::toDate(
      text, formats::sessionMask(cd->format) + (timed ? QStringLiteral(" HH24:MI:SS") : QString()),
      cd->now().date(), out, err);
}

bool dateCut(sqlite3_context* ctx, int argc, sqlite3_value** v, bool round) {
  DateParts p;
  if (!dateParts(v[0], p)) return false;
  if (argc > 1 && isNull(v[1])) {
    sqlite3_result_null(ctx);
    return true;
  }
  const Unit unit = argc > 1 ? unitOf(argText(v[1]).trimmed().toUpper()) : Unit::Day;
  if (unit == Unit::None) {
    resultError(ctx, ServerError::TooManyPrecisionSpecifiers);
    return true;
  }
  const Moment m = momentOf(p);
  resultMoment(ctx, round ? rounded(m, unit) : truncated(m, unit));
  return true;
}

namespace {

// A date met by text is written by the session's date format; any other value stays as it is.
void fnDateText(sqlite3_context* ctx, int, sqlite3_value** v) {
  QDateTime dt;
  if (!looksLikeDate(v[0], &dt)) return sqlite3_result_value(ctx, v[0]);
  resultText(ctx, formats::toCharDate(dt, formats::sessionMask(connectionOf(ctx)->format)));
}

// Whether a value written into a DATE column is text other than the engine's own form: such a
// text is read by the session's date format or refused. Bytes only, as it runs for every write.
void fnUnstoredDate(sqlite3_context* ctx, int, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
  if (type != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
  const int n = sqlite3_value_bytes(v[0]);
  const QByteArrayView text(reinterpret_cast<const char*>(sqlite3_value_text(v[0])), n);
  DateParts p;
  const bool stored = n == 19 && text[10] == ' ' && text[16] == ':' && parseDateText(text, p);
  sqlite3_result_int(ctx, !stored);
}

const DialectFunction kFunctions[] = {
    {"add_months", fnAddMonths},
    {"last_day", fnLastDay},
    {"months_between", fnMonthsBetween},
    {"next_day", fnNextDay},
    {"zdb_extract", fnExtract},
    {"zdb_date_text", fnDateText},
    {"zdb_unstored_date", fnUnstoredDate},
};

}  // namespace

std::span<const DialectFunction> dateFunctions() {
  return kFunctions;
}

}  // namespace zdb
