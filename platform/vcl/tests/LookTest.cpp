// What a person sees of a control's state: a flat button under the mouse, the focused memo, a
// line added to a memo, a menu's shortcut. Driven by real mouse and focus events.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "TestUtil.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// The pixels of the control's outer ring that differ from the form's white behind it.
int framePixels(QWidget* w) {
  const QImage image = w->grab().toImage();
  int n = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y : {0, image.height() - 1})
      if (QColor(image.pixel(x, y)).lightness() < 200) ++n;
  return n;
}

TEST(FlatButton, IsFramedUnderTheMouseOnlyAsAButtonIs) {
  TForm form(nullptr);
  form.SetClientSize(300, 120);
  auto* panel = new TPanel(&form, "pnlFiltros");
  panel->SetBounds(0, 0, 300, 120);
  panel->SetColor(Qt::white);
  panel->SetBevelOuter(bvNone);
  auto* filtrar = new TSpeedButton(panel, "B_Filtrar", "&Filtrar");
  filtrar->SetBounds(20, 20, 80, 26);
  auto* outro = new TSpeedButton(panel, "B_Outro", "...");
  outro->SetBounds(150, 20, 20, 19);
  vcltest::showActive(&form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  EXPECT_EQ(framePixels(filtrar), 0) << "a flat button at rest is flat";
  QTest::mouseMove(filtrar, filtrar->rect().center());
  QApplication::processEvents();
  ASSERT_TRUE(filtrar->underMouse());
  EXPECT_GT(framePixels(filtrar), filtrar->width()) << "no frame under the mouse";
  EXPECT_EQ(framePixels(outro), 0);

  QTest::mouseMove(outro, outro->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(framePixels(filtrar), 0) << "the frame stays after the mouse left";
  EXPECT_GT(framePixels(outro), outro->width());
}

TEST(Memo, ShowsItsFocusAndScrollsToALineAdded) {
  TForm form(nullptr);
  form.SetClientSize(300, 120);
  auto* edit = new TEdit(&form, "edtRep");
  edit->SetBounds(10, 70, 90, 21);
  auto* memo = new TMemo(&form, "mmEquipe");
  memo->SetBounds(10, 10, 90, 45);
  memo->SetScrollBars(ssVertical);
  vcltest::showActive(&form);
  edit->SetFocus();
  QApplication::processEvents();
  const QImage unfocused = memo->grab().toImage();
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  ASSERT_TRUE(memo->hasFocus());
  const QImage focused = memo->grab().toImage();
  // The focus frame is drawn in the palette's highlight colour along the memo's edge.
  const QColor highlight = memo->palette().color(QPalette::Highlight);
  const auto bluish = [&](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QColor c(image.pixel(0, y));
      if (c.blue() > c.red() + 30 && std::abs(c.hue() - highlight.hue()) < 30) ++n;
    }
    return n;
  };
  EXPECT_EQ(bluish(unfocused), 0);
  EXPECT_GT(bluish(focused), memo->height() / 2) << "the focused memo looks like the others";

  // Teams added one by one, as the look-up adds them: the last one is in view.
  for (const char* equipe : {"1", "2", "3", "4", "5", "6"})
    memo->Lines().Add(QString::fromLatin1(equipe));
  QApplication::processEvents();
  QTextCursor fim(memo->document());
  fim.movePosition(QTextCursor::End);
  const QRect linha = memo->cursorRect(fim);
  EXPECT_TRUE(memo->viewport()->rect().contains(linha)) << "the added line is scrolled away";
}

TEST(PopupMenu, NamesTheShortcutsAsTheClassLibraryDoes) {
  TPopupMenu menu(nullptr, "PopupMenu1");
  menu.Add("Altera1", "&Altera", ShortCut(VK_RETURN, ssAlt));
  menu.Add("Exclui1", "&Exclui", ShortCut(VK_DELETE, ssCtrl));
  menu.Add("Permisses1", QString::fromUtf8("Permissões"));
  EXPECT_EQ(ShortCutToText(ShortCut(VK_RETURN, ssAlt)), "Alt+Enter");
  EXPECT_EQ(TextToShortCut("Alt+Enter"), ShortCut(VK_RETURN, ssAlt));
  // What the menu draws: the caption, a tab, the shortcut.
  const QList<QAction*> itens = menu.menu()->actions();
  ASSERT_EQ(itens.size(), 3);
  EXPECT_EQ(itens[0]->text(), "&Altera\tAlt+Enter");
  EXPECT_EQ(itens[1]->text(), "&Exclui\tCtrl+Del");
  EXPECT_EQ(itens[2]->text(), QString::fromUtf8("Permissões"));
}

}  // namespace
