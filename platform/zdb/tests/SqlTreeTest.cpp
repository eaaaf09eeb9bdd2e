// Each statement is read into a tree: a name means what its scope gives it, and what the engine
// does not answer is refused by its name.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Error.h"

#include "EightRows.h"
#include "ErrorCode.h"
#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

// A name takes the type of what it names in its own scope, not of other values of that name.
TEST(SqlTree, ANameIsTypedByWhatItNamesInItsScope) {
  const Case cases[] = {
      // x is a date in one subquery and a text in the other.
      {"select count(*) from (select d x from zelta.arvore) a, (select c x from zelta.arvore "
       "where id = 1) b where a.x like '%/12/2026%'",
       qlonglong(7)},
      {"select count(*) from (select c x from zelta.arvore where id = 1) b, (select d x from "
       "zelta.arvore) a where b.x = 10",
       qlonglong(8)},
      // ID names a number in the table, a text in the subquery.
      {"select count(*) from (select c id from zelta.arvore) where id in (7, 10)", qlonglong(2)},
      {"select count(*) from (select c id from zelta.arvore) where id > 5", qlonglong(6)},
      // A correlated subquery reads the outer query's column.
      {"select count(*) from (select d x from zelta.arvore) o where exists (select 1 from dual "
       "where o.x like '%/12/2026%')",
       qlonglong(7)},
      // GREATEST after a subquery's date reads the texts as dates.
      {"select count(*) from (select d x from zelta.arvore) where greatest(x, '01/12/2026') = x",
       qlonglong(7)},
      // The query of IN stands for its rows, a subquery in a value for one row.
      {"select count(*) from zelta.arvore where id in (select id from zelta.arvore)", qlonglong(8)},
      {"select count(*) from zelta.arvore where id = (select id from zelta.arvore)", QVariant(),
       1427},
      // A WITH query's column list names its columns.
      {"with q (dia) as (select d from zelta.arvore) select count(*) from q where dia like "
       "'%/11/2026'",
       qlonglong(1)},
  };
  auto c = zdbtest::eightRows("zelta.arvore");
  for (const Case& k : cases)
    check(*c, k);
}

// A chain of '||' ends where the tree ends its last operand: before the ASC, DESC or NULLS of
// an ORDER BY key, the HAVING after a GROUP BY, the ESCAPE of a LIKE.
TEST(SqlTree, AConcatenationEndsWithItsLastOperand) {
  const Case cases[] = {
      {"select c from (select c from zelta.arvore order by c || '' desc) where rownum = 1", "9"},
      {"select c from (select c from zelta.arvore order by c || 'x' asc nulls first) where "
       "rownum = 1",
       "007"},
      {"select count(*) from (select c || 'x' k from zelta.arvore group by c || 'x' having "
       "count(*) = 1)",
       qlonglong(8)},
      {"select count(*) from zelta.arvore where c || 'x' like '0' || '%' escape '!'", qlonglong(1)},
      {"select listagg(c || '', ',') within group (order by c || '' desc) from zelta.arvore "
       "where id < 4",
       "3,10,007"},
      {"select max(n) from (select row_number() over (partition by c || '' order by c || '' "
       "desc) n from zelta.arvore)",
       qlonglong(1)},
      {"select cast(c || 'x' as varchar2(4)) from zelta.arvore where id = 2", "007x"},
      {"select trim(c || ' ') || '.' from zelta.arvore where id = 3", "3."},
      // '||', '+' and '-' rank alike: 'x' || 1 + 1 adds 1 to the text 'x1'.
      {"select 'x' || 1 + 1 from dual", QVariant(), 1722},
      {"select 1 + 1 || 'x' || - 1 from dual", "2x-1"},
  };
  auto c = zdbtest::eightRows("zelta.arvore");
  for (const Case& k : cases)
    check(*c, k);
  // A table's DEFAULT, which the tree reads only as a chain: NULL is skipped as in a query.
  c->execute("create table zelta.arvore_padrao (id number, c varchar2(5) default ('a' || null))");
  c->execute("insert into zelta.arvore_padrao (id) values (1)");
  EXPECT_EQ(c->scalar("select c from zelta.arvore_padrao"), QVariant("a"));
}

