// The Oracle dialect over SQLite: translation rules, binding, blocks, errors.
#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QTemporaryDir>

#include "ColumnIndex.h"
#include "ErrorCode.h"
#include "StatementFile.h"
#include "zdb/Connection.h"
#include "zdb/DateText.h"
#include "zdb/Erp.h"

namespace {

using zdb::Connection;
using zdbtest::errorCode;

std::unique_ptr<Connection> fresh() {
  return zdb::erp::openMemory("ana");
}

struct ScalarCase {
  const char* sql;
  QVariant expected;
};

TEST(Adapter, FunctionsGiveTheServersResults) {
  const ScalarCase cases[] = {
      {"select to_char(1,'09') from dual", " 01"},
      {"select to_char(-1,'09') from dual", "-01"},
      {"select to_char(12,'09') from dual", " 12"},
      {"select to_char(123,'09') from dual", "###"},
      {"select to_char(0,'99') from dual", "  0"},
      {"select to_char(7,'FM00000') from dual", "00007"},
      {"select to_char(1234.5,'FM9G990D00') from dual", "1.234,50"},
      {"select to_char(2.5,'FM990') from dual", "3"},
      // The decimal the server holds, rounded there: not the double's 3.4499999999999997.
      {"select to_char(1.15*3,'FM990D0') from dual", "3,5"},
      {"select to_char(-1.15*3,'FM990D0') from dual", "-3,5"},
      {"select to_char(0.1+0.2,'FM0D00') from dual", "0,30"},
      {"select to_char(1.005,'FM0D00') from dual", "1,01"},
      {"select to_char(0.285,'FM0D00') from dual", "0,29"},
      {"select to_char(-0.285,'FM0D00') from dual", "-0,29"},
      {"select to_char(9.96,'FM90D0') from dual", "10,0"},
      {"select to_char(0.04,'FM90D0') from dual", "0,0"},
      {"select to_char(-0.04,'FM90D0') from dual", "0,0"},
      {"select to_char(0.05,'FM90') from dual", "0"},
      {"select to_char(0.5,'FM90') from dual", "1"},
      {"select to_char(12) from dual", "12"},
      {"select to_char(to_date('05/01/2026','dd/mm/yyyy'),'dd/mm/yyyy hh24:mi:ss') from dual",
       "05/01/2026 00:00:00"},
      {"select to_date('15-03-2026','dd/mm/yyyy') from dual", "2026-03-15 00:00:00"},
      {"select to_date('2026.03.15 7:05','yyyy-mm-dd hh24:mi') from dual", "2026-03-15 07:05:00"},
      {"select to_date('15/03/2026') from dual", "2026-03-15 00:00:00"},
      {"select trunc(to_date('15/03/2026 14:30','dd/mm/yyyy hh24:mi')) from dual",
       "2026-03-15 00:00:00"},
      {"select trunc(to_date('15/03/2026','dd/mm/yyyy'),'MM') from dual", "2026-03-01 00:00:00"},
      {"select trunc('2028-02-29 23:59:59') from dual", "2028-02-29 00:00:00"},
      {"select trunc('0001-01-01') from dual", "0001-01-01 00:00:00"},
      {"select trunc('2026-12-31 10:30:59') from dual", "2026-12-31 00:00:00"},
      {"select trunc(12.789, 1) from dual", 12.7},
      {"select trunc(-12.7) from dual", qlonglong(-12)},
      {"select to_number('12,5') from dual", 12.5},
      {"select to_number(' 42 ') from dual", qlonglong(42)},
      {"select to_number('-0012') from dual", qlonglong(-12)},
      {"select to_number('+7') from dual", qlonglong(7)},
      {"select to_number('999999999999999') from dual", qlonglong(999999999999999)},
      {"select to_number('-1234567890123456') from dual", qlonglong(-1234567890123456)},
      {"select decode(null, null, 'null matches', 'no') from dual", "null matches"},
      {"select decode(2, 1, 'um', 2, 'dois', 'outro') from dual", "dois"},
      {"select decode(3, 1, 'um', 'outro') from dual", "outro"},
      {"select decode(3, 1, 'um') from dual", QVariant()},
      {"select nvl(null, 5) from dual", qlonglong(5)},
      {"select upper('joão') from dual", "JOÃO"},
      {"select lower('AÇÃO') from dual", "ação"},
      {"select case when 'Abc' like 'a%' then 1 else 0 end from dual", qlonglong(0)},
      {"select case when 'Abc' like 'A%' then 1 else 0 end from dual", qlonglong(1)},
      {"select lpad(7, 5, 0) from dual", "00007"},
      {"select lpad(codigo, 15, 0) from (select 12 codigo from dual)", "000000000000012"},
      {"select lpad('abcdef', 3) from dual", "abc"},
      {"select rpad('ab', 4, '*') from dual", "ab**"},
      {"select 10/4 from dual", 2.5},
      {"select user from dual", "ANA"},
      {"select '-- no comment; :x' from dual", "-- no comment; :x"},
      {"select 'user' /* user */ from dual", "user"},
      {"select ZELTA.PKG_ZELTA.GET_EMPRESA from dual", QVariant()},
      // Concatenation skips NULL and writes numbers as the server does.
      {"select 101||' '||null||'x' agente from dual", "101 x"},
      {"select '('||to_char(2,'09')||') '||1.5 from dual", "( 02) 1,5"},
      {"select null||null from dual", QVariant()},
      {"select case when 'a'||'b' = 'ab' then 'sim' else 'nao' end from dual", "sim"},
  };
  auto c = fresh();
  for (const ScalarCase& k : cases) {
    SCOPED_TRACE(k.sql);
    QVariant v;
    try {
      v = c->scalar(k.sql);
    } catch (const zdb::Error& e) {
      ADD_FAILURE() << e.message().toStdString();
      continue;
    }
    EXPECT_EQ(v, k.expected) << v.toString().toStdString();
  }
}

TEST(Adapter, BadConversionsRaiseServerErrors) {
  const struct {
    const char* sql;
    int code;
  } cases[] = {
      {"select to_date('31/02/2026','dd/mm/yyyy') from dual", 1839},
      {"select to_date('15/13/2026','dd/mm/yyyy') from dual", 1843},
      {"select to_date('xx/03/2026','dd/mm/yyyy') from dual", 1858},
      {"select to_date('15/03/2026 10','dd/mm/yyyy') from dual", 1830},
      {"select to_number('12.5') from dual", 1722},
      {"select to_number('abc') from dual", 1722},
      {"select to_number('12a') from dual", 1722},
      {"select to_number('-') from dual", 1722},
  };
  auto c = fresh();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    EXPECT_EQ(errorCode(*c, k.sql), k.code);
  }
}

