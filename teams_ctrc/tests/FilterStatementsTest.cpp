#include <gtest/gtest.h>

#include "teams_ctrc/Filtro.h"

using namespace filtro;

TEST(FilterStatements, ConditionFromCriterionAndExtra) {
  const struct {
    QString criterio, extra, esperado;
  } casos[] = {
      {"", "", ""},
      {"  ", "\t", ""},
      {"A = 1", "", "(A = 1)"},
      {"", "B = 2", "(B = 2)"},
      {" A = 1 ", "B = 2", "( A = 1 ) AND (B = 2)"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Condicao(c.criterio, c.extra), c.esperado) << c.criterio.toStdString();
}

TEST(FilterStatements, SortTextAndTheStatements) {
  EXPECT_EQ(Ordenacao({"NOME", "CODIGO desc"}), "NOME,\"CODIGO\" desc");
  // Names that are not plain identifiers, and the quoted name a title click remembers.
  EXPECT_EQ(Ordenacao({"Razão Social", "\"NOME\"", "a\"b desc"}),
            "\"Razão Social\",\"NOME\",\"a\"\"b\" desc");
  EXPECT_EQ(Resultado("select 1 from dual", "", ""), "SELECT * FROM ( select 1 from dual) X");
  EXPECT_EQ(Verificacao("select 1 from dual", "", ""),
            "SELECT * FROM ( select 1 from dual) X where 1 = 0");
  EXPECT_EQ(Resultado("B", " (A = 1) ", "NOME"),
            "SELECT * FROM ( B) X where (A = 1)/* Clausula ORDER BY */ order by NOME");
  EXPECT_EQ(Verificacao("B", "(A = 1)", "NOME"),
            "SELECT * FROM ( B) X where (A = 1) and 1 = 0/* Clausula ORDER BY */ order by NOME");
}

TEST(FilterStatements, ValuesAndNames) {
  EXPECT_EQ(Literal("OLHO D'AGUA"), "'OLHO D''AGUA'");
  for (const char* n : {"12.5", "-3", "+7", "0"})
    EXPECT_TRUE(NumeroSimples(n)) << n;
  for (const char* n : {"1 OR 1=1", "1,5", ".5", "5.", "", "1e3"})
    EXPECT_FALSE(NumeroSimples(n)) << n;
}

// What it may call is the engine's to refuse (the list form's tests); here: one condition.
TEST(FilterStatements, CriterionStaysOneCondition) {
  for (const char* aceito :
       {"\"NOME\" like 'A%'", "(A = 1) OR (B IN (SELECT X FROM DUAL))", "X = 'a; drop table t'",
        "\"DELETE\" = 1", "UPPER(NOME) = 'UPDATE'", "X = '`[?$#@'", ""})
    EXPECT_EQ(CriterioRecusado(aceito), "") << aceito;
  const QString recusados[] = {"1=1; DELETE FROM ZELTA_VEN.EQUIPE_VENDA",
                               "1=1) UNION SELECT * FROM (SELECT 1", "(A = 1", "A = 1 -- resto",
                               "A /* x */ = 1", "A = 'aberto",
                               // Read by the engine as names and parameters, not as texts.
                               "`a'` = 1; DELETE FROM T; SELECT `'`", "[a'] = 1 -- ']", "A = ?1",
                               "@a(') = 1", QStringLiteral("A = 1") + QChar(0) + "; DELETE FROM T"};
  for (const QString& recusado : recusados)
    EXPECT_NE(CriterioRecusado(recusado), "") << recusado.toStdString();
}