// An UPDATE or DELETE names its own table's columns: a text column of that table met by a
// number is read as one, though a column of that name elsewhere holds numbers.
TEST(SqlTree, AWriteNamesItsOwnTablesColumns) {
  auto c = zdbtest::eightRows("zelta.arvore");
  c->execute("create table zelta.arvore_codigo (cod varchar2(5))");
  c->execute("create table zelta.arvore_numero (cod number(5))");
  for (const char* cod : {"007", "10", "3"})
    c->execute(QStringLiteral("insert into zelta.arvore_codigo values ('%1')").arg(cod));
  EXPECT_EQ(c->execute("update zelta.arvore_codigo set cod = cod || '' where cod > 5"), 2);
  EXPECT_EQ(c->execute("delete from zelta.arvore_codigo where cod in (7)"), 1);
  c->execute("begin delete from zelta.arvore_codigo where cod = 10; end;");
  EXPECT_EQ(c->scalar("select count(*) from zelta.arvore_codigo").toLongLong(), 1);
  const struct {
    const char* sql;
    int code;
  } refused[] = {
      // A SET's subquery gives one row.
      {"update zelta.arvore_codigo set cod = (select c from zelta.arvore)", 1427},
      // As many values as columns.
      {"insert into zelta.arvore_codigo (cod) values ('1', '2')", 913},
      {"insert into zelta.arvore values (9, sysdate)", 947},
      {"insert into zelta.arvore (id, c) select 9 from dual", 947},
  };
  for (const auto& k : refused)
    EXPECT_EQ(zdbtest::errorCode(*c, k.sql), k.code) << k.sql;
  EXPECT_EQ(c->scalar("select count(*) from zelta.arvore_codigo").toLongLong(), 1);
}

// Each clause is written from what the tree read of it: a set operator's query in parentheses
// keeps its place, joins their kind, a window its frame.
TEST(SqlTree, EachClauseKeepsItsMeaning) {
  const Case cases[] = {
      {"select count(*) from ((select id from zelta.arvore where id < 3) union (select id from "
       "zelta.arvore where id > 6))",
       qlonglong(4)},
      {"select count(*) from (select id from zelta.arvore minus (select id from zelta.arvore "
       "where id < 3 union select id from zelta.arvore where id > 6))",
       qlonglong(4)},
      {"select count(*) from (select id from zelta.arvore intersect all select id from "
       "zelta.arvore)",
       {},
       3001},
      {"select count(*) from zelta.arvore a join zelta.arvore b using (id)", qlonglong(8)},
      {"select count(*) from zelta.arvore a natural join zelta.arvore b", qlonglong(8)},
      {"select count(*) from zelta.arvore a cross join zelta.arvore b", qlonglong(64)},
      {"select count(*) from zelta.arvore where (id, id) in ((1, 1), (2, 3))", qlonglong(1)},
      // A window over the groups counts them; COUNT(*) reads no column to be grouped.
      {"select max(n) from (select id, count(*) over () n from zelta.arvore group by id)",
       qlonglong(8)},
      // A left join would keep a's eight ids (10 in b's column); the right keeps b's (36).
      {"select sum(b.id) from zelta.arvore a right join zelta.arvore b on a.id = b.id + 4",
       qlonglong(36)},
      {"select count(*) from zelta.arvore a full outer join zelta.arvore b on a.id = b.id + 4",
       qlonglong(12)},
      {"select count(*) from zelta.arvore a join zelta.arvore b", {}, 905},
      {"select max(s) from (select sum(id) over (order by id rows between 1 preceding and "
       "current row) s from zelta.arvore)",
       qlonglong(15)},
      {"select min(s) from (select sum(id) over (order by id desc rows 2 preceding) s from "
       "zelta.arvore)",
       qlonglong(6)},
      // A frame counts along an order; WITHIN GROUP has only its order.
      {"select max(s) from (select sum(id) over (rows 1 preceding) s from zelta.arvore)",
       {},
       30485},
      {"select listagg(id, ',') within group (partition by id order by id) from zelta.arvore",
       {},
       933},
      // A schema before a column's table is the table's.
      {"select max(zelta.arvore.id) from zelta.arvore", qlonglong(8)},
      {"select count(zelta.clausula_in.chave) from zelta.clausula_in where rownum < 3",
       qlonglong(0)},
      // A union's last query of aggregates of aggregates still has its rows sorted.
      {"select 9 n from dual union all select max(count(*)) from zelta.arvore group by id "
       "order by 1",
       qlonglong(1)},
  };
  auto c = zdbtest::eightRows("zelta.arvore");
  for (const Case& k : cases)
    check(*c, k);
}

