// The stand-in ERP server objects: packages, the table function, the role.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "StatementFile.h"
#include "testsupport/FileBytes.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdb::Connection;

// The call with parameters is put in place as the function's query; with arguments read from
// the query around it, it runs through the table-valued function. Both give the same rows.
const char* const kRecebido =
    "select t.codigo_equipe_venda, t.codigo_representante, t.aliquota_comissao, "
    "t.sequencial_pedido, t.numero_tabela, t.valor_recebido, t.valor_comissao "
    "from table (zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(:codigo_empresa, "
    ":codigo_representante, :data_inicial, :data_final, :filtrar_equipe)) t "
    "order by t.sequencial_pedido";
const char* const kRecebidoCorrelated =
    "select t.codigo_equipe_venda, t.codigo_representante, t.aliquota_comissao, "
    "t.sequencial_pedido, t.numero_tabela, t.valor_recebido, t.valor_comissao "
    "from (select :codigo_empresa e, :codigo_representante r, :data_inicial a, :data_final b, "
    ":filtrar_equipe f from dual) p, "
    "table (zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(p.e, p.r, p.a, p.b, p.f)) t "
    "order by t.sequencial_pedido";

QStringList recebido(Connection& c, const char* sql, int agent, QDate from, QDate to, int filter) {
  zdb::Statement st = c.prepare(sql);
  st.bind("codigo_empresa", 1.0);
  st.bind("codigo_representante", double(agent));
  st.bind("data_inicial", from);
  st.bind("data_final", to);
  st.bind("filtrar_equipe", filter);
  QStringList rows;
  while (st.step()) {
    QStringList r;
    for (int i = 0; i < st.columnCount(); ++i)
      r << st.value(i).toString();
    rows << r.join(' ');
  }
  return rows;
}

TEST(TableFunction, ReceivedAmountsFollowTheReportsFilters) {
  for (const char* sql : {kRecebido, kRecebidoCorrelated}) {
    SCOPED_TRACE(sql);
    auto c = zdb::erp::openFixture({"companies", "teams", "commission", "received"}, "ANA");
    EXPECT_EQ(c->translate(sql).contains("zdb_ppl_ven111_recebido("), sql == kRecebidoCorrelated);
    const auto rows = [&](int agent, QDate from, QDate to, int filter) {
      return recebido(*c, sql, agent, from, to, filter);
    };
    const QDate march1(2026, 3, 1), march31(2026, 3, 31), april30(2026, 4, 30);
    // ANA: teams 10 and 20 with their orders; team 5 only her own orders (order 9 is DIEGO's).
    // The receipt of 31/03 16:00 falls on the last day and counts.
    EXPECT_EQ(rows(0, march1, march31, 0),
              QStringList({"10 101 2 1 100 500 10", "10 102 0 2 100 240 0"}));
    EXPECT_EQ(rows(102, march1, march31, 0), QStringList({"10 102 0 2 100 240 0"}));
    EXPECT_EQ(rows(0, march1, april30, 0),
              QStringList({"10 101 2 1 100 500 10", "10 101  1 200 240 0", "10 102 0 2 100 240 0",
                           "20 104 1.5 6 200 320 4.8"}));
    // Team filter: only the teams listed under key 10 of CLAUSULA_IN.
    c->execute("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (10, '20')");
    c->execute("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (11, '10')");
    EXPECT_EQ(rows(0, march1, april30, 1), QStringList({"20 104 1.5 6 200 320 4.8"}));
    // CARLOS may not see his team's orders: only those whose agent he is.
    c->setUser("carlos");
    EXPECT_EQ(rows(0, march1, march31, 0), QStringList({"10 102 0 2 100 240 0"}));
    c->setUser("BEATRIZ");  // in no team
    EXPECT_TRUE(rows(0, march1, april30, 0).isEmpty());
  }
}

// The function's rows keep their alias when ROWNUM numbers them.
TEST(TableFunction, RownumKeepsTheRowsAlias) {
  auto c = zdb::erp::openFixture({"companies", "teams", "commission", "received"}, "ANA");
  const char* const sql =
      "select t.sequencial_pedido from table (zelta_fin.pkg_conta_corrente_agente."
      "ppl_ven111_recebido(:codigo_empresa, :codigo_representante, :data_inicial, :data_final, "
      ":filtrar_equipe)) t where rownum < 2";
  EXPECT_EQ(recebido(*c, sql, 0, QDate(2026, 3, 1), QDate(2026, 3, 31), 0), QStringList({"1"}));
}

