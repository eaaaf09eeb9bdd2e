// The everyday functions a clerk types, each with the server's answer: NVL2, GREATEST, LEAST,
// CONCAT, INITCAP, TRANSLATE, ASCII, ROWNUM, LISTAGG, the REGEXP_ family and CAST; and REGEXP's
// cost bounded in an interactive statement.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

TEST(EverydayFunctions, ScalarFunctionsGiveTheServersAnswer) {
  const Case cases[] = {
      {"select nvl2('x', 'tem', 'nada') from dual", "tem"},
      {"select nvl2('', 'tem', 'nada') from dual", "nada"},
      {"select nvl2(null, 1, 2) from dual", qlonglong(2)},
      {"select nvl2(1) from dual", {}, 909},
      {"select greatest(1, 3, 2) from dual", qlonglong(3)},
      {"select greatest(1, '3', 2.5) from dual", qlonglong(3)},
      {"select greatest('10', 9) from dual", "9"},
      {"select greatest('HARRY', 'HARRIOT', 'HAROLD') from dual", "HARRY"},
      {"select greatest(1, '3,925', '2,4') from dual", 3.925},
      {"select greatest('A', 6, 7, 5000, 'E', 'F', 'G') from dual", "G"},
      {"select greatest(1, null, 3) from dual", QVariant()},
      {"select greatest(1, 'x') from dual", {}, 1722},
      {"select least(1, 3, 2) from dual", qlonglong(1)},
      {"select least(2.5, 1.5) from dual", 1.5},
      {"select least('b', 'a', 'c') from dual", "a"},
      {"select greatest(to_date('01/02/2026', 'dd/mm/yyyy'), '30/01/2026') from dual",
       "2026-02-01 00:00:00"},
      {"select least(sysdate, '01/01/2020') from dual", "2020-01-01 00:00:00"},
      {"select greatest('01/02/2026', '30/01/2026') from dual", "30/01/2026"},
      {"select least(to_date('01/02/2026'), null) from dual", QVariant()},
      {"select greatest(to_date('01/02/2026'), 'abc') from dual", {}, 1858},
      {"select greatest(to_date('01/02/2026'), '31/02/2026') from dual", {}, 1839},
      {"select greatest(to_date('01/02/2026'), 5) from dual", {}, 932},
      {"select concat('abc', 'def') from dual", "abcdef"},
      {"select concat('abc', null) from dual", "abc"},
      {"select concat(null, null) from dual", QVariant()},
      {"select concat(1.5, 'x') from dual", "1,5x"},
      {"select concat('a', 'b', 'c') from dual", {}, 909},
      {"select initcap('the soap') from dual", "The Soap"},
      {"select initcap('JOÃO DA SILVA-SAURO o''neil') from dual", "João Da Silva-Sauro O'Neil"},
      {"select initcap('abc1def ghi') from dual", "Abc1def Ghi"},
      {"select translate('SQL*Plus User''s Guide', ' */''', '___') from dual",
       "SQL_Plus_Users_Guide"},
      {"select translate('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
       "'9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX') from dual",
       "9XXX999"},
      {"select translate('abc', 'abc', null) from dual", QVariant()},
      {"select translate('aaa', 'a', 'b') from dual", "bbb"},
      {"select translate('abc', 'abc', '') from dual", QVariant()},
      {"select ascii('Q') from dual", qlonglong(81)},
      {"select ascii('abc') from dual", qlonglong(97)},
      {"select ascii(5) from dual", qlonglong(53)},
      {"select ascii('é') from dual", qlonglong(233)},
      {"select ascii(null) from dual", QVariant()},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

QStringList listedRows(zdb::Connection& c, const QString& sql, zdb::StatementUse use) {
  zdb::Statement st = c.prepare(sql, use);
  QStringList out;
  while (st.step()) {
    QStringList r;
    for (int i = 0; i < st.columnCount(); ++i)
      r << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
    out << r.join(u' ');
  }
  return out;
}

// A session with a table of the numbers 1 to 8.
std::unique_ptr<zdb::Connection> numbers() {
  auto c = zdb::erp::openMemory("ana");
  c->execute("create table zelta.numeros (n integer)");
  for (int i = 1; i <= 8; ++i)
    c->execute("insert into zelta.numeros values (:n)", {{"n", i}});
  return c;
}

// ROWNUM numbers the rows the WHERE keeps, before ORDER BY sorts them: a row is numbered only
// once it is kept, so ROWNUM = 2 keeps none.
TEST(EverydayFunctions, RownumCountsTheKeptRows) {
  auto c = numbers();
  const struct {
    const char* sql;
    QStringList expected;
  } cases[] = {
      {"select count(*) from (select n from zelta.numeros where rownum <= 5)", {"5"}},
      {"select count(*) from zelta.numeros where rownum <= 5", {"5"}},
      {"select n from zelta.numeros where rownum = 2", {}},
      {"select n from zelta.numeros where rownum = 1", {"1"}},
      {"select n from zelta.numeros where rownum > 1", {}},
      {"select count(*) from zelta.numeros where rownum >= 1", {"8"}},
      {"select n from zelta.numeros where n > 5 and rownum < 3", {"6", "7"}},
      {"select n from zelta.numeros where 3 > rownum and n > 5", {"6", "7"}},
      {"select n from zelta.numeros where (rownum <= 2) and (n > 3 and rownum < 9)", {"4", "5"}},
      {"select count(*) from zelta.numeros where rownum <> 4", {"3"}},
      {"select n, rownum from zelta.numeros where n >= 7", {"7 1", "8 2"}},
      {"select rownum r, n from zelta.numeros where rownum <= 3 order by n desc",
       {"3 3", "2 2", "1 1"}},
      {"select x.n from zelta.numeros x where x.n between 2 and 6 and rownum <= 2", {"2", "3"}},
      {"select * from (select n from zelta.numeros order by n desc) where rownum <= 2", {"8", "7"}},
      {"select n from zelta.numeros where n in (select n + 1 from zelta.numeros where rownum <= 2)",
       {"2", "3"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    for (const auto use : {zdb::StatementUse::Ordinary, zdb::StatementUse::Interactive})
      EXPECT_EQ(listedRows(*c, QString::fromUtf8(k.sql), use), k.expected);
  }
  // A join's WHERE is not numbered here: told, not run otherwise.
  check(*c, {"select count(*) from zelta.numeros a, zelta.numeros b where rownum <= 2", {}, 3001});
}

QStringList boundRows(zdb::Statement& st, const QVariant& n) {
  st.reset();
  st.bind("n", n);
  QStringList out;
  while (st.step())
    out << st.value(0).toString();
  return out;
}

// ROWNUM compared with a parameter keeps what it would keep compared with the bound value, read
// each time the statement runs.
TEST(EverydayFunctions, RownumTakesABoundLimit) {
  auto c = numbers();
  const struct {
    const char* sql;
    QVariant n;
    QStringList expected;
  } cases[] = {
      {"select n from zelta.numeros where rownum <= :n", 3, {"1", "2", "3"}},
      {"select n from zelta.numeros where rownum <= :n", 2.5, {"1", "2"}},
      {"select n from zelta.numeros where rownum < :n", 2.5, {"1", "2"}},
      {"select n from zelta.numeros where rownum < :n", 3, {"1", "2"}},
      {"select n from zelta.numeros where rownum <= :n", QVariant(), {}},
      {"select n from zelta.numeros where rownum > :n", QVariant(), {}},
      {"select n from zelta.numeros where rownum <= :n", -1, {}},
      {"select n from zelta.numeros where rownum <= :n", "2", {"1", "2"}},
      {"select n from zelta.numeros where rownum <= :n", "2,5", {"1", "2"}},
      {"select n from zelta.numeros where rownum = :n", 1, {"1"}},
      {"select n from zelta.numeros where rownum = :n", 2, {}},
      {"select count(*) from zelta.numeros where rownum > :n", 0, {"8"}},
      {"select n from zelta.numeros where rownum > :n", 1, {}},
      {"select count(*) from zelta.numeros where rownum >= :n", 1, {"8"}},
      {"select count(*) from zelta.numeros where rownum <> :n", 4, {"3"}},
      {"select count(*) from zelta.numeros where rownum != :n", 4.5, {"8"}},
      {"select n from zelta.numeros where :n > rownum and n > 5", 3, {"6", "7"}},
      {"select n from zelta.numeros where rownum <= 5 and rownum <= :n", 3, {"1", "2", "3"}},
      {"select n from zelta.numeros where rownum <= :n and rownum <= 2", 3, {"1", "2"}},
      {"select n from zelta.numeros where rownum <= :n and rownum <> :n", 3, {"1", "2"}},
      {"select * from (select n from zelta.numeros order by n desc) where rownum <= :n",
       2,
       {"8", "7"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    SCOPED_TRACE(k.n.toString().toStdString());
    for (const auto use : {zdb::StatementUse::Ordinary, zdb::StatementUse::Interactive}) {
      zdb::Statement st = c->prepare(QString::fromUtf8(k.sql), use);
      EXPECT_EQ(boundRows(st, k.n), k.expected);
    }
  }
  // The same statement run again with another value keeps as many as that one says.
  zdb::Statement st = c->prepare("select n from zelta.numeros where rownum <= :n");
  EXPECT_EQ(boundRows(st, 2), QStringList({"1", "2"}));
  EXPECT_EQ(boundRows(st, 1), QStringList({"1"}));
  EXPECT_EQ(boundRows(st, QVariant()), QStringList());
  // Parameters are listed as they appear, the limit's among the others.
  zdb::Statement both = c->prepare(
      "select * from (select n from zelta.numeros where n > :m) where rownum <= :n and n < :k");
  EXPECT_EQ(QStringList({both.paramName(0), both.paramName(1), both.paramName(2)}),
            QStringList({"m", "n", "k"}));
  // Whatever order the clauses are written in for SQLite.
  for (const char* sql : {
           "select n from zelta.numeros where n > :a and n < :b and n <> :c",
           "select case when n = :a then :b else :c end from zelta.numeros",
           "select decode(n, :a, :b, :c) from zelta.numeros",
           "select n from zelta.numeros where :a like :b || :c",
           "select trim(:a from :b) || :c from zelta.numeros",
           "select a.n from zelta.numeros a, (select n from zelta.numeros where n > :a) b "
           "where a.n = b.n(+) and a.n > :b and a.n < :c",
           "select max(count(:a)), :b from zelta.numeros where n > :c group by n",
       }) {
    SCOPED_TRACE(sql);
    zdb::Statement st = c->prepare(sql);
    EXPECT_EQ(QStringList({st.paramName(0), st.paramName(1), st.paramName(2)}),
              QStringList({"a", "b", "c"}));
  }
  // A parameter of a clause SQLite is not given (the one row needs no order) is still bound.
  zdb::Statement unwritten =
      c->prepare("select max(count(*)) from zelta.numeros group by n order by :o");
  unwritten.bind(0, 1);
  EXPECT_TRUE(unwritten.step());

  const struct {
    const char* sql;
    QVariant n;
    int code;
  } refused[] = {
      {"select n from zelta.numeros where rownum <= :n", "x", 1722},
      {"select n from zelta.numeros where rownum <= :n", QDate(2026, 1, 31), 932},
      {"select n from zelta.numeros where rownum <= :n + 1", 1, 3001},
      {"select n from zelta.numeros where rownum <= :n or n = 1", 1, 3001},
      {"select count(*) from zelta.numeros a, zelta.numeros b where rownum <= :n", 1, 3001},
  };
  for (const auto& k : refused) {
    SCOPED_TRACE(k.sql);
    try {
      zdb::Statement st = c->prepare(QString::fromUtf8(k.sql));
      const QStringList rows = boundRows(st, k.n);
      ADD_FAILURE() << "no error, gave " << rows.join(u' ').toStdString();
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), k.code) << e.message().toStdString();
    }
  }
}

TEST(EverydayFunctions, ListaggJoinsTheGroupInItsOrder) {
  auto c = zdb::erp::openMemory("ana");
  c->execute("create table zelta.nomes (g integer, nome varchar2(20), idade integer)");
  const char* const linhas[][3] = {{"1", "Carla", "30"}, {"1", "Ana", "41"}, {"1", "Bruno", ""},
                                   {"2", "Davi", "25"},  {"2", "", "20"},    {"3", "", ""}};
  for (const auto& l : linhas)
    c->execute("insert into zelta.nomes values (:g, :n, :i)",
               {{"g", l[0]}, {"n", l[1]}, {"i", l[2]}});
  const struct {
    const char* sql;
    QStringList expected;
  } cases[] = {
      {"select g, listagg(nome, ', ') within group (order by nome) from zelta.nomes group by g "
       "order by g",
       {"1 Ana, Bruno, Carla", "2 Davi", "3 -"}},
      {"select listagg(nome, ';') within group (order by idade desc) from zelta.nomes where g = 1",
       {"Bruno;Ana;Carla"}},
      {"select listagg(nome, ';') within group (order by idade) from zelta.nomes where g = 1",
       {"Carla;Ana;Bruno"}},
      {"select listagg(nome, ';') within group (order by idade nulls first) from zelta.nomes "
       "where g = 1",
       {"Bruno;Carla;Ana"}},
      {"select listagg(nome) within group (order by g, nome desc) from zelta.nomes",
       {"CarlaBrunoAnaDavi"}},
      {"select listagg(idade, '-') within group (order by idade) from zelta.nomes",
       {"20-25-30-41"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    EXPECT_EQ(listedRows(*c, QString::fromUtf8(k.sql), zdb::StatementUse::Interactive), k.expected);
  }
  const Case refused[] = {
      {"select listagg(nome) within group (order by nome) over () from zelta.nomes", {}, 3001},
      // Past the server's 4000 characters the result is refused, as soon as a row goes past.
      {"select listagg(lpad('x', 1000, 'x'), ',') within group (order by 1) from "
       "(select 1 from zelta.nomes union all select 2 from zelta.nomes)",
       {},
       1489},
  };
  for (const Case& k : refused)
    check(*c, k);
}

TEST(EverydayFunctions, RegularExpressionsAsTheServerHasThem) {
  const Case cases[] = {
      {"select case when regexp_like('Steven', '^Ste(v|ph)en$') then 1 else 0 end from dual",
       qlonglong(1)},
      {"select case when regexp_like('STEVEN', '^ste', 'i') then 1 else 0 end from dual",
       qlonglong(1)},
      {"select case when regexp_like('STEVEN', '^ste', 'ic') then 1 else 0 end from dual",
       qlonglong(0)},
      {"select case when regexp_like('ação', '^[[:alpha:]]+$') then 1 else 0 end from dual",
       qlonglong(1)},
      {"select regexp_substr('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,') from dual",
       ", Redwood Shores,"},
      {"select regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4) from dual", "78"},
      {"select regexp_substr('a1b22c333', '[0-9]+', 1, 3) from dual", "333"},
      {"select regexp_substr('a1b22c333', '[0-9]+', 1, 4) from dual", QVariant()},
      {"select regexp_substr('a1b22c333', '[0-9]+', 4) from dual", "22"},
      {"select regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6) from dual",
       qlonglong(37)},
      {"select regexp_instr('500 Oracle Parkway', '[[:alpha:]]+', 1, 2, 1) from dual",
       qlonglong(19)},
      {"select regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 2) from dual",
       qlonglong(4)},
      {"select regexp_instr('abc', 'x') from dual", qlonglong(0)},
      {"select regexp_replace('500   Oracle     Parkway', '( ){2,}', ' ') from dual",
       "500 Oracle Parkway"},
      {"select regexp_replace('Ellen Hildi Smith', '(.*) (.*) (.*)', '\\3, \\1 \\2') from dual",
       "Smith, Ellen Hildi"},
      {"select regexp_replace('aaa', 'a', 'b', 1, 2) from dual", "aba"},
      {"select regexp_replace('abc', 'x*', '-') from dual", "-a-b-c-"},
      {"select regexp_replace('abc', 'b') from dual", "ac"},
      {"select regexp_replace('abc', null, 'x') from dual", "abc"},
      {"select regexp_replace('abc', '.', '') from dual", QVariant()},
      {"select regexp_count('123123123123', '123', 3, 'i') from dual", qlonglong(3)},
      {"select regexp_count('ABCabc', 'a', 1, 'i') from dual", qlonglong(2)},
      {"select regexp_count('abc', 'a', 4) from dual", qlonglong(0)},
      {"select regexp_count(null, 'a') from dual", QVariant()},
      // $ is the end of the text, not the place before a final newline; with 'm' each line's.
      {"select case when regexp_like('abc' || chr(10), 'c$') then 1 else 0 end from dual",
       qlonglong(0)},
      {"select case when regexp_like('abc' || chr(10), 'c$', 'm') then 1 else 0 end from dual",
       qlonglong(1)},
      {"select regexp_count('ab' || chr(10) || 'cb' || chr(10), 'b$', 1, 'm') from dual",
       qlonglong(2)},
      {"select regexp_instr('ab' || chr(10), 'b$') from dual", qlonglong(0)},
      {"select regexp_substr('ab' || chr(10), 'b$') from dual", QVariant()},
      {"select regexp_replace('ab' || chr(10), '$', 'X') from dual", "ab\nX"},
      {"select regexp_count('a\\' || chr(10), '\\\\$') from dual", qlonglong(0)},
      // A $ escaped, quoted or in brackets is the character.
      {"select regexp_replace('a$b$', '\\$', '#') from dual", "a#b#"},
      {"select regexp_replace('a$b', '\\Q$\\E', '#') from dual", "a#b"},
      {"select regexp_replace('a$]1', '[]$]', '#') from dual", "a##1"},
      {"select regexp_replace('a$b1', '[^[:alpha:]$]', '#') from dual", "a$b#"},
      {"select regexp_substr('abc', '(b') from dual", {}, 12725},
      {"select regexp_substr('abc', '[b') from dual", {}, 12726},
      {"select regexp_substr('abc', 'b', 0) from dual", {}, 1428},
      {"select regexp_substr('abc', 'b', 1, 0) from dual", {}, 1428},
      {"select count(*) from dual where regexp_like('abc', 'b', 'q')", {}, 1760},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
}

// CAST as the server converts (the session writes DD/MM/YYYY and the decimal comma), where
// SQLite's own truncates numbers, ignores lengths and reads a date as its year.
TEST(EverydayFunctions, CastConvertsAsTheServer) {
  const Case cases[] = {
      // Numbers: NUMBER(p, s) rounds half away from zero and refuses what its precision lacks.
      {"select cast(3.7 as integer) from dual", qlonglong(4)},
      {"select cast(-2.5 as int) from dual", qlonglong(-3)},
      {"select cast(3.7 as decimal) from dual", qlonglong(4)},
      {"select cast(3.75 as number(5,1)) from dual", 3.8},
      {"select cast(1234.5 as number(4)) from dual", qlonglong(1235)},
      {"select cast(1255 as number(3, -1)) from dual", qlonglong(1260)},
      {"select cast('3,75' as numeric(3,1)) from dual", 3.8},
      {"select cast('3,7' as number) from dual", 3.7},
      {"select cast('1,5' as double precision) from dual", 1.5},
      {"select cast(' ' as number) from dual", QVariant()},
      {"select cast(123.45 as number(4,2)) from dual", {}, 1438},
      {"select cast(99.996 as number(4,2)) from dual", {}, 1438},
      {"select cast('abc' as number) from dual", {}, 1722},
      {"select cast(sysdate as number) from dual", {}, 932},
      {"select cast(1 as number(39)) from dual", {}, 1727},
      {"select 1 from dual where cast(1.5 as number) = '1,5'", qlonglong(1)},
      // Texts: a number written as TO_CHAR writes it, refused when longer; a text cut.
      {"select cast(0.5 as varchar2(10)) from dual", ",5"},
      {"select cast(-1.25 as nvarchar2(10)) from dual", "-1,25"},
      {"select cast(12345 as varchar2(3)) from dual", {}, 25137},
      {"select cast(12 as char) from dual", {}, 25137},
      {"select cast('abcdef' as varchar(3)) from dual", "abc"},
      {"select cast('ab' as char(4)) || '|' from dual", "ab  |"},
      {"select cast(to_date('01/02/2026') as varchar2(10)) from dual", "01/02/2026"},
      {"select cast(to_date('01/02/2026') as varchar2(5)) from dual", {}, 25137},
      {"select cast('x' as varchar2) from dual", {}, 907},
      // Dates: a date stays, a text is read by the session's date format.
      {"select cast('01/02/2026' as date) from dual", "2026-02-01 00:00:00"},
      {"select cast('01/02/2026' as date) + 1 from dual", "2026-02-02 00:00:00"},
      {"select cast('01/02/2026' as timestamp) || '' from dual", "01/02/2026"},
      {"select count(*) from dual where cast(sysdate as date) = sysdate", qlonglong(1)},
      {"select cast(' ' as date) from dual", QVariant()},
      {"select cast('abc' as date) from dual", {}, 1858},
      {"select cast('13/13/2026' as date) from dual", {}, 1843},
      {"select cast('31/02/2026' as date) from dual", {}, 1839},
      {"select cast(5 as date) from dual", {}, 932},
      // What the engine does not have, and a CAST without its type.
      {"select cast('x' as clob) from dual", {}, 3001},
      {"select cast(1 as interval day to second) from dual", {}, 3001},
      {"select cast(1) from dual", {}, 905},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const Case& k : cases)
    check(*c, k);
  // A clerk's criterion runs read-only: the conversions are allowed there.
  zdb::Statement st = c->prepare(
      "select cast('3,75' as number(5,1)), cast(0.5 as char(3)), cast(null as date) from dual",
      zdb::StatementUse::Interactive);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.value(0), QVariant(3.8));
  EXPECT_EQ(st.value(1), QVariant(QStringLiteral(",5 ")));
  EXPECT_TRUE(st.value(2).isNull());
}

// A pattern that backtracks without end comes back at once with an error, in an interactive
// statement and in an ordinary one, and a long text's matches are under the time limit.
TEST(EverydayFunctions, ARunawayPatternComesBackBounded) {
  auto c = zdb::erp::openMemory("ana");
  for (const auto use : {zdb::StatementUse::Ordinary, zdb::StatementUse::Interactive}) {
    try {
      zdb::Statement st =
          c->prepare("select regexp_count(rpad('a', 3000, 'a') || 'b', '(a|aa)+$') from dual", use);
      st.step();
      ADD_FAILURE() << "gave " << st.value(0).toString().toStdString();
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 12722) << e.message().toStdString();
    }
  }
}

}  // namespace