// Tables, views and indexes are made and changed as the server makes them.
TEST(SqlTree, DefinitionsAreWrittenFromTheirParts) {
  auto c = zdbtest::eightRows("zelta.arvore");
  c->execute("create or replace view zelta.arvore_v as select id from zelta.arvore");
  c->execute("create or replace view zelta.arvore_v as select id, c from zelta.arvore");
  EXPECT_EQ(c->scalar("select count(c) from zelta.arvore_v").toLongLong(), 8);
  c->execute(
      "create table zelta.arvore_t (id number(5) constraint arvore_t_pk primary key, "
      "n number(5,2) default 1 not null check (n > 0))");
  c->execute("alter table zelta.arvore_t add (dia date, nome varchar2(5) default 'x')");
  c->execute(
      "insert into zelta.arvore_t (id, dia) values (1, to_date('02/01/2026', "
      "'DD/MM/YYYY'))");
  EXPECT_EQ(c->scalar("select n || nome || dia from zelta.arvore_t").toString(),
            QStringLiteral("1x02/01/2026"));
  c->execute("alter table zelta.arvore_t rename column nome to apelido");
  c->execute("alter table zelta.arvore_t drop column dia");
  c->execute("alter table zelta.arvore_t add (dia date, sigla varchar2(2))");
  c->execute("create unique index zelta.arvore_t_apelido on zelta.arvore_t (apelido desc)");
  const auto code = [&](const char* sql) { return zdbtest::errorCode(*c, sql); };
  EXPECT_EQ(code("insert into zelta.arvore_t (id, apelido) values (2, 'x')"), 1);
  EXPECT_EQ(code("insert into zelta.arvore_t (id, n, apelido) values (3, -1, 'y')"), 2290);
  // The columns added are checked as the others.
  EXPECT_EQ(code("insert into zelta.arvore_t (id, sigla, apelido) values (4, 'abc', 'w')"), 12899);
  EXPECT_EQ(code("insert into zelta.arvore_t (id, dia, apelido) values (5, 'amanhã', 'z')"), 1858);
  EXPECT_EQ(code("create global temporary table zelta.arvore_g (id number) on commit "
                 "preserve rows"),
            3001);
  EXPECT_EQ(c->scalar("select count(*) from zelta.arvore_t").toLongLong(), 1);
  // A column added to a table with rows: its CHECK is tried on them, NOT NULL needs a default.
  c->execute("alter table zelta.arvore_t add (peso number(3) default 5 check (peso > 0))");
  EXPECT_EQ(code("alter table zelta.arvore_t add (lote number(3) default 0 check (lote > 0))"),
            2293);
  EXPECT_EQ(code("alter table zelta.arvore_t add (lote number(3) not null)"), 1758);
  EXPECT_EQ(code("insert into zelta.arvore_t (id, peso, apelido) values (6, -1, 'v')"), 2290);
  EXPECT_EQ(c->scalar("select sum(peso) from zelta.arvore_t").toLongLong(), 5);
  // Names a definition makes are the server's upper-case ones, also of letters past ASCII,
  // which SQLite does not fold.
  c->execute("create table zelta.arvore_u (descrição varchar2(2))");
  c->execute("insert into zelta.arvore_u (DESCRIÇÃO) values ('a')");
  EXPECT_EQ(c->scalar("select u.descrição from zelta.arvore_u u where rownum < 2").toString(),
            QStringLiteral("a"));
  QString message;
  EXPECT_EQ(
      zdbtest::errorCode(*c, "insert into zelta.arvore_u (descrição) values ('abc')", &message),
      12899);
  EXPECT_TRUE(message.contains(QStringLiteral("\"ZELTA\".\"ARVORE_U\".\"DESCRIÇÃO\"")))
      << message.toStdString();
  c->execute("drop index zelta.arvore_t_apelido");
  c->execute("drop view zelta.arvore_v");
  c->execute("drop table zelta.arvore_t");
}