TEST(Packages, CompanyRightsAndPermission) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  c->execute(zdbtest::statementFile("SET_EMPRESA"), {{"empresa", 2.0}});
  EXPECT_EQ(c->scalar(zdbtest::statementFile("EmpresaAtual")), QVariant(qlonglong(2)));

  const QString rights = zdbtest::statementFile("SQL_DIREITOS");
  zdb::erp::setSetting(*c, "NO_INSERT", 1);
  zdb::erp::setSetting(*c, "NO_UPDATE", 2);
  zdb::Statement st = c->prepare(rights);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.value(0).toInt(), 1);
  EXPECT_EQ(st.value(1).toInt(), 2);
  EXPECT_EQ(st.value(2).toInt(), 0);
  zdb::erp::setSetting(*c, "NO_INSERT", QVariant());
  EXPECT_EQ(c->scalar(rights).toInt(), 0);

  EXPECT_EQ(c->scalar("select zelta.permissao_empresa(3) from dual").toInt(), 1);
  c->setUser("CARLOS");
  EXPECT_EQ(c->scalar("select zelta.permissao_empresa(3) from dual").toInt(), 0);
}

TEST(Packages, ErrorTranslationAndAccountingInconsistencies) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString translate = zdbtest::statementFile("mensagem_erro");
  EXPECT_EQ(c->scalar(translate, {{"1", "ORA-00001: unique constraint (X) violated"}}),
            QVariant("Registro já cadastrado!"));
  EXPECT_EQ(c->scalar(translate, {{"1", "ORA-20001: Pedido bloqueado pelo financeiro"}}),
            QVariant("Pedido bloqueado pelo financeiro"));
  EXPECT_EQ(c->scalar(translate, {{"1", QString()}}), QVariant());
  // No row for it: the engine's words in Portuguese, the code kept.
  EXPECT_EQ(c->scalar(translate, {{"1", "ORA-01476: divisor is equal to zero"}}),
            QVariant("ORA-01476: o divisor é igual a zero"));

  c->executeScript(
      "INSERT INTO INCONSISTENCIA_PENDENTE VALUES "
      "(1, '2026-03-10 00:00:00', 7, 'NF', '123', 'Conta contábil não informada')");
  const QString grava = zdbtest::statementFile("grava_inconsistencia");
  c->execute(grava);
  EXPECT_EQ(c->scalar("select count(*) from zelta_fis.inconsistencia_contabilizacao").toInt(), 1);
  c->execute(zdbtest::statementFile("zera_inconsistencia"));
  c->execute(grava);
  EXPECT_EQ(c->scalar("select count(*) from zelta_fis.inconsistencia_contabilizacao").toInt(), 0);
}

// A member or user row names a team that exists, on insert and on update; no team is allowed.
TEST(SeedKeys, TeamRowsNameATeam) {
  auto c = zdb::erp::openMemory("ANA");
  c->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda) "
      "values (1, 10)");
  c->execute(
      "insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, id_equipe_venda, "
      "codigo_representante) values (1, 1, 7)");
  c->execute(
      "insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, id_equipe_venda, "
      "codigo_representante) values (2, null, 8)");
  c->execute(
      "insert into zelta_ven.equipe_venda_usuario (id_equipe_venda_usuario, id_equipe_venda, "
      "username, visualiza_pedido_equipe) values (1, 1, 'ANA', 0)");
  const struct {
    const char* sql;
    const char* constraint;
  } kRefused[] = {
      {"insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, id_equipe_venda, "
       "codigo_representante) values (3, 9, 7)",
       "FK_EQUIPE_VENDA_MEMBRO"},
      {"update zelta_ven.equipe_venda_membro set id_equipe_venda = 9 where id_equipe_venda_membro "
       "= 1",
       "FK_EQUIPE_VENDA_MEMBRO"},
      {"insert into zelta_ven.equipe_venda_usuario (id_equipe_venda_usuario, id_equipe_venda, "
       "username, visualiza_pedido_equipe) values (2, 9, 'BIA', 0)",
       "FK_EQUIPE_VENDA_USUARIO"},
      {"update zelta_ven.equipe_venda_usuario set id_equipe_venda = 9", "FK_EQUIPE_VENDA_USUARIO"},
  };
  for (const auto& r : kRefused) {
    try {
      c->execute(QString::fromLatin1(r.sql));
      ADD_FAILURE() << r.sql << " was accepted";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 2291) << r.sql;
      EXPECT_EQ(e.message(),
                QStringLiteral("ORA-02291: integrity constraint (ZELTA_VEN.%1) violated - parent "
                               "key not found")
                    .arg(QLatin1String(r.constraint)))
          << r.sql;
    }
  }
  c->execute(
      "update zelta_ven.equipe_venda_membro set id_equipe_venda = 1 where "
      "id_equipe_venda_membro = 2");
  EXPECT_EQ(
      c->scalar("select count(*) from zelta_ven.equipe_venda_membro where id_equipe_venda = 1")
          .toInt(),
      2);
}

