#include <gtest/gtest.h>

#include "zdb/DateText.h"

namespace {

// Every layer reads the engine's dates through these two: the dataset layer takes the longer
// forms (typed text, 'T', a fraction of the second), the engine's functions only its own two.
TEST(DateText, ReadsTheEngineFormsAndTheLongerOnesOnlyAsParts) {
  struct Case {
    const char* text;
    bool parts;   // read into parts
    bool moment;  // read as the engine's own date
    int year, month, day, hour, minute, second;
    double msec;
  };
  const Case cases[] = {
      {"2024-02-29 23:59:59", true, true, 2024, 2, 29, 23, 59, 59, 0},
      {"2024-03-10", true, true, 2024, 3, 10, 0, 0, 0, 0},
      {"2024-03-10T08:30", true, false, 2024, 3, 10, 8, 30, 0, 0},
      {"2024-03-10 08:30:15.25", true, false, 2024, 3, 10, 8, 30, 15, 250},
      {"2024-03-10 08:30.12", false, false, 0, 0, 0, 0, 0, 0, 0},
      {"2023-02-29", false, false, 0, 0, 0, 0, 0, 0, 0},
      {"2024-03-10 24:00:00", false, false, 0, 0, 0, 0, 0, 0, 0},
      {"2024-3-10", false, false, 0, 0, 0, 0, 0, 0, 0},
      {"10/03/2024", false, false, 0, 0, 0, 0, 0, 0, 0},
      {"2024-03-10 08:3\xC3\xA7", false, false, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromLatin1(c.text);
    zdb::DateParts p;
    ASSERT_EQ(zdb::parseDateText(text, p), c.parts);
    // Its UTF-8 bytes, as the engine's functions read a stored date, give the same parts.
    zdb::DateParts bytes;
    ASSERT_EQ(zdb::parseDateText(QByteArrayView(c.text), bytes), c.parts);
    if (c.parts) {
      EXPECT_EQ(
          QList<int>({bytes.year, bytes.month, bytes.day, bytes.hour, bytes.minute, bytes.second}),
          QList<int>({p.year, p.month, p.day, p.hour, p.minute, p.second}));
      EXPECT_DOUBLE_EQ(bytes.msec, p.msec);
    }
    QDateTime dt;
    EXPECT_EQ(zdb::parseDateText(text, dt), c.moment);
    if (!c.parts) continue;
    EXPECT_EQ(QList<int>({p.year, p.month, p.day, p.hour, p.minute, p.second}),
              QList<int>({c.year, c.month, c.day, c.hour, c.minute, c.second}));
    EXPECT_DOUBLE_EQ(p.msec, c.msec);
    if (c.moment) {
      EXPECT_EQ(dt, QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second)));
    }
  }
}

TEST(DateText, WritesFourDigitYearsWholeSecondsAndNothingForAnInvalidMoment) {
  EXPECT_EQ(zdb::dateText(zdb::DateParts{7, 1, 2, 3, 4, 5, 999}), "0007-01-02 03:04:05");
  EXPECT_EQ(zdb::dateText(zdb::DateParts{-12, 3, 4, 5, 6, 7, 0}), "-0012-03-04 05:06:07");
  EXPECT_EQ(zdb::dateText(zdb::DateParts{12345, 12, 31, 23, 59, 59, 0}), "12345-12-31 23:59:59");
  EXPECT_EQ(zdb::dateText(QDateTime(QDate(2024, 5, 31), QTime(15, 30, 1, 999))),
            "2024-05-31 15:30:01");
  EXPECT_EQ(zdb::dateText(QDateTime()), "");
}

}  // namespace
