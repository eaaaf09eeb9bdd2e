#include "testsupport/CheckWindow.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"

namespace testsupport {

namespace {

// Room the styles leave about a text in a list item and a grid cell.
constexpr int kItemPadding = 6;

QString withoutAccelerator(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

int width(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : withoutAccelerator(text).split(u'\n'))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

QString name(const QWidget* w) {
  const QString n = w->objectName();
  return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// The control's own path below the window, for the messages.
QString path(const QWidget* w) {
  QStringList parts;
  for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
    if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
      parts.prepend(p->objectName());
  return parts.isEmpty() ? name(w) : parts.join(u'.');
}

class Checker {
 public:
  Checker(QWidget* window, const LayoutRules& rules) : m_window(window), m_rules(rules) {}

  QStringList faults() {
    walk(m_window);
    return m_faults;
  }

 private:
  void fault(const QWidget* w, const QString& text) {
    m_faults << QStringLiteral("%1: %2: %3").arg(name(m_window), path(w), text);
  }

  bool allowed(const QWidget* a, const QWidget* b) const {
    for (const auto& s : m_rules.overlaps)
      if ((s.a == a->objectName() && s.b == b->objectName()) ||
          (s.a == b->objectName() && s.b == a->objectName()))
        return true;
    return false;
  }

  // Widgets drawn as one control (an edit's inner parts, a grid's scroll area) are not
  // walked into; a scroll area that holds a page of its own (the report viewer) is.
  static bool compound(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
  }

  // Alt and a letter the window gives two controls reaches neither: Qt finds the shortcut
  // ambiguous. Buttons (check boxes, tool bar buttons), group boxes, tabs and labels that name
  // a control (their buddy) take one.
  void checkAccelerators(const QWidget* w) {
    QStringList texts;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
      texts << b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
      texts << l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
      texts << g->title();
    else if (auto* t = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i)) texts << t->tabText(i);
    for (const QString& text : texts) {
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (key.isEmpty()) continue;
      const QString k = key.toString(QKeySequence::PortableText);
      if (const auto other = m_accelerators.constFind(k); other != m_accelerators.cend())
        fault(w, QStringLiteral("\"%1\" takes %2, as %3 does")
                     .arg(withoutAccelerator(text), k, other.value()));
      else
        m_accelerators.insert(k,
                              QStringLiteral("\"%1\" (%2)").arg(withoutAccelerator(text), path(w)));
    }
  }

  void walk(QWidget* w) {
    checkAccelerators(w);
    checkTextFits(w);
    checkDisabledColour(w);
    if (auto* t = qobject_cast<QTableView*>(w)) checkGrid(t);
    if (auto* tree = qobject_cast<QTreeView*>(w)) checkTitlesFit(tree, tree->header());
    if (auto* l = qobject_cast<QListView*>(w)) checkItemsFit(l);
    if (auto* tb = qobject_cast<QTabBar*>(w)) checkTabsFit(tb);
    if (compound(w)) return;

    QList<QWidget*> children;
    for (QObject* o : w->children()) {
      auto* f = qobject_cast<QWidget*>(o);
      if (f && !f->isWindow() && f->isVisible()) children << f;
    }
    const QRect inside = w->rect();
    // A scroll area's page is larger than its viewport on purpose.
    const bool scrolled = w->parentWidget() && qobject_cast<QScrollArea*>(w->parentWidget()) &&
                          static_cast<QScrollArea*>(w->parentWidget())->viewport() == w;
    for (int i = 0; i < children.size(); ++i) {
      QWidget* a = children[i];
      if (!scrolled && a->width() > 0 && a->height() > 0 && !inside.contains(a->geometry()))
        fault(a, QStringLiteral("outside its parent (%1,%2 %3x%4 in %5x%6)")
                     .arg(a->x())
                     .arg(a->y())
                     .arg(a->width())
                     .arg(a->height())
                     .arg(w->width())
                     .arg(w->height()));
      for (int j = i + 1; j < children.size(); ++j) {
        QWidget* b = children[j];
        if (a->geometry().intersects(b->geometry()) && !allowed(a, b))
          fault(a, QStringLiteral("overlaps %1").arg(path(b)));
      }
      walk(a);
    }
  }

  // The width the style gives a button's text.
  static int buttonContentsWidth(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return b->style()->subElementRect(element, &opt, b).width();
  }

  void checkTextFits(const QWidget* w) {
    const QFontMetrics fm(w->font());
    QString text;
    int room = 0;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty()) return;
      text = l->text();
      if (Qt::mightBeRichText(text) && l->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setHtml(text);
        text = doc.toPlainText();
      }
      room = l->contentsRect().width() - 2 * l->margin();
    } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
      text = c->text();
      room = buttonContentsWidth(c, QStyle::SE_CheckBoxContents);
    } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
      text = r->text();
      room = buttonContentsWidth(r, QStyle::SE_RadioButtonContents);
    } else if (auto* p = qobject_cast<const QPushButton*>(w)) {
      text = p->text();
      room = buttonContentsWidth(p, QStyle::SE_PushButtonContents);
      if (!p->icon().isNull()) room -= p->iconSize().width() + 4;
    } else if (auto* t = qobject_cast<const QToolButton*>(w)) {
      text = t->text();
      room = t->width() - 2 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
      const bool hasIcon = !t->icon().isNull();
      if (t->toolButtonStyle() == Qt::ToolButtonIconOnly ||
          (hasIcon && t->toolButtonStyle() == Qt::ToolButtonFollowStyle))
        return;
      if (hasIcon && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
        room -= t->iconSize().width() + 4;
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
      text = g->title();
      room = g->width() - 16;
    } else {
      return;
    }
    if (text.isEmpty()) return;
    const int needs = width(fm, text);
    if (needs > room)
      fault(w, QStringLiteral("\"%1\" needs %2 pixels, has %3")
                   .arg(withoutAccelerator(text))
                   .arg(needs)
                   .arg(room));
  }

