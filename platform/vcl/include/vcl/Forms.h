#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "vcl/Application.h"
#include "vcl/Controls.h"

class QEventLoop;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A form built in code. The constructor builds its components (base classes first, by C++
// order); the creation handler runs afterwards, once the whole object exists: create forms
// through Application->CreateForm or vcl::CreateForm, which call AfterConstruction.
class TForm : public QWidget, public vcl::Control {
 public:
  // AOwner: Application->Owner() for a form owned by the application, another form for a
  // form it owns, nullptr for a form its creator frees.
  explicit TForm(QWidget* AOwner);
  ~TForm() override;

  QString ClassName() const override { return QStringLiteral("TForm"); }
  // Runs OnCreate (guarded: a failure goes to the application's handler, the form stays).
  virtual void AfterConstruction();
  // Runs OnDestroy (guarded) while the whole object still exists; vcl::Free, Release and the
  // application's clean-up call it before deleting. A plain delete does not.
  void BeforeDestruction();

  QString Caption() const override;
  void SetCaption(const QString& caption) override;
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  TPosition Position = poScreenCenter;
  void SetBorderStyle(TFormBorderStyle style, int borderIcons = biSystemMenu);
  void SetWindowState(TWindowState state) { m_windowState = state; }
  // The form sees every key before the focused control.
  bool KeyPreview = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnActivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // Modeless show. OnShow runs first (guarded).
  void Show();
  void SetVisible(bool visible) override { visible ? Show() : Hide(); }
  // Runs the form's own loop until ModalResult is set or the form closes; returns the result.
  TModalResult ShowModal();
  bool Modal() const { return m_loop != nullptr; }
  TModalResult ModalResult() const { return m_modalResult; }
  // A non-zero result ends a modal loop (after OnCloseQuery / OnClose may refuse).
  void SetModalResult(TModalResult result);
  // Asks OnCloseQuery and OnClose; a modal form ends with mrCancel. Handler exceptions go to
  // the caller.
  void Close();
  bool CloseQuery();
  void Hide();
  // Frees the form once the pending events have been processed.
  void Release();

  // The focused control of this form (nullptr for none).
  QWidget* ActiveControl() const;
  // nullptr takes the focus off the active control, running its exit handler first (an
  // exception from it reaches the caller and the focus stays).
  void SetActiveControl(QWidget* control);
  // Moves the focus to the next (or previous) control in tab order, as Tab does.
  void SelectNext(QWidget* current, bool goForward = true, bool checkTabStop = true);

  TPopupMenu* FormPopupMenu() const { return PopupMenu(); }

  // Focus bookkeeping, driven by the dispatcher.
  void focusMovedTo(QWidget* focused);
  vcl::Control* trackedControl() const { return m_active; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool allowClose(TCloseAction& action);
  // The control the focus leaves agrees (its BeforeExit); else it has the focus back.
  bool leaves(vcl::Control* previous);
  void placeOnScreen();

  QEventLoop* m_loop = nullptr;
  TModalResult m_modalResult = mrNone;
  vcl::Control* m_active = nullptr;
  bool m_exiting = false;
  bool m_shownOnce = false;
  bool m_releasing = false;
  bool m_destroyed = false;
  bool m_fixedSize = false;
  TWindowState m_windowState = wsNormal;
};

// The data module: a non-visual container of components, owned like a form.
class TDataModule : public QObject {
 public:
  explicit TDataModule(QObject* AOwner);
  ~TDataModule() override;
  virtual void AfterConstruction();  // runs OnCreate (guarded)
  void BeforeDestruction();          // runs OnDestroy (guarded), once
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 private:
  bool m_destroyed = false;
};

namespace vcl {
// Two-phase creation: constructs, then runs the creation handlers.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
  auto* form = new T(std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}
// Frees a form or data module: its destroy handler first, then the object; clears the reference.
template <class T>
void Free(T*& object) {
  if (!object) return;
  T* o = object;
  object = nullptr;
  o->BeforeDestruction();
  delete o;
}
// The form that a widget belongs to, if it is one of this library's forms.
TForm* formOf(const QWidget* widget);
}  // namespace vcl

// The screen's cursor, as the system sets it. Prefer TCursorGuard, which always restores.
enum TCursor { crDefault = 0, crHourGlass = -11, crSQLWait = -17, crHandPoint = -21 };
namespace vcl {
void setScreenCursor(TCursor cursor);
TCursor screenCursor();
}  // namespace vcl

// Hourglass (or another cursor) for the lifetime of the object; the default comes back also
// when an exception leaves the scope.
class TCursorGuard {
 public:
  explicit TCursorGuard(TCursor cursor = crHourGlass);
  ~TCursorGuard();
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;
};
