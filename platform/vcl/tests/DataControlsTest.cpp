#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTest>

#include "TestUtil.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "testsupport/ErpTestDatabase.h"
#include "vcl/Application.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/DialogRecorder.h"
#include "vcl/GridViews.h"

namespace {

struct DataFixture : ::testing::Test {
  testsupport::ErpTestDatabase erp;
  TQuery q;
  TDataSource ds;
  void SetUp() override {
    erp.script(
        "CREATE TABLE T_LISTA (CODIGO INTEGER, NOME VARCHAR2(40));"
        "INSERT INTO T_LISTA VALUES (1, 'NORTE'), (2, 'SUL'), (5, 'OESTE');");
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
  cmb.setCurrentIndex(0);  // set from code (or a script): the row follows
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_EQ(cmb.KeyValue(), Variant(1));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&cmb, &down);  // the user steps to SUL
  EXPECT_EQ(cmb.Text(), "SUL");
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(cmb.KeyValue(), Variant(2));
  EXPECT_EQ(changes, 2);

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
  EXPECT_EQ(edt.maxLength(), 40) << "no more than the field holds";
  q.Next();
  EXPECT_EQ(edt.text(), "SUL");
  edt.selectAll();
  edt.insert("SUDESTE");
  EXPECT_EQ(q.State(), dsEdit);
  EXPECT_EQ(edt.text(), "SUDESTE") << "entering edit mode keeps what is typed";
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "SUL") << "written when the edit is done";
  q.Post();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "SUDESTE") << "a post takes what is typed";
  q.Edit();
  edt.selectAll();
  edt.insert("LESTE");
  q.Cancel();
  EXPECT_EQ(edt.text(), "SUDESTE");
}

// A number box takes only what its field can hold, keeps the text while the clerk types and
// converts it on leaving: a text the field refuses is told in Portuguese, the field keeps its
// value, the box shows it again and keeps the focus.
TEST_F(DataFixture, DBEditConvertsOnLeavingAndKeepsTheFocusOnARefusal) {
  q.SetCachedUpdates(true);
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* codigo = new TDBEdit(&form, "DBEdit1");
  codigo->SetBounds(10, 10, 200, 24);
  codigo->SetDataSource(&ds);
  codigo->SetDataField("CODIGO");
  auto* nome = new TDBEdit(&form, "DBEdit2");
  nome->SetBounds(10, 50, 200, 24);
  nome->SetDataSource(&ds);
  nome->SetDataField("NOME");
  int saidas = 0;
  codigo->OnExit = [&](TObject*) { ++saidas; };
  form.Show();
  QApplication::setActiveWindow(&form);
  codigo->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), codigo);
  EXPECT_EQ(codigo->maxLength(), 32767) << "a number has no text size";

  codigo->selectAll();
  const int beeps = vcl::beepCount();
  QTest::keyClicks(codigo, "a1b2");
  EXPECT_EQ(codigo->text(), "12");
  EXPECT_EQ(vcl::beepCount(), beeps + 2);
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1) << "nothing written while typing";
  nome->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 12);
  EXPECT_EQ(saidas, 1);

  // Digits stop where the column's 64 bits end, each one past them refused as a letter is; the
  // largest value is taken whole.
  codigo->setFocus();
  QApplication::processEvents();
  codigo->selectAll();
  const int antes = vcl::beepCount();
  QTest::keyClicks(codigo, QString(30, u'9'));
  EXPECT_EQ(codigo->text(), QString(18, u'9'));
  EXPECT_EQ(vcl::beepCount(), antes + 12);
  codigo->selectAll();
  QTest::keyClicks(codigo, "9223372036854775807");
  EXPECT_EQ(codigo->text(), "9223372036854775807");
  nome->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(q.FieldByName("CODIGO").AsLargeInt(), INT64_MAX);
  EXPECT_EQ(saidas, 2);

  vcl::ScopedDialogRecorder dialogs;
  dialogs.answer(mrOk);
  codigo->setFocus();
  QApplication::processEvents();
  codigo->selectAll();
  QTest::keyClicks(codigo, "1-2");
  nome->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_TRUE(dialogs.last().text.contains("'1-2' não é um valor inteiro válido"))
      << dialogs.last().text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), codigo);
  EXPECT_EQ(saidas, 2) << "no exit handler for a refused text";
  EXPECT_EQ(codigo->text(), "9223372036854775807");
  EXPECT_EQ(q.FieldByName("CODIGO").AsLargeInt(), INT64_MAX);
  EXPECT_EQ(codigo->selectedText(), "9223372036854775807");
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

  g2.horizontalHeader()->resizeSection(0, 300);  // the user drags the column narrower
  q.Close();
  q.Open();  // a new filter: the data comes back, the width stays
  EXPECT_EQ(g2.columnWidth(0), 300);
  EXPECT_EQ(g2.columnWidth(1), 112);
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