  void checkDisabledColour(const QWidget* w) {
    if (w->isEnabled()) return;
    const bool button = qobject_cast<const QAbstractButton*>(w) &&
                        !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w);
    if (!button && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QCheckBox*>(w) &&
        !qobject_cast<const QRadioButton*>(w))
      return;
    const QPalette::ColorRole role = button ? QPalette::ButtonText : QPalette::WindowText;
    const QPalette& p = w->palette();
    if (p.color(QPalette::Disabled, role) == p.color(QPalette::Active, role))
      fault(w, QStringLiteral("disabled, drawn in the enabled text colour %1")
                   .arg(p.color(QPalette::Active, role).name()));
  }

  // The items of a list (a list box, a file dialog's places), each with its icon.
  void checkItemsFit(QListView* l) {
    QAbstractItemModel* m = l->model();
    if (!m || l->viewMode() != QListView::ListMode || l->flow() != QListView::TopToBottom) return;
    const QFontMetrics fm(l->font());
    const int room = l->viewport()->width();
    const int iconWidth = l->iconSize().isValid()
                              ? l->iconSize().width()
                              : l->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, l);
    for (int i = 0; i < m->rowCount(l->rootIndex()); ++i) {
      if (l->isRowHidden(i)) continue;
      const QModelIndex index = m->index(i, l->modelColumn(), l->rootIndex());
      const QString text = index.data(Qt::DisplayRole).toString();
      const bool icon = !index.data(Qt::DecorationRole).isNull();
      const int needs = fm.horizontalAdvance(text) + kItemPadding + (icon ? iconWidth + 4 : 0);
      if (needs > room)
        fault(l,
              QStringLiteral("item \"%1\" needs %2 pixels, has %3").arg(text).arg(needs).arg(room));
    }
  }

  // The column titles of a tree's header (a file dialog's details).
  void checkTitlesFit(QAbstractItemView* view, const QHeaderView* h) {
    QAbstractItemModel* m = view->model();
    if (!m || !h->isVisible()) return;
    const QFontMetrics fm(h->font());
    for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
      if (h->isSectionHidden(c)) continue;
      const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const int needs = fm.horizontalAdvance(title) + 2 * kItemPadding;
      if (needs > h->sectionSize(c))
        fault(view, QStringLiteral("column title \"%1\" needs %2 pixels, has %3")
                        .arg(title)
                        .arg(needs)
                        .arg(h->sectionSize(c)));
    }
  }

  void checkTabsFit(QTabBar* t) {
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
      const QRect r = t->tabRect(i);
      const int needs = width(fm, t->tabText(i));
      if (!t->rect().contains(r) || needs > r.width())
        fault(t, QStringLiteral("tab \"%1\" needs %2 pixels, shows %3")
                     .arg(withoutAccelerator(t->tabText(i)))
                     .arg(needs)
                     .arg(t->rect().intersected(r).width()));
    }
  }

  // The grid's name as the form gives it: the table's own or its nearest named holder's.
  static QStringList gridNames(const QWidget* t) {
    QStringList names;
    for (const QWidget* p = t; p && !p->isWindow(); p = p->parentWidget())
      if (!p->objectName().isEmpty()) names << p->objectName();
    return names;
  }

  // Every visible column shows its title whole; in the grids the rules name, the texts of its
  // cells (the first hundred rows) too: a clerk reads no cut value. A column the rules name is
  // there, at least as wide as they say, and wholly in the grid's view.
  void checkGrid(QTableView* t) {
    QAbstractItemModel* m = t->model();
    if (!m) return;
    const QStringList names = gridNames(t);
    bool everyCell = false;
    for (const QString& name : names)
      everyCell = everyCell || m_rules.wholeCells.contains(name);
    const QHeaderView* h = t->horizontalHeader();
    const QFontMetrics fm(t->font());
    const QFontMetrics fmTitle(h->font());
    const auto checkCells = [&](int c, const QString& title, int has) {
      for (int r = 0; r < std::min(m->rowCount(), 100); ++r) {
        const QString cell = m->data(m->index(r, c), Qt::DisplayRole).toString();
        const int needs = fm.horizontalAdvance(cell) + kItemPadding;
        if (needs > has)
          fault(t, QStringLiteral("cell \"%1\" of column \"%2\" cut (%3 of %4 pixels)")
                       .arg(cell, title)
                       .arg(has)
                       .arg(needs));
      }
    };
    for (int c = 0; c < m->columnCount(); ++c) {
      if (t->isColumnHidden(c)) continue;
      const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const int has = h->sectionSize(c);
      if (h->isVisible() && fmTitle.horizontalAdvance(title) + kItemPadding > has)
        fault(t, QStringLiteral("column title \"%1\" needs %2 pixels, has %3")
                     .arg(title)
                     .arg(fmTitle.horizontalAdvance(title) + kItemPadding)
                     .arg(has));
      bool named = false;
      for (const auto& col : m_rules.columns) {
        if (!names.contains(col.grid) || col.title != title) continue;
        named = true;
        if (has < col.width)
          fault(t, QStringLiteral("column \"%1\" is %2 pixels wide, the form gives %3")
                       .arg(title)
                       .arg(has)
                       .arg(col.width));
        if (h->sectionViewportPosition(c) + has > t->viewport()->width())
          fault(t, QStringLiteral("column \"%1\" is not wholly in the grid's view").arg(title));
      }
      if (everyCell || named) checkCells(c, title, has);
    }
    for (const auto& col : m_rules.columns) {
      if (!names.contains(col.grid)) continue;
      bool found = false;
      for (int c = 0; c < m->columnCount() && !found; ++c)
        found = !t->isColumnHidden(c) &&
                m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == col.title;
      if (!found) fault(t, QStringLiteral("no visible column \"%1\"").arg(col.title));
    }
  }

  QWidget* m_window;
  const LayoutRules& m_rules;
  QStringList m_faults;
  QHash<QString, QString> m_accelerators;  // key, the control that took it
};

