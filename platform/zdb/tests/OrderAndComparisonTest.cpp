// How the engine orders and compares as the server does: where empty values sort, which type
// DECODE compares in, blank-padded texts, concatenated negative numbers, decimal arithmetic, and
// the errors the server raises where SQLite would give NULL or go on.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

// The first column of every row, NULL written as "-".
QStringList orderedColumn(zdb::Connection& c, const QString& sql) {
  zdb::Statement st = c.prepare(sql);
  QStringList out;
  while (st.step())
    out << (st.value(0).isNull() ? QStringLiteral("-") : st.value(0).toString());
  return out;
}

TEST(OrderAndComparison, EmptyValuesSortLastAscendingAndFirstDescending) {
  const QString rows = QStringLiteral(
      "(select 2 n from dual union all select null from dual union all select 1 from dual)");
  const struct {
    const char* order;
    QStringList expected;
  } cases[] = {
      {"order by n", {"1", "2", "-"}},
      {"order by n asc", {"1", "2", "-"}},
      {"order by n desc", {"-", "2", "1"}},
      {"order by n nulls first", {"-", "1", "2"}},
      {"order by n asc nulls first", {"-", "1", "2"}},
      {"order by n desc nulls last", {"2", "1", "-"}},
      {"order by 1", {"1", "2", "-"}},
      {"order by n * 1 desc, n", {"-", "2", "1"}},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.order);
    EXPECT_EQ(orderedColumn(*c, "select n from " + rows + " x " + QString::fromUtf8(k.order)),
              k.expected);
  }
  // Also where a window numbers the rows, and in a sort of the rows of a subquery.
  EXPECT_EQ(orderedColumn(*c, "select r from (select n, row_number() over (order by n) r from " +
                                  rows + " x) where n is null"),
            QStringList{"3"});
  EXPECT_EQ(orderedColumn(*c, "select n from (select n from " + rows +
                                  " x order by n desc) y where rownum <= 1"),
            QStringList{"-"});
}