namespace {

struct ViewFixture : ::testing::Test {
  testsupport::ErpTestDatabase erp;
  TQuery q;
  TDataSource ds;
  void SetUp() override {
    erp.script(
        "CREATE TABLE T_USU (USERNAME VARCHAR2(30), VISUALIZA INTEGER, VALOR REAL);"
        "INSERT INTO T_USU VALUES ('ANA', 1, 1500.5), ('CARLOS', 0, 2250), "
        "('JOAO', 1, NULL);");
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("select username, visualiza, valor from zelta.t_usu order by username");
    q.SetCachedUpdates(true);
    q.Open();
    ds.SetDataSet(&q);
  }
};

TEST_F(ViewFixture, CheckColumnTicksWithItsValuesAndTheFooterSummarises) {
  TForm form(nullptr);
  TcxGrid grid(&form, "cxGridUsuarios");
  TcxGridDBTableView view(&grid, "DBTVUsuarios");
  view.CreateColumn("DBTVUsuariosUSERNAME", "USERNAME", "Usuário", 433);
  TcxGridColumn* check =
      view.CreateColumn("DBTVUsuariosVISUALIZA", "VISUALIZA", "Visualizar Pedidos da Equipe", 241);
  check->SetCheckBox("1", "0");
  view.CreateColumn("DBTVUsuariosVALOR", "VALOR", "Valor", 80);
  view.SetDataSource(&ds);
  view.AddFooterSummary("USERNAME", skCount, "Total:,0");
  view.AddFooterSummary("VALOR", skSum, "#,0.00");
  view.SetFooterVisible(true);

  auto* model = view.table()->model();
  EXPECT_EQ(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model->data(model->index(1, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsUserCheckable);
  ASSERT_TRUE(model->setData(model->index(1, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(q.FieldByName("VISUALIZA").AsString(), "1");
  EXPECT_EQ(q.State(), dsBrowse);  // ticked and posted

  EXPECT_EQ(view.FooterText(0), "Total:3");
  EXPECT_EQ(view.FooterText(2), "3.750,50");  // the null value is left out
  EXPECT_EQ(view.FooterText(1), "");

  QList<int> painted;
  view.RowColors() = [&](int recNo, QColor& background, QColor&) {
    painted << recNo;
    if (recNo == 3) background = Qt::red;
  };
  EXPECT_EQ(model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model->data(model->index(0, 0), Qt::BackgroundRole).isValid());

  view.SetEditing(false);
  EXPECT_FALSE(model->flags(model->index(1, 1)) & Qt::ItemIsUserCheckable);
}

TEST_F(ViewFixture, BestFitAndBands) {
  TForm form(nullptr);
  TcxGridDBBandedTableView view(&form, "cxGridBandTV");
  view.resize(400, 200);
  view.AddBand("Pessoa");
  view.AddBand("Valores");
  view.CreateColumn("c1", "USERNAME", "Usuário", 10);
  view.CreateColumn("c2", "VALOR", "Valor", 10)->BandIndex = 1;
  view.Columns(0)->MinWidth = 50;
  view.SetDataSource(&ds);
  view.ApplyBestFit();
  EXPECT_GE(view.Columns(0)->Width(), 50);
  EXPECT_GT(view.Columns(1)->Width(), 10);
  EXPECT_EQ(view.BandCount(), 2);
  EXPECT_GT(view.table()->y(), 0);  // the bands take room above the table
}

// Fitted in view, the columns follow the window: a text a narrow window cuts shows whole once
// the window is wider, and reopened data is fitted again.
TEST_F(DataFixture, ColumnsFittedInViewFollowTheWindowAndTheData) {
  erp.script("UPDATE T_LISTA SET NOME = 'DISTRIBUIDORA DO OESTE PAULISTA' WHERE CODIGO = 5");
  q.Close();
  q.Open();
  TForm form(nullptr);
  TcxGridDBTableView view(&form, "DBTV");
  view.CreateColumn("DBTVCODIGO", "CODIGO", "Código", 40);
  view.CreateColumn("DBTVNOME", "NOME", "Nome", 60);
  view.SetDataSource(&ds);
  view.SetBestFitInView(true);
  form.Show();
  const auto texto = [&](const char* t) {
    return view.table()->fontMetrics().horizontalAdvance(QString::fromLatin1(t));
  };
  const auto largura = [&](int c) { return view.table()->columnWidth(c); };
  view.resize(120, 200);
  QApplication::processEvents();
  EXPECT_LT(largura(1), texto("DISTRIBUIDORA DO OESTE PAULISTA")) << "no room for it";
  EXPECT_GE(largura(0), texto("Código")) << "a title stays whole";
  view.resize(600, 200);
  QApplication::processEvents();
  EXPECT_GT(largura(1), texto("DISTRIBUIDORA DO OESTE PAULISTA"));
  EXPECT_LE(largura(0) + largura(1), view.table()->viewport()->width());
  erp.script("UPDATE T_LISTA SET NOME = 'S' WHERE CODIGO = 5");
  q.Close();
  q.Open();
  EXPECT_LT(largura(1), texto("DISTRIBUIDORA")) << "fitted to the new rows";
}

}  // namespace
