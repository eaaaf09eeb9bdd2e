#pragma once

#include <QList>

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>

class QWidget;

namespace testsupport {

// One window's table for the layout check: what its form places so on purpose.
struct LayoutRules {
  // Two sibling controls (object names) that the form lays over one another, and why.
  struct Overlap {
    QString a, b;
    QString why;
  };
  // A grid column (by its title) that is at least this wide, shows its cells' texts whole and
  // lies in the grid's view without scrolling.
  struct Column {
    QString grid, title;
    int width = 0;
  };
  QList<Overlap> overlaps;
  QList<Column> columns;
  // Grids (object names) each of whose visible columns shows its cells' texts whole.
  QStringList wholeCells;
};

// The forms' toolbar strip, allowed in every window: its 37 pixels hold the 5-pixel margin, the
// 30-pixel toolbar and the 3-pixel bottom line, which shares the toolbar's last pixel row (below
// its 26-pixel buttons).
inline LayoutRules::Overlap toolbarStrip() {
  return {QStringLiteral("ToolBar1"), QStringLiteral("Bevel_Panel"),
          QStringLiteral("the strip's bottom line under the toolbar")};
}

// What a person would find wrong in the shown window, one line per fault: sibling controls over
// one another, a control outside its parent, a caption, label, button, check box, tab, list item
// or column title wider than its control at the font it is drawn with, a cell text its column
// cuts (in the grids the rules name), a disabled control drawn with the text colour of an
// enabled one, two controls (buttons, group boxes, tabs) on one Alt accelerator.
QStringList layoutFaults(QWidget* window, const LayoutRules& rules = {});

// The same on every page of every page control of the window, each page shown in turn (the
// page that was current is current again at the end).
QStringList layoutFaultsOnEachPage(QWidget* window, const LayoutRules& rules = {});

// The window's picture read by tesseract in Portuguese, blanks folded to one; empty when the
// program is missing.
QString ocrText(QWidget* window);

// One window of a table: opened as a user opens it (`open`; a modal window is checked from inside
// its loop), checked on each page with `rules` and the toolbar strip, the captions `readable`
// read back by OCR on each page, then closed. The faults, one per line; a window that does not
// show, an error form shown on the way and a caption the OCR does not read are faults too.
QStringList checkWindow(const QString& name, const std::function<void()>& open,
                        const LayoutRules& rules = {}, const QStringList& readable = {});

// A row of a test's window table: the window's object name, how the user opens it from the
// test's `Opener`, its rules and the captions OCR must read.
template <class Opener>
struct LayoutCase {
  const char* name;
  std::function<void(Opener&)> open;
  LayoutRules rules = {};
  QStringList readable = {};
};

// checkWindow of one row, opened from `opener`.
template <class Opener>
QStringList checkWindow(const LayoutCase<Opener>& row, std::type_identity_t<Opener>& opener) {
  return checkWindow(
      QString::fromLatin1(row.name), [&] { row.open(opener); }, row.rules, row.readable);
}

// A failed check names the row by its window.
template <class Opener>
void PrintTo(const LayoutCase<Opener>& row, std::ostream* os) {
  *os << row.name;
}

// Test names of a parameterized table of rows: the window's name and its index.
struct LayoutCaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name) + "_" + std::to_string(info.index);
  }
};

}  // namespace testsupport
