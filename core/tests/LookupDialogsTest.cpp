/*
 * Drives the look-up dialogs as a user would: open one with a select, type, search, sort, confirm
 * or cancel, and check what Open returns. Open does not return until the dialog closes, so the
 * steps run in a WhenVisible callback set up beforehand, which must end by closing the dialog.
 * Values read inside are copied out, because the query may be closed afterwards. The dialogs share
 * the search idea but differ in their operator numbers, in confirming a single hit and in what
 * they keep between calls.
 */
#include <QKeyEvent>

#include <functional>

#include "LibraryFixture.h"
#include "core/C_PesquisaGlobal.h"
#include "core/C_PesquisaGlobal2.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/C_PesquisaGlobal5Report.h"
#include "vcl/Guard.h"

namespace {

// The library synchronised on a host database with a small register of people.
class LookupDialogs : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    SincronizaBanco(handle());
    // The expected counts rest on these rows. "AN" occurs in ANA, MARIANA and JOANA, "BEA" in
    // BEATRIZ alone, and MARIANA is the one inactive person, so four are active.
    host->executeScript(QStringLiteral(
        "CREATE TABLE PESSOA_T (ID INTEGER, NOME VARCHAR2(40), ATIVO INTEGER);"
        "INSERT INTO PESSOA_T VALUES (1, 'ANA', 1), (2, 'BEATRIZ', 1), (3, 'MARIANA', 0),"
        " (4, 'CARLOS', 1), (5, 'JOANA', 1);"));
  }
  // Events are processed before the key so that the focus has settled, and after it so that a
  // focus change it causes is visible to the caller.
  static void envia(QWidget* alvo, int key, const QString& text) {
    alvo->setFocus();
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(alvo, &press);
    QApplication::processEvents();
  }
  // The dialogs' keys are shortcuts of popup menu items, so the item is looked up and clicked. The
  // ASSERT leaves this helper only; the calling test goes on.
  static void tecla(TForm* f, int key) {
    TMenuItem* item = f->FormPopupMenu()->FindShortCut(ShortCut(key));
    ASSERT_NE(item, nullptr);
    vcl::guarded(item, [item] { item->Click(); });
  }
};

const QString kPessoas = QStringLiteral("select ID, NOME from zelta.PESSOA_T");

TEST_F(LookupDialogs, Global5SearchWithOneRowConfirmsAtOnceAndBindsTheTypedValue) {
  TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
  QString statement;
  int linhasComDuas = 0;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
    EXPECT_EQ(f->Tag, 1);
    EXPECT_EQ(f->ComboBox1->Text(), QStringLiteral("NOME"));
    EXPECT_EQ(f->ComboBox2->Text(), QStringLiteral("Contendo"));
    // In this dialog the search button stays disabled while nothing is typed.
    EXPECT_FALSE(f->B_Localiza->isEnabled());
    // Small letters and outer blanks on purpose: the value must be trimmed and upper-cased to
    // "AN", since no name contains " AN ".
    f->Word_Search->SetText(QStringLiteral(" an "));
    EXPECT_TRUE(f->B_Localiza->isEnabled());
    f->B_Localiza->click();
    linhasComDuas = f->Query->RecordCount();
    EXPECT_EQ(f->Query->RecNo(), 1);
    EXPECT_TRUE(f->isVisible()) << "three rows: the dialog stays open";
    f->Word_Search->SetText(QStringLiteral("bea"));
    // "BEA" leaves one row, so the search confirms it and closes the dialog without OK.
    f->ItemFiltro->Click();  // Enter in the typed value
    statement = f->Query->SQL().Text();
  });
  // The numbers are the result column, the default column and the operator: here NOME is returned,
  // NOME is preselected and operator 3 is "Contendo".
  const Variant r = f->Open(kPessoas, 2, 2, 3, pgWordSearch, QString());
  ASSERT_TRUE(*acao);
  EXPECT_EQ(linhasComDuas, 3);
  EXPECT_EQ(r.AsString(), QStringLiteral("BEATRIZ"));
  EXPECT_FALSE(statement.contains(QStringLiteral("BEA"))) << statement.toStdString();
  // Two searches were made and the marker occurs once, so the second condition replaced the first
  // instead of being added to it.
  EXPECT_EQ(statement.count(pesquisa::MarcaWhere), 1);
  EXPECT_TRUE(statement.contains(QStringLiteral("WHERE Upper(\"NOME\") LIKE :PARAMETRO_PESQUISA")));
  EXPECT_FALSE(f->Query->Active());
}