class RolePassword : public ::testing::Test {
 protected:
  void TearDown() override {
    qunsetenv("ZDB_ZELTA_USER_PASSWORD");
    qunsetenv("ZDB_ZELTA_USER_PASSWORD_FILE");
  }
};

TEST_F(RolePassword, ComesFromTheSettingAndNeverReachesTheLog) {
  const QByteArray secret = "K7Q2M9X4B1T8Z3W6R5P0N2V7L4C9J";
  qputenv("ZDB_ZELTA_USER_PASSWORD", secret);
  auto c = zdb::erp::openMemory("ANA");
  c->execute("SET ROLE ZELTA_USER IDENTIFIED BY " + QString::fromLatin1(secret));
  EXPECT_TRUE(c->roleEnabled("ZELTA_USER"));
  try {
    c->execute("SET ROLE ZELTA_USER IDENTIFIED BY WRONG" + QString::fromLatin1(secret));
    ADD_FAILURE() << "wrong password accepted";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 1979);
    EXPECT_FALSE(e.statement().contains(QString::fromLatin1(secret)));
    EXPECT_FALSE(QString(e.what()).contains(QString::fromLatin1(secret)));
  }
  const QString log = c->statementLog().join('\n');
  EXPECT_TRUE(log.contains("SET ROLE ZELTA_USER IDENTIFIED BY ********")) << log.toStdString();
  EXPECT_FALSE(log.contains(QString::fromLatin1(secret)));
  EXPECT_FALSE(c->lastErrorMessage().contains(QString::fromLatin1(secret)));
}

TEST_F(RolePassword, AFileReadableByOthersIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath("zelta_user.password");
  ASSERT_TRUE(testsupport::writeFileBytes(path, "SEGREDO123\n"));
  qputenv("ZDB_ZELTA_USER_PASSWORD_FILE", path.toUtf8());
  auto c = zdb::erp::openMemory("ANA");
  QFile::setPermissions(path,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  EXPECT_THROW(c->execute("SET ROLE ZELTA_USER IDENTIFIED BY SEGREDO123"), zdb::Error);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  c->execute("SET ROLE ZELTA_USER IDENTIFIED BY segredo123");
  EXPECT_TRUE(c->roleEnabled("ZELTA_USER"));
}

}  // namespace

