#include "SecondLibraryFixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>

#include "core/U_Erro.h"
#include "db/TUpdateSQL.h"
#include "rtl/Exceptions.h"
#include "teams_ctrc/C_FiltroGlobal.h"
#include "teams_ctrc/Filtro.h"
#include "teams_ctrc/U_Equipe.h"
#include "testsupport/CostlySql.h"
#include "vcl/Guard.h"

namespace {

// What a clerk waits for, in a product build; the sanitizers' build runs some three times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

class TeamList : public SecondLibraryFixture {
 protected:
  void SetUp() override {
    SecondLibraryFixture::SetUp();
    Application->CreateForm(lista);
  }
  void TearDown() override {
    delete lista;
    SecondLibraryFixture::TearDown();
  }
  QString sql() const { return lista->Q_Equipe->SQL().Text(); }
  QStringList codigos() const {
    QStringList c;
    TQuery& q = *lista->Q_Equipe;
    for (q.First(); !q.Eof(); q.Next())
      c << q.FieldByName("CODIGO_EQUIPE_VENDA").AsString();
    q.First();
    return c;
  }
  // Presses the filter's OK; where its own check refuses the criterion, <lido> takes that
  // message and the dialog is cancelled.
  void confirma(TF_FiltroGlobal* f, QString& lido) {
    try {
      f->B_OK->Click();
    } catch (const EAbort&) {
    }
    if (!f->Aceito()) {
      if (!dialogs.asked().empty()) lido = dialogs.last().text;
      f->B_Cancela->Click();
    }
  }
  // Types the criterion in the filter dialog and presses OK: what the clerk reads then (the error
  // form's text or the dialog's own message), empty when nothing was said.
  QString filtraDigitando(const QString& criterio) {
    QString lido;
    WhenVisible erro("F_Erro", [&](QWidget*) {
      lido = F_Erro->Memo1->Text();
      F_Erro->SpeedButton1->click();
    });
    WhenVisible digita("F_FiltroGlobal", [&](QWidget* w) {
      auto* f = static_cast<TF_FiltroGlobal*>(w);
      f->MemoWhere->SetText(criterio);
      confirma(f, lido);
    });
    vcl::guarded(lista->B_Filtro, [&] { lista->B_Filtro->Click(); });
    EXPECT_TRUE(*digita);
    return lido;
  }
  // Applies the criterion as the last one saved: what the clerk reads when the list refuses it.
  QString recusa(const QString& criterio) {
    lista->ULTIMO_CRITERIO_Filtro = criterio;
    try {
      lista->AplicaFiltro("");
      ADD_FAILURE() << "applied";
    } catch (const EAbort&) {
      return dialogs.last().text;
    } catch (const Exception& e) {
      return e.Message;
    }
    return QString();
  }
  TF_Equipe* lista = nullptr;
};

TEST_F(TeamList, RightsFromTheServerAndFailClosed) {
  // Before the rights are read nothing may be changed.
  EXPECT_FALSE(lista->B_Novo->Enabled());
  EXPECT_FALSE(lista->B_Altera->Enabled());
  EXPECT_FALSE(lista->B_Exclui->Enabled());
  const struct {
    QVariant insert, update, remove;
    bool novo, exclui;
    const char* altera;
  } casos[] = {
      {QVariant(), QVariant(), QVariant(), true, true, "&Altera"},
      {2, 2, 2, true, true, "&Altera"},
      {0, 1, QVariant(), true, true, "&Visualiza"},
      {1, 1, 1, false, false, "&Visualiza"},
  };
  for (const auto& c : casos) {
    direito("NO_INSERT", c.insert);
    direito("NO_UPDATE", c.update);
    direito("NO_DELETE", c.remove);
    lista->FormShow(nullptr);
    EXPECT_EQ(lista->B_Novo->Enabled(), c.novo);
    EXPECT_EQ(lista->Novo1->Enabled(), c.novo);
    EXPECT_EQ(lista->B_Exclui->Enabled(), c.exclui);
    EXPECT_EQ(lista->Exclui1->Enabled(), c.exclui);
    EXPECT_TRUE(lista->B_Altera->Enabled()) << "read-only viewing stays possible";
    EXPECT_TRUE(lista->Altera1->Enabled());
    EXPECT_EQ(lista->B_Altera->Caption(), c.altera);
  }
  // The operation checks its right itself, not only the button.
  EXPECT_THROW(lista->B_NovoClick(nullptr), Exception);
  EXPECT_THROW(lista->B_ExcluiClick(nullptr), Exception);

  host->executeScript("DROP TABLE PKG_ZELTA_PARAMETRO");
  EXPECT_THROW(lista->FormShow(nullptr), EDatabaseError);
  EXPECT_FALSE(lista->B_Novo->Enabled());
  EXPECT_FALSE(lista->B_Altera->Enabled());
  EXPECT_FALSE(lista->B_Exclui->Enabled());
  EXPECT_FALSE(lista->Direitos.Lidos);
  EXPECT_THROW(lista->B_NovoClick(nullptr), Exception);
}

TEST_F(TeamList, TitleClicksToggleAndTheFilterStartsWithThatField) {
  lista->FormShow(nullptr);
  const QString base = sql();
  TColumn* descricao = lista->DBGrid1->Columns(1);
  lista->OnCliqueTitulo(descricao);
  EXPECT_EQ(sql(), "SELECT * FROM (" + base +
                       ") X\r\n/* Clausula ORDER BY */\r\nORDER BY "
                       "\"DESCRICAO\" ASC /* ORDER ASC */\r\n");
  EXPECT_EQ(codigos(), (QStringList{"5", "30", "20", "10"}));
  lista->OnCliqueTitulo(descricao);
  EXPECT_TRUE(sql().endsWith("ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\r\n"));
  EXPECT_EQ(codigos(), (QStringList{"10", "20", "30", "5"}));
  lista->OnCliqueTitulo(descricao);
  EXPECT_TRUE(sql().endsWith("ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\r\n"));
  EXPECT_EQ(sql().count("SELECT * FROM ("), 1) << "wrapped once";
  EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "\"DESCRICAO\"");
  // A hide and show keeps the base the form first showed.
  lista->FormShow(nullptr);
  EXPECT_EQ(lista->SQL_INICIAL_Filtro, base);
}