TEST(OrderAndComparison, DecodeComparesInTheTypeOfTheFirstSearchValue) {
  const Case cases[] = {
      {"select decode(1, '1', 'a', 'b') from dual", "a"},
      {"select decode('01', 1, 'a', 'b') from dual", "a"},
      {"select decode(2, '1', 'a', '2', 'c', 'b') from dual", "c"},
      {"select decode(10, '10,0', 'a', 'b') from dual", "b"},
      {"select decode(1.5, '1,5', 'a', 'b') from dual", "a"},
      {"select decode('1,50', 1.5, 'a', 'b') from dual", "a"},
      {"select decode('x', 1, 'a', 'b') from dual", {}, 1722},
      {"select decode(null, 1, 'a', null, 'nulo', 'b') from dual", "nulo"},
      {"select decode('a', 'a', 1, 2) from dual", qlonglong(1)},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// Literals are of the server's CHAR type and compare blank-padded, as CHAR columns do; VARCHAR2
// columns compare as they are.
TEST(OrderAndComparison, CharTextsCompareBlankPadded) {
  const Case literals[] = {
      {"select case when 'abc' = 'abc ' then 1 else 0 end from dual", qlonglong(1)},
      {"select case when 'abc  ' = 'abc' then 1 else 0 end from dual", qlonglong(1)},
      {"select case when 'abc' < 'abc ' then 1 else 0 end from dual", qlonglong(0)},
      {"select case when 'abc' <> 'abd ' then 1 else 0 end from dual", qlonglong(1)},
      {"select case when ' abc' = 'abc' then 1 else 0 end from dual", qlonglong(0)},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : literals)
    check(*c, k);
  c->execute("create table zelta.padded (c char(5), v varchar2(5))");
  c->execute("insert into zelta.padded values ('abc', 'abc')");
  const Case columns[] = {
      {"select count(*) from zelta.padded where c = 'abc  '", qlonglong(1)},
      {"select count(*) from zelta.padded where 'abc ' = c", qlonglong(1)},
      {"select count(*) from zelta.padded where c = 'abc'", qlonglong(1)},
      {"select count(*) from zelta.padded where v = 'abc '", qlonglong(0)},
      {"select count(*) from zelta.padded where v = 'abc'", qlonglong(1)},
  };
  for (const Case& k : columns)
    check(*c, k);
}

TEST(OrderAndComparison, NegativeNumbersConcatenateWithTheirSign) {
  const Case cases[] = {
      {"select -1 || 'x' from dual", "-1x"},     {"select 'x' || -1 from dual", "x-1"},
      {"select 'x' || 2 * -1 from dual", "x-2"}, {"select 'x' || - 1.5 || 'y' from dual", "x-1,5y"},
      {"select 'x' || +3 from dual", "x3"},      {"select 'a' || 'b' || -0.5 from dual", "ab-,5"},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(OrderAndComparison, ArithmeticHoldsTheDecimalsTheServerHolds) {
  const Case cases[] = {
      {"select case when 0.1 + 0.2 - 0.3 = 0 then 1 else 0 end from dual", qlonglong(1)},
      {"select case when 0.1 * 3 = 0.3 then 1 else 0 end from dual", qlonglong(1)},
      {"select case when 0.3 / 0.1 = 3 then 1 else 0 end from dual", qlonglong(1)},
      {"select 0.1 + 0.2 from dual", 0.3},
      {"select 2632.28 + 1406.36 - 4038.64 from dual", 0.0},
      {"select 1.15 * 3 from dual", 3.45},
      {"select 19.99 * 3 from dual", 59.97},
      {"select 100 * 1.1 from dual", 110.0},
      {"select 4.35 * 100 from dual", 435.0},
      {"select 1 - 0.9 from dual", 0.1},
      {"select 1 / 3 from dual", 1.0 / 3},
      {"select 1e300 * 1e300 from dual", {}, 1426},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(OrderAndComparison, OutOfRangeArgumentsAreErrors) {
  const Case cases[] = {
      {"select sqrt(-1) from dual", {}, 1428},
      {"select ln(0) from dual", {}, 1428},
      {"select ln(-2) from dual", {}, 1428},
      {"select log(1, 10) from dual", {}, 1428},
      {"select log(10, 0) from dual", {}, 1428},
      {"select power(-8, 1/3) from dual", {}, 1428},
      {"select power(0, -1) from dual", {}, 1428},
      {"select sqrt(4) from dual", qlonglong(2)},
      {"select sqrt(2.25) from dual", 1.5},
      {"select ln(1) from dual", qlonglong(0)},
      {"select log(10, 1000) from dual", qlonglong(3)},
      {"select exp(0) from dual", qlonglong(1)},
      {"select power(-2, 3) from dual", qlonglong(-8)},
      {"select power(1.1, 2) from dual", 1.21},
      {"select power(2, -2) from dual", 0.25},
      {"select power(4, 0.5) from dual", qlonglong(2)},
      {"select sqrt(null) from dual", QVariant()},
      {"select to_number('12345', '99') from dual", {}, 1722},
      {"select to_number('1,234', '9D99') from dual", {}, 1722},
      {"select to_number('12', '99') from dual", qlonglong(12)},
      {"select to_number('-12,5', '99D9') from dual", -12.5},
      {"select to_number('1.234,5', '9G999D9') from dual", 1234.5},
      {"select to_number('1,234.5', '9,999.9') from dual", 1234.5},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

TEST(OrderAndComparison, OuterJoinMarksWhereTheServerRefusesThem) {
  const QString from = QStringLiteral(
      "select count(*) from zelta_ven.equipe_venda e, zelta_fin.grupo_regiao_venda g where ");
  const struct {
    const char* where;
    int code;
  } cases[] = {
      {"e.id_grupo_regiao_venda (+) = g.id_grupo_regiao_venda (+)", 1468},
      {"e.id_grupo_regiao_venda = g.id_grupo_regiao_venda (+) or e.codigo_equipe_venda = 1", 1719},
      {"e.codigo_equipe_venda = 1 or e.id_grupo_regiao_venda = g.id_grupo_regiao_venda (+)", 1719},
      {"(e.id_grupo_regiao_venda = g.id_grupo_regiao_venda (+) or e.codigo_equipe_venda = 1)",
       1719},
      {"e.id_grupo_regiao_venda = g.id_grupo_regiao_venda (+) and g.descricao (+) in ('SUL')",
       1719},
  };
  auto c = zdb::erp::openFixture({"teams"}, "ana");
  for (const auto& k : cases) {
    const QByteArray sql = (from + QString::fromUtf8(k.where)).toUtf8();
    check(*c, {sql.constData(), {}, k.code});
  }
  // An OR of its own in parentheses beside the mark is no operand of the mark's.
  EXPECT_NO_THROW(c->scalar(from + "e.id_grupo_regiao_venda = g.id_grupo_regiao_venda (+) and "
                                   "(e.codigo_equipe_venda = 1 or e.codigo_equipe_venda = 2)"));
}

}  // namespace
