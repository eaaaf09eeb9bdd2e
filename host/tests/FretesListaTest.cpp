#include "U_Fretes_CTRC.h"

#include "db/TQuery.h"
#include "testsupport/CheckWindow.h"
#include "testsupport/ErpTestDatabase.h"
#include "testsupport/FileBytes.h"
#include "testsupport/Golden.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The host's list on a database with three companies and the bills of two, the session's
// current company set as the host sets it at log-in.
struct Lista {
  testsupport::ErpTestDatabase db{{"companies"}, "ZELTA", ""};
  TF_Fretes_CTRC_Host* form = nullptr;

  explicit Lista(const QVariant& empresaAtual) {
    db.script(QString::fromUtf8(testsupport::fileBytes(
        testsupport::sourcePath("host/tests/fixtures/fretes-empresas.sql"))));
    db.exec("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;", {{"empresa", empresaAtual}});
    form = vcl::CreateForm<TF_Fretes_CTRC_Host>(nullptr, db.host().handle(), [](const QString&) {});
    form->Show();
    QApplication::processEvents();
  }
  ~Lista() { vcl::Free(form); }

  std::vector<int> ctrcs() {
    std::vector<int> n;
    TQuery& q = *form->Q_Fretes;
    for (q.First(); !q.Eof(); q.Next())
      n.push_back(q.FieldByName("NUMERO_CTRC").AsInteger());
    return n;
  }
  void click(int row, Qt::KeyboardModifiers modifiers) {
    TDBGrid* grid = form->DBGrid1;
    const QPoint at = grid->visualRect(grid->model()->index(row, 3)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
      QApplication::sendEvent(grid->viewport(), &e);
    }
  }
};

}  // namespace

TEST(HostFretesList, OpensOnTheSessionsCurrentCompany) {
  const struct {
    QVariant atual;
    int empresa;
    std::vector<int> ctrcs;
  } casos[] = {
      {2, 2, {7001, 7002, 7003, 7004, 7005}},
      {1, 1, {5001, 5002}},
      {QVariant(), 1, {5001, 5002}},  // no current company: the first one
      {9, 1, {5001, 5002}},           // a company that is not in the list: the first one
  };
  for (const auto& c : casos) {
    Lista l(c.atual);
    EXPECT_EQ(l.form->DBLookupComboBox1->KeyValue().AsInteger(), c.empresa) << c.empresa;
    EXPECT_EQ(l.ctrcs(), c.ctrcs) << c.empresa;
  }
}

// Seen as a person sees it: the window grabbed after Ctrl+click and Shift+click shows every
// cell of each selected row in the selection colour, the rows between included.
TEST(HostFretesList, SelectedRowsShowWholeAndTheUnusedActionsAreDisabled) {
  Lista l(2);
  l.click(0, Qt::NoModifier);
  l.click(2, Qt::ControlModifier);
  l.click(4, Qt::ShiftModifier);
  QApplication::processEvents();
  TDBGrid* grid = l.form->DBGrid1;
  ASSERT_EQ(grid->SelectedRows().Count(), 4);

  const QImage shot = l.form->grab().toImage();
  const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
  for (int row = 0; row < 5; ++row) {
    const bool selected = row != 1;
    for (int column = 0; column < grid->ColumnCount(); ++column) {
      const QRect cell = grid->visualRect(grid->model()->index(row, column));
      // A corner of the cell, clear of its text and grid lines.
      const QPoint p = grid->viewport()->mapTo(l.form, cell.topLeft() + QPoint(3, 3));
      EXPECT_EQ(shot.pixelColor(p) == highlight, selected) << "row " << row << " column " << column;
    }
  }

  // The host's list neither creates, alters nor deletes bills, and has no listing.
  for (TSpeedButton* b : {l.form->B_Novo, l.form->B_Altera, l.form->B_Exclui, l.form->B_Print}) {
    EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    // Drawn disabled: none of the enabled text colour on the button.
    const QImage face = b->grab().toImage();
    const QColor enabledText =
        l.form->B_Sair->palette().color(QPalette::Active, QPalette::ButtonText);
    int same = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x)
        same += face.pixelColor(x, y) == enabledText;
    EXPECT_EQ(same, 0) << b->objectName().toStdString();
  }
  for (TMenuItem* m : {l.form->Novo1, l.form->Altera1, l.form->Exclui1, l.form->Imprime1})
    EXPECT_FALSE(m->Enabled()) << m->objectName().toStdString();
  EXPECT_TRUE(l.form->B_Filtro->Enabled());
  EXPECT_TRUE(l.form->B_Sair->Enabled());
}

// The list as a person handles its window: maximised, the grid takes the room; a click on a
// column's title sorts by it; the grid's menu names its keys as the ERP does.
TEST(HostFretesList, GrowsWithItsWindowSortsOnATitleClickAndNamesItsKeys) {
  Lista l(1);
  TDBGrid* grid = l.form->DBGrid1;
  EXPECT_TRUE(l.form->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QRect before = grid->geometry();
  l.form->resize(l.form->size() + QSize(300, 200));
  QApplication::processEvents();
  EXPECT_EQ(grid->width(), before.width() + 300);
  EXPECT_EQ(grid->height(), before.height() + 200);
  EXPECT_EQ(grid->geometry().topLeft(), before.topLeft());

  EXPECT_EQ(l.ctrcs(), (std::vector<int>{5001, 5002}));
  QHeaderView* titles = grid->horizontalHeader();
  const int remetente = 3;
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                    QPoint(titles->sectionViewportPosition(remetente) + 10, titles->height() / 2));
  EXPECT_EQ(l.ctrcs(), (std::vector<int>{5002, 5001})) << "REMETENTE DOIS before REMETENTE UM";

  // Drawn enabled for the reading: the list keeps the item disabled, and grey text reads badly.
  l.form->Altera1->SetEnabled(true);
  QMenu* menu = l.form->PopupMenu1->menu();
  menu->popup(grid->viewport()->mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const QString lido = testsupport::ocrText(menu);
  menu->hide();
  if (lido.isEmpty()) GTEST_SKIP() << "tesseract is not installed";
  EXPECT_TRUE(lido.contains("t+Enter")) << lido.toStdString();  // the OCR reads Alt as AIt at times
  EXPECT_FALSE(lido.contains("Return")) << lido.toStdString();
}