TEST_F(TeamList, HiddenFilterAppliesTheLastCriterionWithTheExtraCondition) {
  lista->FormShow(nullptr);
  const QString base = lista->SQL_INICIAL_Filtro;
  lista->ULTIMO_CRITERIO_Filtro = "\"DESCRICAO\" like '%E%'";
  lista->ULTIMO_ORDER_BY_Filtro = "\"CODIGO_EQUIPE_VENDA desc\"";
  try {
    lista->AplicaFiltro("CODIGO_EQUIPE_VENDA > 5");
  } catch (const EAbort&) {
    FAIL() << dialogs.last().text.toStdString();
  }
  EXPECT_EQ(sql(), "SELECT * FROM ( " + base +
                       ") X where (\"DESCRICAO\" like '%E%') AND (CODIGO_EQUIPE_VENDA > 5)/* "
                       "Clausula ORDER BY */ order by \"CODIGO_EQUIPE_VENDA\" desc\r\n");
  EXPECT_EQ(codigos(), (QStringList{"30", "20", "10"}));
  EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, "CODIGO_EQUIPE_VENDA > 5");
  EXPECT_TRUE(dialogs.asked().empty());

  // A criterion that no longer parses, or one that would do more than read, abandons.
  const QString antes = sql();
  for (const char* criterio : {"\"NAO_EXISTE\" = 1", "1=1; delete from zelta_ven.equipe_venda"}) {
    lista->ULTIMO_CRITERIO_Filtro = criterio;
    EXPECT_THROW(lista->AplicaFiltro(""), EAbort) << criterio;
    EXPECT_TRUE(dialogs.last().text.startsWith(
        "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"));
    EXPECT_EQ(sql(), antes);
  }
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda").toInt(), 4);
}

