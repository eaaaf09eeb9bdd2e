#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>

#include "TestUtil.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/testing/ErpTestDatabase.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

namespace {

struct DataFixture : ::testing::Test {
  db::testing::ErpTestDatabase erp;
  TQuery q;
  TDataSource ds;
  void SetUp() override {
    erp.script(
        "CREATE TABLE zelta.T_LISTA (CODIGO INTEGER, NOME VARCHAR2(40));"
        "INSERT INTO zelta.T_LISTA VALUES (1, 'NORTE'), (2, 'SUL'), (5, 'OESTE');");
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("select codigo, nome from zelta.t_lista order by codigo");
    q.Open();
    ds.SetDataSet(&q);
  }
};

TEST_F(DataFixture, LookupComboKeyMovesTheListCursorAndAnAbsentKeyShowsNothing) {
  TForm form(nullptr);
  TDBLookupComboBox cmb(&form, "cmbEmpresa");
  cmb.SetListSource(&ds);
  cmb.SetKeyField("CODIGO");
  cmb.SetListField("NOME");
  EXPECT_EQ(cmb.count(), 3);
  EXPECT_TRUE(cmb.KeyValue().IsNull());
  EXPECT_EQ(cmb.currentIndex(), -1);

  cmb.SetKeyValue(5.0);  // a double finds the integer key
  EXPECT_EQ(cmb.Text(), "OESTE");
  EXPECT_EQ(q.RecNo(), 3);

  cmb.SetKeyValue(9);  // not listed: empty box, cursor where it was
  EXPECT_EQ(cmb.currentIndex(), -1);
  EXPECT_EQ(cmb.Text(), "");
  EXPECT_EQ(q.RecNo(), 3);

  int changes = 0;
  cmb.OnChange = [&](TObject*) { ++changes; };
  emit cmb.activated(1);  // the user picks SUL
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(cmb.KeyValue(), Variant(2));
  EXPECT_EQ(changes, 1);

  q.Close();
  q.Open();  // reopened: the items come back, the key is kept
  EXPECT_EQ(cmb.count(), 3);
  EXPECT_EQ(cmb.Text(), "SUL");
}

TEST_F(DataFixture, DBEditShowsTheCurrentRecordAndWritesWhatIsTyped) {
  TForm form(nullptr);
  q.SetCachedUpdates(true);  // a query edits only through cached updates or an update object
  TDBEdit edt(&form, "DBEdit2");
  edt.SetDataSource(&ds);
  edt.SetDataField("NOME");
  EXPECT_EQ(edt.text(), "NORTE");
  q.Next();
  EXPECT_EQ(edt.text(), "SUL");
  emit edt.textEdited("SUDESTE");
  EXPECT_EQ(q.State(), dsEdit);
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "SUDESTE");
  q.Cancel();
  EXPECT_EQ(edt.text(), "SUL");
}

TEST_F(DataFixture, GridTitleClickNamesItsColumnAndFollowsTheCursor) {
  TForm form(nullptr);
  TDBGrid grid(&form, "DBGrid1");
  grid.SetDataSource(&ds);
  ASSERT_EQ(grid.ColumnCount(), 2);  // no persistent columns: one per field
  EXPECT_EQ(grid.Columns(1)->FieldName(), "NOME");

  TDBGrid g2(&form, "DBGrid2");
  g2.AddColumn("NOME", "Descrição", 495);
  g2.AddColumn("CODIGO", "Equipe", 112)->SetTitleAlignment(taCenter);
  g2.SetDataSource(&ds);
  ASSERT_EQ(g2.ColumnCount(), 2);
  EXPECT_EQ(g2.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Equipe");
  QString clicked;
  g2.OnTitleClick = [&](TColumn* c) { clicked = c->FieldName(); };
  emit g2.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(clicked, "CODIGO");

  q.Last();
  EXPECT_EQ(g2.currentIndex().row(), 2);
  g2.setCurrentIndex(g2.model()->index(0, 1));  // the user clicks the first row
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_EQ(g2.SelectedIndex(), 1);
  EXPECT_EQ(g2.SelectedField()->FieldName(), "CODIGO");
}

TEST_F(DataFixture, MultiSelectKeepsBookmarksInSelectionOrder) {
  TForm form(nullptr);
  TDBGrid grid(&form, "DBGrid1");
  grid.SetDataSource(&ds);
  grid.SetMultiSelect(true);
  auto* sel = grid.selectionModel();
  auto row = [&](int r) { return grid.model()->index(r, 0); };
  sel->select(row(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(row(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(grid.SelectedRows().Count(), 2);
  EXPECT_EQ(q.RecNo(), 1);  // selecting read the bookmarks without moving the cursor
  QList<int> codes;
  for (int i = 0; i < grid.SelectedRows().Count(); ++i) {
    q.GotoBookmark(grid.SelectedRows()[i]);
    codes << q.FieldByName("CODIGO").AsInteger();
  }
  EXPECT_EQ(codes, (QList<int>{5, 1}));
  EXPECT_TRUE(grid.SelectedRows().CurrentRowSelected());
  sel->select(row(2), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  EXPECT_EQ(grid.SelectedRows().Count(), 1);
  grid.SelectedRows().Clear();
  EXPECT_EQ(grid.SelectedRows().Count(), 0);
}

}  // namespace