TEST_F(LookupDialogs, KeysGoThroughTheFormsLayer) {
  TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
  QWidget* focoAposBusca = nullptr;
  int linhas = -1;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget* w) {
    // Without an active window Qt reports no focus widget, and the focus checks would have nothing
    // to compare.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->Word_Search);
    f->Word_Search->SetText(QStringLiteral("an"));
    // The same key has two meanings: in the search field it runs the search and moves the focus to
    // the grid, and in the grid it confirms the current row.
    envia(f->Word_Search, Qt::Key_Return, QStringLiteral("\r"));
    linhas = f->Query->RecordCount();
    focoAposBusca = QApplication::focusWidget();
    envia(f->DBGrid1, Qt::Key_Return, QStringLiteral("\r"));
  });
  const Variant r = f->Open(kPessoas, 1, 2, 3, pgWordSearch, QString());
  ASSERT_TRUE(*acao);
  EXPECT_EQ(linhas, 3);
  EXPECT_EQ(focoAposBusca, f->DBGrid1);
  // The first of the three hits is ANA, and result column 1 is her ID.
  EXPECT_EQ(r.AsInteger(), 1);

  WhenVisible esc(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget* w) {
    QApplication::setActiveWindow(w);
    envia(f->DBGrid1, Qt::Key_Escape, QStringLiteral("\x1b"));
  });
  // Cancelling gives a null Variant, which a caller can tell from a chosen value.
  EXPECT_TRUE(f->Open(kPessoas, 1, 2, 3, pgSingle, QString()).IsNull());
  ASSERT_TRUE(*esc);
}

TEST_F(LookupDialogs, Global5HidesRowidAndOrdersByTheTrimmedColumn) {
  TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
    EXPECT_EQ(f->ComboBox1->Items(), (QStringList{"ID", "NOME"}));
    EXPECT_EQ(f->ComboBox1->Text(), QStringLiteral("ID")) << "default column 2 counts ROWID";
    // The hidden ROWID still takes up position 0 in the grid, so ID is Columns(1) and NOME
    // Columns(2).
    ASSERT_GE(f->DBGrid1->ColumnCount(), 3);
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(0));
    EXPECT_EQ(f->Query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("ANA"));
    f->Query->Next();
    EXPECT_EQ(f->Query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BEATRIZ"));
    // A title click keeps ROWID hidden and orders by the clicked column.
    f->DBGrid1TitleClick(f->DBGrid1->Columns(1));
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(0));
    // The ordering is the last line of the statement, with the column name in quotes.
    EXPECT_EQ(f->Query->SQL().Lines().Lines().last(), QStringLiteral("ORDER BY \"ID\""));
    tecla(f, VK_ESCAPE);
  });
  // Result column 3 is NOME because ROWID counts as 1. The order column comes with blanks around
  // it, which must go before the name is quoted.
  const Variant r = f->Open(QStringLiteral("select rowid, ID, NOME from zelta.PESSOA_T"), 3, 2, 1,
                            pgWordSearch, QStringLiteral("  NOME "));
  ASSERT_TRUE(*acao);
  EXPECT_TRUE(r.IsNull());
}

TEST_F(LookupDialogs, SingleStyleHasNoFilterRowAndOkOnTheGridReturnsTheRow) {
  TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
    // Tag is 0 in the single style and 1 in the word-search style.
    EXPECT_EQ(f->Tag, 0);
    EXPECT_FALSE(f->Panel1->Visible());
    EXPECT_EQ(f->FormPopupMenu()->FindShortCut(ShortCut(VK_F3)), nullptr) << "F3 does nothing";
    // The list is ordered by ID, so the last row is JOANA and Return gives 5.
    f->Query->Last();
    tecla(f, VK_RETURN);
  });
  const Variant r = f->Open(kPessoas, 1, 2, 3, pgSingle, QStringLiteral("ID"));
  ASSERT_TRUE(*acao);
  EXPECT_EQ(r.AsInteger(), 5);
}

