// Every write meets the declared types as the server's columns do: a VARCHAR2(n) holds n
// characters, a number column holds numbers.
#include <gtest/gtest.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

int errorOf(zdb::Connection& c, const QString& sql, const QVariantMap& params = {},
            QString* message = nullptr) {
  try {
    c.execute(sql, params);
  } catch (const zdb::Error& e) {
    if (message) *message = e.message();
    return e.code();
  }
  return 0;
}

TEST(ColumnChecks, TextLongerThanItsColumnIsRefusedWithActualAndMaximum) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString insert = QStringLiteral(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (:id, :codigo, :descricao)");
  QString message;
  EXPECT_EQ(errorOf(*c, insert, {{"id", 50}, {"codigo", 50}, {"descricao", QString(114, u'A')}},
                    &message),
            12899);
  EXPECT_EQ(message,
            "ORA-12899: value too large for column \"ZELTA_VEN\".\"EQUIPE_VENDA\".\"DESCRICAO\" "
            "(actual: 114, maximum: 60)");
  EXPECT_EQ(zdb::erp::inPortuguese(message).toStdString(),
            "ORA-12899: valor muito grande para a coluna \"ZELTA_VEN\".\"EQUIPE_VENDA\"."
            "\"DESCRICAO\" (real: 114, máximo: 60)");
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda where id_equipe_venda = 50"),
            qlonglong(0));
  // Characters, not bytes: sixty accented letters fit.
  EXPECT_EQ(errorOf(*c, insert, {{"id", 51}, {"codigo", 51}, {"descricao", QString(60, u'Ç')}}), 0);
  EXPECT_EQ(errorOf(*c,
                    "update zelta_ven.equipe_venda set descricao = descricao || 'X' where "
                    "id_equipe_venda = 51"),
            12899);
  EXPECT_EQ(c->scalar("select descricao from zelta_ven.equipe_venda where id_equipe_venda = 51"),
            QString(60, u'Ç'));
  // A number written into a short text column counts its digits.
  EXPECT_EQ(errorOf(*c, "update zelta_fis.empresa set uf = 123 where codigo_empresa = 1"), 12899);
}

TEST(ColumnChecks, TextIntoNumberColumnIsReadAsToNumberDoes) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString insert = QStringLiteral(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (:id, :codigo, 'NOVA')");
  EXPECT_EQ(errorOf(*c, insert, {{"id", 60}, {"codigo", "60,5"}}), 0);
  EXPECT_EQ(c->scalar("select typeof(codigo_equipe_venda) || ' ' || codigo_equipe_venda from "
                      "zelta_ven.equipe_venda where id_equipe_venda = 60"),
            "real 60,5");
  EXPECT_EQ(errorOf(*c, insert, {{"id", 61}, {"codigo", "1 OR 1=1"}}), 1722);
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda where id_equipe_venda = 61"),
            qlonglong(0));
  EXPECT_EQ(errorOf(*c,
                    "update zelta_ven.equipe_venda set id_grupo_regiao_venda = :g where "
                    "id_equipe_venda = 1",
                    {{"g", "um"}}),
            1722);
  EXPECT_EQ(c->scalar("select id_grupo_regiao_venda from zelta_ven.equipe_venda where "
                      "id_equipe_venda = 1"),
            qlonglong(1));
}

}  // namespace