TEST(Adapter, ParametersAreNamedWithoutCaseAndBoundOncePerName) {
  auto c = fresh();
  zdb::Statement st = c->prepare(
      "select :Empresa + :EMPRESA soma, nvl(:texto, 'nulo') t, ':nao' s from dual where :empresa > "
      "0");
  ASSERT_EQ(st.paramCount(), 2);
  EXPECT_EQ(st.paramName(0), "Empresa");
  EXPECT_EQ(st.paramName(1), "texto");
  EXPECT_EQ(st.paramIndex(":TEXTO"), 1);
  st.bind("empresa", 2);
  st.bind("Texto", QString(""));  // '' is NULL
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.value(0), QVariant(qlonglong(4)));
  EXPECT_EQ(st.value(1), QVariant("nulo"));
  EXPECT_EQ(st.value(2), QVariant(":nao"));
  // A new value re-runs the statement from the start.
  st.bind("EMPRESA", 5);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.value(0), QVariant(qlonglong(10)));

  try {
    st.bind("outro", 1);
    ADD_FAILURE() << "unknown parameter accepted";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 1036);
  }
  // An unsigned value past 64 signed bits is that number, not one wrapped below zero.
  zdb::Statement big = c->prepare("select :n from dual where :n > 0");
  big.bind("n", QVariant::fromValue(std::numeric_limits<quint64>::max()));
  ASSERT_TRUE(big.step());
  EXPECT_DOUBLE_EQ(big.value(0).toDouble(), 18446744073709551615.0);
  zdb::Statement unbound = c->prepare("select :a from dual");
  try {
    unbound.step();
    ADD_FAILURE() << "unbound parameter accepted";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 1008);
  }
}