// The picture's name: the test's full name and the window's (and its pages'), so that the rows
// of a table that show one window keep a picture each; a name already taken in this run (the
// same window checked again) gets "-2", "-3"...
QString pictureName(const QWidget* window) {
  QString name = window->objectName();
  for (const QTabWidget* tabs : window->findChildren<QTabWidget*>())
    if (tabs->isVisible()) name += u'-' + QString::number(tabs->currentIndex());
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    QString full =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name()) + u'-';
    for (QChar& c : full)  // a row's "Suite/Test/3" is no folder
      if (!c.isLetterOrNumber() && c != u'.' && c != u'-') c = u'_';
    name.prepend(full);
  }
  static QHash<QString, int> taken;
  const int n = ++taken[name];
  return n == 1 ? name : name + QStringLiteral("-%1").arg(n);
}

}  // namespace

QStringList layoutFaults(QWidget* window, const LayoutRules& rules) {
  QApplication::processEvents();
  // NV_LAYOUT_SHOTS names a folder for the picture of each window and page checked. Written
  // whole under its name (staged beside it), so that a reader or a run at once never sees half
  // a picture.
  if (const QString dir = qEnvironmentVariable("NV_LAYOUT_SHOTS"); !dir.isEmpty()) {
    QSaveFile file(QDir(dir).filePath(pictureName(window) + QStringLiteral(".png")));
    if (!file.open(QIODevice::WriteOnly) || !window->grab().save(&file, "PNG") || !file.commit())
      qWarning("NV_LAYOUT_SHOTS: %s not written: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
  }
  return Checker(window, rules).faults();
}

QStringList layoutFaultsOnEachPage(QWidget* window, const LayoutRules& rules) {
  QStringList faults = layoutFaults(window, rules);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == current) continue;
      tabs->setCurrentIndex(i);
      for (const QString& f : layoutFaults(window, rules))
        if (!faults.contains(f)) faults << f;
    }
    tabs->setCurrentIndex(current);
  }
  return faults;
}

