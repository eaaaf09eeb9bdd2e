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

TEST(ColumnChecks, TextIntoDateColumnIsReadByTheSessionsDateFormatOrRefused) {
  auto c = zdb::erp::openMemory("ana");
  struct Written {
    const char* text;
    const char* stored;  // nullptr: refused with the code
    int code = 0;
  };
  const Written cases[] = {
      {"16/12/2026", "2026-12-16 00:00:00"},
      {"16/12/2026 10:30", "2026-12-16 10:30:00"},
      {" 5/3/2026 7:05:09 ", "2026-03-05 07:05:09"},
      {"2026-12-16 10:30:00", "2026-12-16 10:30:00"},
      {"2026-12-16", "2026-12-16 00:00:00"},
      {"abc", nullptr, 1858},
      {"31/02/2026", nullptr, 1839},
      {"29/02/2025", nullptr, 1839},
      {"32/01/2026", nullptr, 1847},
      {"15/13/2026", nullptr, 1843},
      {"15/06/2026 25:00:00", nullptr, 1850},
      {"15/06/2026 10:61", nullptr, 1851},
      {"16/12/2026 10:30:00 x", nullptr, 1830},
      {"16/12/2026 xyz", nullptr, 1858},
  };
  const QString insert = QStringLiteral(
      "insert into zelta_fis.inconsistencia_contabilizacao (codigo_empresa, chave, data) values "
      "(1, :chave, :data)");
  int key = 0;
  for (const Written& w : cases) {
    SCOPED_TRACE(w.text);
    ++key;
    EXPECT_EQ(errorOf(*c, insert, {{"chave", key}, {"data", QString::fromUtf8(w.text)}}), w.code);
    const QVariant stored = c->scalar(
        QStringLiteral("select data from zelta_fis.inconsistencia_contabilizacao where chave = %1")
            .arg(key));
    EXPECT_EQ(stored, w.stored ? QVariant(QString::fromLatin1(w.stored)) : QVariant());
  }
  // An update is read alike; a refused one keeps the row as it was.
  const QString update = QStringLiteral(
      "update zelta_fis.inconsistencia_contabilizacao set data = :data where chave = 1");
  EXPECT_EQ(errorOf(*c, update, {{"data", "01/02/2026"}}), 0);
  EXPECT_EQ(errorOf(*c, update, {{"data", "30/02/2026"}}), 1839);
  EXPECT_EQ(c->scalar("select data from zelta_fis.inconsistencia_contabilizacao where chave = 1"),
            "2026-02-01 00:00:00");
}

TEST(ColumnChecks, AReceiptWrittenAsTextCountsInTheReceivedAmounts) {
  auto c = zdb::erp::openFixture({"companies", "teams", "commission", "received"}, "ANA");
  const QString received = QStringLiteral(
      "select sum(t.valor_recebido) from table "
      "(zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(1, 0, :a, :b, 0)) t");
  const QVariantMap march{{"a", QDate(2026, 3, 1)}, {"b", QDate(2026, 3, 31)}};
  EXPECT_EQ(c->scalar(received, march).toDouble(), 740.0);
  c->execute(
      "insert into zelta_fin.conta_corrente_agente (id_lancamento, codigo_empresa, "
      "sequencial_pedido, sequencial_produto, data_recebimento, valor_recebido) values "
      "(6, 1, 1, 1, '16/03/2026', 1000)");
  EXPECT_EQ(c->scalar(received, march).toDouble(), 1740.0);
  EXPECT_EQ(c->scalar("select to_char(data_recebimento, 'dd/mm/yyyy') from "
                      "zelta_fin.conta_corrente_agente where id_lancamento = 6"),
            "16/03/2026");
}

// A table created through the engine holds what its declared types hold: NUMBER(p, s) rounds to
// s places and refuses more than p digits, a DATE takes no number and no text that is not a
// whole date.
TEST(ColumnChecks, ATableCreatedThroughTheEngineMeetsItsDeclaredTypes) {
  auto c = zdb::erp::openMemory("ana");
  c->execute("create table zelta.tipos_w (id number(3), v number(5,2), d date)");
  struct Write {
    const char* values;
    int code;
    const char* stored;  // v, id or d as read back, for a write that is kept
  };
  const Write writes[] = {
      {"1, 1.235, null", 0, "1.24"},
      {"2, '-2,345', null", 0, "-2.35"},
      {"3, 999.994, null", 0, "999.99"},
      {"4, 999.995, null", 1438, nullptr},
      {"5, 1234.5, null", 1438, nullptr},
      {"1234, null, null", 1438, nullptr},
      {"6, null, 5", 932, nullptr},
      {"7, null, '16/12/20261'", 1830, nullptr},
      {"8, null, '123/12/2026'", 1830, nullptr},
      {"9, null, '16/12/2026'", 0, "2026-12-16 00:00:00"},
      {"10, null, '16/12/2026 10:30'", 0, "2026-12-16 10:30:00"},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.values);
    EXPECT_EQ(errorOf(*c, QStringLiteral("insert into zelta.tipos_w values (%1)").arg(w.values)),
              w.code);
    if (!w.stored) continue;
    const QString id = QString::fromLatin1(w.values).section(u',', 0, 0);
    const QVariant read = c->scalar(QStringLiteral("select coalesce(to_char(v), to_char(d, "
                                                   "'YYYY-MM-DD HH24:MI:SS'), to_char(id)) from "
                                                   "zelta.tipos_w where id = %1")
                                        .arg(id));
    EXPECT_EQ(read.toString().replace(u',', u'.'), QString::fromLatin1(w.stored));
  }
  EXPECT_EQ(errorOf(*c, "update zelta.tipos_w set v = 999.999 where id = 1"), 1438);
  c->execute("insert into zelta.tipos_w (id) values (12.6)");
  EXPECT_EQ(c->scalar("select count(*) from zelta.tipos_w where id = 13").toInt(), 1);
}

}  // namespace