TEST(Adapter, DeleteWithoutFromRemovesOnlyItsKey) {
  auto c = fresh();
  c->executeScript("INSERT INTO CLAUSULA_IN (CHAVE, CARACTER) VALUES (10,'1'),(10,'2'),(11,'3')");
  zdb::Statement st = c->prepare("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave");
  st.bind("Chave", 10);
  EXPECT_EQ(st.execute(), 2);
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 1);
}

TEST(Adapter, TextIntoNumberOrDateColumnsIsConvertedInSessionFormat) {
  auto c = fresh();
  const QString insert = zdbtest::statementFile("InsereClausulaIn");
  c->execute(insert.arg("NUMERO ) "), {{"CHAVE", 1}, {"DADOS", "12,5"}});
  c->execute(insert.arg("DATA )"), {{"CHAVE", 1}, {"DADOS", "15/03/2026 10:20:30"}});
  c->execute(insert.arg("CARACTER ) "), {{"CHAVE", 1}, {"DADOS", "12"}});
  EXPECT_EQ(c->scalar("select sum(numero) from zelta.clausula_in").toDouble(), 12.5);
  EXPECT_EQ(c->scalar("select max(data) from zelta.clausula_in"), QVariant("2026-03-15 10:20:30"));
  EXPECT_EQ(c->scalar("select max(caracter) from zelta.clausula_in"), QVariant("12"));
  EXPECT_EQ(errorCode(*c, "INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 'doze')"),
            1722);
}

TEST(Adapter, BlocksRunInASavepointAndNeverCommitTheHostsTransaction) {
  auto c = fresh();
  c->beginTransaction();
  c->execute("INSERT INTO zelta.CLAUSULA_IN (CHAVE, CARACTER) VALUES (1, 'host')");
  zdb::Statement set = c->prepare(zdbtest::statementFile("SET_EMPRESA"));
  set.bind("empresa", 2.0);
  set.execute();
  EXPECT_EQ(c->company(), QVariant(qlonglong(2)));
  EXPECT_TRUE(c->inTransaction());

  // A failing block undoes its own statements only.
  QString msg;
  EXPECT_EQ(errorCode(*c,
                      "BEGIN DELETE zelta.clausula_in; INSERT INTO zelta.clausula_in (chave) "
                      "VALUES (NULL); END;",
                      &msg),
            1400)
      << msg.toStdString();
  EXPECT_TRUE(c->inTransaction());
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 1);
  c->rollback();
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 0);

  // Outside a transaction the block's work stands on its own.
  c->execute(zdbtest::statementFile("zera_inconsistencia"));
  EXPECT_FALSE(c->inTransaction());
}

TEST(Adapter, SequencesAreNotGivenBackByARollback) {
  const QString next = zdbtest::statementFile("ProximoSequencial");
  QTemporaryDir dir;
  qint64 first = 0;
  {
    auto c = Connection::open(dir.filePath("erp"), true);
    c->beginTransaction();
    first = c->scalar(next.arg("ZELTA_VEN.SQ_EQUIPE_VENDA")).toLongLong();
    c->rollback();
    EXPECT_EQ(c->scalar(next.arg("ZELTA_VEN.SQ_EQUIPE_VENDA")).toLongLong(), first + 1);
  }
  auto again = Connection::open(dir.filePath("erp"));
  EXPECT_EQ(again->scalar("select zelta_ven.sq_equipe_venda.nextval from dual").toLongLong(),
            first + 2);
  EXPECT_EQ(errorCode(*again, next.arg("ZELTA_VEN.SQ_NAO_EXISTE")), 2289);
}

