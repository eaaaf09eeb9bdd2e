// SUM and AVG give the decimal the server would hold, not a sum of doubles.
#include <gtest/gtest.h>

#include <QStringList>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// fn over the rows of values (a comma-separated list).
QVariant sumOf(zdb::Connection& c, const QString& values, const char* fn = "sum") {
  QStringList rows;
  for (const QString& v : values.split(u','))
    rows << QStringLiteral("select %1 v from dual").arg(v.trimmed());
  return c.scalar(QStringLiteral("select %1(v) from (%2)")
                      .arg(QLatin1String(fn), rows.join(QStringLiteral(" union all "))));
}

TEST(DecimalSum, AmountsThatCancelOutSumToZero) {
  auto c = zdb::erp::openMemory("ana");
  struct Case {
    const char* values;
    QVariant expected;
  } const cases[] = {
      // Three receipts of one order and their commissions.
      {"2632.28, 1406.36, -4038.64", 0.0},
      {"131.614, 70.318, -201.932", 0.0},
      {"0.1, 0.2", 0.3},
      {"1, 2", qlonglong(3)},
      {"1, 0.5", 1.5},
      {"null, 2.25", 2.25},
      {"null", QVariant()},
      // Past SQLite's 64-bit integers the sum is the server's number; back within them, exact.
      {"9223372036854775807, 1", 9223372036854775808.0},
      {"-9223372036854775807 - 1, -1", -9223372036854775808.0},
      {"9223372036854775807, 1, -1", qlonglong(9223372036854775807)},
      // Beyond 38 digits the sum goes on in floating point.
      {"1e300, 1e-300, -1e300", 0.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.values);
    const QVariant v = sumOf(*c, QString::fromLatin1(k.values));
    EXPECT_EQ(v.isNull(), k.expected.isNull());
    if (!k.expected.isNull()) {
      EXPECT_EQ(v.typeId(), k.expected.typeId());
      EXPECT_EQ(v, k.expected) << v.toString().toStdString();
    }
  }
  // As a condition, the way the commission summary tests for nothing received.
  EXPECT_EQ(c->scalar("select case when sum(v) = 0 then 'zero' else 'other' end from (select "
                      "2632.28 v from dual union all select 1406.36 from dual union all select "
                      "-4038.64 from dual)"),
            "zero");
  EXPECT_EQ(sumOf(*c, "0.1, 0.2, 0.3", "avg"), 0.2);
}

TEST(DecimalSum, WindowSumsAddAndTakeBack) {
  auto c = zdb::erp::openMemory("ana");
  const QVariant v = c->scalar(
      "select listagg(s, ';') within group (order by k) from (select k, sum(v) over (order by "
      "k rows between 1 preceding and current row) s from (select 1 k, 0.1 v from dual union "
      "all select 2, 0.2 from dual union all select 3, -0.2 from dual))");
  EXPECT_EQ(v, ",1;,3;0");
}

}  // namespace
