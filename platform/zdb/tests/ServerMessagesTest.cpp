// What the engine's messages say: the server's code for what the server refuses, and at most a
// line of what they quote.
#include <gtest/gtest.h>

#include <QStringList>

#include "ErrorCode.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdbtest::errorCode;

QString inList(int values) {
  QStringList items;
  for (int i = 1; i <= values; ++i)
    items << QString::number(i);
  return "select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda in (" +
         items.join(", ") + ")";
}

// A message names a format model, a name or a literal by one line of 80 characters at most,
// whatever was typed: a message box lays out a quoted text of megabytes for a minute.
TEST(ServerMessages, AMessageQuotesOneLineOfWhatItNames) {
  const QString zeros(2'000'000, u'0');
  const struct {
    QString sql;
    int code;
    QString message;
  } cases[] = {
      {"select to_date('01/01/2026', :modelo) from dual", 1821,
       "ORA-01821: date format not recognized (" + zeros.left(78) + QChar(0x2026) + ")"},
      {"select to_char(sysdate, '" + zeros.left(100'000) + "') from dual", 1821,
       "ORA-01821: date format not recognized (" + zeros.left(78) + QChar(0x2026) + ")"},
      {"select nome_" + QString(5000, u'x') + " from dual", 904,
       "ORA-00904: \"NOME_" + QString(75, u'X') + QChar(0x2026) + "\": invalid identifier"},
      // Cut before a character of two code units, not inside it.
      {"select \"a" + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(50) + "\" from dual", 904,
       "ORA-00904: \"a" + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(39) + QChar(0x2026) +
           "\": invalid identifier"},
      {"select \"linha 1\nlinha 2\" from dual", 904,
       "ORA-00904: \"linha 1" + QString(QChar(0x2026)) + "\": invalid identifier"},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(80).toStdString());
    try {
      zdb::Statement st = c->prepare(k.sql, zdb::StatementUse::Interactive);
      if (st.paramCount() > 0) st.bind(0, zeros);
      st.execute();
      ADD_FAILURE() << "ran";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), k.code);
      EXPECT_EQ(e.message(), k.message);
      // The clerk's words quote the same line.
      EXPECT_LT(zdb::erp::inPortuguese(e.message()).size(), 200);
    }
  }
  // A short detail stays whole.
  QString message;
  EXPECT_EQ(errorCode(*c, "select to_date('01/01/2026', 'DD/MM/YYYY ZZ') from dual", &message),
            1821);
  EXPECT_EQ(message, "ORA-01821: date format not recognized (ZZ)");
}

// What the server refuses with a code of its own is told by it, not as the engine's fault.
TEST(ServerMessages, TheServersRefusalsKeepTheirCodes) {
  const struct {
    QString sql;
    int code;
  } cases[] = {
      // A recursive WITH query's step that windows or aggregates what came before.
      {"with r (n) as (select 1 from dual union all select row_number() over (order by n) from r "
       "where n < 3) select n from r",
       32486},
      {"with r (n) as (select 1 from dual union all select count(*) from r where n < 3) select n "
       "from r",
       32486},
      {"with r (n) as (select 1 from dual union all select n + 1 from r where n < 3) select "
       "sum(n) from r",
       0},
      // An IN list of more than a thousand values, as literals or expressions.
      {inList(1000), 0},
      {inList(1001), 1795},
      {inList(100'000), 1795},
      {"select 1 from dual where 1 not in (" + QString("1 + 1, ").repeated(1000) + "3)", 1795},
      {"select 1 from dual where 1 in (select 1 from zelta_ven.equipe_venda)", 0},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(120).toStdString());
    QString message;
    EXPECT_EQ(errorCode(*c, k.sql, &message), k.code) << message.toStdString();
    if (k.code == 1795) {
      EXPECT_EQ(message, "ORA-01795: maximum number of expressions in a list is 1000");
      EXPECT_EQ(zdb::erp::inPortuguese(message),
                "ORA-01795: o número máximo de expressões em uma lista é 1000");
    }
  }
}

}  // namespace
