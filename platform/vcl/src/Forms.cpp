#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include "vcl/Guard.h"

TForm::TForm(QWidget* AOwner) : QWidget(AOwner, Qt::Window), vcl::Control(this) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  vcl::application().registerForm(this);
}

TForm::~TForm() {
  vcl::application().unregisterForm(this);
  if (m_loop) m_loop->quit();
}

void TForm::BeforeDestruction() {
  if (m_destroyed) return;
  m_destroyed = true;
  vcl::fire(OnDestroy, this);
}

void TForm::AfterConstruction() {
  vcl::fire(OnCreate, this);
}

QString TForm::Caption() const {
  return windowTitle();
}

void TForm::SetCaption(const QString& caption) {
  setWindowTitle(caption);
}

void TForm::SetClientSize(int width, int height) {
  if (m_fixedSize)
    setFixedSize(width, height);
  else
    resize(width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle style, int borderIcons) {
  Qt::WindowFlags flags = Qt::Window;
  switch (style) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    case bsSingle:
    case bsSizeable:
    case bsToolWindow:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (borderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (borderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if (borderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
      break;
  }
  setWindowFlags(flags);
  m_fixedSize = style == bsSingle || style == bsDialog;
  if (m_fixedSize) {
    setFixedSize(size());
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TForm::placeOnScreen() {
  if (m_shownOnce) return;
  m_shownOnce = true;
  if (Position == poDesigned) return;
  QWidget* ref = Position == poOwnerFormCenter && parentWidget() && parentWidget()->isVisible()
                     ? parentWidget()
                     : nullptr;
  const QRect area =
      ref ? ref->geometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
  move(area.center() - rect().center());
}

void TForm::Show() {
  if (!isVisible()) {
    placeOnScreen();
    vcl::fire(OnShow, this);
  }
  if (m_windowState == wsMaximized)
    showMaximized();
  else
    show();
  activateWindow();
  QApplication::setActiveWindow(this);
}

TModalResult TForm::ShowModal() {
  if (m_loop) return mrNone;  // already running its loop
  m_modalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  m_loop = &loop;
  const QPointer<TForm> self(this);
  TModalResult result = mrCancel;
  for (;;) {
    if (m_modalResult == mrNone && isVisible()) loop.exec();
    if (!self) return mrCancel;  // freed while running
    if (m_modalResult != mrNone) {
      TCloseAction action = caHide;
      bool allowed = false;
      vcl::guarded(this, [&] { allowed = allowClose(action); });
      if (!self) return mrCancel;
      if (!allowed) {
        m_modalResult = mrNone;
        continue;
      }
      result = m_modalResult;
      break;
    }
    if (!isVisible()) break;
  }
  m_loop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return result;
}

void TForm::SetModalResult(TModalResult result) {
  m_modalResult = result;
  if (result != mrNone && m_loop) m_loop->quit();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

bool TForm::allowClose(TCloseAction& action) {
  if (!CloseQuery()) return false;
  action = caHide;
  if (OnClose) OnClose(this, action);
  return action != caNone;
}

void TForm::Close() {
  if (m_loop) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  if (!allowClose(action)) return;
  switch (action) {
    case caHide:
      Hide();
      break;
    case caFree:
      Hide();
      Release();
      break;
    case caMinimize:
      showMinimized();
      break;
    case caNone:
      break;
  }
}

void TForm::Hide() {
  hide();
}

void TForm::Release() {
  if (m_releasing) return;
  m_releasing = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        BeforeDestruction();
        delete this;
      },
      Qt::QueuedConnection);
}

void TForm::closeEvent(QCloseEvent* event) {
  // The window's close button and the window manager: the form decides, under the guard.
  event->ignore();
  const QPointer<TForm> self(this);
  vcl::guarded(this, [this] { Close(); });
  if (self && !isVisible()) event->accept();
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (m_loop && m_modalResult == mrNone) m_loop->quit();
  if (!event->spontaneous()) vcl::fire(OnHide, this);
}

QWidget* TForm::ActiveControl() const {
  return m_active ? m_active->widget() : nullptr;
}

void TForm::focusMovedTo(QWidget* focused) {
  vcl::Control* next = focused ? vcl::Control::owning(focused) : nullptr;
  if (next == this) next = nullptr;
  if (m_exiting || !focused) {
    // Inside an exit handler: the handler's own focus choice stands, without further events.
    if (m_exiting && next) m_active = next;
    if (!focused && !m_exiting) m_active = nullptr;
    return;
  }
  if (next == m_active) return;
  vcl::Control* previous = m_active;
  m_active = next;
  if (previous && !leaves(previous)) return;
  if (previous && previous->OnExit) {
    m_exiting = true;
    vcl::fire(previous->OnExit, previous->widget());
    m_exiting = false;
    if (m_active != next) return;  // the exit handler moved the focus
  }
  if (next && next->OnEnter) vcl::fire(next->OnEnter, next->widget());
}

bool TForm::leaves(vcl::Control* previous) {
  bool refused = false;
  m_exiting = true;
  const auto reset = qScopeGuard([this] { m_exiting = false; });
  vcl::guarded(this, [&] {
    try {
      previous->BeforeExit();
    } catch (...) {
      refused = true;
      throw;
    }
  });
  if (!refused) return true;
  // The control keeps the focus, without exit or enter events; the error's window has taken
  // the activation, which comes back with it.
  m_active = previous;
  if (!isActiveWindow()) activateWindow();
  previous->widget()->setFocus(Qt::OtherFocusReason);
  return false;
}

void TForm::SetActiveControl(QWidget* control) {
  if (control) {
    if (vcl::Control* c = vcl::Control::of(control))
      c->SetFocus();
    else
      control->setFocus(Qt::OtherFocusReason);
    return;
  }
  vcl::Control* previous = m_active;
  if (previous) {
    // Raising here leaves the focus where it is, for the caller to tell.
    m_exiting = true;
    const auto reset = qScopeGuard([this] { m_exiting = false; });
    previous->BeforeExit();
  }
  if (previous && previous->OnExit) {
    {
      m_exiting = true;
      const auto reset = qScopeGuard([this] { m_exiting = false; });
      previous->OnExit(previous->widget());
    }
    if (m_active != previous) return;  // the exit handler put the focus somewhere
  }
  m_active = nullptr;
  m_exiting = true;
  if (QWidget* f = focusWidget()) f->clearFocus();
  m_exiting = false;
  m_active = nullptr;
}

void TForm::SelectNext(QWidget* current, bool goForward, bool) {
  if (current && current->window() == this) {
    // A control made of widgets (a grid view and its table) is one stop: going on from it
    // starts after its last focusable part, not at its own first part.
    QWidget* from = current;
    if (goForward)
      for (QWidget* w = current->nextInFocusChain(); w != current && current->isAncestorOf(w);
           w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(current) && w->isEnabled())
          from = w;
    from->setFocus(Qt::OtherFocusReason);
  }
  focusNextPrevChild(goForward);
  if (QApplication::focusWidget() != focusWidget()) focusMovedTo(focusWidget());
}

TDataModule::TDataModule(QObject* AOwner) : QObject(AOwner) {}

TDataModule::~TDataModule() = default;

void TDataModule::BeforeDestruction() {
  if (m_destroyed) return;
  m_destroyed = true;
  vcl::fire(OnDestroy, this);
}

void TDataModule::AfterConstruction() {
  vcl::fire(OnCreate, this);
}

namespace vcl {

TForm* formOf(const QWidget* widget) {
  if (!widget) return nullptr;
  QWidget* window = widget->window();
  for (TForm* f : application().Forms())
    if (static_cast<QWidget*>(f) == window) return f;
  return nullptr;
}

namespace {
TCursor g_cursor = crDefault;
int g_cursorDepth = 0;

Qt::CursorShape shapeOf(TCursor cursor) {
  switch (cursor) {
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crDefault:
      break;
  }
  return Qt::ArrowCursor;
}
}  // namespace

void setScreenCursor(TCursor cursor) {
  while (g_cursorDepth > 0) {
    QApplication::restoreOverrideCursor();
    --g_cursorDepth;
  }
  g_cursor = cursor;
  if (cursor != crDefault) {
    QApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
    ++g_cursorDepth;
  }
}

TCursor screenCursor() {
  return g_cursor;
}

}  // namespace vcl

TCursorGuard::TCursorGuard(TCursor cursor) {
  vcl::setScreenCursor(cursor);
}

TCursorGuard::~TCursorGuard() {
  vcl::setScreenCursor(crDefault);
}
