/*
 * Checks the conversion of numbers to text and back: patterned and general formatting, rounding,
 * and strict parsing of floats and integers. Tables fix the expected texts, with a comma for
 * decimals and a dot for thousands unless other settings are passed. Random sweeps then compare
 * the quicker routes through FormatFloat and FormatFloatTo with a slower reference, either Qt's
 * shortest text or the same pattern sent through the general path. The running rule is that halves
 * go away from zero, judged on the decimal a value stands for and not on its binary form.
 */
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// One row of the table below. A format holds up to three sections split by semicolons, for
// positive, negative and zero values. With "0.00;(0.00);'zero'", -1.5 takes the second and gives
// (1,50), while 0.001 rounds to zero first and so takes the third.
struct FloatCase {
  const char* format;
  double value;
  const char* expected;
};

// pt-BR settings: ',' decimals, '.' thousands.
const FloatCase kFloatCases[] = {
    {"#,0.000;-#,0.000", 1234.5678, "1.234,568"},
    {"#,0.000;-#,0.000", -1234.5678, "-1.234,568"},
    {"#,0.000;-#,0.000", 0, "0,000"},
    {"#,0.000;-#,0.000", 0.0005, "0,001"},
    {"#,0.000;-#,0.000", -0.0005, "-0,001"},
    {"#,0.000;-#,0.000", -0.0004, "0,000"},  // rounds to zero: no minus sign
    {"#,0.000;-#,0.000", 1234567, "1.234.567,000"},
    {"#,0.00;-#,0.00", -0.005, "-0,01"},
    {"#,##0.00", 1234.5, "1.234,50"},
    {"#,##0.00", -1234.5, "-1.234,50"},
    {"#,##0.00", 0, "0,00"},
    {"#,##0.00", 0.125, "0,13"},
    {"#,##0.00", -0.125, "-0,13"},
    {"#,##0.00", 999.995, "1.000,00"},
    {"#,##0.00", 123456789.126, "123.456.789,13"},
    {"#,##0.00", 10.0 / 300.0 * 100.0, "3,33"},
    {"#,##0.00", 1.0 / 8.0 * 100.0, "12,50"},
    {"#,##0.00", 999, "999,00"},
    {"#,##0.00", 1000, "1.000,00"},
    // Sums and products as a report computes them: the decimal they stand for.
    {"#,##0.00", 467.318 + 738.833 + 530.904, "1.737,06"},  // 1737.0549999999998
    {"#,##0.0", 1.15 * 3, "3,5"},                           // 3.4499999999999997
    {"Total:,0", 1234, "Total:1.234"},
    {"Total:,0", 1234.5, "Total:1.235"},
    {"Total:,0", 0, "Total:0"},
    {"Total:,0", 12, "Total:12"},
    {"000000", 42, "000042"},
    {"000000", 0, "000000"},
    {"000000", 0.5, "000001"},
    {"000000", 1234567, "1234567"},
    {"000000", -42, "-000042"},
    {"0.00", 0.125, "0,13"},
    {"0.00", -0.125, "-0,13"},
    {"0.00", 2.675, "2,68"},  // binary 2.67499999..., decimal 2.675
    {"0.00", 1.005, "1,01"},
    {"0.00", 0.1 + 0.2, "0,30"},
    {"0.00", 0, "0,00"},
    {"0.00", -0.001, "0,00"},
    {"0.00", 1e15, "1000000000000000,00"},
    {"0.0", 0.05, "0,1"},
    {"0.0", 0.25, "0,3"},
    {"0.0", -0.25, "-0,3"},
    {"0.0", 0.35, "0,4"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.5, "1"},
    {"0", 1.5, "2"},
    {"0", 0.49, "0"},
    {"0", 0, "0"},
    {"0", 123456789012, "123456789012"},
    {"R$ #,##0.00", 1234.565, "R$ 1.234,57"},
    {"R$ #,##0.00", 0, "R$ 0,00"},
    {"R$ #,##0.00", 0.5, "R$ 0,50"},
    {"0.00;(0.00);'zero'", -1.5, "(1,50)"},
    {"0.00;(0.00);'zero'", 0, "zero"},
    {"0.00;(0.00);'zero'", 0.001, "zero"},
    {"0.00;;'zero'", -1.5, "-1,50"},  // empty negative section: the first with a minus
    {"0' kg'", 5, "5 kg"},
    {"0.##", 5, "5"},
    {"0.##", 5.1, "5,1"},
    {"0.##", 5.126, "5,13"},
    {"#.##", 0, ""},
    {"00-00", 1234, "12-34"},
    {"0.00E+00", 12345, "1,23E+04"},
    {"0.00E+00", 0.000123, "1,23E-04"},
    {"0.0E-0", 12345, "1,2E4"},
};

