// What SQLite has and the server has not never runs: each statement is read whole or refused
// with the server's code, the table as it was after every write refused.
#include <gtest/gtest.h>

#include "ErrorCode.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Error.h"

namespace {

// Pairs statements with the error number each must raise, runs them through one helper that turns
// a refusal into a number and a message, and compares the two. Every test opens one connection and
// shares it across its whole table of cases, so a statement that slipped through could disturb
// those after it. Queries are tried under both statement uses, writes are followed by a re-read of
// the table, and filter criteria are wrapped in a list's query before they run. Expectations do
// not stop a loop, so one run reports every case that differs.
struct Refused {
  const char* sql;
  // The number after "ORA-" without its leading zeros: 904 stands for ORA-00904.
  int code;
};

std::unique_ptr<zdb::Connection> withTable() {
  auto c = zdb::erp::openMemory("ana");
  c->execute("create table zelta.t8a (id number(4) primary key, a_id number, d date)");
  // The single bind named "1" fills both id and a_id, so the rows are 1:1, 2:2 and 3:3; the write
  // test depends on exactly these pairs.
  for (int id : {1, 2, 3})
    c->execute("insert into zelta.t8a (id, a_id, d) values (:1, :1, sysdate)", {{"1", id}});
  return c;
}

// Gives 0 when the statement raises no error, which the last test relies on for its accepted
// criterion. The message is handed back through the pointer, and the helper underneath takes it
// before the use, the reverse of the order here.
int codeOf(zdb::Connection& c, const QString& sql, zdb::StatementUse use, QString* message) {
  return zdbtest::errorCode(c, sql, message, use);
}

TEST(ServerOnly, SqliteFunctionsNamesAndFormsAreTheServersErrors) {
  // The code tells why a form fails: ifnull is an unknown name (904), while max is known but takes
  // one argument, so max(id, 1) is 909. A quoted "id" is 904 because the unquoted column was
  // created as ID.
  const Refused cases[] = {
      {"select ifnull(id, 0) from zelta.t8a", 904},
      {"select iif(id = 1, 1, 0) from zelta.t8a", 904},
      {"select printf('%d', id) from zelta.t8a", 904},
      {"select format('%d', id) from zelta.t8a", 904},
      {"select strftime('%Y', d) from zelta.t8a", 904},
      {"select julianday(d) from zelta.t8a", 904},
      {"select date('now') from zelta.t8a", 904},
      {"select datetime('now') from zelta.t8a", 904},
      {"select time('now') from zelta.t8a", 904},
      {"select total(id) from zelta.t8a", 904},
      {"select group_concat(id) from zelta.t8a", 904},
      {"select char(65) from zelta.t8a", 904},
      {"select unicode('a') from zelta.t8a", 904},
      {"select hex(id) from zelta.t8a", 904},
      {"select quote(id) from zelta.t8a", 904},
      {"select random() from zelta.t8a", 904},
      {"select randomblob(4) from zelta.t8a", 904},
      {"select zeroblob(4) from zelta.t8a", 904},
      {"select typeof(id) from zelta.t8a", 904},
      {"select json('{}') from zelta.t8a", 904},
      {"select json_extract('{}', '$') from zelta.t8a", 904},
      {"select substring('abc', 2) from zelta.t8a", 904},
      {"select sqlite_version() from zelta.t8a", 904},
      {"select 1 from zelta.t8a where likely(id = 1)", 904},
      {"select x'31' from zelta.t8a", 904},
      {"select 1 from zelta.t8a where nvl(x'', 'n') = 'n'", 904},
      {"select \"ifnull\"(id, 0) from zelta.t8a", 904},
      {"select max(id, 1) from zelta.t8a", 909},
      {"select min(id, 1) from zelta.t8a", 909},
      {"select count(\"id\") from zelta.t8a", 904},
      {"select * from sqlite_master", 942},
      {"select * from main.t8a", 942},
      {"select * from zelta.t8a as x", 933},
      {"select 1", 923},
      {"values (1)", 900},
      {"select * from zelta.t8a where 1", 920},
      {"select count(*) from zelta.t8a having 1", 920},
      {"select 1 < 2 from dual", 923},
      {"select * from zelta.t8a where id = true", 904},
      {"select * from zelta.t8a where id in (select id from zelta.t8a order by id)", 907},
      {"select 1 from zelta.t8a where rowid = 1", 1410},
      {"select 1 from zelta.t8a where rowid = 'abc'", 1410},
      // A reserved word is no alias; several values are a row only before IN and in its list.
      {"select 1 where from zelta.t8a", 923},
      {"select (1, 2) from zelta.t8a", 907},
      // A column is at most schema.table.column, the schema one of the ERP's.
      {"select x.main.t8a.id from zelta.t8a", 904},
      {"select main.t8a.id from zelta.t8a", 904},
      {"select 1 from zelta.t8a where (id, id) = (1, 1)", 920},
      // A sequence's name is one of the engine's, never text put into SQLite's.
      {"select \"ZELTA_VEN.SQ_EQUIPE_VENDA') || (select count(*) from sqlite_master) || "
       "zdb_nextval('ZELTA_VEN.SQ_EQUIPE_VENDA\".nextval from zelta.t8a",
       2289},
  };
  auto c = withTable();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    // Each statement must give the same code under both uses, so typing it interactively opens no
    // other way in.
    for (const auto use : {zdb::StatementUse::Ordinary, zdb::StatementUse::Interactive}) {
      QString message;
      EXPECT_EQ(codeOf(*c, k.sql, use, &message), k.code) << message.toStdString();
    }
  }
  // The refusal names what it refuses.
  QString message;
  // The returned code is dropped here, since the loop has already checked it; only the text
  // matters. An unquoted name is reported in upper case, a quoted one as it was typed.
  codeOf(*c, "select ifnull(id, 0) from zelta.t8a", zdb::StatementUse::Ordinary, &message);
  EXPECT_EQ(message, "ORA-00904: \"IFNULL\": invalid identifier");
  codeOf(*c, "select count(\"id\") from zelta.t8a", zdb::StatementUse::Ordinary, &message);
  EXPECT_EQ(message, "ORA-00904: \"id\": invalid identifier");
  codeOf(*c, "select * from main.t8a", zdb::StatementUse::Ordinary, &message);
  EXPECT_EQ(message, "ORA-00942: table or view does not exist (main.t8a)");
  // The translation changes the wording but keeps the code and the object's name in parentheses.
  EXPECT_EQ(zdb::erp::inPortuguese(message), "ORA-00942: a tabela ou view não existe (main.t8a)");
  // The server's ROWID: 18 characters, read back as one, in the rows' order.
  EXPECT_EQ(c->scalar("select length(rowid) from zelta.t8a where id = 1").toInt(), 18);
  // The smallest ROWID must lead back to id 1, the first row inserted, when it is bound as text.
  const QString first = c->scalar("select min(rowid) from zelta.t8a").toString();
  EXPECT_EQ(c->scalar("select id from zelta.t8a where rowid = :r", {{"r", first}}).toInt(), 1);
  // A well-formed ROWID of 18 characters that belongs to no row finds nothing, whereas a malformed
  // one such as 'abc' raises 1410.
  EXPECT_EQ(c->scalar("select count(*) from zelta.t8a where rowid = 'AAAR3sAAEAAAACXAAA'").toInt(),
            0);
}

