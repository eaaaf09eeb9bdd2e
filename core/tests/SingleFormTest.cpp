/*
 * Drives a real TF_Single_Form5 with synthetic key events and checks where the focus ends up, what
 * text remains and whether the form closes. The fixture builds a new form for each test, with
 * three controls stacked from top to bottom, and the tests send keys through its tecla helper
 * before reading QApplication::focusWidget(). The two grid tests add a grid fed by a one-row query
 * on the test database. The toolbar test does without the fixture and only inspects properties of
 * a form it does not show.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "core/C_Single_Form5.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "testsupport/ErpTestDatabase.h"
#include "vcl/DBGrids.h"
#include "vcl/GridViews.h"
#include "vcl/StdCtrls.h"

namespace {

class FormKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    form = vcl::CreateForm<TF_Single_Form5>(nullptr);
    primeiro = new TEdit(form, QStringLiteral("edtPrimeiro"));
    primeiro->SetBounds(10, 50, 100, 21);
    memo = new TMemo(form, QStringLiteral("mmTexto"));
    memo->SetBounds(10, 80, 100, 45);
    ultimo = new TEdit(form, QStringLiteral("edtUltimo"));
    ultimo->SetBounds(10, 130, 100, 21);
    form->Show();
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so the form is activated and the pending events are handled before a test sends its
    // first key.
    form->activateWindow();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
  }
  void TearDown() override { delete form; }

  // Delivers the press and the release straight to alvo with sendEvent, which runs the handlers
  // before it returns. Events are processed before the press so that the focus change has settled,
  // and again at the end so that queued work is done before the test looks at the result.
  void tecla(QWidget* alvo, int key, const QString& text) {
    alvo->setFocus();
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(alvo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(alvo, &release);
    QApplication::processEvents();
  }

  TF_Single_Form5* form = nullptr;
  TEdit* primeiro = nullptr;
  TMemo* memo = nullptr;
  TEdit* ultimo = nullptr;
};

TEST_F(FormKeys, EnterInAnEditMovesOnAndTypesNothing) {
  primeiro->SetText(QStringLiteral("abc"));
  tecla(primeiro, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(QApplication::focusWidget(), memo);
  EXPECT_EQ(primeiro->Text(), QStringLiteral("abc"));
}

TEST_F(FormKeys, EnterInAMemoStartsANewLineAndKeepsTheFocus) {
  memo->SetText(QStringLiteral("a"));
  // With the cursor at the end, the break lands after the letter and the text reads "a\r\n"; at
  // the start it would read "\r\na".
  memo->moveCursor(QTextCursor::End);
  tecla(memo, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(QApplication::focusWidget(), memo);
  EXPECT_EQ(memo->Text(), QStringLiteral("a\r\n"));
}

TEST_F(FormKeys, EscClosesThroughTheExitButtonsHandler) {
  int cliques = 0;
  // The replacement counts and then calls B_SairClick itself, so the count proves that Esc went
  // through the button's OnClick, while the closed form proves that the usual handler still does
  // its work.
  form->B_Sair->OnClick = [&](TObject* Sender) {
    ++cliques;
    form->B_SairClick(Sender);
  };
  tecla(ultimo, Qt::Key_Escape, QString());
  EXPECT_EQ(cliques, 1);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(FormKeys, EnterInADataGridWalksItsColumnsAndWraps) {
  testsupport::ErpTestDatabase erp;
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("select 1 a, 2 b, 3 c from dual"));
  TDataSource ds;
  ds.SetDataSet(&q);
  auto* grade = new TDBGrid(form, QStringLiteral("DBGrid1"));
  grade->SetBounds(120, 50, 200, 100);
  grade->SetDataSource(&ds);
  grade->show();
  q.Open();
  QApplication::processEvents();
  grade->SetSelectedIndex(0);
  // The columns have indexes 0 to 2. From 0, four Enters give 1, 2, 0 by wrapping, and 1 again,
  // which shows that the walk carries on after the wrap.
  for (int esperado : {1, 2, 0, 1}) {
    tecla(grade, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grade->SelectedIndex(), esperado);
    EXPECT_EQ(QApplication::focusWidget(), grade);
  }
  // The form lives until TearDown, but ds and q end with this function, so the grid goes first,
  // while its data source still exists.
  delete grade;
}

TEST_F(FormKeys, EnterInAGridSuiteViewLeavesTheGrid) {
  testsupport::ErpTestDatabase erp;
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("select 1 a, 2 b from dual"));
  TDataSource ds;
  ds.SetDataSet(&q);
  auto* grade = new TcxGrid(form, QStringLiteral("cxGrid1"));
  grade->SetBounds(120, 50, 200, 100);
  auto* visao = new TcxGridDBTableView(grade, QStringLiteral("cxGrid1DBTableView1"));
  visao->CreateColumn(QStringLiteral("cxGrid1DBTableView1A"), QStringLiteral("A"),
                      QStringLiteral("A"));
  visao->SetDataSource(&ds);
  grade->show();
  q.Open();
  QApplication::processEvents();
  tecla(visao->table(), Qt::Key_Return, QStringLiteral("\r"));
  QWidget* foco = QApplication::focusWidget();
  EXPECT_NE(foco, visao->table());
  // The focus must not have moved to a child widget inside the view either. foco may be null,
  // hence the test before isAncestorOf.
  EXPECT_FALSE(foco && visao->isAncestorOf(foco));
  delete grade;
}

TEST(SingleForm, LayoutOfTheToolbar) {
  std::unique_ptr<TF_Single_Form5> form(vcl::CreateForm<TF_Single_Form5>(nullptr));
  EXPECT_EQ(form->B_Sair->Caption(), QStringLiteral("&Sair"));
  EXPECT_EQ(form->B_Sair->Hint(), QStringLiteral("Fechar a tela"));
  EXPECT_EQ(form->B_Sair->parentWidget(), form->ToolBar1);
  EXPECT_EQ(form->Sair1->ShortCut(), ShortCut(VK_ESCAPE));
  EXPECT_EQ(form->Panel_ToolBar->Height(), 37);
  EXPECT_TRUE(form->KeyPreview);
}

}  // namespace