// Rounding comes before the choice of sign and of grouping: -0.0004 to three places is 0,000
// without a minus, and 999.995 to two places becomes 1.000,00 with a separator it did not need
// before.
TEST(FormatFloat, PatternsOnPositiveNegativeZeroAndHalves) {
  for (const auto& c : kFloatCases) {
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
        << c.format << " of " << c.value;
  }
}

TEST(FormatFloat, FollowsTheGivenSettings) {
  const TFormatSettings inv = TFormatSettings::Invariant();
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, inv), "1,234.50");
  TFormatSettings noThousands;
  // A null character as separator turns grouping off, although the pattern still asks for it.
  noThousands.ThousandSeparator = QChar();
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, noThousands), "1234,50");
}

TEST(FormatFloat, FollowsThePluginSettingsObject) {
  // This is a reference to the settings used by calls that pass none, so a change here reaches
  // later tests in the same process until it is undone.
  TFormatSettings& s = FormatSettings();
  const TFormatSettings saved = s;
  s.DecimalSeparator = u'.';
  s.ThousandSeparator = u',';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  // The checks above are EXPECTs, which do not leave the function on failure, so the restore is
  // still reached.
  s = saved;
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

// Short decimals take a fast path; it must give the digits of the shortest text.
TEST(FormatFloat, DigitsAreThoseOfTheShortestText) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  const TFormatSettings inv = TFormatSettings::Invariant();
  for (int i = 0; i < 20000; ++i) {
    const int decimals = int(rng() % 8);
    // Staying below 10^15 lets a double hold m exactly, and the random shift mixes short numbers
    // with long ones.
    const int64_t m = int64_t(rng() % 1000000000000000ULL) >> (rng() % 48);
    const double v = (rng() % 2 ? -1.0 : 1.0) * double(m) / std::pow(10.0, decimals);
    // The shift can bring m down to zero, which may then carry a minus sign; the table above
    // covers zero.
    if (v == 0) continue;
    // v has at most seven decimals, so the ten optional places of the pattern cut nothing off and
    // drop the unused zeros.
    const QString shortest = QString::number(v, 'f', QLocale::FloatingPointShortest);
    ASSERT_EQ(FormatFloat("0.##########", v, inv), shortest) << m << "e-" << decimals;
  }
}

// Plain zero patterns take a path of their own; "0.00;" (an empty second section) is the same
// pattern through the general one.
TEST(FormatFloat, ZeroPatternsAsTheGeneralPath) {
  std::mt19937_64 rng(11);
  for (const char* pattern : {"0", "0.0", "0.00", "000000", "00.000"}) {
    const QString plain = QString::fromLatin1(pattern);
    const QString general = plain + u';';
    for (int i = 0; i < 5000; ++i) {
      const int decimals = int(rng() % 6);
      const int64_t m = int64_t(rng() % 100000000000ULL) >> (rng() % 36);
      // Halves of the pattern's last digit among them.
      const double v = (rng() % 2 ? -1.0 : 1.0) * (double(m) + (rng() % 4 == 0 ? 0.5 : 0.0)) /
                       std::pow(10.0, decimals);
      // With m = 12, the extra 0.5 and two decimals, v is 0.125, a tie for "0.00" that both routes
      // must send to 0,13.
      ASSERT_EQ(FormatFloat(plain, v), FormatFloat(general, v)) << pattern << " of " << v;
    }
  }
}

