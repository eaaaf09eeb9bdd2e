// A text met by a number is read as TO_NUMBER reads it in the session, or the statement fails
// with ORA-01722, as on the server; texts met by texts stay texts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

#include "ScalarCase.h"

namespace {

using Case = zdbtest::ScalarCase;
using zdbtest::check;

// Teams 10, 20 and 5 (codes INTEGER); descriptions VARCHAR2.
TEST(NumberText, ComparisonsInAndBetween) {
  const Case cases[] = {
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda >= '10,5'",
       qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda = ' 10 '",
       qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda e where '10' < e.codigo_equipe_venda",
       qlonglong(1)},
      {"select case when 20 >= '10' then 1 else 0 end from dual", qlonglong(1)},
      {"select case when 2 * 5 = '10' then 1 else 0 end from dual", qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda in ('5', '20')",
       qlonglong(2)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda not in ('5')",
       qlonglong(2)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda between '4,5' "
       "and '10'",
       qlonglong(2)},
      // A criterion typed into the list's filter, over the list's own query.
      {"select count(*) from (select * from zelta_ven.equipe_venda) x where "
       "(\"CODIGO_EQUIPE_VENDA\" = '10')",
       qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda = '1 OR 1=1'",
       {},
       1722},
      {"select count(*) from (select * from zelta_ven.equipe_venda) x where "
       "(\"CODIGO_EQUIPE_VENDA\" = '1 OR 1=1') and 1 = 0",
       {},
       1722},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda in ('5', 'x')",
       {},
       1722},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda between 'a' and "
       "'b'",
       {},
       1722},
      {"select case when 1 = 'um' then 1 else 0 end from dual", {}, 1722},
      {"select 'abc' + 1 from dual", {}, 1722},
      // Texts against texts are compared as texts; NULL stays NULL.
      {"select count(*) from zelta_ven.equipe_venda where descricao = 'EQUIPE SUL'", qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda where descricao in ('10', 'EQUIPE NORTE')",
       qlonglong(1)},
      {"select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda = ''", qlonglong(0)},
  };
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  for (const Case& k : cases)
    check(*c, k);
}

// The team list of the commission report: lines of a memo kept as text under key 10.
TEST(NumberText, InSubqueryOfTexts) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString sql = QStringLiteral(
      "select count(*) from zelta_ven.equipe_venda e where e.codigo_equipe_venda in (select "
      "c.caracter from zelta.clausula_in c where c.chave = 10)");
  c->execute("insert into zelta.clausula_in (chave, caracter) values (10, '10')");
  c->execute("insert into zelta.clausula_in (chave, caracter) values (10, ' 20')");
  EXPECT_EQ(c->scalar(sql), qlonglong(2));
  c->execute("insert into zelta.clausula_in (chave, caracter) values (10, 'dez')");
  try {
    c->scalar(sql);
    ADD_FAILURE() << "a team line that is no number was ignored";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 1722) << e.message().toStdString();
    EXPECT_EQ(zdb::erp::inPortuguese(e.message()), "ORA-01722: número inválido");
  }
}

// Where the text stands for itself the plans keep their indexes.
TEST(NumberText, KeyLookupsKeepTheirIndex) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  auto plan = [&](const char* where) {
    const QByteArray sql =
        ("EXPLAIN QUERY PLAN " +
         c->translate(QStringLiteral("select * from zelta_ven.equipe_venda where %1")
                          .arg(QLatin1String(where))))
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c->sqliteHandle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    QString text;
    while (sqlite3_step(st) == SQLITE_ROW)
      text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
    sqlite3_finalize(st);
    return text;
  };
  EXPECT_TRUE(plan("codigo_equipe_venda = '10'").contains("UK_EQUIPE_VENDA_CODIGO"))
      << plan("codigo_equipe_venda = '10'").toStdString();
  EXPECT_TRUE(plan("codigo_equipe_venda in ('10', '20')").contains("UK_EQUIPE_VENDA_CODIGO"));
}

}  // namespace