// The criterion is free SQL run by the engine as an interactive statement: whatever it names,
// it only reads. Each hostile one is refused with a message, and the list, the pending
// inconsistencies, the session's company and the team sequence stay as they were.
TEST_F(TeamList, ACriterionOnlyReadsWhateverItCalls) {
  lista->FormShow(nullptr);
  host->setCompany(1);
  host->executeScript(
      "INSERT INTO INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, CHAVE, DESCRICAO_ERRO) "
      "VALUES (1, 1, 'a'), (1, 2, 'b')");
  const int pendentes = valor("select count(*) from zelta_fis.inconsistencia_pendente").toInt();
  const qint64 sequencia = host->nextValue("ZELTA_VEN.SQ_EQUIPE_VENDA");
  const QStringList antes = codigos();
  const QString sqlAntes = sql();
  const struct {
    const char* criterio;
    const char* erro;  // in the message shown
  } casos[] = {
      // The engine's own names and SQLite's functions are none of the server's.
      {"zelta_fis_pkg_inconsistencia_contabil_zera_inconsistencia() IS NULL", "ORA-00904"},
      {"ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA IS NULL", "ORA-01031"},
      {"zelta_fis_pkg_inconsistencia_contabil_grava_inconsistencia() IS NULL", "ORA-00904"},
      {"\"CODIGO_EQUIPE_VENDA\" > 0 OR zelta_pkg_zelta_set_empresa(2) IS NULL", "ORA-00904"},
      {"EXISTS (SELECT ZELTA.PKG_ZELTA.SET_EMPRESA(2) FROM dual)", "ORA-01031"},
      {"Zelta_Set_Nls_Parameters() IS NULL", "ORA-00904"},
      {"zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA', 1) IS NULL", "ORA-00904"},
      {"zdb_nextval('ZELTA_VEN.SQ_EQUIPE_VENDA') > 0", "ORA-00904"},
      {"ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL > 0", "ORA-01031"},
      {"random() > 0", "ORA-00904"},
      // SQLite's forms and names are the server's errors, as in any statement.
      {"date('now') > '2000-01-01'", "ORA-00904"},
      {"\"CODIGO_EQUIPE_VENDA\" = max(10, 10)", "ORA-00909"},
      {"rowid = 1", "ORA-01410"},
      {"1", "ORA-00920"},
      {"\"CODIGO_EQUIPE_VENDA\" IN (SELECT 10 FROM dual ORDER BY 1)", "ORA-00907"},
      {"EXISTS (SELECT 1 FROM sqlite_master)", "ORA-00942"},
      {"EXISTS (SELECT * FROM pragma_table_info('EQUIPE_VENDA'))", "ORA-03001"},
      // Quotes the engine would read otherwise than the check: refused before anything runs.
      {"`a'` = 1 OR zelta_pkg_zelta_set_empresa(2) IS NULL OR `'` = 1", "inválido: \"`\""},
      {"[a'] = 1 OR zelta_pkg_zelta_set_empresa(2) IS NULL OR ['] = 1", "inválido: \"[\""},
      {"$a(') OR zelta_pkg_zelta_set_empresa(2) IS NULL OR (') = 1", "inválido: \"$\""},
      // Statements that never end or ask for gigabytes come back at once.
      {"EXISTS (WITH R(N) AS (SELECT 1 FROM dual UNION ALL SELECT N + 1 FROM R) "
       "SELECT 1 FROM R WHERE N = 0)",
       "ORA-01013"},
      {"LENGTH(HEX(ZEROBLOB(400000000))) > \"CODIGO_EQUIPE_VENDA\"", "ORA-00904"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.criterio);
    // One limit per case: the endless one stops at its time, the rest owe nothing to the clock
    // (a busy machine may stall a statement past any time before its first value is made).
    const bool infinito = qstrcmp(c.erro, "ORA-01013") == 0;
    host->setTimeLimit(zdb::StatementUse::Interactive, infinito ? 1000 : 0);
    host->setInteractiveMemoryLimit(infinito ? 0 : zdb::kInteractiveMaxMemoryBytes);
    const QString mensagem = recusa(QString::fromUtf8(c.criterio));
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.erro))) << mensagem.toStdString();
    EXPECT_EQ(sql(), sqlAntes);
    EXPECT_EQ(codigos(), antes);
  }
  // Typed in the dialog itself: the message, and the dialog stays open with the criterion.
  QString mostrada, ficou;
  WhenVisible digita("F_FiltroGlobal", [&](QWidget* w) {
    auto* f = static_cast<TF_FiltroGlobal*>(w);
    f->MemoWhere->SetText("ZELTA.PKG_ZELTA.SET_EMPRESA(2) IS NULL");
    try {
      f->B_OK->Click();
    } catch (const EAbort&) {  // what the button's guard swallows
    }
    mostrada = dialogs.last().text;
    ficou = f->MemoWhere->Text();
    f->B_Cancela->Click();
  });
  lista->B_FiltroClick(nullptr);
  EXPECT_TRUE(*digita);
  EXPECT_TRUE(mostrada.startsWith("Erro no filtro!")) << mostrada.toStdString();
  EXPECT_TRUE(mostrada.contains("ORA-01031")) << mostrada.toStdString();
  EXPECT_EQ(ficou, "ZELTA.PKG_ZELTA.SET_EMPRESA(2) IS NULL");
  EXPECT_EQ(sql(), sqlAntes);
  EXPECT_EQ(valor("select count(*) from zelta_fis.inconsistencia_pendente").toInt(), pendentes);
  EXPECT_GE(pendentes, 2);
  EXPECT_EQ(host->company(), QVariant(1));
  EXPECT_EQ(host->nextValue("ZELTA_VEN.SQ_EQUIPE_VENDA"), sequencia + 1);
}

