// Where SQLite and the server would answer differently, the engine gives the server's answer
// or refuses with the server's error.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

TEST(OracleMeaning, EmptyTextIsNull) {
  const Case cases[] = {
      {"select nvl('', 'x') from dual", "x"},
      {"select case when '' is null then 1 else 0 end from dual", qlonglong(1)},
      {"select length('') from dual", QVariant()},
      {"select decode('', null, 'nulo', 'outro') from dual", "nulo"},
      {"select nvl(trim('   '), 'vazio') from dual", "vazio"},
      {"select nvl(substr('abc', 4), 'vazio') from dual", "vazio"},
      {"select nvl(replace('aa', 'a'), 'vazio') from dual", "vazio"},
      {"select replace('a-b-c', '-') from dual", "abc"},
      {"select ltrim('xxabc', 'x') from dual", "abc"},
      {"select rtrim('abc  ') || '|' from dual", "abc|"},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(OracleMeaning, ArithmeticAndSubstr) {
  const Case cases[] = {
      {"select 1/0 from dual", {}, 1476},
      {"select 1/(2-2) from dual", {}, 1476},
      {"select 10/4 from dual", 2.5},
      {"select 2 + 3 * 4 from dual", qlonglong(14)},
      {"select (2 + 3) * 4 from dual", qlonglong(20)},
      {"select 10 - 4 - 3 from dual", qlonglong(3)},
      {"select 12 / 2 / 3 from dual", 2.0},
      {"select -2 * -3 from dual", qlonglong(6)},
      {"select '2,5' * 2 from dual", 5.0},
      {"select 'abc' + 1 from dual", {}, 1722},
      {"select 9223372036854775807 + 1 from dual", 9223372036854775808.0},
      {"select mod(5, 0) from dual", qlonglong(5)},
      {"select mod(11, 4) from dual", qlonglong(3)},
      {"select mod(-11, 4) from dual", qlonglong(-3)},
      {"select mod(5.5, 2) from dual", 1.5},
      {"select substr('abc', 0, 2) from dual", "ab"},
      {"select substr('abc', 1, 2) from dual", "ab"},
      {"select substr('abcdef', -3) from dual", "def"},
      {"select substr('abcdef', -3, 2) from dual", "de"},
      {"select substr('abc', -5, 2) from dual", QVariant()},
      {"select substr('abc', 2, 0) from dual", QVariant()},
      {"select substr('abc', 2) from dual", "bc"},
      {"select substr(12345, 2, 3) from dual", "234"},
      {"select substr('abcdef', 2.9, 2.9) from dual", "bc"},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// On the decimal value, halves away from zero; the precision truncated to a whole number, of
// any size and sign; NULL anywhere gives NULL.
TEST(OracleMeaning, RoundAndTruncAtAnyPrecision) {
  const Case cases[] = {
      {"select round(1234.5, -2) from dual", qlonglong(1200)},
      {"select round(1250, -2) from dual", qlonglong(1300)},
      {"select round(-1250, -2) from dual", qlonglong(-1300)},
      {"select round(1249.99, -2) from dual", qlonglong(1200)},
      {"select round(15, -1) from dual", qlonglong(20)},
      {"select round(-15, -1) from dual", qlonglong(-20)},
      {"select round(5, -1) from dual", qlonglong(10)},
      {"select round(4, -1) from dual", qlonglong(0)},
      {"select round(2.5) from dual", qlonglong(3)},
      {"select round(-2.5) from dual", qlonglong(-3)},
      {"select round(-0.4) from dual", qlonglong(0)},
      {"select round(1.005, 2) from dual", 1.01},
      {"select round(2.675, 2) from dual", 2.68},
      {"select round(-2.675, 2) from dual", -2.68},
      {"select round(0.285, 2) from dual", 0.29},
      {"select round(1234.5678, 2.7) from dual", 1234.57},
      {"select round(1234.5678, -1.9) from dual", qlonglong(1230)},
      {"select round(1.5, 4294967296) from dual", 1.5},
      {"select round(1.5, 4294967295) from dual", 1.5},
      {"select round(123.456, -4294967296) from dual", qlonglong(0)},
      {"select round(9.5e307, -308) from dual", 1e308},
      {"select round(1.7e308, -308) from dual", {}, 1426},
      {"select round(5e24, -25) from dual", 1e25},
      {"select round(9223372036854775807, -1) from dual", 9223372036854775808.0},
      {"select round(9223372036854775807, -18) from dual", qlonglong(9000000000000000000)},
      {"select round(123, 2) from dual", qlonglong(123)},
      {"select round('2,5') from dual", qlonglong(3)},
      {"select round(1.25, '1') from dual", 1.3},
      {"select round(null, 1) from dual", QVariant()},
      {"select round(1.5, null) from dual", QVariant()},
      {"select round('x') from dual", {}, 1722},
      {"select trunc(1234.5678, -2) from dual", qlonglong(1200)},
      {"select trunc(-1299, -2) from dual", qlonglong(-1200)},
      {"select trunc(-1.99) from dual", qlonglong(-1)},
      {"select trunc(15.79, 1) from dual", 15.7},
      {"select trunc(0.29, 2) from dual", 0.29},
      {"select trunc(1.7e308, 1) from dual", 1.7e308},
      {"select trunc(1.999, 4294967296) from dual", 1.999},
      {"select trunc(1234.5678, 2.9) from dual", 1234.56},
      {"select trunc(5, null) from dual", QVariant()},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// A value computed in floating point is the decimal the server would hold: 1.15 * 3 is 3.45
// there, not 3.4499999999999997.
TEST(OracleMeaning, RoundAndTruncOfComputedValues) {
  const Case cases[] = {
      {"select round(1.15 * 3, 1) from dual", 3.5},
      {"select round(-1.15 * 3, 1) from dual", -3.5},
      {"select trunc(1.15 * 3, 2) from dual", 3.45},
      {"select round(1.005 * 100) from dual", qlonglong(101)},
      {"select trunc(4.35 * 100) from dual", qlonglong(435)},
      {"select trunc((0.7 + 0.1) * 10) from dual", qlonglong(8)},
      {"select round(3 * 0.35, 1) from dual", 1.1},
      {"select round(0.1 + 0.2, 20) from dual", 0.3},
      // Weights summed as the report sums them.
      {"select round(467.318 + 738.833 + 530.904, 2) from dual", 1737.06},
      {"select round(2.675 + 0.01, 2) from dual", 2.69},
      {"select trunc(0.1 * 3, 1) from dual", 0.3},
      // Digits past the fifteenth are the double's own, not the server's.
      {"select round(1.7976931348623157e308, 1) from dual", 1.7976931348623157e308},
      {"select round(123456789012344.5) from dual", qlonglong(123456789012345)},
      {"select round(9223372036854775807, -19) from dual", 1e19},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// The engine's own LIKE, INSTR and HEX mean what SQLite's did: a case-sensitive LIKE whose '_' is
// one character, with ESCAPE.
TEST(OracleMeaning, LikeInstrAndHex) {
  const Case cases[] = {
      {"select count(*) from dual where 'EQUIPE SUL' like 'EQUIPE%'", qlonglong(1)},
      {"select count(*) from dual where 'EQUIPE SUL' like 'equipe%'", qlonglong(0)},
      {"select count(*) from dual where 'EQUIPE SUL' like '%SUL'", qlonglong(1)},
      {"select count(*) from dual where 'EQUIPE SUL' like '%P_E%'", qlonglong(0)},
      {"select count(*) from dual where 'EQUIPE SUL' like '%P%E%S_L'", qlonglong(1)},
      {"select count(*) from dual where 'AÇOUGUE' like 'A_OUGUE'", qlonglong(1)},
      {"select count(*) from dual where 'AÇOUGUE' like 'A__OUGUE'", qlonglong(0)},
      {"select count(*) from dual where 'mississippi' like '%iss%ipp%'", qlonglong(1)},
      {"select count(*) from dual where 'mississippi' like '%iss%ipx%'", qlonglong(0)},
      {"select count(*) from dual where 'ab' like 'a%%%b'", qlonglong(1)},
      {"select count(*) from dual where 'ab' like 'a_%b'", qlonglong(0)},
      {"select count(*) from dual where '100%' like '100\\%' escape '\\'", qlonglong(1)},
      {"select count(*) from dual where '1000' like '100\\%' escape '\\'", qlonglong(0)},
      {"select count(*) from dual where 'a_b' like '%!_%' escape '!'", qlonglong(1)},
      {"select count(*) from dual where 'x' like 'x' escape 'ab'", {}, 1425},
      {"select count(*) from dual where 'x' not like '%y%'", qlonglong(1)},
      {"select instr('banana', 'an') from dual", qlonglong(2)},
      {"select instr('AÇOUGUE', 'OU') from dual", qlonglong(3)},
      {"select instr('banana', 'x') from dual", qlonglong(0)},
      {"select instr('an', 'banana') from dual", qlonglong(0)},
      {"select instr(null, 'a') from dual", QVariant()},
      // SQLite's HEX, which the server does not have, is no function of a statement.
      {"select hex('Ab') from dual", {}, 904},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(OracleMeaning, DatesCountInDaysAndTextIsReadByTheSessionFormat) {
  auto c = zdb::erp::openMemory("ana");
  c->execute(
      "insert into zelta.clausula_in (chave, data) values (1, to_date('15/03/2026 10:30', "
      "'dd/mm/yyyy hh24:mi'))");
  const Case cases[] = {
      {"select data + 1 from zelta.clausula_in", "2026-03-16 10:30:00"},
      {"select 1 + data from zelta.clausula_in", "2026-03-16 10:30:00"},
      {"select data - 30 from zelta.clausula_in", "2026-02-13 10:30:00"},
      {"select data + 1/24 from zelta.clausula_in", "2026-03-15 11:30:00"},
      {"select data - to_date('14/03/2026 10:30', 'dd/mm/yyyy hh24:mi') from zelta.clausula_in",
       qlonglong(1)},
      {"select data - to_date('15/03/2026', 'dd/mm/yyyy') from zelta.clausula_in", 0.4375},
      {"select trunc(data) - 1 from zelta.clausula_in", "2026-03-14 00:00:00"},
      {"select data + data from zelta.clausula_in", {}, 975},
      {"select data * 2 from zelta.clausula_in", {}, 932},
      {"select 1 - data from zelta.clausula_in", {}, 932},
      {"select count(*) from zelta.clausula_in where data > '14/03/2026'", qlonglong(1)},
      {"select count(*) from zelta.clausula_in where data < '01/04/2026'", qlonglong(1)},
      {"select count(*) from zelta.clausula_in where '01/04/2026' > data", qlonglong(1)},
      {"select count(*) from zelta.clausula_in where data >= '16/03/2026'", qlonglong(0)},
      {"select count(*) from zelta.clausula_in where data between '01/03/2026' and '31/03/2026'",
       qlonglong(1)},
      {"select count(*) from zelta.clausula_in where data = '15/03/2026 10:30:00'", qlonglong(1)},
      {"select count(*) from zelta.clausula_in where data > '31/02/2026'", {}, 1839},
      {"select count(*) from zelta.clausula_in where data > '2026/13/01'", {}, 1843},
      // Text compared with text stays text.
      {"select count(*) from dual where '10/01/2026' > '09/12/2026'", qlonglong(1)},
  };
  for (const Case& k : cases)
    check(*c, k);
  // The session's clock at noon, so that no day ends between two reads of it.
  const QDateTime local = QDateTime::currentDateTime();
  c->setClockOffset(local.secsTo(QDateTime(local.date(), QTime(12, 0))));
  auto within = [&](const char* sql, int days, qint64 secs) {
    const QDateTime before = c->now().addDays(days).addSecs(secs);
    const QDateTime got = QDateTime::fromString(c->scalar(sql).toString(), "yyyy-MM-dd HH:mm:ss");
    const QDateTime after = c->now().addDays(days).addSecs(secs);
    return before <= got && got <= after;
  };
  EXPECT_TRUE(within("select sysdate + 1 from dual", 1, 0));
  EXPECT_TRUE(within("select sysdate - 0.5 from dual", 0, -43200));
  EXPECT_EQ(c->scalar("select trunc(sysdate) - 30 from dual").toString(),
            QDateTime(c->now().date().addDays(-30), QTime(0, 0)).toString("yyyy-MM-dd HH:mm:ss"));
}

// The server's numbers have 38 digits: what passes SQLite's 64-bit integers is a number still.
TEST(OracleMeaning, WholeNumbersPastSixtyFourBits) {
  const Case cases[] = {
      {"select abs(-9223372036854775807 - 1) from dual", 9223372036854775808.0},
      {"select abs(-9223372036854775807) from dual", qlonglong(9223372036854775807)},
      {"select abs(-2.5) from dual", 2.5},
      {"select abs(null) from dual", QVariant()},
      {"select abs(sysdate) from dual", {}, 932},
      {"select -(-9223372036854775807 - 1) from dual", 9223372036854775808.0},
      {"select (-9223372036854775807 - 1) * -1 from dual", 9223372036854775808.0},
      {"select (-9223372036854775807 - 1) / -1 from dual", 9223372036854775808.0},
      {"select mod(-9223372036854775807 - 1, -1) from dual", qlonglong(0)},
      {"select 9223372036854775807 * 2 from dual", 18446744073709551614.0},
      {"select round(-9223372036854775807 - 1, -1) from dual", -9223372036854775810.0},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

}  // namespace
