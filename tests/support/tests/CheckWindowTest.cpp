#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include "testsupport/CheckWindow.h"
#include "testsupport/ToolOutput.h"

namespace {

// Two controls of a window on one Alt key are a fault, wherever they sit in it; "&&" is no key,
// nor is a label's letter when the label names no control.
TEST(CheckWindow, TwoControlsOnOneAcceleratorAreAFault) {
  struct Case {
    QStringList buttons, tabs;
    int faults;
    QStringList labels = {};
    bool buddies = true;  // each label names an edit beside it
  };
  const Case cases[] = {
      {{"&Filtro", "&Filtrar"}, {}, 1},
      {{"&Filtro", "F&iltrar"}, {}, 0},
      {{"&Sair", "&salvar", "&Sair"}, {}, 2},
      {{"P && D", "&Dados"}, {}, 0},
      {{"&Geral"}, {"&Geral", "&Outros"}, 1},
      {{"&Arquivo"}, {}, 1, {"&Arquivo:"}},
      {{"&Arquivo"}, {}, 0, {"&Arquivo:"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons.join(u',').toStdString());
    QWidget window;
    window.setObjectName("F_Teste");
    window.resize(600, 300);
    auto* panel = new QWidget(&window);
    panel->setObjectName("pnlFiltros");
    panel->setGeometry(0, 0, 600, 100);
    for (int i = 0; i < c.buttons.size(); ++i) {
      // A tool button in the window, a check box in the panel: one window, one key each.
      QAbstractButton* b =
          i % 2 ? static_cast<QAbstractButton*>(new QCheckBox(panel)) : new QToolButton(&window);
      b->setText(c.buttons[i]);
      b->setGeometry(10 + 110 * i, i % 2 ? 10 : 120, 100, 26);
    }
    if (!c.tabs.isEmpty()) {
      auto* tabs = new QTabWidget(&window);
      tabs->setGeometry(10, 160, 400, 120);
      for (const QString& t : c.tabs)
        tabs->addTab(new QWidget, t);
    }
    for (int i = 0; i < c.labels.size(); ++i) {
      auto* label = new QLabel(c.labels[i], &window);
      label->setGeometry(10 + 200 * i, 60, 90, 26);
      auto* edit = new QLineEdit(&window);
      edit->setGeometry(100 + 200 * i, 60, 90, 26);
      if (c.buddies) label->setBuddy(edit);
    }
    window.show();
    QStringList accelerators;
    for (const QString& f : testsupport::layoutFaults(&window))
      if (f.contains(" takes Alt+")) accelerators << f;
    EXPECT_EQ(accelerators.size(), c.faults) << accelerators.join(u'\n').toStdString();
  }
}

// NV_LAYOUT_SHOTS keeps a picture of each window checked, named after the test and the window:
// the rows of a table that show one window keep one each, and a window checked twice in a row
// keeps both. Each is a whole PNG of the window as it was (`file` reads its size), and nothing
// else is left in the folder.
class LayoutShots : public ::testing::TestWithParam<int> {};

TEST_P(LayoutShots, EachRowKeepsAPictureOfItsOwn) {
  QTemporaryDir dir;
  qputenv("NV_LAYOUT_SHOTS", QFile::encodeName(dir.path()));
  const int width = GetParam();
  QWidget window;
  window.setObjectName("F_Teste");
  window.resize(width, 120);
  window.show();
  testsupport::layoutFaults(&window);
  window.resize(width + 10, 120);
  testsupport::layoutFaults(&window);
  qunsetenv("NV_LAYOUT_SHOTS");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromUtf8(test->test_suite_name()).replace(u'/', u'_') + u'.' +
                       QString::fromUtf8(test->name()).replace(u'/', u'_') + "-F_Teste";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{name + "-2.png", name + ".png"}));
  for (const auto& [file, w] : {std::pair{name + ".png", width}, {name + "-2.png", width + 10}}) {
    const QString kind = testsupport::toolOutput("file", {"-b", dir.filePath(file)});
    EXPECT_TRUE(kind.startsWith(QStringLiteral("PNG image data, %1 x 120,").arg(w)))
        << file.toStdString() << ": " << kind.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutShots, ::testing::Values(300, 400));

}  // namespace