TEST(ServerOnly, WritesTheServerRefusesChangeNothing) {
  const Refused cases[] = {
      {"delete from zelta.t8a where rowid = 1", 1410},
      {"begin delete from zelta.t8a where rowid = 1; end;", 1410},
      {"delete from zelta.t8a where 1", 920},
      {"delete from zelta.t8a where \"a_id\" = 1", 904},
      {"update zelta.t8a set a_id = 9 where ifnull(id, 0) = 1", 904},
      {"replace into zelta.t8a (id) values (1)", 900},
      {"insert or replace into zelta.t8a (id) values (1)", 933},
      {"insert into zelta.t8a (id) values (4), (5)", 933},
      {"insert into zelta.t8a (id) values (4) on conflict do nothing", 3001},
      {"create table zelta.t9 (a)", 902},
      {"create table zelta.t9 (a text)", 902},
      {"create temp table t9 (a number)", 901},
      {"create view zelta.v9 as select 1 x", 923},
      {"create trigger zelta.g9 after insert on zelta.t8a for each row begin null end", 901},
      {"explain select * from zelta.t8a", 905},
      {"reindex", 900},
      {"pragma writable_schema = on", 1031},
  };
  auto c = withTable();
  // Folds the table into one text ordered by id, so a row added or removed, or a changed id or
  // a_id, alters the string.
  const QString rows =
      "select listagg(id || ':' || a_id, ',') within group (order by id) from "
      "zelta.t8a";
  const QVariant before = c->scalar(rows);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    QString message;
    EXPECT_EQ(codeOf(*c, k.sql, zdb::StatementUse::Ordinary, &message), k.code)
        << message.toStdString();
    // Compared after each case rather than once at the end, so the trace names the statement that
    // changed the rows.
    EXPECT_EQ(c->scalar(rows), before);
  }
  // Pins the snapshot itself: without this, a NULL or wrong listing would still equal itself after
  // every case.
  EXPECT_EQ(before, "1:1,2:2,3:3");
  // The upper-case quoted name is the column's real one and is accepted, unlike "a_id" in the
  // cases above.
  EXPECT_EQ(c->scalar("select count(*) from zelta.t8a where \"A_ID\" = 2").toInt(), 1);
}

// An interactive statement (a clerk's criterion around the list's query, as the filter puts it)
// goes through the same gate as the list's own; the team list's tests type them in the filter.
TEST(ServerOnly, AnInteractiveStatementReachesNothingButTheServersSql) {
  // These are bare conditions, not statements; each makes sense only inside the WHERE built below.
  const Refused cases[] = {
      {"date('now') > '2000-01-01'", 904},
      {"\"ID_EQUIPE_VENDA\" = max(10, 10)", 909},
      {"ifnull(descricao, 'x') = 'x'", 904},
      {"rowid = 1", 1410},
      {"1", 920},
      {"id_equipe_venda in (select 10 from dual order by 1)", 907},
      {"exists (select 1 from sqlite_master)", 942},
  };
  auto c = zdb::erp::openFixture({"teams"}, "ana");
  const QString list = "select * from zelta_ven.equipe_venda";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    QString message;
    // The parentheses hold the criterion together as one condition, so "1" arrives as where (1)
    // and is refused with 920 as no comparison.
    EXPECT_EQ(codeOf(*c, "SELECT * FROM ( " + list + ") X where (" + k.sql + ")",
                     zdb::StatementUse::Interactive, &message),
              k.code)
        << message.toStdString();
  }
  QString message;
  // The same wrapping with a valid criterion must pass, which shows that the refusals above come
  // from the criteria and not from the query around them.
  EXPECT_EQ(codeOf(*c, "SELECT * FROM ( " + list + ") X where (\"ID_EQUIPE_VENDA\" = 10)",
                   zdb::StatementUse::Interactive, &message),
            0)
      << message.toStdString();
}

}  // namespace