// The server's messages as a server set to Brazilian Portuguese gives them.
TEST(Packages, EngineMessagesInPortuguese) {
  const struct {
    const char* engine;
    const char* shown;
  } cases[] = {
      {"ORA-00942: table or view does not exist (ZELTA.CLAUSULA_IN)",
       "ORA-00942: a tabela ou view não existe (ZELTA.CLAUSULA_IN)"},
      {"ORA-00001: unique constraint violated (UNIQUE constraint failed: equipe_venda.id)",
       "ORA-00001: restrição exclusiva violada"},
      {"ORA-00001: unique constraint (ZELTA_VEN.UK) violated",
       "ORA-00001: restrição exclusiva (ZELTA_VEN.UK) violada"},
      {"ORA-01114: IO error writing block to file main.db (no space left on device)",
       "ORA-01114: erro de E/S ao gravar o bloco no arquivo main.db (não há espaço livre no "
       "disco)"},
      {"ORA-02292: integrity constraint (ZELTA_VEN.FK) violated - child record found",
       "ORA-02292: restrição de integridade violada - registro filho localizado"},
      {"ORA-00900: invalid SQL statement (near \")\": syntax error)",
       "ORA-00900: instrução SQL inválida"},
      {"ORA-00600: internal error code, arguments: [file is not a database]",
       "ORA-00600: código de erro interno, argumentos: [o arquivo não é um banco de dados]"},
      {"ORA-00600: internal error code, arguments: [some engine words]",
       "ORA-00600: código de erro interno"},
      {"ORA-01031: insufficient privileges (ATTACH, DETACH, VACUUM and virtual tables)",
       "ORA-01031: privilégios insuficientes"},
      {"ORA-01013: user requested cancel of current operation",
       "ORA-01013: o usuário solicitou o cancelamento da operação atual"},
      // Cancelled by its time limit, not by the user.
      {"ORA-01013: user requested cancel of current operation (the statement ran longer than "
       "10 s)",
       "ORA-01013: a instrução foi cancelada por ultrapassar o tempo limite de 10 s"},
      {"ORA-01013: user requested cancel of current operation (the statement ran longer than "
       "0.3 s)",
       "ORA-01013: a instrução foi cancelada por ultrapassar o tempo limite de 0,3 s"},
      {"ORA-08004: sequence SQ_X.NEXTVAL exceeds MAXVALUE and cannot be instantiated",
       "ORA-08004: a sequência excede o valor máximo e não pode ser instanciada"},
      {"ORA-00911: invalid character", "ORA-00911: caractere inválido"},
      {"ORA-01706: user function result value was too large (over 64 MB)",
       "ORA-01706: o valor do resultado da função do usuário é grande demais"},
      {"ORA-01426: numeric overflow", "ORA-01426: estouro numérico"},
      {"ORA-00907: missing right parenthesis", "ORA-00907: parêntese direito não encontrado"},
      // The server's own text under a code, and what is no server error, stay as they are.
      {"ORA-01403: Nenhum pedido encontrado", "ORA-01403: Nenhum pedido encontrado"},
      {"ORA-20000: falha CTB_ONLINE", "ORA-20000: falha CTB_ONLINE"},
      {"Tipo de dado inválido!", "Tipo de dado inválido!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zdb::erp::inPortuguese(QString::fromUtf8(c.engine)), QString::fromUtf8(c.shown))
        << c.engine;
}

// Whatever a list filter's criterion makes the server raise (checked as the filter dialog checks
// it, then while the list reads its rows) reaches the user in Portuguese, through the dialog's
// translation and through the server's error function.
TEST(Packages, WhatACriterionRaisesIsToldInPortuguese) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const struct {
    const char* criterion;
    const char* shown;
  } cases[] = {
      {"NOME = 'X'", "ORA-00904: \"NOME\": identificador inválido"},
      {"X.NOME = 1", "ORA-00904: \"X.NOME\": identificador inválido"},
      {"FOO(DESCRICAO) = 1", "ORA-00904: \"FOO\": identificador inválido"},
      {"DESCRICAO = = 1", "ORA-00936: expressão ausente"},
      {"DESCRICAO = 1 /* x", "ORA-00900: fim de comentário não encontrado"},
      {"(DESCRICAO = 'X'", "ORA-00907: parêntese direito não encontrado"},
      {"DESCRICAO = 'X')", "ORA-00907: parêntese esquerdo não encontrado"},
      {"DESCRICAO = 'X", "ORA-01756: o string entre aspas não foi encerrado adequadamente"},
      {"DESCRICAO = 'X'; DELETE FROM ZELTA_VEN.EQUIPE_VENDA",
       "ORA-00933: o comando SQL não foi encerrado adequadamente"},
      {"`X` = 1", "ORA-00911: caractere inválido"},
      {"DESCRICAO = :X", "ORA-01008: nem todas as variáveis são limitadas (X)"},
      {"NVL(DESCRICAO) = 'X'", "ORA-00909: número inválido de argumentos (NVL)"},
      {"SUBSTR(DESCRICAO) = 'X'", "ORA-00909: número inválido de argumentos (SUBSTR)"},
      {"DECODE(DESCRICAO) = 1", "ORA-00938: não há argumentos suficientes para a função (DECODE)"},
      {"DESCRICAO IN (SELECT X FROM ZELTA.NADA)",
       "ORA-00942: a tabela ou view não existe (ZELTA.NADA)"},
      {"DESCRICAO(+) = 'X'", "ORA-03001: recurso não implementado"},
      {"SYSDATE * 2 > 1", "ORA-00932: tipos de dados inconsistentes"},
      {"SYSDATE + SYSDATE > 1", "ORA-00975: não é permitido data + data"},
      {"1 / 0 = 1", "ORA-01476: o divisor é igual a zero"},
      {"TO_NUMBER(DESCRICAO) = 1", "ORA-01722: número inválido"},
      {"TO_CHAR(1, 'ABC') = 'X'", "ORA-01481: modelo de formato de número inválido"},
      {"DESCRICAO || RPAD('X', 4000, 'X') = 'A'",
       "ORA-01489: o resultado da concatenação de strings é longo demais"},
      {"TO_DATE(DESCRICAO, 'DD/MM/YYYY') < SYSDATE",
       "ORA-01858: foi encontrado um caractere não numérico onde era esperado um numérico"},
      {"TO_DATE('32/01/2026', 'DD/MM/YYYY') < SYSDATE",
       "ORA-01847: o dia do mês deve estar entre 1 e o último dia do mês"},
      {"TO_DATE('31/02/2026', 'DD/MM/YYYY') < SYSDATE",
       "ORA-01839: data inválida para o mês especificado"},
      {"TO_DATE('10/13/2026', 'DD/MM/YYYY') < SYSDATE", "ORA-01843: mês inválido"},
      {"TO_DATE('10/10', 'DD/MM/YYYY') < SYSDATE",
       "ORA-01840: o valor de entrada não é longo o suficiente para o formato de data"},
      {"TO_DATE('10/10/2026 10', 'DD/MM/YYYY') < SYSDATE",
       "ORA-01830: a imagem do formato de data termina antes de converter toda a string de "
       "entrada"},
      {"TO_DATE('10/10/0000', 'DD/MM/YYYY') < SYSDATE",
       "ORA-01841: o ano (completo) deve estar entre -4713 e +9999, e não deve ser 0"},
      {"TO_DATE('25:00', 'HH24:MI') < SYSDATE", "ORA-01850: a hora deve estar entre 0 e 23"},
      {"TO_DATE('10:61', 'HH24:MI') < SYSDATE", "ORA-01851: os minutos devem estar entre 0 e 59"},
      // What the server does not have is refused by its name.
      {"DESCRICAO COLLATE FOO = 'X'", "ORA-03001: recurso não implementado (COLLATE)"},
      {"ID_EQUIPE_VENDA IN (SELECT ID_EQUIPE_VENDA FROM ZELTA_VEN.EQUIPE_VENDA INDEXED BY NADA)",
       "ORA-03001: recurso não implementado (INDEXED)"},
      {"EXISTS (SELECT SUM(1) OVER W FROM dual)", "ORA-03001: recurso não implementado (WINDOW)"},
      {"EXISTS (SELECT 1 FROM dual LIMIT 1)", "ORA-03001: recurso não implementado (LIMIT)"},
      {"EXISTS (WITH RECURSIVE R(N) AS (SELECT 1 FROM dual) SELECT 1 FROM R)",
       "ORA-03001: recurso não implementado (RECURSIVE)"},
      // What SQLite refuses: the server's code where it has one, else the reason.
      {"EXISTS (SELECT NTILE(0) OVER (ORDER BY 1) FROM dual)",
       "ORA-01428: o argumento de NTILE está fora da faixa"},
      {"EXISTS (SELECT NTH_VALUE(1, 0) OVER () FROM dual)",
       "ORA-01428: o argumento de NTH_VALUE está fora da faixa"},
      {"LIKELIHOOD(DESCRICAO = 'X', 2)", "ORA-00904: \"LIKELIHOOD\": identificador inválido"},
      {"ID_EQUIPE_VENDA IN (SELECT 1, 2 FROM dual)", "ORA-00913: valores demais"},
      {"(ID_EQUIPE_VENDA, 1) IN (SELECT 1 FROM dual)", "ORA-00947: valores insuficientes"},
      {"(ID_EQUIPE_VENDA, 1) = 1", "ORA-00920: operador relacional inválido"},
      {"ID_EQUIPE_VENDA IN (SELECT 1 FROM dual UNION SELECT 1, 2 FROM dual)",
       "ORA-01789: o bloco de consulta tem um número incorreto de colunas de resultado"},
      {"EXISTS (SELECT 1 FROM dual ORDER BY 5)", "ORA-00907: parêntese direito não encontrado"},
      {"EXISTS (SELECT 1 FROM (SELECT 1 FROM dual ORDER BY 5))",
       "ORA-01785: o item ORDER BY deve ser o número de uma expressão da lista SELECT"},
      {"EXISTS (WITH T(A, B) AS (SELECT 1 FROM dual) SELECT * FROM T)",
       "ORA-32038: o número de nomes de coluna da cláusula WITH não corresponde ao número de "
       "elementos da lista de seleção"},
      {"EXISTS (WITH R(N) AS (SELECT 1 FROM dual UNION ALL SELECT R.N FROM R, R S) "
       "SELECT 1 FROM R)",
       "ORA-32042: a cláusula WITH recursiva deve fazer referência a si mesma apenas uma vez"},
      {"EXISTS (SELECT COUNT(*) OVER (ORDER BY DUMMY ROWS BETWEEN -1 PRECEDING AND CURRENT ROW) "
       "FROM dual)",
       "ORA-00600: código de erro interno, argumentos: [o deslocamento da janela deve ser um "
       "número não negativo]"},
      {"EXISTS (SELECT COUNT(*) OVER (ORDER BY DUMMY ROWS BETWEEN CURRENT ROW AND 1 PRECEDING) "
       "FROM dual)",
       "ORA-00600: código de erro interno, argumentos: [intervalo de janela não suportado]"},
      {"EXISTS (SELECT COUNT(*) OVER (ROWS 1 PRECEDING) FROM dual)",
       "ORA-30485: expressão ORDER BY ausente na especificação da janela"},
      {"EXISTS (SELECT 1 FROM dual GROUP BY 5)",
       "ORA-00600: código de erro interno, argumentos: [o número de coluna do GROUP BY está fora "
       "da faixa]"},
      {"EXISTS (WITH C0 AS (SELECT 1 X FROM dual), C1 AS (SELECT 1 X FROM C0 A, C0 B), C2 AS "
       "(SELECT 1 X FROM C1 A, C1 B), C3 AS (SELECT 1 X FROM C2 A, C2 B), C4 AS (SELECT 1 X FROM "
       "C3 A, C3 B), C5 AS (SELECT 1 X FROM C4 A, C4 B), C6 AS (SELECT 1 X FROM C5 A, C5 B), C7 AS "
       "(SELECT 1 X FROM C6 A, C6 B), C8 AS (SELECT 1 X FROM C7 A, C7 B), C9 AS (SELECT 1 X FROM "
       "C8 A, C8 B), C10 AS (SELECT 1 X FROM C9 A, C9 B), C11 AS (SELECT 1 X FROM C10 A, C10 B), "
       "C12 AS (SELECT 1 X FROM C11 A, C11 B), C13 AS (SELECT 1 X FROM C12 A, C12 B), C14 AS "
       "(SELECT 1 X FROM C13 A, C13 B), C15 AS (SELECT 1 X FROM C14 A, C14 B), C16 AS (SELECT 1 X "
       "FROM C15 A, C15 B), C17 AS (SELECT 1 X FROM C16 A, C16 B) SELECT 1 FROM C17)",
       "ORA-00600: código de erro interno, argumentos: [referências demais a DUAL]"},
  };
  const QString list = "select * from zelta_ven.equipe_venda";
  for (const auto& k : cases) {
    const QString criterion = QString::fromUtf8(k.criterion);
    QString raised, english;
    try {
      for (const QString& where : {"(" + criterion + ") and 1 = 0", "(" + criterion + ")"}) {
        zdb::Statement st = c->prepare("SELECT * FROM ( " + list + ") X where " + where);
        while (st.step()) {
        }
      }
    } catch (const zdb::Error& e) {
      raised = e.message();
      english = e.text();
    }
    ASSERT_FALSE(raised.isEmpty()) << k.criterion << ": no error";
    EXPECT_EQ(zdb::erp::inPortuguese(raised), QString::fromUtf8(k.shown)) << k.criterion;
    const QString server =
        c->scalar("select zelta.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", raised}})
            .toString();
    EXPECT_FALSE(server.isEmpty() || server.contains(english))
        << k.criterion << ": " << server.toStdString();
  }
}