using testsupport::costlySql::kLargeValues;
using testsupport::costlySql::manyCalls;

// A hundred large values held at once (130 MB, past a memory bound of 64 MB).
constexpr qint64 kRetidosLimite = 64 * 1024 * 1024;
QString retidos() {
  return "EXISTS (SELECT 1 FROM zelta.grande WHERE GREATEST(" +
         QStringList(100, "UPPER(A)").join(", ") + ") = 'x')";
}

// A criterion whose rows cost much (costly functions on large values, many calls in a row,
// rows without end sorted or windowed) comes back soon after the interactive limit, typed in
// the dialog as the clerk types it: cancelled, the clerk reads which bound it met, and the list
// stays as it was. Values far over the interactive limit are refused at once.
TEST_F(TeamList, CostlyCriteriaComeBackWithinTheTimeLimit) {
  lista->FormShow(nullptr);
  host->executeScript(kLargeValues);
  constexpr int kLimite = 200;  // far below what each case's work costs on any machine
  // Far past what a loaded machine takes: a memory case runs until it has made its 64 MB.
  constexpr int kHangGuardMs = 180000;
  const QStringList antes = codigos();
  const QString sqlAntes = sql();
  const QString semFim = "EXISTS (WITH R(N) AS (SELECT 1 FROM dual UNION ALL SELECT N + 1 FROM R) ";
  const QString custo = "LENGTH(SUBSTR(LOWER(G.A), 2)) >= 0";
  const QString letras = "(SELECT A FROM zelta.grande)";
  QString tamanhos;
  for (int i = 0; i < 20000; ++i)
    tamanhos += QStringLiteral("WHEN LENGTH(X) = %1 THEN 1 ").arg(i);
  const char* const tempo = "tempo limite de 0,2 s";
  const char* const memoria = "ultrapassou o limite de 64 MB";
  // Each case meets one bound: the time limit with no memory bound, or the memory bound with
  // no time limit, so that no machine's speed picks the bound the clerk reads.
  const struct {
    QString criterio;
    const char* erro;  // in the text the clerk reads
  } casos[] = {
      {"EXISTS (SELECT 1 FROM zelta.grande WHERE " + manyCalls("LENGTH(LOWER(A))", 2000) +
           " > \"CODIGO_EQUIPE_VENDA\")",
       tempo},
      {semFim + "SELECT 1 FROM R, zelta.grande G WHERE " + custo + " AND N = 0)", tempo},
      {semFim + "SELECT 1 FROM (SELECT N FROM (SELECT N FROM R, zelta.grande G WHERE " + custo +
           " ORDER BY N DESC) WHERE ROWNUM <= 3) WHERE N = \"CODIGO_EQUIPE_VENDA\")",
       tempo},
      {semFim +
           "SELECT 1 FROM (SELECT COUNT(*) OVER (ORDER BY N DESC) C FROM R, zelta.grande G "
           "WHERE " +
           custo + ") WHERE C = 0)",
       tempo},
      {"EXISTS (SELECT 1 FROM (SELECT " + letras + " X, ROWNUM R FROM dual) WHERE " +
           manyCalls("CASE WHEN X LIKE '%" + QString(96, 'a') +
                         "b' || \"CODIGO_EQUIPE_VENDA\" THEN 1 ELSE 0 END",
                     200) +
           " = 1)",
       tempo},
      {"EXISTS (SELECT 1 FROM zelta.grande WHERE LENGTH(F) = 0)", "ORA-01706"},
      // Many large values in a row, held at once, LENGTH counting the letters at every call.
      {retidos(), memoria},
      {"EXISTS (SELECT 1 FROM (SELECT " + letras + " X, ROWNUM R FROM dual) WHERE CASE " +
           tamanhos + " END = 1)",
       tempo},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.criterio.left(160).toStdString());
    const bool deMemoria = c.erro == memoria;
    host->setTimeLimit(zdb::StatementUse::Interactive, deMemoria ? 0 : kLimite);
    host->setInteractiveMemoryLimit(deMemoria ? kRetidosLimite : 0);
    // What preparing the criterion costs, which the limit does not count (20,000 branches take
    // seconds on one busy core).
    QElapsedTimer preparo;
    preparo.start();
    try {
      host->prepare("SELECT 1 FROM zelta_ven.equipe_venda WHERE " + c.criterio,
                    zdb::StatementUse::Interactive);
    } catch (const zdb::Error&) {
    }
    const qint64 preparoMs = preparo.elapsed();
    QElapsedTimer relogio;
    relogio.start();
    const QString lido = filtraDigitando(c.criterio);
    // A hang guard only: which bound each case met is in what the clerk reads.
    EXPECT_LT(relogio.elapsed(), 2 * preparoMs + kHangGuardMs * kSlowdown);
    EXPECT_TRUE(lido.contains(QString::fromUtf8(c.erro)))
        << lido.toStdString() << " after " << relogio.elapsed() << " ms";
    EXPECT_FALSE(lido.contains("usuário solicitou")) << lido.toStdString();
    EXPECT_EQ(sql(), sqlAntes);
    EXPECT_EQ(codigos(), antes);
  }
}

