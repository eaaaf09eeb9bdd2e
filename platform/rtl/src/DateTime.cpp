#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
const int64_t kEpochJulian = kEpoch.toJulianDay();
constexpr int64_t kMSecsPerDay = 86400000;

// Whole days and milliseconds of the time, rounded to the millisecond as the class library
// does (a time of 23:59:59.9999 becomes the next day).
struct Stamp {
  int64_t days;
  int64_t msecs;
};

Stamp toStamp(TDateTime value) {
  const int64_t total = std::llround(value.Value() * double(kMSecsPerDay));
  return {total / kMSecsPerDay, std::llabs(total) % kMSecsPerDay};
}

// Proleptic Gregorian calendar arithmetic on day counts (H. Hinnant's algorithms): much
// cheaper than QDate on report paths. kUnixOffset is 1970-01-01 in days since the epoch.
constexpr int64_t kUnixOffset = 25569;

int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + kUnixOffset;
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
  const int64_t z = days - kUnixOffset + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

QDate dateOfDays(int64_t days) {
  return QDate::fromJulianDay(kEpochJulian + days);
}

TDateTime combine(double date, double time) {
  // Before the epoch the time fraction counts away from zero.
  return TDateTime(date < 0 ? date - time : date + time);
}

double datePart(TDateTime v) {
  return double(toStamp(v).days);
}
double timePart(TDateTime v) {
  return double(toStamp(v).msecs) / double(kMSecsPerDay);
}

TDateTime fromDateKeepingTime(const QDate& date, TDateTime original) {
  return combine(double(date.toJulianDay() - kEpochJulian), timePart(original));
}

}  // namespace

QDateTime TDateTime::ToQDateTime() const {
  return QDateTime(ToQDate(), ToQTime());
}

QDate TDateTime::ToQDate() const {
  return dateOfDays(toStamp(*this).days);
}

QTime TDateTime::ToQTime() const {
  return QTime::fromMSecsSinceStartOfDay(int(toStamp(*this).msecs));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& value) {
  if (!value.isValid()) return {};
  const TDateTime date = FromQDate(value.date());
  return combine(date.Value(), FromQTime(value.time()).Value());
}

TDateTime TDateTime::FromQDate(const QDate& value) {
  if (!value.isValid()) return {};
  return TDateTime(double(value.toJulianDay() - kEpochJulian));
}

TDateTime TDateTime::FromQTime(const QTime& value) {
  if (!value.isValid()) return {};
  return TDateTime(double(value.msecsSinceStartOfDay()) / double(kMSecsPerDay));
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInAMonth(year, month)) {
    return false;
  }
  result = TDateTime(double(daysFromCivil(year, month, day)));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result)) {
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  }
  return result;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999) {
    return false;
  }
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  result = TDateTime(double(ms) / double(kMSecsPerDay));
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime result;
  if (!TryEncodeTime(hour, minute, second, msec, result)) {
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  }
  return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  return combine(EncodeDate(year, month, day).Value(),
                 EncodeTime(hour, minute, second, msec).Value());
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  civilFromDays(toStamp(value).days, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  const int64_t ms = toStamp(value).msecs;
  hour = int(ms / 3600000);
  minute = int(ms / 60000 % 60);
  second = int(ms / 1000 % 60);
  msec = int(ms % 1000);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
}

TDateTime Now() {
  return TDateTime::FromQDateTime(QDateTime::currentDateTime());
}
TDateTime Date() {
  return TDateTime::FromQDate(QDate::currentDate());
}
TDateTime Time() {
  return TDateTime::FromQTime(QTime::currentTime());
}

TDateTime DateOf(TDateTime value) {
  return TDateTime(datePart(value));
}
TDateTime TimeOf(TDateTime value) {
  return TDateTime(timePart(value));
}

TDateTime IncDay(TDateTime value, int days) {
  return value + days;
}

TDateTime IncMonth(TDateTime value, int months) {
  const QDate d = value.ToQDate();
  int total = d.year() * 12 + (d.month() - 1) + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  const int day = std::min(d.day(), DaysInAMonth(year, month));
  return fromDateKeepingTime(QDate(year, month, day), value);
}

TDateTime IncYear(TDateTime value, int years) {
  return IncMonth(value, years * 12);
}

TDateTime IncHour(TDateTime value, int64_t hours) {
  return IncMinute(value, hours * 60);
}
TDateTime IncMinute(TDateTime value, int64_t minutes) {
  return IncSecond(value, minutes * 60);
}

TDateTime IncSecond(TDateTime value, int64_t seconds) {
  // On a linear millisecond count, so that times before the epoch move the right way.
  const Stamp s = toStamp(value);
  const int64_t linear = s.days * kMSecsPerDay + s.msecs + seconds * 1000;
  int64_t days = linear / kMSecsPerDay;
  if (linear % kMSecsPerDay < 0) --days;
  return combine(double(days), double(linear - days * kMSecsPerDay) / double(kMSecsPerDay));
}

int DayOfWeek(TDateTime value) {
  // The epoch, 1899-12-30, was a Saturday.
  return int(((toStamp(value).days + 6) % 7 + 7) % 7) + 1;
}
int DayOfTheWeek(TDateTime value) {
  return (DayOfWeek(value) + 5) % 7 + 1;
}
int YearOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return y;
}
int MonthOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return m;
}
int DayOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return d;
}
int HourOf(TDateTime value) {
  return int(toStamp(value).msecs / 3600000);
}
int MinuteOf(TDateTime value) {
  return int(toStamp(value).msecs / 60000 % 60);
}
int SecondOf(TDateTime value) {
  return int(toStamp(value).msecs / 1000 % 60);
}
int DayOfTheYear(TDateTime value) {
  return value.ToQDate().dayOfYear();
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInAMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInMonth(TDateTime value) {
  const QDate d = value.ToQDate();
  return DaysInAMonth(d.year(), d.month());
}

TDateTime StartOfTheMonth(TDateTime value) {
  const QDate d = value.ToQDate();
  return TDateTime::FromQDate(QDate(d.year(), d.month(), 1));
}

TDateTime EndOfTheMonth(TDateTime value) {
  const QDate d = value.ToQDate();
  const QDate last(d.year(), d.month(), DaysInAMonth(d.year(), d.month()));
  return combine(TDateTime::FromQDate(last).Value(), EncodeTime(23, 59, 59, 999).Value());
}

int DaysBetween(TDateTime a, TDateTime b) {
  const int64_t ms = std::llabs(std::llround(a.Value() * double(kMSecsPerDay)) -
                                std::llround(b.Value() * double(kMSecsPerDay)));
  return int(ms / kMSecsPerDay);
}

bool SameDate(TDateTime a, TDateTime b) {
  return toStamp(a).days == toStamp(b).days;
}