TEST_F(LookupDialogs, Global2NeverConfirmsByItselfAndCountsOperatorsItsOwnWay) {
  TF_PesquisaGlobal2* f = F_PesquisaGlobal2;
  int linhas = -1;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget*) {
    EXPECT_EQ(f->ComboBox2->Text(), QStringLiteral("Contendo")) << "operator 1 of this dialog";
    // Unlike Global5, the search is available with nothing typed.
    EXPECT_TRUE(f->B_Pesquisa->isEnabled());
    f->Word_Search->SetText(QStringLiteral("bea"));
    tecla(f, VK_F3);
    linhas = f->Query->RecordCount();
    // One row was found, as with Global5, but here the user still has to confirm it with OK.
    EXPECT_TRUE(f->isVisible());
    f->B_OK->click();
  });
  // Operator 1 means "Contendo" in this dialog, where Global5 uses 3; the numbers cannot be
  // carried from one to the other.
  const Variant r = f->Open(kPessoas, 1, 2, 1, pgWordSearch);
  ASSERT_TRUE(*acao);
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(r.AsInteger(), 2);
}

TEST_F(LookupDialogs, PreparedQueryKeepsTheConfirmedRowAndSortsByTitle) {
  TF_PesquisaGlobal* f = F_PesquisaGlobal;
  // For this dialog the caller fills the query itself and leaves :WordSearch for the typed value,
  // instead of passing a select to Open.
  f->Query->SQL().Add(QStringLiteral(
      "select ID, NOME from zelta.PESSOA_T where upper(NOME) like :WordSearch order by NOME"));
  f->WordSearch = true;
  f->ResultField = 2;
  QStringList ordens;
  WhenVisible primeira(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
    // With this option "ana" is found anywhere in the name: ANA, JOANA and MARIANA.
    f->RadioButton3->SetChecked(true);
    f->Word_Search->SetText(QStringLiteral("ana"));
    f->B_Pesquisa->click();
    EXPECT_EQ(f->Query->RecordCount(), 3);
    for (int i = 0; i < 3; ++i) {
      // Each click on the same title reverses the order, so the first ID goes 1, 5, 1. The third
      // click leaves ANA as the current row for the OK below.
      OrdenaPorColuna(*f->DBGrid1, f->DBGrid1->Columns(0));
      ordens << f->Query->FieldByName(QStringLiteral("ID")).AsString();
    }
    EXPECT_EQ(f->Query->RecordCount(), 3) << "the parameter kept its value";
    f->B_OK->click();
  });
  EXPECT_EQ(f->Open().AsString(), QStringLiteral("ANA"));
  ASSERT_TRUE(*primeira);
  EXPECT_EQ(ordens, (QStringList{"1", "5", "1"}));
  EXPECT_EQ(f->GetResults(1).AsInteger(), 1);
  // A column number beyond the two selected gives null rather than an error.
  EXPECT_TRUE(f->GetResults(3).IsNull());

  WhenVisible segunda(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
    EXPECT_TRUE(f->Word_Search->Text().isEmpty()) << "cleared at every show";
    f->B_Cancela->click();
  });
  EXPECT_TRUE(f->Open().IsNull());
  ASSERT_TRUE(*segunda);
  // Open returned null for the cancelled call, but the row confirmed earlier can still be read.
  EXPECT_EQ(f->GetResults(2).AsString(), QStringLiteral("ANA"));
}

TEST_F(LookupDialogs, FailingTitleClickPutsTheStatementBackAfterOneMessage) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("select max(ID) from zelta.PESSOA_T"));
  TDataSource ds;
  ds.SetDataSet(&q);
  // Declared before the grid, so the grid is destroyed first and has left its parent by the time
  // the parent goes.
  QWidget pai;
  TDBGrid grid(&pai, QStringLiteral("DBGrid1"));
  grid.SetDataSource(&ds);
  q.Open();
  const QString antes = q.SQL().Text();
  ASSERT_EQ(grid.ColumnCount(), 1);
  bool abortou = false;
  try {
    // Sorting by this aggregate column fails. The function reports it, restores and reopens the
    // old statement, then raises EAbort, the silent exception, so that the user gets one message
    // and not two.
    OrdenaPorColuna(grid, grid.Columns(0));
  } catch (const EAbort&) {
    abortou = true;
  }
  EXPECT_TRUE(abortou);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last().text, QStringLiteral("Erro no filtro!"));
  EXPECT_EQ(dialogs.last().type, mtError);
  EXPECT_EQ(q.SQL().Text(), antes);
  EXPECT_TRUE(q.Active());
}