// Rows of 2 MB values sorted without end: the criterion's sorts are held in its memory, which
// runs out long before its time (nothing is written to the temporary folder).
TEST_F(TeamList, ACriterionSortingLargeValuesStopsAtItsMemory) {
  lista->FormShow(nullptr);
  // Its memory alone is to stop it, however slow or busy the machine: no time limit.
  host->setTimeLimit(zdb::StatementUse::Interactive, 0);
  const QString sqlAntes = sql();
  const QString linhas =
      "EXISTS (WITH R(N, B) AS (SELECT 1, RPAD('1', 4000, 'a') FROM dual UNION ALL SELECT "
      "N + 1, RPAD(N + 1, 4000, 'a') FROM R) ";
  const QString criterios[] = {
      linhas +
          "SELECT 1 FROM (SELECT COUNT(*) C FROM (SELECT N FROM R GROUP BY B, N)) WHERE C = 0)",
      linhas + "SELECT 1 FROM (SELECT COUNT(*) OVER (ORDER BY B, N) C FROM R) WHERE C = 0)",
  };
  for (const QString& criterio : criterios) {
    SCOPED_TRACE(criterio.toStdString());
    const QString lido = filtraDigitando(criterio);
    EXPECT_TRUE(
        lido.contains("ORA-01652: não é possível estender o segmento temporário: a "
                      "instrução ultrapassou o limite de 256 MB"))
        << lido.toStdString();
    EXPECT_EQ(sql(), sqlAntes);
  }
}

