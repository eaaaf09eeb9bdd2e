#include <gtest/gtest.h>

#include "zdb/Error.h"
#include "zdb/SqlLexer.h"

namespace {

TEST(SqlLexer, TopLevelKeywordsSkipSubQueriesLiteralsAndComments) {
  const QString sql = QStringLiteral(
      "select (select 1 from t where a = 1) x, 'where' \"WHERE\", nowhere /* where */ from t "
      "where b in (select c from u order by c) order /* asc */ by 1");
  const zdb::Lexed lexed = zdb::lex(sql);
  const std::vector<zdb::Span> where = zdb::topLevel(lexed, {"WHERE"});
  ASSERT_EQ(where.size(), 1u);
  EXPECT_EQ(sql.mid(where[0].begin), QStringLiteral("where b in (select c from u order by c) "
                                                    "order /* asc */ by 1"));
  EXPECT_EQ(where[0].end - where[0].begin, 5);
  const std::vector<zdb::Span> orderBy = zdb::topLevel(lexed, {"ORDER", "BY"});
  ASSERT_EQ(orderBy.size(), 1u);
  EXPECT_EQ(sql.mid(orderBy[0].begin, orderBy[0].end - orderBy[0].begin),
            QStringLiteral("order /* asc */ by"));
}

TEST(SqlLexer, UnterminatedTextThrowsForTheEngineAndRunsToTheEndOtherwise) {
  struct Case {
    const char* sql;
    zdb::OpenEnd open;
    int code;  // of the engine's error, 0 for none
  };
  const Case cases[] = {
      {"select 'abc from t", zdb::OpenEnd::String, 1756},
      {"select \"abc from t", zdb::OpenEnd::QIdent, 1740},
      {"select 1 /* from t", zdb::OpenEnd::BlockComment, 900},
      {"select 1 -- from t", zdb::OpenEnd::LineComment, 0},
      {"select 1 -- from t\n", zdb::OpenEnd::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(zdb::lex(sql).open, c.open);
    int code = 0;
    try {
      zdb::tokenize(sql);
    } catch (const zdb::Error& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.code);
  }
}

// What SQLite reads with a meaning of its own outside a literal: the engine refuses it, and the
// lenient reading marks it and reads back-ticks and brackets as SQLite does, so a quote inside
// them opens no text for a check that reads the same tokens.
TEST(SqlLexer, CharactersTheServerDoesNotReadAreRefusedWhereSqliteWouldReadThem) {
  const struct {
    QString sql;
    qsizetype invalid;  // -1: accepted
    int tokens;         // of the lenient reading
  } cases[] = {
      {"select `a'b` from t", 7, 4},
      {"select `a``'` , 'x' from t", 7, 6},
      {"select [a'] from t", 7, 4},
      {"select ?1 from dual", 7, 5},
      {"select @a from dual", 7, 5},
      {"select $a from dual", 7, 5},
      {"select #a from dual", 7, 5},
      {QStringLiteral("delete from t where id >= 1") + QChar(0) + "and id = 2", 27, 12},
      {"select 'a`[?@$#' x$#, \"[`\" from t -- ` [\n", -1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    const zdb::Lexed lexed = zdb::lex(c.sql);
    EXPECT_EQ(lexed.invalid, c.invalid);
    EXPECT_EQ(int(lexed.tokens.size()), c.tokens);
    EXPECT_EQ(lexed.open, zdb::OpenEnd::None);
    int code = 0;
    try {
      zdb::tokenize(c.sql);
    } catch (const zdb::Error& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.invalid < 0 ? 0 : 911);
  }
}

}  // namespace