// SEL is the tick column, starting at 0 for each row, and ATIVO feeds the filter on active and
// inactive people.
const QString kComSel = QStringLiteral("select 0 SEL, ID, NOME, ATIVO from zelta.PESSOA_T");

TEST_F(LookupDialogs, MultiSelectReturnsTheTickedRowsInOrder) {
  TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  // SEL is not counted here: ID is 1 and NOME is 2. ATIVO is not offered as a search column
  // either.
  f->parametrosPesquisa.DefaultField = 2;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
    EXPECT_TRUE(f->pnlAtivo->Visible()) << "ATIVO is a column of the result";
    EXPECT_EQ(f->ComboBox1->Items(), (QStringList{"ID", "NOME"}));
    EXPECT_EQ(f->ComboBox1->Text(), QStringLiteral("NOME"));
    EXPECT_EQ(f->Query->RecordCount(), 4) << "only active rows at first";
    EXPECT_TRUE(f->DBGrid1->binding(0).checkBox);
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(3));
    // A button without caption shows its picture: the boxes it leaves ticked, as the buttons
    // paint it (both, none, the first only).
    const auto ticks = [](TSpeedButton* b) {
      const QImage picture = b->grab().toImage();
      // The icon is drawn in the middle of the button, so its rectangle is worked out from the two
      // sizes and the border is left out of the scan.
      const QRect icon = QRect(QPoint(), b->iconSize())
                             .translated((b->width() - b->iconSize().width()) / 2,
                                         (b->height() - b->iconSize().height()) / 2);
      std::pair<bool, bool> ticked;
      for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
          const QColor c = picture.pixelColor(x, y);
          // Only clearly green pixels count as a tick: green at least 90, red and blue at most 90.
          // One in the upper half belongs to the first box, one in the lower half to the second.
          if (c.green() < 90 || c.red() > 90 || c.blue() > 90) continue;
          (y - icon.top() < icon.height() / 2 ? ticked.first : ticked.second) = true;
        }
      return ticked;
    };
    for (TSpeedButton* b : {f->btnSelecionarTodos, f->btnDesmarcarTodos, f->btnInverterSelecao})
      EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(ticks(f->btnSelecionarTodos), std::make_pair(true, true));
    EXPECT_EQ(ticks(f->btnDesmarcarTodos), std::make_pair(false, false));
    EXPECT_EQ(ticks(f->btnInverterSelecao), std::make_pair(true, false));
    // Ticking all and inverting leaves none ticked, so the result below holds only the rows ticked
    // by hand. Had the inversion failed, all four would come back.
    f->btnSelecionarTodos->click();
    f->btnInverterSelecao->click();
    // Among the active rows, record 1 is ANA with ID 1 and record 3 is CARLOS with ID 4, because
    // MARIANA is filtered out.
    for (int recNo : {1, 3}) {
      f->Query->SetRecNo(recNo);
      f->Query->Edit();
      f->Query->FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
      f->Query->Post();
    }
    f->B_OK->click();
  });
  std::unique_ptr<TStringList> lista = f->Open();
  ASSERT_TRUE(*acao);
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->Lines(), (QStringList{"1", "4"}));
  // Open puts the parameters back to their defaults when it ends, so every call has to set its
  // own; the default operator is 3.
  EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
  EXPECT_TRUE(f->parametrosPesquisa.Sql.isEmpty());
  EXPECT_EQ(f->parametrosPesquisa.DefaultOperator.AsInteger(), 3);
}

TEST_F(LookupDialogs, MultiSelectWithOneRowTakesItUntickedAndSingleModeTakesTheCurrentRow) {
  TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
  // Set before Open, because the typed text survives between calls and is searched as soon as the
  // dialog shows.
  f->Word_Search->SetText(QStringLiteral("bea"));
  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  // No watcher is needed, since the dialog closes by itself on the single hit. The row is returned
  // although its SEL is still 0.
  std::unique_ptr<TStringList> uma = f->Open();  // the search on show confirms
  ASSERT_TRUE(uma);
  EXPECT_EQ(uma->Lines(), (QStringList{"2"}));

  // Otherwise "bea" would still be there and the next call would confirm BEATRIZ at once.
  f->Word_Search->SetText(QString());
  f->parametrosPesquisa.Sql = kPessoas;
  f->parametrosPesquisa.ResultField = 2;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
    EXPECT_FALSE(f->pnlAtivo->Visible());
    EXPECT_FALSE(f->pnlMultiplasSelecao->Visible());
    // This select has no ATIVO, so inactive people are listed too and record 3 is MARIANA.
    f->Query->SetRecNo(3);
    f->B_OK->click();
  });
  std::unique_ptr<TStringList> simples = f->Open();
  ASSERT_TRUE(*acao);
  ASSERT_TRUE(simples);
  EXPECT_EQ(simples->Lines(), (QStringList{"MARIANA"}));
}