// A criterion put into the filter by a script may be far longer than the memo takes: chains of
// one operator, queries each reading the one before and deep CASEs are refused past the
// engine's depth, a list over the interactive length at once; never a crash, the list as it was.
TEST_F(TeamList, ALongCriterionIsRefusedNeverACrash) {
  lista->FormShow(nullptr);
  const QStringList antes = codigos();
  const QString sqlAntes = sql();
  QStringList termos;
  for (int i = 0; i < 50000; ++i)
    termos << QStringLiteral("\"CODIGO_EQUIPE_VENDA\" = %1").arg(i);
  const struct {
    QString criterio;
    const char* erro;
  } casos[] = {
      {termos.join(" OR "), "ORA-03001"},
      {QStringList(100000, "1 = 1").join(" AND "), "ORA-03001"},
      {QStringList(100000, "1").join(" + ") + " = \"CODIGO_EQUIPE_VENDA\"", "ORA-03001"},
      {testsupport::costlySql::nestedCase(5000) + " = 1", "ORA-03001"},
      {"EXISTS (" + testsupport::costlySql::chainedQueries(50000) + ")", "ORA-03001"},
      {"\"CODIGO_EQUIPE_VENDA\" IN (" + testsupport::costlySql::numberList(1000000) + ")",
       "ORA-01706"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.criterio.left(80).toStdString());
    const QString mensagem = recusa(c.criterio);
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.erro))) << mensagem.left(300).toStdString();
    EXPECT_EQ(sql(), sqlAntes);
    EXPECT_EQ(codigos(), antes);
  }
}

// What the server refuses in a typed criterion reaches the clerk with its code and its reason
// in Portuguese, a bind name typed after ':' too.
TEST_F(TeamList, ARefusedCriterionIsToldWithItsReason) {
  lista->FormShow(nullptr);
  const QString sqlAntes = sql();
  const struct {
    const char* criterio;
    const char* erro;
  } casos[] = {
      {"\"DESCRICAO\" = :X", "ORA-01008: nem todas as variáveis são limitadas (X)"},
      {"\"DESCRICAO\" COLLATE FOO = 'X'", "ORA-03001: recurso não implementado (COLLATE)"},
      {"EXISTS (SELECT NTILE(0) OVER (ORDER BY 1) FROM dual)",
       "ORA-01428: o argumento de NTILE está fora da faixa"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.criterio);
    const QString lido = filtraDigitando(QString::fromUtf8(c.criterio));
    EXPECT_TRUE(lido.contains(QString::fromUtf8(c.erro))) << lido.toStdString();
    EXPECT_FALSE(lido.contains("No value for parameter")) << lido.toStdString();
    EXPECT_EQ(sql(), sqlAntes);
  }
}

// The marker's text in a criterion's literal is no marker: the title click sorts the list as
// filtered.
TEST_F(TeamList, TitleClickAfterACriterionHoldingTheMarkersText) {
  lista->FormShow(nullptr);
  TColumn* descricao = lista->DBGrid1->Columns(1);
  lista->ULTIMO_CRITERIO_Filtro = "\"DESCRICAO\" <> '/* Clausula ORDER BY */'";
  try {
    lista->AplicaFiltro("");
  } catch (const EAbort&) {
    FAIL() << dialogs.last().text.toStdString();
  }
  for (const QStringList& ordem :
       {QStringList{"5", "30", "20", "10"}, QStringList{"10", "20", "30", "5"}}) {
    vcl::guarded(lista->DBGrid1, [&] { lista->OnCliqueTitulo(descricao); });
    EXPECT_EQ(codigos(), ordem);
  }
  EXPECT_TRUE(dialogs.asked().empty()) << dialogs.last().text.toStdString();
}