// What neither the server's SQL nor the engine answers is refused by its name, in the clerk's
// words; the server's own mistakes keep their codes.
TEST(SqlTree, WhatTheEngineDoesNotAnswerIsRefusedByName) {
  const struct {
    const char* sql;
    const char* shown;
  } cases[] = {
      {"select id from zelta.arvore limit 1", "ORA-03001: recurso não implementado (LIMIT)"},
      {"select id from zelta.arvore order by id offset 1 rows",
       "ORA-03001: recurso não implementado (OFFSET)"},
      {"select id from zelta.arvore fetch first 1 rows only",
       "ORA-03001: recurso não implementado (FETCH)"},
      {"select id from zelta.arvore for update", "ORA-03001: recurso não implementado (FOR)"},
      {"select count(*) from (select id from zelta.arvore limit 2)",
       "ORA-03001: recurso não implementado (LIMIT)"},
      {"with recursive r(n) as (select 1 from dual) select n from r",
       "ORA-03001: recurso não implementado (RECURSIVE)"},
      {"with q as materialized (select 1 n from dual) select n from q",
       "ORA-03001: recurso não implementado (MATERIALIZED)"},
      {"select 1 from zelta.arvore where c glob '1*'",
       "ORA-03001: recurso não implementado (GLOB)"},
      {"select 1 from zelta.arvore where c collate nocase = 'x'",
       "ORA-03001: recurso não implementado (COLLATE)"},
      {"select key from json_each('[1]')", "ORA-03001: recurso não implementado (JSON_EACH)"},
      {"select timestamp '2026-01-01 10:00:00' from dual",
       "ORA-03001: recurso não implementado (TIMESTAMP)"},
      {"select 1 from zelta.arvore where id is 1", "ORA-03001: recurso não implementado"},
      {"select 1 from zelta.arvore where id = any (select id from zelta.arvore)",
       "ORA-03001: recurso não implementado (ANY)"},
      {"create view zelta.arvore_uma as select id from zelta.arvore limit 1",
       "ORA-03001: recurso não implementado (LIMIT)"},
      // What the tree cannot read is told as the server tells it, never run.
      {"select 1 from zelta.arvore where id = = 1", "ORA-00936: expressão ausente"},
      {"select id from zelta.arvore a b",
       "ORA-00933: o comando SQL não foi encerrado adequadamente"},
      {"select id, listagg(c) within group (order by id) keep (dense_rank first order by id) "
       "from zelta.arvore group by id",
       "ORA-03001: recurso não implementado (KEEP)"},
      {"select 1 from zelta.arvore, lateral (select 1 from dual)",
       "ORA-03001: recurso não implementado (LATERAL)"},
      {"update zelta.arvore set (id, c) = (select 1, 'x' from dual)",
       "ORA-03001: recurso não implementado"},
  };
  auto c = zdbtest::eightRows("zelta.arvore");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    try {
      c->prepare(k.sql);
      ADD_FAILURE() << "prepared";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(zdb::erp::inPortuguese(e.message()).toStdString(), k.shown)
          << e.message().toStdString();
    }
  }
  // Nothing refused was written.
  EXPECT_EQ(c->scalar("select count(*) from zelta.arvore").toLongLong(), 8);
}

}  // namespace
