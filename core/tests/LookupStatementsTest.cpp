#include <gtest/gtest.h>

#include "core/Pesquisa.h"

using namespace pesquisa;

namespace {

const QString kFiltro = QStringLiteral("WHERE Upper(\"NOME\") LIKE :PARAMETRO_PESQUISA");

TEST(LookupStatements, WrapperCarriesTheCallersSelectAndTheTrimmedQuotedOrderColumn) {
  EXPECT_EQ(MontaInvolucro(QStringLiteral("select a\nfrom t"), QStringLiteral("  NOME  ")),
            (QStringList{"SELECT * FROM (", "select a\nfrom t", ")", MarcaWhere, MarcaOrderBy,
                         "ORDER BY \"NOME\""}));
  EXPECT_EQ(MontaInvolucro(QStringLiteral("select 1 from dual"), QStringLiteral("   ")).last(),
            MarcaOrderBy);
  EXPECT_EQ(MontaInvolucro(QStringLiteral("x"), QStringLiteral("a\"b")).last(),
            QStringLiteral("ORDER BY \"a\"\"b\""));
}

TEST(LookupStatements, PredicadoTrimsAndPlacesTheWildcards) {
  struct Caso {
    const char* operador;
    const char* valor;
    const char* comparacao;
    const char* ligado;
  };
  const Caso casos[] = {
      {"Contendo", "  ana ", "LIKE", "%ana%"},
      {"Iniciado", "ana", "LIKE", "ana%"},
      {"Finalizado", "ana", "LIKE", "%ana"},
      {"Contendo", "", "LIKE", "%%"},
      {"=", " 10 ", "=", "10"},
      {"<>", "a_b%", "<>", "a_b%"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.operador);
    const Comparacao r = Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
    EXPECT_EQ(r.operador, QString::fromUtf8(c.comparacao));
    EXPECT_EQ(r.valor, QString::fromUtf8(c.ligado));
  }
}

TEST(LookupStatements, SearchesReplaceTheOneFilterLineAndBindTheValue) {
  QStringList linhas = MontaInvolucro(QStringLiteral("select * from t"), QStringLiteral("NOME"));
  EXPECT_EQ(AplicaFiltro(linhas, "NOME", "Contendo", "  ana ", Letras::Maiusculas), "%ANA%");
  EXPECT_EQ(AplicaFiltro(linhas, "NOME", "Contendo", "ana' or 1=1 --", Letras::Maiusculas),
            "%ANA' OR 1=1 --%");
  EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", "select * from t", ")", MarcaWhere, kFiltro,
                                 MarcaOrderBy, "ORDER BY \"NOME\""}))
      << "two searches leave one filter line, the typed text never enters the statement";

  struct Caso {
    Letras letras;
    const char* linha;
    const char* valor;
  };
  const Caso casos[] = {
      {Letras::Minusculas, "WHERE Lower(\"NO\"\"ME\") = :PARAMETRO_PESQUISA", "ána"},
      {Letras::Identico, "WHERE \"NO\"\"ME\" = :PARAMETRO_PESQUISA", "Ána"},
      {Letras::Maiusculas, "WHERE Upper(\"NO\"\"ME\") = :PARAMETRO_PESQUISA", "ÁNA"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(AplicaFiltro(linhas, "NO\"ME", "=", "Ána", c.letras), QString::fromUtf8(c.valor));
    EXPECT_EQ(linhas[4], QString::fromUtf8(c.linha));
  }
}

TEST(LookupStatements, TitleClickAfterASearchKeepsTheFilterAndReplacesTheOrder) {
  QStringList linhas = MontaInvolucro(QStringLiteral("select * from t"));
  AplicaFiltro(linhas, "NOME", "Contendo", "a", Letras::Maiusculas);
  AplicaOrdem(linhas, "CODIGO");
  AplicaOrdem(linhas, "NOME");
  AplicaOrdem(linhas, "NOME");
  EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", "select * from t", ")", MarcaWhere, kFiltro,
                                 MarcaOrderBy, "ORDER BY \"NOME\""}));
  // A caller's SELECT holding markers of its own: the dialog's lines are the last ones.
  QStringList proprio = MontaInvolucro(MarcaWhere + "\nselect 1 x from dual\n" + MarcaOrderBy);
  AplicaFiltro(proprio, "X", "=", "1", Letras::Identico);
  AplicaOrdem(proprio, "X");
  EXPECT_EQ(proprio.size(), 7);
  EXPECT_EQ(proprio[1], MarcaWhere + "\nselect 1 x from dual\n" + MarcaOrderBy);
}

