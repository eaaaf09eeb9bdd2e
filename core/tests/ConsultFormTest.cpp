/*
 * Tests the consult form against a small table: title clicks that rewrite the query's order, and
 * the toolbar with its locate button. The fixture builds a form with query, data source and grid,
 * and routes title clicks to CliqueTitulo.
 */
#include "LibraryFixture.h"
#include "core/C_Consult_Form5.h"
#include "core/Pesquisa.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/StdCtrls.h"

namespace {

class ConsultForm : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    SincronizaBanco(handle());
    // The second column has a quote in its name, so the ORDER BY works only if the quote is
    // doubled.
    host->executeScript(
        QStringLiteral("CREATE TABLE ITEM_T (ID INTEGER, \"NO\"\"ME\" VARCHAR2(40));"
                       "INSERT INTO ITEM_T VALUES (1, 'C'), (2, 'A'), (3, 'B');"));
    form = vcl::CreateForm<TF_Consult_Form5>(nullptr);
    q = new TQuery(form);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().Add(QStringLiteral("select * from zelta.ITEM_T where ID >= :minimo"));
    // Rows 2 and 3 pass this limit, which is why two records are expected after sorting.
    q->ParamByName(QStringLiteral("minimo")).SetAsInteger(2);
    ds = new TDataSource(form);
    ds->SetDataSet(q);
    grid = new TDBGrid(form, QStringLiteral("DBGrid1"));
    grid->SetDataSource(ds);
    grid->OnTitleClick = [this](TColumn* c) { form->CliqueTitulo(c); };
    q->Open();
  }
  void TearDown() override {
    // The form is deleted before the base fixture is torn down, since its query uses that
    // database.
    delete form;
    LibraryFixture::TearDown();
  }
  QStringList linhas() const { return q->SQL().Lines().Lines(); }

  TF_Consult_Form5* form = nullptr;
  TQuery* q = nullptr;
  TDataSource* ds = nullptr;
  TDBGrid* grid = nullptr;
};

TEST_F(ConsultForm, TitleClicksAddTheMarkersOnceAndReplaceOnlyTheOrderLine) {
  ASSERT_EQ(grid->ColumnCount(), 2);
  grid->OnTitleClick(grid->Columns(1));
  EXPECT_EQ(linhas(),
            (QStringList{"select * from zelta.ITEM_T where ID >= :minimo", pesquisa::MarcaWhere,
                         pesquisa::MarcaOrderBy, "ORDER BY \"NO\"\"ME\""}));
  EXPECT_EQ(q->RecordCount(), 2) << "the parameter kept its value";
  EXPECT_EQ(q->Fields()[0].AsInteger(), 2);
  grid->OnTitleClick(grid->Columns(0));
  // The repeated click leaves the same text: no second marker and no change of direction.
  grid->OnTitleClick(grid->Columns(0));
  EXPECT_EQ(linhas(),
            (QStringList{"select * from zelta.ITEM_T where ID >= :minimo", pesquisa::MarcaWhere,
                         pesquisa::MarcaOrderBy, "ORDER BY \"ID\""}));
  EXPECT_TRUE(q->Active());
}

TEST_F(ConsultForm, ToolbarAndLocateTakesTheFocusOff) {
  EXPECT_EQ(form->Caption(), QStringLiteral("F_Consult_Form5"));
  EXPECT_EQ(form->B_Sair->Hint(), QStringLiteral("Fechar a janela"));
  EXPECT_FALSE(form->b_grafico->Visible());
  EXPECT_EQ(form->B_Localiza->Hint(), QStringLiteral("Localiza um registro"));
  auto* edit = new TEdit(form, QStringLiteral("edtCodigo"));
  int saidas = 0;
  edit->OnExit = [&](TObject*) { ++saidas; };
  form->Show();
  // The edit must really hold the focus before the click, or OnExit would have nothing to report;
  // processEvents lets the focus change arrive.
  QApplication::setActiveWindow(form);
  edit->setFocus();
  QApplication::processEvents();
  form->B_Localiza->click();
  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

}  // namespace
