// An expression keeps the server's type wherever its value goes (a subquery's column, a union, a
// WITH query, an alias), and the server's conversions and errors follow from it.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include "EightRows.h"
#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

TEST(ServerTypes, ADateStaysADateThroughSubqueriesUnionsAndLists) {
  const Case cases[] = {
      {"select count(*) from zelta.tipos where d like '%/12/2026%'", qlonglong(7)},
      {"select count(*) from (select t.d x from zelta.tipos t) where x like '%/12/2026%'",
       qlonglong(7)},
      {"select count(*) from (select d x from zelta.tipos union all select sysdate from dual) "
       "where x like '%/11/2026%'",
       qlonglong(1)},
      {"with q as (select d dia from zelta.tipos) select count(*) from q where dia || '' like "
       "'0_/12/2026'",
       qlonglong(7)},
      {"select count(*) from (select d x from zelta.tipos) where x = '01/12/2026'", qlonglong(1)},
      {"select count(*) from zelta.tipos where trunc(d) in ('01/12/2026', '02/12/2026')",
       qlonglong(2)},
      {"select count(*) from zelta.tipos where d not in ('01/12/2026', '02/12/2026')",
       qlonglong(6)},
      {"select count(*) from (select trunc(d) x from zelta.tipos) where x in ('30/11/2026')",
       qlonglong(1)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, ATextColumnMetByANumberIsReadAsANumber) {
  const Case cases[] = {
      {"select count(*) from zelta.tipos where c > 5", qlonglong(6)},
      {"select count(*) from zelta.tipos where 5 < c", qlonglong(6)},
      {"select count(*) from zelta.tipos where c in (7, 10)", qlonglong(2)},
      {"select count(*) from zelta.tipos t where t.c = 7", qlonglong(1)},
      // Met by a text it stays a text.
      {"select count(*) from zelta.tipos where c > '5'", qlonglong(3)},
      {"select count(*) from zelta.tipos where c in ('7', '10')", qlonglong(1)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
  // An UPDATE's SET assigns: the number is written as text.
  c->execute("update zelta.tipos set c = 11 where id = 1");
  check(*c, {"select c from zelta.tipos where id = 1", "11"});
  c->execute("insert into zelta.tipos (id, c) values (9, 'x')");
  check(*c, {"select count(*) from zelta.tipos where c > 5", {}, 1722});
}

TEST(ServerTypes, WhatAComparisonMeetsIsConvertedByItsType) {
  const Case cases[] = {
      // Any text met by a number is read as one, not only a column.
      {"select count(*) from zelta.tipos where substr(c, 1, 1) = 4", qlonglong(1)},
      {"select count(*) from zelta.tipos where c || '' between 5 and 8", qlonglong(4)},
      {"select count(*) from zelta.tipos where c between 5 and '8'", qlonglong(4)},
      {"select count(*) from zelta.tipos where lpad(c, 3, '0') in (7, 42)", qlonglong(2)},
      {"select count(*) from zelta.tipos where '5' in (5, id)", qlonglong(8)},
      {"select count(*) from zelta.tipos where '5' between 1 and id", qlonglong(4)},
      {"select count(*) from zelta.tipos where c in (select id + 0 from zelta.tipos)",
       qlonglong(5)},
      // Met by a DATE, any text is read by the session's date format.
      {"select count(*) from zelta.tipos where d = 'abc'", {}, 1858},
      {"select count(*) from (select d, to_char(d) t from zelta.tipos) where d = t", qlonglong(8)},
      {"select count(*) from (select d, to_char(d + 1) t from zelta.tipos) where t > d",
       qlonglong(8)},
      // A date and a number are not compared.
      {"select count(*) from zelta.tipos where d = 5", {}, 932},
      {"select count(*) from zelta.tipos where id < sysdate", {}, 932},
      {"select count(*) from zelta.tipos where d in (sysdate, 1)", {}, 932},
      {"select count(*) from zelta.tipos where d between 1 and sysdate", {}, 932},
      {"select count(*) from zelta.tipos where d - 1 < d and d - (d - 2) = 2", qlonglong(8)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, ASetOperatorsBlocksGiveEachColumnOneType) {
  const Case cases[] = {
      {"select 1 from dual union select 'a' from dual", {}, 1790},
      {"select count(*) from (select id from zelta.tipos union all select c from zelta.tipos)",
       {},
       1790},
      {"select d from zelta.tipos minus select 1 from dual", {}, 1790},
      // A NULL fits any type, and so does a value of no known type.
      {"select count(*) from (select id from zelta.tipos union all select null from dual)",
       qlonglong(9)},
      {"select count(*) from (select d from zelta.tipos union select max(d) - 0 from "
       "zelta.tipos)",
       qlonglong(8)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, AggregatesKeepTheirDistinct) {
  const Case cases[] = {
      {"select count(distinct substr(c, 1, 1) || 'x') from zelta.tipos", qlonglong(8)},
      {"select sum(distinct mod(id, 2) || '') from zelta.tipos", qlonglong(1)},
      {"select count(distinct a || b) from (select 'a' a, 'b' b from dual union all select "
       "'a', 'b' from dual)",
       qlonglong(1)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, RownumNumbersTheRowsBeforeTheOuterOrder) {
  auto c = zdbtest::eightRows("zelta.tipos");
  auto st = c->prepare(
      "select id from (select id from zelta.tipos order by id) where rownum <= 2 order by id "
      "desc");
  QList<int> ids;
  while (st.step())
    ids << st.value(0).toInt();
  EXPECT_EQ(ids, (QList<int>{2, 1}));
}

TEST(ServerTypes, AScalarSubqueryGivesOneRowOrRefuses) {
  const Case cases[] = {
      {"select (select id from zelta.tipos where id < 3) from dual", {}, 1427},
      {"select (select id from zelta.tipos where id = 2) from dual", qlonglong(2)},
      {"select nvl((select id from zelta.tipos where id = 0), -1) from dual", qlonglong(-1)},
      {"select count(*) from zelta.tipos t where t.id = (select max(u.id) from zelta.tipos u "
       "where u.id < t.id + 1)",
       qlonglong(8)},
      {"select (select id, c from zelta.tipos where id = 1) from dual", {}, 913},
      // Lists and tables of rows are no single value.
      {"select count(*) from zelta.tipos where id in (select id from zelta.tipos where id < 3)",
       qlonglong(2)},
      {"select count(*) from (select id from zelta.tipos where id < 3)", qlonglong(2)},
      {"select count(*) from zelta.tipos where exists (select id from zelta.tipos)", qlonglong(8)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, AnalyticFunctionsAreOperands) {
  const Case cases[] = {
      {"select max(n) from (select row_number() over (order by id) + 1 n from zelta.tipos)",
       qlonglong(9)},
      {"select min(n) from (select 10 - count(*) over () n from zelta.tipos)", qlonglong(2)},
      {"select round(sum(n), 9) from (select id / sum(id) over () n from zelta.tipos)",
       qlonglong(1)},
      {"select max(n) from (select count(*) over (order by d range between 1 preceding and "
       "current row) n from zelta.tipos)",
       qlonglong(2)},
      {"select count(distinct id) over () from zelta.tipos", {}, 3001},
      // LAG's and LEAD's default takes its value's type.
      {"select min(l) || '' from (select lag(d, 1, '01/01/2026') over (order by id) l from "
       "zelta.tipos)",
       "01/01/2026"},
      {"select min(l) from (select lead(id, 1, '0,5') over (order by id) l from zelta.tipos)", 0.5},
      {"select lag(d, 1, 5) over (order by id) from zelta.tipos", {}, 932},
      // A RANGE of an offset counts from its key's value: a number or a date, not a text.
      {"select max(n) from (select sum(v) over (order by id range 1 preceding) n from "
       "zelta.tipos)",
       22.5},
      {"select sum(v) over (order by c range between 1 preceding and current row) from "
       "zelta.tipos",
       {},
       902},
      {"select sum(v) over (order by c range between unbounded preceding and current row) from "
       "zelta.tipos order by 1",
       qlonglong(3)},
      {"select listagg(distinct c, ',') within group (order by c) from zelta.tipos", {}, 3001},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

// An aggregate of aggregates is computed over the groups: one row; GROUP BY () is the grand total.
TEST(ServerTypes, NestedAggregatesGiveOneRowOverTheGroups) {
  const Case cases[] = {
      {"select max(count(*)) from zelta.tipos group by mod(id, 3)", qlonglong(3)},
      {"select sum(max(v)) from zelta.tipos group by mod(id, 3)", 31.5},
      {"select count(count(*)) from zelta.tipos where id > 2 group by mod(id, 3)", qlonglong(3)},
      {"select min(count(*)) + 1 m from zelta.tipos group by mod(id, 3) having count(*) > 2",
       qlonglong(4)},
      {"select count(*) from (select max(count(*)) from zelta.tipos group by c)", qlonglong(1)},
      {"select c, max(count(*)) from zelta.tipos group by c", {}, 937},
      {"select count(*), max(count(*)) from zelta.tipos group by c", {}, 937},
      {"select max(count(max(v))) from zelta.tipos group by c", {}, 935},
      {"select count(*) from zelta.tipos group by ()", qlonglong(8)},
      {"select sum(v) from zelta.tipos where id > 8 group by ()", QVariant()},
      {"select count(*) from (select c from zelta.tipos group by c, ())", qlonglong(8)},
      // The grand total is one group, rows or none, and no column stands in it ungrouped.
      {"select count(*) from (select 1 from zelta.tipos group by ())", qlonglong(1)},
      {"select count(*) from (select 'x' from zelta.tipos where id > 99 group by ())",
       qlonglong(1)},
      {"select c from zelta.tipos group by ()", {}, 979},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, AnEmptyListIsAMissingExpression) {
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const char* sql : {"select count(*) from zelta.tipos where id in ()",
                          "select count(*) from zelta.tipos where c not in ()",
                          "select count(*) from zelta.tipos where d in ()"})
    check(*c, {sql, {}, 936});
}

TEST(ServerTypes, DateModelsAreWrittenAsTheServerWritesThemOrRefused) {
  const Case cases[] = {
      {"select to_char(date '2026-12-02', 'DDTH') from dual", "02ND"},
      {"select to_char(date '2026-12-21', 'fmddth') from dual", "21st"},
      {"select to_char(date '2026-12-13', 'DdTH') from dual", "13th"},
      {"select to_char(date '2026-12-03', 'DDTH') from dual", "03RD"},
      {"select to_char(date '2026-12-17', 'RM') || '|' from dual", "XII |"},
      {"select to_char(date '2026-04-17', 'fmrm') from dual", "iv"},
      {"select to_char(date '2026-12-17', '') from dual", QVariant()},
      {"select to_date('17/12/2026', '') from dual", QVariant()},
      {"select to_char(date '2026-12-17', 'YEAR') from dual", {}, 1821},
      {"select to_char(date '2026-12-17', 'DDSP') from dual", {}, 1821},
      {"select to_char(date '2026-12-17', 'DD/XX') from dual", {}, 1821},
      {"select to_date('17/12/2026', 'FXDD/MM/YYYY') from dual", {}, 1821},
      // A model read names each field once.
      {"select to_date('01/02/2026', 'DD/DD/YYYY') from dual", {}, 1810},
      {"select to_date('10 11', 'HH24 HH') from dual", {}, 1813},
      {"select to_date('2026 26', 'YYYY YY') from dual", {}, 1812},
      {"select to_date('12 DEZ', 'MM MON') from dual", {}, 1816},
      {"select to_char(date '2026-12-17', 'DD/DD') from dual", "17/17"},
      {"select to_char(date '2026-12-17', 'Y,YYY') from dual", "2,026"},
      {"select to_char(to_date('17/12/2,026', 'DD/MM/Y,YYY'), 'DD/MM/YYYY') from dual",
       "17/12/2026"},
      {"select to_date('0', 'J') from dual", {}, 1854},
      {"select to_date('5373485', 'J') from dual", {}, 1854},
      {"select to_char(to_date('2461392', 'J'), 'DD/MM/YYYY') from dual", "17/12/2026"},
      {"select to_char(1234.5, '9G999,99') from dual", {}, 1481},
      {"select to_char(1234.5, '9,999D99') from dual", {}, 1481},
      {"select to_char(1234.5, '9.999,99') from dual", {}, 1481},
      {"select to_char(1234.5, '9G999D99') from dual", " 1.234,50"},
      {"select to_char(1234.5, '9,999.99') from dual", " 1,234.50"},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// 17/12/2026, a Thursday (day 5 where the week starts on Sunday), is Julian day 2461392; 3661
// seconds into a day are 01:01:01. TO_CHAR writes by any of these models.
TEST(ServerTypes, ATextIsReadByTheCodesOfFieldsThatAgree) {
  const Case cases[] = {
      {"select to_date('5 QUI', 'D DY') from dual", {}, 1817},
      {"select to_date('QUINTA 5', 'DAY D') from dual", {}, 1817},
      {"select to_date('10 PM', 'HH24 AM') from dual", {}, 1818},
      {"select to_date('PM 10', 'PM HH24') from dual", {}, 1818},
      {"select to_date('2461392 351', 'J DDD') from dual", {}, 1811},
      {"select to_date('351 2461392', 'DDD J') from dual", {}, 1811},
      {"select to_char(date '2026-12-17', 'D DY HH24 AM J DDD') from dual",
       "5 QUI 00 AM 2461392 351"},
      // A text is read by the codes of a date's fields only.
      {"select to_date('4 2026', 'Q YYYY') from dual", {}, 1820},
      {"select to_date('51 2026', 'WW YYYY') from dual", {}, 1820},
      {"select to_date('2026 51', 'YYYY IW') from dual", {}, 1820},
      {"select to_date('2026', 'IYYY') from dual", {}, 1820},
      {"select to_date('3 12 2026', 'W MM YYYY') from dual", {}, 1820},
      {"select to_date('21 2026', 'CC YYYY') from dual", {}, 1820},
      {"select to_char(date '2026-12-17', 'Q WW IW IYYY W CC') from dual", "4 51 51 2026 3 21"},
      // A field given beside J or SSSSS must be the one they make.
      {"select to_char(to_date('2461392 2026 DEZ 17 5', 'J YYYY MON DD D'), 'DD/MM/YYYY') "
       "from dual",
       "17/12/2026"},
      {"select to_char(to_date('2461392 qui', 'J DY'), 'DD/MM/YYYY') from dual", "17/12/2026"},
      {"select to_date('2461392 2025', 'J YYYY') from dual", {}, 1831},
      {"select to_date('2461392 25', 'J RR') from dual", {}, 1831},
      {"select to_date('2461392 11', 'J MM') from dual", {}, 1833},
      {"select to_date('2461392 18', 'J DD') from dual", {}, 1834},
      {"select to_date('2461392 4', 'J D') from dual", {}, 1835},
      {"select to_date('2461392 SEX', 'J DY') from dual", {}, 1835},
      // A day of the week is one of the seven.
      {"select to_date('17/12/2026 XYZ', 'DD/MM/YYYY DY') from dual", {}, 1846},
      {"select to_date('17/12/2026 8', 'DD/MM/YYYY D') from dual", {}, 1846},
      {"select to_char(to_date('3661 01:01:01', 'SSSSS HH24:MI:SS'), 'HH24:MI:SS') from dual",
       "01:01:01"},
      {"select to_char(to_date('46800 01 PM', 'SSSSS HH AM'), 'HH24:MI:SS') from dual", "13:00:00"},
      {"select to_date('46800 01 AM', 'SSSSS HH AM') from dual", {}, 1836},
      {"select to_date('3661 02', 'SSSSS HH24') from dual", {}, 1836},
      {"select to_date('3661 02', 'SSSSS MI') from dual", {}, 1837},
      {"select to_date('3661 02', 'SSSSS SS') from dual", {}, 1838},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, AnAnsiDateLiteralIsADay) {
  const Case cases[] = {
      {"select date '2026-12-31' from dual", "2026-12-31 00:00:00"},
      {"select date '2026-12-31' + 1 from dual", "2027-01-01 00:00:00"},
      {"select date '2026-12-31' || '' from dual", "31/12/2026"},
      {"select count(*) from zelta.tipos where d >= date '2026-12-07'", qlonglong(1)},
      {"select date '2026-02-30' from dual", {}, 1839},
      {"select date '2026-13-01' from dual", {}, 1843},
      {"select date '31/12/2026' from dual", {}, 1861},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, NumbersAreReadAndWrittenAsTheServerDoes) {
  const Case cases[] = {
      {"select length(0.5) from dual", qlonglong(2)},
      {"select length(-1.25) from dual", qlonglong(5)},
      {"select length(100) from dual", qlonglong(3)},
      {"select ceil('2,1') from dual", qlonglong(3)},
      {"select floor('-2,1') from dual", qlonglong(-3)},
      {"select sign('-2,5') from dual", qlonglong(-1)},
      {"select ceil(7) from dual", qlonglong(7)},
      {"select floor(2.5) from dual", qlonglong(2)},
      {"select sign(0) from dual", qlonglong(0)},
      {"select floor('x') from dual", {}, 1722},
      {"select sign('1x') from dual", {}, 1722},
      {"select ceil(sysdate) from dual", {}, 932},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(ServerTypes, AGroupedQueryShowsOnlyWhatItGroups) {
  const Case cases[] = {
      {"select c, count(*) from zelta.tipos group by c order by 1", "007"},
      {"select t.c, count(*) from zelta.tipos t group by c order by 1", "007"},
      {"select trunc(d) + 1, count(*) from zelta.tipos group by trunc(d) + 1 order by 1",
       "2026-12-01 00:00:00"},
      {"select x, count(*) from (select id x, c y from zelta.tipos) group by x order by 1",
       qlonglong(1)},
      {"select upper(c) || 'x' from zelta.tipos group by c order by 1", "007x"},
      {"select (select max(id) from zelta.tipos u where u.c = t.c) from zelta.tipos t group by "
       "t.c order by 1",
       qlonglong(1)},
      {"select c, id from zelta.tipos group by c", {}, 979},
      {"select c, count(*) from zelta.tipos group by c having max(v) > id", {}, 979},
      {"select y, count(*) from (select id x, c y from zelta.tipos) group by x", {}, 979},
      {"select upper(d) from zelta.tipos group by c", {}, 979},
      // * is every column of its tables; a subquery reads this query's columns per group.
      {"select * from zelta.tipos group by c", {}, 979},
      {"select t.* from zelta.tipos t group by id, d, c, v order by 1", qlonglong(1)},
      {"select * from (select c from zelta.tipos) group by c order by 1", "007"},
      {"select c, (select id from dual) from zelta.tipos group by c", {}, 979},
      {"select c, (select count(*) from zelta.tipos u where u.id = t.id) from zelta.tipos t "
       "group by c",
       {},
       979},
      {"select max(v), (select c from dual) from zelta.tipos", {}, 937},
      // The list's names are given after WHERE, GROUP BY and HAVING are computed.
      {"select c x from zelta.tipos group by c having x = '3'", {}, 904},
      {"select c x from zelta.tipos where x = '3'", {}, 904},
      {"select c x, count(*) from zelta.tipos group by x", {}, 904},
      {"select c x from zelta.tipos group by c having c = '3' order by x", "3"},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

// Where the server wants one type of every value a CASE, COALESCE or NULLIF gives, so does the
// engine.
TEST(ServerTypes, ACaseCoalesceOrNullifGivesValuesOfOneType) {
  const Case cases[] = {
      {"select case when 1 = 1 then 1 else 'a' end from dual", {}, 932},
      {"select case id when 1 then c else v end from zelta.tipos", {}, 932},
      {"select case when 1 = 1 then sysdate else '01/01/2026' end from dual", {}, 932},
      {"select coalesce(1, 'a') from dual", {}, 932},
      {"select coalesce(v, c) from zelta.tipos", {}, 932},
      {"select max(x) from (select case when id > 4 then d else null end x from zelta.tipos)",
       "2026-12-07 00:00:00"},
      {"select coalesce(c, to_char(id)) from zelta.tipos where id = 2", "007"},
      {"select case when id = 1 then v else id * 2 end from zelta.tipos where id = 1", 1.5},
      // A simple CASE's subject and WHEN values are of one type too.
      {"select case 1 when '1' then 'y' else 'n' end from dual", {}, 932},
      {"select case c when 7 then 'y' end from zelta.tipos", {}, 932},
      {"select case id when 2 then c end from zelta.tipos where id = 2", "007"},
      // NULLIF compares two values of one type; the literal NULL has none.
      {"select nullif(v, c) from zelta.tipos", {}, 932},
      {"select nullif(1, '1') from dual", {}, 932},
      {"select nullif(d, '01/12/2026') from zelta.tipos", {}, 932},
      {"select nullif(null, 1) from dual", {}, 932},
      {"select nullif(id, 1) from zelta.tipos where id = 2", qlonglong(2)},
      {"select count(nullif(c, '007')) from zelta.tipos", qlonglong(7)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

// A name is typed by the table it belongs to, not by every table that has it.
TEST(ServerTypes, AColumnHasTheTypeOfItsOwnTable) {
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute("create table zelta.tipos_d (c date, id varchar2(5))");
  c->execute("insert into zelta.tipos_d values (to_date('16/12/2026', 'DD/MM/YYYY'), '007')");
  const Case cases[] = {
      {"select count(*) from zelta.tipos_d where c like '%/12/2026'", qlonglong(1)},
      {"select count(*) from zelta.tipos_d x where x.c || '' = '16/12/2026'", qlonglong(1)},
      {"select count(*) from zelta.tipos where c > 5", qlonglong(6)},
      {"select count(*) from zelta.tipos_d where id = 7", qlonglong(1)},
      {"select count(*) from zelta.tipos t, zelta.tipos_d d where d.id = t.id + 6", qlonglong(1)},
  };
  for (const Case& k : cases)
    check(*c, k);
}

// NVL and NVL2 convert their other value to the first one's type, DECODE its searches to the
// first search's and its results to the first result's: a date and a number are no conversion.
TEST(ServerTypes, NvlAndDecodeConvertToTheFirstValuesType) {
  const Case cases[] = {
      {"select nvl(d, 1) from zelta.tipos", {}, 932},
      {"select nvl(id, sysdate) from zelta.tipos", {}, 932},
      {"select nvl2(c, d, 5) from zelta.tipos", {}, 932},
      {"select decode(id, 1, d, 2, 5) from zelta.tipos", {}, 932},
      {"select decode(id, 1, d, 5) from zelta.tipos", {}, 932},
      {"select decode(d, sysdate, 1, 5, 2) from zelta.tipos", {}, 932},
      {"select decode(id, sysdate, 1) from zelta.tipos", {}, 932},
      {"select nvl(c, 5) from zelta.tipos where id = 1", "10"},
      {"select nvl(d, '01/01/2026') from zelta.tipos where id = 1", "2026-11-30 00:00:00"},
      {"select decode(id, 1, 'um', 2) from zelta.tipos where id = 1", "um"},
      {"select decode(id, 1, null, d) from zelta.tipos where id = 1", QVariant()},
      // The value keeps that type through a subquery: a date met by text.
      {"select count(*) from (select decode(id, 1, d, d + 1) x from zelta.tipos) where x like "
       "'%/12/2026'",
       qlonglong(7)},
      {"select count(*) from (select nvl2(c, d, null) x from zelta.tipos) where x like "
       "'%/12/2026'",
       qlonglong(7)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

// The value NVL, NVL2 or DECODE chooses is converted to the type they give, as the server
// converts it: a text to a number (or ORA-01722) or a date, a number or a date to its text.
TEST(ServerTypes, TheChosenValueIsConvertedToTheTypeGiven) {
  const Case cases[] = {
      {"select nvl(v, '7') from zelta.tipos where id = 9", qlonglong(7)},
      {"select nvl(v, 'x') from zelta.tipos where id = 9", {}, 1722},
      {"select nvl(c, 5) from zelta.tipos where id = 9", "5"},
      {"select nvl(c, 0.5) from zelta.tipos where id = 9", ",5"},
      {"select nvl(c, d) from zelta.tipos where id = 10", "05/01/2027"},
      {"select nvl(d, '01/01/2026') from zelta.tipos where id = 9", "2026-01-01 00:00:00"},
      {"select nvl(d, '01/13/2026') from zelta.tipos where id = 9", {}, 1843},
      {"select nvl2(c, v, '7') from zelta.tipos where id = 9", qlonglong(7)},
      {"select nvl2(id, c, 5) from zelta.tipos where id = 9", QVariant()},
      {"select nvl2(c, c, 5) from zelta.tipos where id = 9", "5"},
      {"select decode(id, 1, 'um', 0.5) from zelta.tipos where id = 2", ",5"},
      {"select decode(id, 1, null, 5) from zelta.tipos where id = 2", "5"},
      {"select decode(id, 1, v, '7') from zelta.tipos where id = 2", qlonglong(7)},
      {"select decode(id, 1, v, 2, 'x') from zelta.tipos where id = 2", {}, 1722},
      {"select decode(id, 1, d, '01/01/2026') from zelta.tipos where id = 2",
       "2026-01-01 00:00:00"},
      // The subject and the searches take the first search's type.
      {"select decode(c, 7, 'sete', 'outro') from zelta.tipos where id = 2", "sete"},
      {"select decode(id, '2', 'dois', 'outro') from zelta.tipos where id = 2", "dois"},
      {"select decode('007', id, 'sete', 'outro') from zelta.tipos where id = 7", "sete"},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute("insert into zelta.tipos (id) values (9)");
  c->execute("insert into zelta.tipos (id, d) values (10, to_date('05/01/2027', 'DD/MM/YYYY'))");
  for (const Case& k : cases)
    check(*c, k);
  // A number, not the text a number is written as (also when written in parentheses).
  for (const char* q : {"select nvl(v, '7') from zelta.tipos where id = 9",
                        "select nvl(v, ('7')) from zelta.tipos where id = 9"})
    EXPECT_NE(c->scalar(q).typeId(), QMetaType::QString) << q;
}

// An aggregate without GROUP BY makes the query one group (ORA-00937 beside a row's value); in a
// grouped query an ORDER BY key is grouped, aggregated, a position or a value of the list.
TEST(ServerTypes, AnAggregateStandsOnlyBesideWhatItGroups) {
  const Case cases[] = {
      {"select c, count(*) from zelta.tipos", {}, 937},
      {"select id + sum(v) from zelta.tipos", {}, 937},
      {"select count(*) + 1 from zelta.tipos", qlonglong(9)},
      {"select (select count(*) from zelta.tipos u where u.id < t.id) from zelta.tipos t where "
       "id = 3",
       qlonglong(2)},
      {"select c, count(*) from zelta.tipos group by c order by id", {}, 979},
      {"select c from zelta.tipos group by c order by upper(d)", {}, 979},
      {"select c, count(*) n from zelta.tipos group by c order by n desc, c", "007"},
      {"select c from zelta.tipos group by c order by max(id) desc", "9"},
      {"select c x from zelta.tipos group by c order by 1 desc nulls last", "9"},
      {"select upper(c) from zelta.tipos group by upper(c) order by upper(c)", "007"},
      // A window reads the groups.
      {"select c, rank() over (order by id) from zelta.tipos group by c", {}, 979},
      {"select count(*), sum(v) over () from zelta.tipos", {}, 937},
      {"select c from (select c, rank() over (order by max(id) desc) r from zelta.tipos group by "
       "c) where r = 1",
       "9"},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

// ORDER BY keys and a window's PARTITION BY and ORDER BY are typed as the list is: a subquery's
// date met by text there is the session's text, sorted as text.
TEST(ServerTypes, OrderByAndWindowKeysAreTyped) {
  const Case cases[] = {
      {"select x from (select d x from zelta.tipos) order by substr(x, 1) desc",
       "2026-11-30 00:00:00"},
      {"select x from (select x, row_number() over (order by substr(x, 1) desc) r from (select d x "
       "from zelta.tipos)) where r = 1",
       "2026-11-30 00:00:00"},
      {"select count(distinct n) from (select count(*) over (partition by substr(x, 4, 2)) n "
       "from (select d x from zelta.tipos))",
       qlonglong(2)},
      {"select x from (select d x from zelta.tipos) order by x desc", "2026-12-07 00:00:00"},
      // What CAST, EXTRACT and TRIM read is typed, and so is what they give.
      {"select count(*) from (select trim(c) x from zelta.tipos) where x > 5", qlonglong(6)},
      {"select count(*) from (select trim(leading '0' from c) x from zelta.tipos) where x = 7",
       qlonglong(1)},
      {"select count(*) from (select d x from zelta.tipos) where cast(x as varchar2(10)) like "
       "'%/12/2026'",
       qlonglong(7)},
      {"select listagg(id, ',') within group (order by substr(x, 1)) from (select id, d x from "
       "zelta.tipos)",
       "2,3,4,5,6,7,8,1"},
      {"select count(*) from (select extract(day from d) x from zelta.tipos) where x in (1, 30)",
       qlonglong(2)},
  };
  auto c = zdbtest::eightRows("zelta.tipos");
  for (const Case& k : cases)
    check(*c, k);
}

}  // namespace
