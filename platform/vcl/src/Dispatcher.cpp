#include "Dispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>

#include "vcl/Forms.h"
#include "vcl/Guard.h"
#include "vcl/Menus.h"

namespace vcl {

namespace {

// Runs a handler under the guard; false when it raised.
template <class F>
bool runGuarded(TObject* sender, F&& f) {
  bool ok = true;
  guarded(sender, [&] {
    try {
      f();
    } catch (...) {
      ok = false;
      throw;
    }
  });
  return ok;
}

QChar keyChar(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(13);
    case Qt::Key_Escape:
      return QChar(27);
    case Qt::Key_Backspace:
      return QChar(8);
    default:
      break;
  }
  const QString text = e->text();
  return text.isEmpty() ? QChar() : text.at(0);
}

// The pages Ctrl+Tab turns: those of the page control the focus is in, else the form's only
// one in view, wherever in the form the focus stands.
QTabWidget* pagesToTurn(TForm* form, QWidget* target) {
  for (QWidget* w = target; w && w != form; w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(w)) return pages;
  QTabWidget* only = nullptr;
  for (QTabWidget* pages : form->findChildren<QTabWidget*>()) {
    if (!pages->isVisibleTo(form) || pages->window() != form) continue;
    if (only) return nullptr;
    only = pages;
  }
  return only;
}

// The next page that can be shown (the previous one going back), from the last to the first.
void turnPage(QTabWidget& pages, bool back) {
  const int n = pages.count();
  for (int step = 1, page = pages.currentIndex(); step < n; ++step) {
    page = (page + (back ? n - 1 : 1)) % n;
    if (pages.isTabEnabled(page) && pages.isTabVisible(page)) {
      pages.setCurrentIndex(page);
      return;
    }
  }
}

bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

}  // namespace

Dispatcher::Dispatcher() {
  qApp->installEventFilter(this);
  QObject::connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
    if (TForm* form = formOf(now)) form->focusMovedTo(now);
  });
}

Dispatcher::~Dispatcher() {
  if (qApp) qApp->removeEventFilter(this);
}

bool Dispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      QWidget* focus = QApplication::focusWidget();
      // Only the first delivery: a key a widget ignores travels on to its parents.
      if (focus ? w != focus : !w->isWindow()) return false;
      TForm* form = formOf(w);
      return form && dispatchKey(form, w, static_cast<QKeyEvent*>(event));
    }
    case QEvent::Resize:
      if (Control::of(w)) realign(w);
      return false;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (Control::of(w) && w->parentWidget() && !w->isWindow()) realign(w->parentWidget());
      return false;
    case QEvent::ContextMenu: {
      if (!formOf(w)) return false;
      for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        Control* c = Control::of(p);
        if (c && c->PopupMenu()) {
          c->PopupMenu()->Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
          return true;
        }
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return dispatchMouse(w, event);
    default:
      return false;
  }
}

namespace {
bool onHeader(const QWidget* target, const QWidget* control) {
  for (const QWidget* w = target; w && w != control; w = w->parentWidget())
    if (qobject_cast<const QHeaderView*>(w)) return true;
  return false;
}
}  // namespace

bool Dispatcher::dispatchMouse(QWidget* target, QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  if (me->button() != Qt::LeftButton) return false;
  // Each press is handled once, by the control under the mouse, not again by its parents.
  if (event == m_lastMouse && me->timestamp() == m_lastMouseTime) return false;
  Control* c = Control::owning(target);
  if (!c || !formOf(target)) return false;
  m_lastMouse = event;
  m_lastMouseTime = me->timestamp();
  if (event->type() == QEvent::MouseButtonDblClick) {
    // A double click on a grid's titles sorts it; it does not open the row.
    if (c->OnDblClick && !onHeader(target, c->widget())) fire(c->OnDblClick, c->widget());
    return false;
  }
  // Buttons report clicks through their own signal.
  if (qobject_cast<QAbstractButton*>(c->widget()) || !c->OnClick) return false;
  if (!c->widget()->rect().contains(c->widget()->mapFromGlobal(me->globalPosition().toPoint())))
    return false;
  fire(c->OnClick, c->widget());
  return false;
}

bool Dispatcher::dispatchKey(TForm* form, QWidget* target, QKeyEvent* event) {
  int key = event->key();
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  if (isModifierKey(key) || key == 0 || key == Qt::Key_unknown) return false;
  const TShiftState shift =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

  // Menu shortcuts first: the menus of the focused control and its parents, then the form's.
  const TShortCut shortCut = ShortCut(key, shift);
  for (QWidget* p = target; p; p = (p == form) ? nullptr : p->parentWidget()) {
    Control* c = Control::of(p);
    if (!c || !c->PopupMenu()) continue;
    if (TMenuItem* item = c->PopupMenu()->FindShortCut(shortCut)) {
      guarded(item, [item] { item->Click(); });
      return true;
    }
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if ((shift & Qt::ControlModifier) && !(shift & Qt::AltModifier)) {
      if (QTabWidget* pages = pagesToTurn(form, target)) {
        turnPage(*pages, key == Qt::Key_Backtab || (shift & Qt::ShiftModifier));
        return true;
      }
    }
    return false;
  }

  Control* control = Control::owning(target);
  if (control == form) control = nullptr;
  // A handler may close or free the form; nothing is touched after that.
  const QPointer<QWidget> alive(target);

  int k = key;
  if (form->KeyPreview && form->OnKeyDown) {
    if (!runGuarded(form, [&] { form->OnKeyDown(form, k, shift); }) || k == 0) return true;
  }
  if (!alive) return true;
  if (control && control->OnKeyDown) {
    QWidget* sender = control->widget();
    if (!runGuarded(sender, [&] { control->OnKeyDown(sender, k, shift); }) || k == 0) return true;
  }

  QChar ch = keyChar(event);
  if (ch.isNull() || (shift & (Qt::ControlModifier | Qt::AltModifier) && ch.unicode() >= 32))
    return false;
  if (!alive) return true;
  if (form->KeyPreview && form->OnKeyPress) {
    if (!runGuarded(form, [&] { form->OnKeyPress(form, ch); }) || ch.isNull()) return true;
  }
  if (!alive) return true;
  if (control && control->OnKeyPress) {
    QWidget* sender = control->widget();
    if (!runGuarded(sender, [&] { control->OnKeyPress(sender, ch); }) || ch.isNull()) return true;
  }
  return false;
}

}  // namespace vcl
