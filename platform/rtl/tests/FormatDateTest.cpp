/*
 * Checks the conversion of dates and times to text and back, along with the text of variants. The
 * first tests write fixed moments through patterns and through the default settings; the later
 * ones parse text, where a Try function answers false and its plain form throws. Expected texts
 * follow Brazilian settings, day first with Portuguese names, unless a test passes settings of its
 * own. The last check joins both directions by reading back what was written.
 */
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDateTime, PatternsAndTokens) {
  // Day, month, minute and second have one digit, so padded and unpadded tokens differ, and the
  // hour is past noon, so 14 and 02 pm differ.
  const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"dd/mm/yyyy hh:nn", "05/03/2024 14:07"},
      {"ddmmyyyyhhnnss", "05032024140709"},
      {"yyyy-mm-dd", "2024-03-05"},
      {"hh:nn:ss", "14:07:09"},
      {"hh:mm", "14:07"},  // m right after an hour is minutes
      {"d/m/yy", "5/3/24"},
      {"h:n:s.zzz", "14:7:9.045"},
      {"ddd dddd", "ter terça-feira"},
      {"mmm mmmm", "mar março"},
      {"hh:nn am/pm", "02:07 pm"},
      {"hh:nn AM/PM", "02:07 PM"},
      {"'Data:' dd \"de\" mmmm", "Data: 05 de março"},
      {"ddddd", "05/03/2024"},
      {"c", "05/03/2024 14:07:09"},
      {"tt", "14:07:09"},
      {"yyyymmdd", "20240305"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), t), QString::fromUtf8(c.expected))
        << c.format;
  }
  TFormatSettings dots;
  // The slash in a pattern stands for the date separator of the settings, so it comes out as a dot
  // here.
  dots.DateSeparator = u'.';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", t, dots), "05.03.2024");
}

TEST(DateTimeToStr, ShowsTheTimeOnlyWhenNotMidnight) {
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 5, 0, 0, 1)), "05/03/2024 00:00:01");
  // 0.5 is noon on day zero, and with no day part the date is left out.
  EXPECT_EQ(DateTimeToStr(TDateTime(0.5)), "12:00:00");
  EXPECT_EQ(DateToStr(EncodeDateTime(2024, 3, 5, 10, 0, 0)), "05/03/2024");
  EXPECT_EQ(TimeToStr(EncodeTime(8, 5, 0)), "08:05:00");
  // A date alone is written as its short format writes it, whatever the settings.
  TFormatSettings other;
  other.DateSeparator = u'-';
  for (const TDateTime d : {EncodeDate(2024, 3, 5), EncodeDate(1, 1, 1), EncodeDate(999, 12, 31),
                            EncodeDate(9999, 12, 31), TDateTime(0), TDateTime(-700000)}) {
    EXPECT_EQ(DateTimeToStr(d), FormatDateTime("dd/mm/yyyy", d)) << d.Value();
    EXPECT_EQ(DateTimeToStr(d, other), FormatDateTime("dd/mm/yyyy", d, other)) << d.Value();
    // The short format is swapped to show that a date alone follows it, then put back, because the
    // same settings object serves the next date in the loop.
    other.ShortDateFormat = "yyyy mmm d";
    EXPECT_EQ(DateTimeToStr(d, other), FormatDateTime("yyyy mmm d", d, other)) << d.Value();
    other.ShortDateFormat = "dd/mm/yyyy";
  }
}

TEST(VarToStr, DatesNumbersAndEmptyValues) {
  const struct {
    Variant value;
    const char* expected;
  } cases[] = {
      {Variant(EncodeDate(2024, 12, 31)), "31/12/2024"},
      {Variant(EncodeDateTime(2024, 12, 31, 23, 59, 58)), "31/12/2024 23:59:58"},
      {Variant(EncodeDateTime(2024, 12, 31, 23, 59, 59, 999)), "31/12/2024 23:59:59"},
      {Variant::Null(), ""},
      {Variant(), ""},
      {Variant(12.0), "12"},
      {Variant(1.5), "1,5"},
      {Variant(int16_t(-3)), "-3"},
      {Variant(true), "True"},
      {Variant(Currency::FromRaw(125000)), "12,5"},
      {Variant::AnsiString("abc"), "abc"},
  };
  // Null and unset values give an empty text. Milliseconds are cut, not rounded: 23:59:59.999
  // stays at 23:59:59 and does not move to the next day.
  for (const auto& c : cases)
    EXPECT_EQ(VarToStr(c.value), QString::fromUtf8(c.expected));
  EXPECT_EQ(VarToStrDef(Variant::Null(), "-"), "-");
  // An array has no single text, so the conversion throws.
  EXPECT_THROW(VarToStr(VarArrayOf({1, 2})), EConvertError);
}

TEST(StrToDate, ShortDateFormatOrderAndCenturyWindow) {
  const int thisYear = QDate::currentDate().year();
  // Two-digit years fall in the hundred years that start 50 years before the current one, so the
  // expected year is worked out from the clock. In 2030 the base is 1980: 1980 / 100 * 100 + 24
  // gives 1924, which is below the base, so it becomes 2024.
  const int centuryBase = thisYear - 50;
  int year24 = centuryBase / 100 * 100 + 24;
  if (year24 < centuryBase) year24 += 100;
  const struct {
    const char* text;
    bool ok;
    int y, m, d;
  } cases[] = {
      {"05/03/2024", true, 2024, 3, 5},
      {"5/3/2024", true, 2024, 3, 5},
      {" 05/03/2024 ", true, 2024, 3, 5},
      {"5/3/24", true, year24, 3, 5},
      {"5/3", true, thisYear, 3, 5},
      {"29/02/2024", true, 2024, 2, 29},
      {"29/02/2023", false, 0, 0, 0},
      {"31/04/2024", false, 0, 0, 0},
      {"05/03/2024 10:00", false, 0, 0, 0},
      {"05-03-2024", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"ab/cd/efgh", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateTime v;
    EXPECT_EQ(TryStrToDate(c.text, v), c.ok) << c.text;
    // The parts of a refused row are only fillers, so v is compared on success alone.
    if (c.ok) {
      EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d)) << c.text;
    }
  }
  // The invariant settings put the year first and use dashes, a form the default settings refuse
  // in the table above.
  EXPECT_EQ(StrToDate("2024-03-05", TFormatSettings::Invariant()), EncodeDate(2024, 3, 5));
  try {
    StrToDate("32/01/2024");
    // Reached only if nothing was thrown; without it a silent success would pass the test.
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'32/01/2024' não é uma data válida");
  }
}

TEST(StrToDateTime, DateWithOptionalTime) {
  EXPECT_EQ(StrToDateTime("05/03/2024 10:30"), EncodeDateTime(2024, 3, 5, 10, 30, 0));
  EXPECT_EQ(StrToDateTime("05/03/2024 10:30:15"), EncodeDateTime(2024, 3, 5, 10, 30, 15));
  EXPECT_EQ(StrToDateTime("05/03/2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToTime("02:15 PM"), EncodeTime(14, 15, 0));
  TDateTime v;
  // One bad part refuses the whole text, even after a good date, and an hour without minutes is
  // not a time.
  EXPECT_FALSE(TryStrToDateTime("05/03/2024 25:00", v));
  EXPECT_FALSE(TryStrToTime("10", v));
  // What FormatDateTime writes, StrToDateTime reads back.
  const TDateTime t = EncodeDateTime(2023, 11, 30, 7, 8, 9);
  // The moment has whole seconds because the text carries nothing finer.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

}  // namespace