// Written into a caller's room, the same text, or nothing where it does not fit.
TEST(FormatFloat, IntoARoomOfTheCallers) {
  std::mt19937_64 rng(12);
  for (const char* pattern : {"0", "0.00", "000000", "#,##0.00", "0.0;(0.0)"}) {
    const QString format = QString::fromLatin1(pattern);
    for (int i = 0; i < 2000; ++i) {
      const double v = (rng() % 2 ? -1.0 : 1.0) * double(rng() % 100000000ULL) /
                           std::pow(10.0, double(rng() % 5)) +
                       (rng() % 4 == 0 ? 0.005 : 0.0);
      const QString text = FormatFloat(format, v);
      QChar room[40];
      // The filler marks untouched places: the check on room[text.size()] below catches a write
      // one past the text. Values stay near 10^8 at most, so that index is well inside the 40.
      std::fill(std::begin(room), std::end(room), QChar(u'#'));
      // The room offered is exactly as long as the text, the tightest fit that must succeed; one
      // place less, further down, must give -1.
      ASSERT_EQ(FormatFloatTo(room, text.size(), format, v), text.size()) << pattern << v;
      ASSERT_EQ(QStringView(room, text.size()), text) << pattern << " of " << v;
      ASSERT_EQ(room[text.size()], QChar(u'#'));
      ASSERT_EQ(FormatFloatTo(room, text.size() - 1, format, v), -1) << pattern << v;
    }
  }
  QChar room[8];
  // The result is the length written, not the size of the room, and NaN ignores the pattern.
  EXPECT_EQ(FormatFloatTo(room, 8, "0.00", std::numeric_limits<double>::quiet_NaN()), 3);
  EXPECT_EQ(QStringView(room, 3), u"NAN");
}

// Written into a room or as a text, a zero pattern reads its value's nearest integer where that
// is safe: halves and values just beside them, every magnitude up to past 10^12, many digits,
// tiny values and their negatives give what the general path gives.
TEST(FormatFloat, IntoARoomAsTheGeneralPathNearHalves) {
  std::mt19937_64 rng(13);
  // The general path's text is the reference for both the room and the returned string. A failed
  // ASSERT leaves only this lambda, so the loops below go on with the next value.
  const auto check = [](const QString& plain, const QString& general, double v) {
    const QString text = FormatFloat(general, v);
    // The largest values below are about 1e22: 23 digits at most, a sign, a comma and seven
    // decimals fit easily.
    QChar room[64];
    // A result of -1 is raised to 0 in the next check, so the view keeps a valid length and the
    // failure shows as an empty text.
    const qsizetype n = FormatFloatTo(room, 64, plain, v);
    ASSERT_EQ(QStringView(room, std::max<qsizetype>(n, 0)), text)
        << qPrintable(plain) << " of " << v;
    ASSERT_EQ(FormatFloat(plain, v), text) << qPrintable(plain) << " of " << v;
  };
  for (const char* pattern : {"0", "0.0", "0.00", "000000", "00.000", "0.000000", "0.0000000"}) {
    const QString plain = QString::fromLatin1(pattern);
    const QString general = plain + u';';
    for (int i = 0; i < 20000; ++i) {
      const int digits = int(rng() % 16);
      // Dividing by up to 10^15 spreads m from below 10 to nearly 10^16.
      const double m = double(rng() % 10000000000000000ULL) / std::pow(10.0, double(digits));
      // Above 2^52 a double has no room for the .5, so there half is itself a whole number.
      const double half = std::floor(m) + 0.5;
      const double scale = std::pow(10.0, double(int(rng() % 9)));
      const double sign = rng() % 2 ? -1.0 : 1.0;
      // nextafter gives the closest doubles on either side of the tie, which must round in
      // different ways. Dividing by scale moves the tie to later decimals: 12.5 / 100 is 0.125, a
      // half for "0.00".
      for (const double v : {m, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                             half + 1e-3, half - 1e-3, half + 3e-3, m / scale, half / scale,
                             (half + 2.1e-3) / scale, m * 1e-12, m * 1e6})
        check(plain, general, sign * v);
    }
    // Cases that random values would hardly hit: ties whose binary form lies beside the decimal,
    // the area around 10^12, the largest double with a fraction of .5, negative zero and the
    // smallest positive double.
    for (const double v :
         {0.005, 1.005, 2.675, 1.0049999, 0.045, 0.0005, 999999999999.5, 999999999999.49, 1e12,
          1e12 + 0.5, 4503599627370495.5, 1e-300, -1e-300, -0.004, -0.0, 5e-324})
      check(plain, general, v);
  }
}