QString ocrText(QWidget* window) {
  QApplication::processEvents();
  // Tesseract reads screen text best at a few times its size; one thread, as the suite runs
  // many programs at once.
  qputenv("OMP_THREAD_LIMIT", "1");
  const QImage image = window->grab().toImage();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("window.png"));
  image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file);
  return toolOutput(QStringLiteral("tesseract"),
                    {file, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("por"),
                     QStringLiteral("--psm"), QStringLiteral("11")})
      .simplified();
}

QStringList checkWindow(const QString& name, const std::function<void()>& open,
                        const LayoutRules& rules, const QStringList& readable) {
  LayoutRules all = rules;
  all.overlaps << toolbarStrip();
  QStringList faults;
  bool seen = false;
  const auto check = [&](QWidget* w) {
    seen = true;
    faults << layoutFaultsOnEachPage(w, all);
    if (!readable.isEmpty()) {
      QString read;
      auto* tabs = w->findChild<QTabWidget*>();
      const int current = tabs ? tabs->currentIndex() : 0;
      for (int i = 0; i < (tabs ? tabs->count() : 1); ++i) {
        if (tabs) tabs->setCurrentIndex(i);
        read += ocrText(w) + u' ';
      }
      if (tabs) tabs->setCurrentIndex(current);
      for (const QString& caption : readable)
        if (!read.contains(caption))
          faults
              << QStringLiteral("%1: the OCR does not read \"%2\" in: %3").arg(name, caption, read);
    }
    w->close();
  };
  {
    WhenVisible whenShown(name, check);
    // An error on the way shows the error form, which would wait for the user.
    WhenVisible error(QStringLiteral("F_Erro"), [&](QWidget* w) {
      if (name == QLatin1String("F_Erro")) return;
      QString text;
      for (const QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
        text += e->toPlainText();
      faults << QStringLiteral("%1: the error form showed: %2").arg(name, text);
      w->close();
    });
    // So does a message nobody expected.
    WhenVisible message(QStringLiteral("MessageDlg"), [&](QWidget* w) {
      if (name == QLatin1String("MessageDlg")) return;
      QString text;
      for (const QLabel* l : w->findChildren<QLabel*>())
        text += l->text() + u' ';
      faults << QStringLiteral("%1: a message showed: %2").arg(name, text);
      w->close();
    });
    open();
  }
  if (!seen) {
    if (QWidget* w = visibleWindow(name))
      check(w);
    else
      faults << QStringLiteral("%1 did not show").arg(name);
  }
  return faults;
}

}  // namespace testsupport