TEST_F(LookupDialogs, MultiSelectAsksForASituationAndCancelReturnsNoList) {
  TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report;
  // ATIVO only in a comment: not an active-flag column of the result.
  f->parametrosPesquisa.Sql = QStringLiteral("select ID, NOME /* INATIVO */ from zelta.PESSOA_T");
  WhenVisible semAtivo(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
    EXPECT_FALSE(f->pnlAtivo->Visible());
    EXPECT_EQ(f->Query->RecordCount(), 5);
    f->B_Cancela->click();
  });
  // A cancelled call returns a null pointer, not an empty list.
  EXPECT_FALSE(f->Open());
  ASSERT_TRUE(*semAtivo);

  f->parametrosPesquisa.Sql = kComSel;
  f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  WhenVisible acao(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
    EXPECT_TRUE(dialogs.asked().empty()) << "resetting the boxes on show asks nothing";
    // Both situations give five rows, inactive alone gives one, MARIANA. Clearing the last box is
    // refused with a message and keeps that row.
    f->chkInativos->SetChecked(true);
    EXPECT_EQ(f->Query->RecordCount(), 5);
    f->chkAtivos->SetChecked(false);
    EXPECT_EQ(f->Query->RecordCount(), 1) << "inactive only";
    f->chkInativos->SetChecked(false);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Informe uma das situações, \"Ativo\" ou "
                                                  "\"Inativo\" !"));
    EXPECT_EQ(f->Query->RecordCount(), 1) << "the list is unchanged";
    tecla(f, VK_ESCAPE);
  });
  EXPECT_FALSE(f->Open());
  ASSERT_TRUE(*acao);
  // The parameters are reset after a cancel as well as after a confirmation.
  EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
  EXPECT_TRUE(f->parametrosPesquisa.nomeCampoAtivo.isEmpty());
}

}  // namespace

namespace {

// The typed value stays between calls, whatever look-up opens next, in every dialog.
TEST_F(LookupDialogs, TypedValueStaysBetweenCallsOfAnyLookUp) {
  const QString kIds = QStringLiteral("select ID, NOME from zelta.PESSOA_T where ATIVO = 1");
  // These three derive from TF_PesquisaFiltro. F_PesquisaGlobal is not in the table, as it clears
  // its search text at every show.
  const struct {
    TF_PesquisaFiltro* dialogo;
    std::function<void(const QString&)> abre;
  } casos[] = {
      {F_PesquisaGlobal5,
       [](const QString& sql) { F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, {}); }},
      {F_PesquisaGlobal2,
       [](const QString& sql) { F_PesquisaGlobal2->Open(sql, 1, 2, 3, pgWordSearch); }},
      {F_PesquisaGlobal5Report,
       [](const QString& sql) {
         // Set again for each call, since Open clears the parameters when it ends.
         F_PesquisaGlobal5Report->parametrosPesquisa.Sql = sql;
         F_PesquisaGlobal5Report->Open();
       }},
  };
  for (const auto& c : casos) {
    TF_PesquisaFiltro* f = c.dialogo;
    f->Word_Search->SetText({});
    QStringList vistos;
    // A different select comes between two equal ones, to show that the text is not tied to the
    // statement.
    for (const QString& sql : {kPessoas, kIds, kPessoas}) {
      WhenVisible acao(f->objectName(), [&](QWidget*) {
        // The text found is recorded before a new one is typed: the first call finds nothing and
        // types "ana", the second finds "ana" and types "an", the third finds "an". All are
        // cancelled, so a cancel keeps the text too.
        vistos << f->Word_Search->Text();
        f->Word_Search->SetText(vistos.size() == 1 ? QStringLiteral("ana") : QStringLiteral("an"));
        tecla(f, VK_ESCAPE);
      });
      c.abre(sql);
      ASSERT_TRUE(*acao) << f->objectName().toStdString();
    }
    EXPECT_EQ(vistos, QStringList({"", "ana", "an"})) << f->objectName().toStdString();
  }
}

}  // namespace