// A criterion is a line or two: a pasted megabyte is cut to the memo's length at once, and what
// the memory of one that is held by the program cannot bound, the engine's limit does.
TEST_F(TeamList, ThePastedCriterionIsCutAndItsMemoryBounded) {
  lista->FormShow(nullptr);
  // The memory bound alone decides, however slow or busy the machine: no time limit.
  host->setTimeLimit(zdb::StatementUse::Interactive, 0);
  host->executeScript(kLargeValues);
  host->setInteractiveMemoryLimit(kRetidosLimite);
  const QString sqlAntes = sql();
  QString lido;
  qint64 colou = -1;
  WhenVisible erro("F_Erro", [&](QWidget*) {
    lido = F_Erro->Memo1->Text();
    F_Erro->SpeedButton1->click();
  });
  WhenVisible digita("F_FiltroGlobal", [&](QWidget* w) {
    auto* f = static_cast<TF_FiltroGlobal*>(w);
    QGuiApplication::clipboard()->setText("\"CODIGO_EQUIPE_VENDA\" = 5 OR " +
                                          QString(1400000, u'x'));
    QElapsedTimer relogio;
    relogio.start();
    f->MemoWhere->paste();
    colou = relogio.elapsed();
    EXPECT_EQ(f->MemoWhere->Text().size(), filtro::kCriterioMaximo);
    EXPECT_TRUE(f->MemoWhere->Text().startsWith("\"CODIGO_EQUIPE_VENDA\" = 5 OR xxx"));
    f->MemoWhere->SetText(retidos());
    confirma(f, lido);
  });
  vcl::guarded(lista->B_Filtro, [&] { lista->B_Filtro->Click(); });
  EXPECT_TRUE(*digita);
  EXPECT_GE(colou, 0);
  EXPECT_LT(colou, 10000 * kSlowdown);  // a hang guard only
  EXPECT_TRUE(
      lido.contains("memória insuficiente no processo: a instrução ultrapassou o limite de "
                    "64 MB"))
      << lido.toStdString();
  EXPECT_EQ(sql(), sqlAntes);
}

TEST_F(TeamList, OrdinaryCriteriaStillFilter) {
  lista->FormShow(nullptr);
  const struct {
    const char* criterio;
    QStringList codigos;
  } casos[] = {
      {"\"CODIGO_EQUIPE_VENDA\" >= 20", {"20", "30"}},
      {"\"DESCRICAO\" LIKE '%A%' AND UPPER(\"DESCRICAO\") = \"DESCRICAO\"", {"5"}},
      {"NVL(\"GRUPO\", 'nenhum') <> 'nenhum'", {"5", "10", "20", "30"}},
      {"TO_CHAR(\"CODIGO_EQUIPE_VENDA\", 'FM000') = '010'", {"10"}},
      {"TRUNC(\"CODIGO_EQUIPE_VENDA\" / 10) = 1", {"10"}},
      {"ROUND(\"CODIGO_EQUIPE_VENDA\", -1) = 10", {"5", "10"}},
      {"ROWNUM <= 4 AND \"CODIGO_EQUIPE_VENDA\" >= 20", {"20", "30"}},
      {"REGEXP_LIKE(TO_CHAR(\"CODIGO_EQUIPE_VENDA\"), '^[23]0$')", {"20", "30"}},
      {"GREATEST(\"CODIGO_EQUIPE_VENDA\", 15) = 15", {"5", "10"}},
      {"EXISTS (SELECT 1 FROM ZELTA_VEN.EQUIPE_VENDA_MEMBRO M WHERE M.ID_EQUIPE_VENDA = "
       "X.ID_EQUIPE_VENDA)",
       {"5", "10", "20", "30"}},
      {"X.ID_EQUIPE_VENDA = (SELECT MAX(ID_EQUIPE_VENDA) FROM ZELTA_VEN.EQUIPE_VENDA WHERE "
       "ZELTA.PKG_ZELTA.GET_EMPRESA IS NULL OR 1 = 1)",
       {"5"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.criterio);
    lista->ULTIMO_CRITERIO_Filtro = QString::fromUtf8(c.criterio);
    try {
      lista->AplicaFiltro("");
    } catch (const EAbort&) {
      ADD_FAILURE() << dialogs.last().text.toStdString();
      continue;
    }
    QStringList achados = codigos();
    achados.sort();
    QStringList esperados = c.codigos;
    esperados.sort();
    EXPECT_EQ(achados, esperados);
  }
}

// Sorted by its group in the sort dialog, the team without one comes last ascending and first
// descending, where the server puts an empty value.
TEST_F(TeamList, SortingByTheGroupPutsTheTeamWithoutOneWhereTheServerDoes) {
  host->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (99, 40, 'SEM GRUPO')");
  lista->FormShow(nullptr);
  const QString semGrupo = "40";
  ASSERT_TRUE(codigos().contains(semGrupo));
  for (const bool decrescente : {false, true}) {
    SCOPED_TRACE(decrescente ? "descending" : "ascending");
    lista->ULTIMO_ORDER_BY_Filtro.clear();
    WhenVisible ordena("F_FiltroGlobal", [&](QWidget* w) {
      auto* f = static_cast<TF_FiltroGlobal*>(w);
      f->PageControl1->setCurrentIndex(1);
      f->ListFieldOrder->SetItemIndex(int(f->ListFieldOrder->Items().indexOf("GRUPO")));
      f->ckDesc->SetChecked(decrescente);
      f->B_adiciona->Click();
      f->B_OK->Click();
    });
    lista->B_FiltroClick(nullptr);
    EXPECT_TRUE(*ordena);
    const QStringList c = codigos();
    ASSERT_EQ(c.size(), 5);
    EXPECT_EQ(decrescente ? c.first() : c.last(), semGrupo) << qPrintable(c.join(u','));
  }
}

TEST_F(TeamList, CancelledDialogChangesNothing) {
  lista->FormShow(nullptr);
  lista->ULTIMO_CRITERIO_Filtro = "\"CODIGO_EQUIPE_VENDA\" = 10";
  const QString antes = sql();
  WhenVisible cancela("F_FiltroGlobal", [](QWidget* w) {
    auto* f = static_cast<TF_FiltroGlobal*>(w);
    f->MemoWhere->SetText("\"CODIGO_EQUIPE_VENDA\" = 20");
    f->B_Cancela->Click();
  });
  lista->B_FiltroClick(nullptr);
  EXPECT_TRUE(*cancela);
  EXPECT_EQ(sql(), antes);
  EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "\"CODIGO_EQUIPE_VENDA\" = 10");
}

