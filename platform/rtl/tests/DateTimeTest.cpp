/*
 * Checks date-times held as a double that counts days from 30 December 1899 with the time of day
 * as its fraction, and money held as a whole number of ten-thousandths. The date tests go from
 * encoding and decoding, through a sweep against QDate, to arithmetic and conversion to Qt's
 * types. The currency test mostly compares raw integers, so an error of a single unit shows.
 */
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(TDateTime, DaysSinceTheEpoch) {
  EXPECT_EQ(EncodeDate(1899, 12, 30).Value(), 0);
  EXPECT_EQ(EncodeDate(2000, 1, 1).Value(), 36526);
  EXPECT_EQ(EncodeDate(1899, 12, 29).Value(), -1);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0).Value(), 0.25);
  EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0).Value(), 36526.5);
  EXPECT_TRUE(TDateTime().IsZero());
}

TEST(TDateTime, EncodeDecodeAndInvalidParts) {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999), y, m, d, h, n, s, ms);
  EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, ms}),
            std::vector<int>({2024, 2, 29, 23, 59, 58, 999}));
  // Rounded to the millisecond: a hair before midnight is the next day.
  DecodeDateTime(TDateTime(EncodeDate(2024, 3, 5).Value() + 0.99999999999), y, m, d, h, n, s, ms);
  // The value lies 1e-11 of a day, under a microsecond, short of midnight, so the rounding has to
  // carry into the date as well as the hours.
  EXPECT_EQ(std::vector<int>({y, m, d, h, n, s}), std::vector<int>({2024, 3, 6, 0, 0, 0}));
  // Before the epoch the fraction is still the time of day.
  DecodeDateTime(TDateTime(-1.25), y, m, d, h, n, s, ms);
  // -1.25 is day -1, the 29th, plus a quarter of a day taken without its sign: 06:00 on the 29th,
  // not 18:00 on the 28th.
  EXPECT_EQ(std::vector<int>({y, m, d, h}), std::vector<int>({1899, 12, 29, 6}));
  TDateTime out;
  // The Try form answers false for parts that make no date, year 0 included; the plain Encode
  // forms throw instead.
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
  EXPECT_THROW(EncodeDate(2024, 4, 31), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
}

// The calendar arithmetic agrees with QDate on every day from year 1 to 9999.
TEST(TDateTime, CalendarMatchesQDate) {
  // The difference of two Julian day numbers is the day count from the epoch, so first is negative
  // and the sweep crosses day zero.
  const int64_t first = QDate(1, 1, 1).toJulianDay() - QDate(1899, 12, 30).toJulianDay();
  const int64_t last = QDate(9999, 12, 31).toJulianDay() - QDate(1899, 12, 30).toJulianDay();
  for (int64_t days = first; days <= last; ++days) {
    const QDate q = QDate(1899, 12, 30).addDays(days);
    int y, m, d;
    DecodeDate(TDateTime(double(days)), y, m, d);
    ASSERT_EQ(QDate(y, m, d), q) << days;
    ASSERT_EQ(EncodeDate(y, m, d).Value(), double(days)) << days;
    // Qt numbers Monday 1 to Sunday 7. Taking % 7 + 1 turns Sunday into 1 and Saturday, 6, into 7.
    ASSERT_EQ(DayOfWeek(TDateTime(double(days))), q.dayOfWeek() % 7 + 1) << days;
  }
}

