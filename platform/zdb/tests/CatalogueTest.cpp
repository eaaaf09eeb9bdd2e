// A column's type comes from its declaration wherever the query reads it: a table's, a view's
// (typed by its own query when it is made, kept for later connections), a table made by CREATE
// TABLE ... AS.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Statement.h"

#include "EightRows.h"
#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

int codeOfWrite(zdb::Connection& c, const char* sql) {
  try {
    c.execute(sql);
  } catch (const zdb::Error& e) {
    return e.code();
  }
  return 0;
}

TEST(Catalogue, AViewsDateColumnIsADate) {
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute(
      "create view zelta.v_dias as select d dn, id from zelta.tipos where id between 3 and 5");
  c->execute(
      "create view zelta.v_maior as select max(d) dn, mod(id, 2) par from zelta.tipos "
      "group by mod(id, 2)");
  c->execute(
      "create view zelta.v_uniao as select null dn from dual union all select d from "
      "zelta.tipos where id = 1");
  const Case cases[] = {
      {"select min(dn) || '' from zelta.v_dias", "02/12/2026"},
      {"select count(*) from zelta.v_dias where dn like '%/12/2026'", qlonglong(3)},
      {"select dn || '' from zelta.v_maior where par = 0", "07/12/2026"},
      {"select length(dn) from zelta.v_maior where par = 1", qlonglong(10)},
      {"select max(dn) || '' from zelta.v_uniao", "30/11/2026"},
      // A union whose first block gives NULL takes the type of the next.
      {"select max(x) || '' from (select null x from dual union all select d from zelta.tipos)",
       "07/12/2026"},
  };
  for (const Case& k : cases)
    check(*c, k);
}

TEST(Catalogue, AQueryGivesItsDateColumnsAsDates) {
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute("create view zelta.v_maior as select max(d) dn from zelta.tipos");
  for (const char* sql : {"select dn from zelta.v_maior", "select max(d) from zelta.tipos",
                          "select null x from dual union all select d from zelta.tipos"}) {
    SCOPED_TRACE(sql);
    zdb::Statement st = c->prepare(sql);
    EXPECT_EQ(st.columnType(0), zdb::FieldType::Date);
    EXPECT_EQ(st.columnDeclType(0), "DATE");
  }
}

TEST(Catalogue, AViewsTypesOutliveTheConnectionThatMadeIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/db");
  {
    auto c = zdb::Connection::open(folder, true);
    c->execute("create table zelta.dias (d date, n number(10,2), t varchar2(8))");
    c->execute("insert into zelta.dias values (to_date('02/01/2026', 'DD/MM/YYYY'), 1.5, 'a')");
    c->execute(
        "create view zelta.v_dias as select max(d) dn, sum(n) s, max(t) t from "
        "zelta.dias");
  }
  auto c = zdb::Connection::open(folder);
  EXPECT_EQ(c->scalar("select dn || '' from zelta.v_dias"), "02/01/2026");
  EXPECT_EQ(c->scalar("select count(*) from zelta.v_dias where dn like '%/01/2026'"), qlonglong(1));
  EXPECT_EQ(c->scalar("select s || '' from zelta.v_dias"), "1,5");
}

TEST(Catalogue, AValueOfADateIsADateWhereverItIsComputed) {
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute("create table zelta.textos (dt varchar2(20), s varchar2(10))");
  c->execute("insert into zelta.textos values ('02/12/2026', '5,5')");
  c->execute("insert into zelta.textos values ('04/12/2026', '1,25')");
  const Case cases[] = {
      {"select length((select d from zelta.tipos where id = 1)) from dual", qlonglong(10)},
      {"select (select max(d) from zelta.tipos) || '' from dual", "07/12/2026"},
      {"select x from (select id, lag(d) over (order by id) || '' x from zelta.tipos) where "
       "id = 2",
       "30/11/2026"},
      {"select x from (select id, lead(d) over (order by id) || '' x from zelta.tipos) where "
       "id = 1",
       "01/12/2026"},
      {"select length(x) from (select id, first_value(d) over (order by id) x from "
       "zelta.tipos) where id = 3",
       qlonglong(10)},
      // A DATE against the texts of an IN subquery reads them as dates.
      {"select count(*) from zelta.tipos where d in (select dt from zelta.textos)", qlonglong(2)},
      // SUM and AVG read a text by the session's number format.
      {"select sum(s) from zelta.textos", 6.75},
      {"select avg(s) from zelta.textos", 3.375},
  };
  for (const Case& k : cases)
    check(*c, k);
}

TEST(Catalogue, ATableMadeFromAQueryKeepsItsDeclaredTypes) {
  auto c = zdbtest::eightRows("zelta.tipos");
  c->execute("create table zelta.copia as select id, d, c, v, v * 2 dobro from zelta.tipos");
  const Case cases[] = {
      {"select d || '' from zelta.copia where id = 1", "30/11/2026"},
      {"select count(*) from zelta.copia where d like '%/12/2026'", qlonglong(7)},
      {"select count(*) from zelta.copia", qlonglong(8)},
  };
  for (const Case& k : cases)
    check(*c, k);
  // NUMBER(12,2) and VARCHAR2(10) as the source declares them.
  c->execute("insert into zelta.copia (id, v) values (9, 1.235)");
  EXPECT_EQ(c->scalar("select v from zelta.copia where id = 9"), 1.24);
  EXPECT_EQ(codeOfWrite(*c, "insert into zelta.copia (id, c) values (10, 'abcdefghijk')"), 12899);
  EXPECT_EQ(codeOfWrite(*c, "insert into zelta.copia (id, v) values (11, 12345678901)"), 1438);
}

}  // namespace
