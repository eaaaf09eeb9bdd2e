#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <compare>

// Days since 1899-12-30; the fraction is the time of day. 0 means "not set" where a layer says so.
class TDateTime {
 public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double days) : m_value(days) {}

  constexpr double Value() const { return m_value; }
  constexpr bool IsZero() const { return m_value == 0.0; }

  QDateTime ToQDateTime() const;  // local time, millisecond precision
  QDate ToQDate() const;
  QTime ToQTime() const;
  static TDateTime FromQDateTime(const QDateTime& value);  // invalid -> 0
  static TDateTime FromQDate(const QDate& value);          // invalid -> 0
  static TDateTime FromQTime(const QTime& value);

  constexpr auto operator<=>(const TDateTime&) const = default;

  constexpr TDateTime& operator+=(double days) {
    m_value += days;
    return *this;
  }
  constexpr TDateTime& operator-=(double days) {
    m_value -= days;
    return *this;
  }
  friend constexpr TDateTime operator+(TDateTime a, double days) {
    return TDateTime(a.m_value + days);
  }
  friend constexpr TDateTime operator+(double days, TDateTime a) {
    return TDateTime(a.m_value + days);
  }
  friend constexpr TDateTime operator-(TDateTime a, double days) {
    return TDateTime(a.m_value - days);
  }
  friend constexpr double operator-(TDateTime a, TDateTime b) { return a.m_value - b.m_value; }

 private:
  double m_value = 0.0;
};

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;

// Encode* raise EConvertError on an invalid date or time; Try* return false instead.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec = 0);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec);

TDateTime Now();
TDateTime Date();
TDateTime Time();

TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime IncDay(TDateTime value, int days = 1);
TDateTime IncMonth(TDateTime value, int months = 1);  // day clamped to the month's last
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncHour(TDateTime value, int64_t hours = 1);
TDateTime IncMinute(TDateTime value, int64_t minutes = 1);
TDateTime IncSecond(TDateTime value, int64_t seconds = 1);

int DayOfWeek(TDateTime value);     // 1 = Sunday ... 7 = Saturday
int DayOfTheWeek(TDateTime value);  // 1 = Monday ... 7 = Sunday (ISO)
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int DayOfTheYear(TDateTime value);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInMonth(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);   // last day, 23:59:59.999
int DaysBetween(TDateTime a, TDateTime b);  // whole days, always >= 0
bool SameDate(TDateTime a, TDateTime b);
