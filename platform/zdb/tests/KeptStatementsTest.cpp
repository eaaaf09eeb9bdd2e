// The product's own statements are kept compiled between uses by their connection: a text run
// again means what it would mean prepared anew, whatever ran it before.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Error.h"

namespace {

QVariant first(zdb::Statement st) {
  return st.step() ? st.value(0) : QVariant();
}

// After a table is made again with other types, its text is read against the new ones, and no
// value bound by an earlier use comes back.
TEST(KeptStatements, ARunAgainReadsTheTablesAsTheyAreNowWithNothingBound) {
  auto c = zdb::erp::openMemory();
  c->execute("create table zelta.kept_t (kept_dia varchar2(20))");
  c->execute("insert into zelta.kept_t values ('2026-12-17')");
  const QString text = "select kept_dia || '' from zelta.kept_t";
  EXPECT_EQ(first(c->prepare(text)).toString(), "2026-12-17");
  c->execute("drop table zelta.kept_t");
  c->execute("create table zelta.kept_t (kept_dia date)");
  c->execute("insert into zelta.kept_t values (to_date('17/12/2026', 'dd/mm/yyyy'))");
  // A date met by text is written in the session's format.
  EXPECT_EQ(first(c->prepare(text)).toString(), "17/12/2026");

  const QString bound = "select nvl(:v, 'nada') from dual";
  zdb::Statement st = c->prepare(bound);
  st.bind("v", "cinco");
  EXPECT_EQ(first(std::move(st)).toString(), "cinco");
  try {
    first(c->prepare(bound));
    ADD_FAILURE() << "ran with the value of an earlier use";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 1008);
  }
}

// Two statements of one text open at once each have their own compiled statement and values.
TEST(KeptStatements, OneOpenTwiceIsTwoStatements) {
  auto c = zdb::erp::openMemory();
  const QString text = "select :v from dual union all select :v || '!' from dual";
  zdb::Statement a = c->prepare(text);
  zdb::Statement b = c->prepare(text);
  a.bind("v", "a");
  b.bind("v", "b");
  ASSERT_TRUE(a.step());
  ASSERT_TRUE(b.step());
  EXPECT_EQ(a.value(0).toString(), "a");
  EXPECT_EQ(b.value(0).toString(), "b");
  ASSERT_TRUE(a.step());
  EXPECT_EQ(a.value(0).toString(), "a!");
  a = zdb::Statement();  // kept while b still runs
  ASSERT_TRUE(b.step());
  EXPECT_EQ(b.value(0).toString(), "b!");
  b = zdb::Statement();
  zdb::Statement again = c->prepare(text);
  again.bind("v", "c");
  EXPECT_EQ(first(std::move(again)).toString(), "c");
}

// What the product compiled without the read-only rule never runs as a clerk's criterion: not
// a write, not a function a criterion may not call.
TEST(KeptStatements, ACriterionIsNeverServedTheProductsOwn) {
  auto c = zdb::erp::openMemory();
  c->execute("create table zelta.kept_w (n number)");
  for (const QString text : {"insert into zelta.kept_w values (1)",
                             "select zelta_ven.sq_equipe_venda.nextval from dual"}) {
    SCOPED_TRACE(text.toStdString());
    c->execute(text);
    try {
      c->prepare(text, zdb::StatementUse::Interactive).execute();
      ADD_FAILURE() << "a criterion ran it";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 1031);
    }
  }
  EXPECT_EQ(c->scalar("select count(*) from zelta.kept_w").toInt(), 1);
}

// A statement its connection outlives is still finalized on its own (an error not to make, but
// one that must not corrupt memory: the sanitizer build runs this).
TEST(KeptStatements, OneOutlivingItsConnectionIsFinalizedOnItsOwn) {
  zdb::Statement st;
  {
    auto c = zdb::erp::openMemory();
    st = c->prepare("select 1 from dual");
    EXPECT_TRUE(st.step());
  }
  st = zdb::Statement();
}

}  // namespace