TEST_F(TeamList, TextAgainstANumberIsRefusedByTheConversion) {
  // As on the server: ORA-01722 in the filter's message, and the list stays as it was.
  lista->FormShow(nullptr);
  const QString antes = sql();
  lista->ULTIMO_CRITERIO_Filtro = "\"CODIGO_EQUIPE_VENDA\" = '1 OR 1=1'";
  EXPECT_THROW(lista->AplicaFiltro(""), EAbort);
  EXPECT_TRUE(dialogs.last().text.startsWith("Erro no filtro!"))
      << dialogs.last().text.toStdString();
  EXPECT_TRUE(dialogs.last().text.contains("ORA-01722")) << dialogs.last().text.toStdString();
  EXPECT_EQ(sql(), antes);
  EXPECT_FALSE(lista->Q_Equipe->IsEmpty());
}

TEST_F(TeamList, RefreshingOneRowFromTheDatabase) {
  lista->FormShow(nullptr);
  TQuery& q = *lista->Q_Equipe;
  const QString modificacao = lista->Upd_Equipe->ModifySQL().Text();
  host->execute("update zelta_ven.equipe_venda set descricao = 'NOVA' where id_equipe_venda = 1");
  lista->AtualizaValueFields("ID_EQUIPE_VENDA");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "NOVA");
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);

  EXPECT_THROW(lista->AtualizaValueFields("ID_EQUIPE_VENDA = 1 OR 1"), Exception);
  // Another row's pending change would be marked written without being written.
  q.Next();
  q.Edit();
  q.FieldByName("DESCRICAO").SetAsString("PENDENTE");
  q.Post();
  q.First();
  EXPECT_THROW(lista->AtualizaValueFields("ID_EQUIPE_VENDA"), Exception);
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);
  q.CancelUpdates();

  // The server keeps a team that orders refer to: they move to another one first.
  host->execute("update zelta_ven.pedido set id_equipe_venda = 2 where id_equipe_venda = 1");
  host->execute("delete from zelta_ven.equipe_venda where id_equipe_venda = 1");
  lista->AtualizaValueFields("ID_EQUIPE_VENDA");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "NOVA");
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);
}

TEST_F(TeamList, EnterLeavesTheGridForTheNextControl) {
  lista->Show();
  lista->DBGrid1->setFocus();
  QChar enter(13);
  lista->FormKeyPress(nullptr, enter);
  EXPECT_EQ(enter, QChar());
  lista->Hide();
}

}  // namespace