TEST(TDateTime, PartsAndArithmetic) {
  const TDateTime tue = EncodeDateTime(2024, 3, 5, 10, 30, 0);
  EXPECT_EQ(DayOfWeek(tue), 3);  // Sunday is 1
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);
  // This count starts at Monday, so the Tuesday that is 3 above is 2 here.
  EXPECT_EQ(DayOfTheWeek(tue), 2);
  EXPECT_EQ(DateOf(tue), EncodeDate(2024, 3, 5));
  EXPECT_EQ(TimeOf(tue), EncodeTime(10, 30, 0));
  EXPECT_EQ(IncDay(tue, 30), EncodeDateTime(2024, 4, 4, 10, 30, 0));
  // The day is cut to the length of the target month: the 31st becomes 29 February, and two months
  // back it becomes 30 November of the year before.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), -2), EncodeDate(2023, 11, 30));
  EXPECT_EQ(IncMinute(tue, 90), EncodeDateTime(2024, 3, 5, 12, 0, 0));
  EXPECT_EQ(IncHour(tue, -11), EncodeDateTime(2024, 3, 4, 23, 30, 0));
  EXPECT_EQ(EndOfTheMonth(tue), EncodeDateTime(2024, 3, 31, 23, 59, 59, 999));
  EXPECT_EQ(StartOfTheMonth(tue), EncodeDate(2024, 3, 1));
  // The later date comes first and the count is still positive: 31 days of January, 29 of February
  // and 4 of March make 64.
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 3, 5), EncodeDate(2024, 1, 1)), 64);
  // 10:30 is 10.5 / 24 = 0.4375, which a double holds exactly, so plain equality works.
  EXPECT_EQ(tue - EncodeDate(2024, 3, 5), 0.4375);
  EXPECT_LT(EncodeDate(2024, 3, 4), tue);
  EXPECT_TRUE(SameDate(tue, EncodeDate(2024, 3, 5)));
}

TEST(TDateTime, QtConversionsAndClock) {
  const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 30, 15, 250);
  const QDateTime q = t.ToQDateTime();
  EXPECT_EQ(q.date(), QDate(2024, 3, 5));
  EXPECT_EQ(q.time(), QTime(10, 30, 15, 250));
  EXPECT_EQ(TDateTime::FromQDateTime(q), t);
  EXPECT_TRUE(TDateTime::FromQDateTime(QDateTime()).IsZero());
  // Each clock read between two reads of Qt's: true across midnight too.
  const QDateTime before = QDateTime::currentDateTime();
  const TDateTime now = Now(), today = Date();
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_LE(TDateTime::FromQDateTime(before), now);
  EXPECT_LE(now, TDateTime::FromQDateTime(after));
  // Date() is read after Now(), so midnight may fall between them; the order holds where equality
  // might not.
  EXPECT_LE(DateOf(now), today);
  EXPECT_TRUE(today == TDateTime::FromQDate(before.date()) ||
              today == TDateTime::FromQDate(after.date()));
}

TEST(Currency, RoundingAndArithmetic) {
  const struct {
    double value;
    int64_t raw;
  } cases[] = {
      {1.23455, 12346}, {-1.23455, -12346}, {0.00005, 1},      {-0.00005, -1},
      {0.00004, 0},     {1.5, 15000},       {0.1 + 0.2, 3000}, {123456789.1234, 1234567891234},
  };
  // Halves go away from zero, judged on the decimal value: 0.00005 is half a unit and gives 1, its
  // negative gives -1, and 0.00004 gives 0.
  for (const auto& c : cases)
    EXPECT_EQ(Currency(c.value).Raw(), c.raw) << c.value;
  // Scaled by 10000 this would be 1e20, past the range of int64_t, so it must throw.
  EXPECT_THROW(Currency(1e16), EConvertError);
  EXPECT_EQ(Currency::FromCents(199).ToDouble(), 1.99);
  // 12350 is 123.5 cents and goes to 124, while 12349 is 123.49 and goes to 123.
  EXPECT_EQ(Currency::FromRaw(12350).ToCents(), 124);
  EXPECT_EQ(Currency::FromRaw(-12350).ToCents(), -124);
  EXPECT_EQ(Currency::FromRaw(12349).ToCents(), 123);
  EXPECT_EQ((Currency(1.5) * Currency(2.25)).Raw(), 33750);
  // Quotients are rounded to four places: 3.33333... gives 33333 and 0.66666... gives 6667.
  EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
  EXPECT_EQ((Currency(2) / Currency(3)).Raw(), 6667);
  EXPECT_EQ((Currency(1) / int64_t(8)).Raw(), 1250);
  // Exact because integers are added, 11000 + 22000 = 33000; as doubles, 1.1 + 2.2 is not equal to
  // 3.3.
  EXPECT_EQ(Currency(1.1) + Currency(2.2), Currency(3.3));
  EXPECT_EQ((Currency(5) - Currency(7)).Raw(), -20000);
  EXPECT_EQ(Currency::FromRaw(-12345).ToString(), "-1.2345");
  EXPECT_EQ(Currency::FromRaw(100).ToString(), "0.01");
  EXPECT_EQ(Currency(12).ToString(), "12");
  EXPECT_THROW(Currency(1) / Currency(), EConvertError);
}

}  // namespace
