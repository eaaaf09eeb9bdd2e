#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include "testsupport/CheckWindow.h"

namespace {

// Two controls of a window on one Alt key are a fault, wherever they sit in it; "&&" is no key.
TEST(CheckWindow, TwoControlsOnOneAcceleratorAreAFault) {
  struct Case {
    QStringList buttons, tabs;
    int faults;
  };
  const Case cases[] = {
      {{"&Filtro", "&Filtrar"}, {}, 1},       {{"&Filtro", "F&iltrar"}, {}, 0},
      {{"&Sair", "&salvar", "&Sair"}, {}, 2}, {{"P && D", "&Dados"}, {}, 0},
      {{"&Geral"}, {"&Geral", "&Outros"}, 1},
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
    window.show();
    QStringList accelerators;
    for (const QString& f : testsupport::layoutFaults(&window))
      if (f.contains(" takes Alt+")) accelerators << f;
    EXPECT_EQ(accelerators.size(), c.faults) << accelerators.join(u'\n').toStdString();
  }
}

}  // namespace