// At its maximum a sequence refuses, in memory and in a folder alike, and keeps refusing.
TEST(Adapter, ASequenceAtItsMaximumRaisesOra08004) {
  QTemporaryDir dir;
  std::unique_ptr<Connection> connections[] = {zdb::erp::openMemory("ana"),
                                               Connection::open(dir.filePath("erp"), true)};
  for (auto& c : connections) {
    SCOPED_TRACE(c->path().toStdString());
    c->executeScript("SELECT zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA', 9223372036854775806)");
    EXPECT_EQ(c->scalar("SELECT ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL FROM DUAL").toLongLong(),
              std::numeric_limits<qint64>::max());
    for (int i = 0; i < 2; ++i) {
      try {
        c->scalar("SELECT ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL FROM DUAL");
        ADD_FAILURE() << "gave a value past MAXVALUE";
      } catch (const zdb::Error& e) {
        EXPECT_EQ(e.message(),
                  "ORA-08004: sequence ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL exceeds MAXVALUE and "
                  "cannot be instantiated");
      }
      EXPECT_THROW(c->nextValue("ZELTA_VEN.SQ_EQUIPE_VENDA"), zdb::Error);
    }
    EXPECT_EQ(c->scalar("SELECT ZELTA_VEN.SQ_EQUIPE_VENDA.CURRVAL FROM DUAL").toLongLong(),
              std::numeric_limits<qint64>::max());
  }
}

TEST(Adapter, SysdateIsLocalTimeWithTheSessionsOffset) {
  auto c = fresh();
  zdb::Statement st = c->prepare(zdbtest::statementFile("DataHoraServidor"));
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.columnName(0), "Data");
  EXPECT_EQ(st.columnType(0), zdb::FieldType::Date);
  // Whole seconds, between two reads of the local clock.
  auto within = [](const QDateTime& t, const QDateTime& from, const QDateTime& to) {
    return from.addMSecs(-from.time().msec()) <= t && t <= to;
  };
  QDateTime before = QDateTime::currentDateTime(), now, back;
  ASSERT_TRUE(zdb::parseDateText(st.asText(0), now));
  QDateTime after = QDateTime::currentDateTime();
  EXPECT_TRUE(within(now, before, after)) << now.toString().toStdString();
  c->setClockOffset(-86400);
  before = QDateTime::currentDateTime();
  ASSERT_TRUE(zdb::parseDateText(c->scalar("SELECT SYSDATE FROM DUAL").toString(), back));
  after = QDateTime::currentDateTime();
  EXPECT_TRUE(within(back, before.addSecs(-86400), after.addSecs(-86400)))
      << back.toString().toStdString();
}