// The pattern is ignored for these values, but infinity keeps its sign.
TEST(FormatFloat, NonFiniteValues) {
  EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatCurr, WorksOnTheExactAmount) {
  // The raw value is 1234.5650, an exact tie in the third decimal, so it goes up to 1.234,57 with
  // no binary error involved.
  EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345650)), "1.234,57");
  EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-12345650)), "-1.234,57");
  EXPECT_EQ(FormatCurr("0.0000", Currency::FromRaw(1)), "0,0001");
}

TEST(RoundHalfAway, RoundsTheDecimalValue) {
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {0.125, 2, 0.13},     {-0.125, 2, -0.13},  {2.5, 0, 3},
      {-2.5, 0, -3},        {0.5, 0, 1},         {1.005, 2, 1.01},
      {2.675, 2, 2.68},     {0.1 + 0.2, 2, 0.3}, {1234.5678, 3, 1234.568},
      {1.0 / 3.0, 2, 0.33}, {1250, -2, 1300},    {0.004, 2, 0},
      {99.995, 2, 100},     {0, 2, 0},
  };
  // Equality is exact, so the result must be the very double that the expected literal gives.
  // Negative decimals round to the left of the point: 1250 to -2 is a tie between hundreds and
  // gives 1300.
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

TEST(FloatToStr, ShortestTextWithTheDecimalSeparator) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {12.0, "12"},
      {0.5, "0,5"},
      {-1.25, "-1,25"},
      {0, "0"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3.0, "0,333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e20, "1E20"},
      {1.5e-5, "1,5E-5"},
      {0.0001, "0,0001"},
  };
  // Fifteen significant digits are kept, which turns 0.1 + 0.2 into 0,3 and a third into fifteen
  // threes. Very large and very small values switch to an exponent, written without a plus sign:
  // 0.0001 is still plain, 1.5e-5 is not.
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

TEST(FloatToStrF, FixedNumberAndCurrency) {
  // The last argument sets the decimals, so 1234.5 with 2 is padded to 1234,50. Only the number
  // and currency forms group thousands.
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffFixed, 20, 2), "1234,50");
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffNumber, 20, 2), "1.234,50");
  EXPECT_EQ(FloatToStrF(-0.005, TFloatFormat::ffFixed, 15, 2), "-0,01");
  EXPECT_EQ(FloatToStrF(0, TFloatFormat::ffFixed, 15, 0), "0");
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), "R$ 1.234,50");
  // The minus goes before the currency symbol, not between it and the number.
  EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), "-R$ 1.234,50");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(125000)), "12,5");
}

TEST(StrToFloat, ReadsTheSettingsDecimalSeparator) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1,5", true, 1.5},    {" -2,25 ", true, -2.25}, {"+3", true, 3},         {",5", true, 0.5},
      {"1,", true, 1},       {"1e3", true, 1000},      {"1,5E-2", true, 0.015}, {"1.5", false, 0},
      {"1.234,5", false, 0}, {"", false, 0},           {"-", false, 0},         {"abc", false, 0},
      {"1e", false, 0},      {"1,5x", false, 0},       {"1 5", false, 0},
  };
  // Blanks around the number are accepted, blanks inside it are not. A thousands separator is
  // refused, so 1.234,5 fails although FormatFloat can write such a text, and an exponent needs
  // digits after its e.
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // The text 1.5 is refused in the table above and accepted here: only the decimal separator of
  // the settings has changed.
  EXPECT_EQ(StrToFloat("1.5", TFormatSettings::Invariant()), 1.5);
  EXPECT_EQ(StrToFloatDef("x", 7), 7);
  try {
    StrToFloat("abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'abc' não é um valor de ponto flutuante válido");
  }
}

TEST(StrToInt, DecimalHexAndErrors) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},
      {" -7", true, -7},
      {"+5", true, 5},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"12a", false, 0},
      {"", false, 0},
      {"12 ", false, 0},
      {"1,5", false, 0},
      {"-", false, 0},
  };
  // A leading blank is accepted and a trailing one refused, unlike in the float parser. 2147483648
  // is one past the largest int and must fail instead of wrapping. The smallest int is written as
  // -2147483647 - 1 because 2147483648 alone does not fit an int.
  for (const auto& c : cases) {
    int v = -99;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToIntDef("x", 3), 3);
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(IntToStr(-12), "-12");
  // The second argument is the number of digits to pad to: FF becomes 00FF.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}

}  // namespace