TEST(LookupStatements, ConsultationTitleClickAddsTheMarkersOnce) {
  QStringList linhas{"select * from zelta_ven.equipe_venda"};
  AplicaOrdemConsulta(linhas, "DESCRICAO");
  EXPECT_EQ(linhas, (QStringList{"select * from zelta_ven.equipe_venda", MarcaWhere, MarcaOrderBy,
                                 "ORDER BY \"DESCRICAO\""}));
  AplicaOrdemConsulta(linhas, "Có\"digo");
  EXPECT_EQ(linhas, (QStringList{"select * from zelta_ven.equipe_venda", MarcaWhere, MarcaOrderBy,
                                 "ORDER BY \"Có\"\"digo\""}));
}

TEST(LookupStatements, OrdenaTextoFindsTheStatementsOwnClauses) {
  struct Caso {
    const char* nome;
    const char* sql;
    const char* campo;
    const char* esperado;
  };
  const Caso casos[] = {
      {"order by at the end", "select * from t where a = 1 order by NOME\r\n", "NOME",
       "select * from t where a = 1 order by \"NOME\" ASC /* ORDER ASC */"},
      {"same title again flips",
       "select * from t where a = 1 order by \"NOME\" ASC /* ORDER ASC */\r\n", "NOME",
       "select * from t where a = 1 order by \"NOME\" DESC /* ORDER DESC */"},
      {"and back", "select * from t where a = 1 order by \"NOME\" DESC /* ORDER DESC */\r\n",
       "NOME", "select * from t where a = 1 order by \"NOME\" ASC /* ORDER ASC */"},
      {"another title starts ascending",
       "select * from t order by \"NOME\" ASC /* ORDER ASC */\r\n", "COD",
       "select * from t order by \"COD\" ASC /* ORDER ASC */"},
      {"where inside a sub-query only", "select * from (select * from t where a = 1) x\r\n", "A",
       "select * from (select * from t where a = 1) x order by \"A\" ASC /* ORDER ASC */"},
      {"sub-query with its own order by",
       "select * from (select a from t order by b) x where a > 0\r\n", "A",
       "select * from (select a from t order by b) x where a > 0 order by \"A\" ASC /* ORDER "
       "ASC */"},
      {"keywords in a literal, a quoted name, a comment and a longer word",
       "select 'where x order by y' \"where\", nowhere from t /* where */ where c = 'order by'",
       "C",
       "select 'where x order by y' \"where\", nowhere from t /* where */ where c = 'order by' "
       "order by \"C\" ASC /* ORDER ASC */"},
      {"where followed by a parenthesis", "select * from t where(a = 1)", "A",
       "select * from t where (a = 1) order by \"A\" ASC /* ORDER ASC */"},
      {"filter ending in a line comment", "select * from t\r\nwhere a = 1 -- only ones\r\n", "A",
       "select * from t where a = 1 -- only ones\n order by \"A\" ASC /* ORDER ASC */"},
      {"analytic order inside parentheses", "select row_number() over (order by a) n from t", "N",
       "select row_number() over (order by a) n from t order by \"N\" ASC /* ORDER ASC */"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(OrdenaTexto(QString::fromUtf8(c.sql), QString::fromUtf8(c.campo)),
              QString::fromUtf8(c.esperado));
  }
}

TEST(LookupStatements, RowColoursOfTheMultiSelectList) {
  struct Caso {
    bool selecionada, filtroVisivel;
    const char* ativo;
    unsigned fonte, fundo;
  };
  const Caso casos[] = {
      {true, true, "0", 0xFFFFFF, 0x0A246A},
      {false, true, "1", 0x000000, kSemFundo},
      {false, true, "0", 0xFF0000, kSemFundo},
      {false, false, "0", 0x000000, kSemFundo},
  };
  for (const Caso& c : casos) {
    const CoresLinha r = CorLinha(c.selecionada, c.filtroVisivel, QString::fromUtf8(c.ativo));
    EXPECT_EQ(r.fonte, c.fonte);
    EXPECT_EQ(r.fundo, c.fundo);
  }
}

// The list forms' title click.
TEST(LookupStatements, ListTitleClickTogglesAndReplacesTheOrder) {
  EXPECT_EQ(NomeColuna("NO\"ME"), "\"NO\"\"ME\"");
  const QString base = "SELECT * FROM T ORDER BY ID\r\n";
  const QString primeiro = OrdenaPorTitulo(base, "NOME");
  EXPECT_EQ(primeiro,
            "SELECT * FROM (SELECT * FROM T ORDER BY ID\r\n) X\r\n/* Clausula ORDER BY "
            "*/\r\nORDER BY \"NOME\" ASC /* ORDER ASC */");
  const QString segundo = OrdenaPorTitulo(primeiro + "\r\n", "NOME");
  EXPECT_EQ(segundo, QString(primeiro).replace(" ASC /* ORDER ASC */", " DESC /* ORDER DESC */"));
  EXPECT_EQ(OrdenaPorTitulo(segundo + "\r\n", "NOME"), primeiro);
  EXPECT_EQ(OrdenaPorTitulo(segundo + "\r\n", "CODIGO"),
            QString(primeiro).replace("\"NOME\"", "\"CODIGO\""));
  // A sort the filter dialog wrote is replaced, not stacked.
  EXPECT_EQ(
      OrdenaPorTitulo("SELECT * FROM ( B) X where (A = 1)/* Clausula ORDER BY */ order by NOME",
                      "CODIGO"),
      "SELECT * FROM ( B) X where (A = 1)\r\n/* Clausula ORDER BY */\r\nORDER BY \"CODIGO\" "
      "ASC /* ORDER ASC */");
}

// The marker's text inside a literal, a line comment or another comment is no marker.
TEST(LookupStatements, MarkersAreFoundOutsideLiteralsAndComments) {
  const char* bases[] = {
      "SELECT * FROM ( B) X where (D <> '/* Clausula ORDER BY */')",
      "SELECT * FROM ( B) X where (D <> 'x' -- /* Clausula ORDER BY */\n)",
      "SELECT * FROM ( B) X where (D <> 'x' /* a /* Clausula ORDER BY */)",
  };
  for (const char* base : bases) {
    SCOPED_TRACE(base);
    const QString b = QString::fromUtf8(base);
    EXPECT_EQ(OrdenaPorTitulo(b, "NOME"), "SELECT * FROM (" + b +
                                              ") X\r\n/* Clausula ORDER BY */\r\nORDER BY \"NOME\" "
                                              "ASC /* ORDER ASC */");
    // The marker a click wrote after it is the one replaced.
    const QString clicado = OrdenaPorTitulo(b + "/* Clausula ORDER BY */ order by NOME", "NOME");
    EXPECT_EQ(clicado, b + "\r\n/* Clausula ORDER BY */\r\nORDER BY \"NOME\" ASC /* ORDER ASC */");
    EXPECT_TRUE(OrdenaPorTitulo(clicado, "NOME").endsWith("\"NOME\" DESC /* ORDER DESC */"));
    // The look-up dialogs' lines: the caller's own statement holds the text.
    QStringList linhas = MontaInvolucro(b);
    AplicaOrdem(linhas, "CODIGO");
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", b, ")", MarcaWhere, MarcaOrderBy,
                                   "ORDER BY \"CODIGO\""}));
    AplicaFiltro(linhas, "NOME", "=", "a", Letras::Identico);
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", b, ")", MarcaWhere,
                                   "WHERE \"NOME\" = :PARAMETRO_PESQUISA", MarcaOrderBy,
                                   "ORDER BY \"CODIGO\""}));
  }
}

}  // namespace