TEST(Adapter, OneStatementPerCallAndUnsupportedConstructsAreNamed) {
  auto c = fresh();
  QString msg;
  EXPECT_EQ(errorCode(*c, "select 1 from dual; delete zelta.clausula_in", &msg), 933);
  EXPECT_EQ(errorCode(*c, "select 1 from dual;"), 0);
  EXPECT_EQ(errorCode(*c, "BEGIN ZELTA.SET_NLS_PARAMETERS; END; select 1 from dual"), 933);

  EXPECT_EQ(errorCode(*c,
                      "select 1 from zelta_fis.empresa e, zelta_ven.parametros p "
                      "where e.codigo_empresa = p.codigo_empresa and rownum < 2",
                      &msg),
            3001);
  EXPECT_TRUE(msg.contains("ROWNUM")) << msg.toStdString();
  EXPECT_EQ(errorCode(*c,
                      "select 1 from zelta_fis.empresa e, zelta_ven.parametros p "
                      "where e.codigo_empresa = p.codigo_empresa (+) and rownum < 2",
                      &msg),
            3001);
  EXPECT_TRUE(msg.contains("(+)")) << msg.toStdString();
  EXPECT_EQ(errorCode(*c, "select nvl(e.uf (+), 'x') from zelta_fis.empresa e", &msg), 3001);
  EXPECT_EQ(errorCode(*c, "select zelta.pkg_nada.funcao(1) from dual", &msg), 904);
  EXPECT_TRUE(msg.contains("ZELTA.PKG_NADA.FUNCAO")) << msg.toStdString();
  EXPECT_EQ(errorCode(*c, "BEGIN x := 1; END;", &msg), 3001);
  // Double quotes make identifiers, never strings.
  EXPECT_EQ(errorCode(*c, "select \"texto\" from dual", &msg), 904);
}

TEST(Adapter, OuterJoinsBecomeLeftJoinsAlsoInsideWrappedSelects) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString sql = "SELECT * FROM (\n" + zdbtest::statementFile("Q_Equipe") +
                      "\n)\n/* Clausula WHERE */\nWHERE Upper(\"DESCRICAO\") LIKE :p\n/* "
                      "Clausula ORDER BY */";
  zdb::Statement st = c->prepare(sql);
  EXPECT_TRUE(st.translated().contains("LEFT JOIN GRUPO_REGIAO_VENDA G ON"))
      << st.translated().toStdString();
  st.bind("p", "EQUIPE%");
  const int descricao = zdbtest::columnIndex(st, "DESCRICAO");
  const int grupo = zdbtest::columnIndex(st, "GRUPO");
  QStringList rows;
  while (st.step())
    rows << st.asText(descricao) + "/" + st.asText(grupo);
  EXPECT_EQ(rows, QStringList({"EQUIPE SUL/SUL", "EQUIPE NORTE/", "EQUIPE ATACADO/SUL"}));
}

TEST(Adapter, ColumnsCarryServerNamesAndFieldTypes) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  zdb::Statement st = c->prepare(
      "select e.codigo_empresa, e.razao_social nome, e.logotipo, 1.5 \"Taxa\", "
      "nvl(e.codigo_empresa, 0), i.descricao_erro, i.data, user "
      "from zelta_fis.empresa e, zelta_fis.inconsistencia_contabilizacao i "
      "where e.codigo_empresa = i.codigo_empresa (+) and e.codigo_empresa = 1");
  const QStringList names{"CODIGO_EMPRESA",          "NOME",           "LOGOTIPO", "Taxa",
                          "NVL(E.CODIGO_EMPRESA,0)", "DESCRICAO_ERRO", "DATA",     "USER"};
  ASSERT_EQ(st.columnCount(), names.size());
  for (int i = 0; i < st.columnCount(); ++i)
    EXPECT_EQ(st.columnName(i), names[i]);
  ASSERT_TRUE(st.step());
  using zdb::FieldType;
  const FieldType types[] = {FieldType::Integer, FieldType::String,  FieldType::Blob,
                             FieldType::Float,   FieldType::Integer, FieldType::Memo,
                             FieldType::Date,    FieldType::String};
  for (int i = 0; i < st.columnCount(); ++i)
    EXPECT_EQ(st.columnType(i), types[i]) << i;
  EXPECT_EQ(st.columnSize(1), 100);
  EXPECT_EQ(st.asBlob(2).left(2), QByteArray("BM"));
}

TEST(Adapter, HandlesStayValidUntilTheOwnerCloses) {
  auto c = fresh();
  zdb::Handle h = c->handle();
  EXPECT_EQ(Connection::fromHandle(h), c.get());
  c.reset();
  EXPECT_EQ(Connection::fromHandle(h), nullptr);
}

}  // namespace
