#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "vcl/Classes.h"

class TPopupMenu;

namespace vcl {

// What every control of the class library has, kept beside its Qt widget. The widget is the
// control; this part holds its events and class-library properties.
class Control {
 public:
  explicit Control(QWidget* self, const QString& name = {});
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* widget() const { return m_self; }
  QString Name() const { return m_self->objectName(); }
  virtual QString ClassName() const = 0;
  // Whether this control is of class `name` or derives from it.
  virtual bool InheritsFrom(const QString& name) const { return name == ClassName(); }

  virtual QString Caption() const { return {}; }
  virtual void SetCaption(const QString&) {}
  QString Hint() const;
  void SetHint(const QString& hint);
  bool Enabled() const { return m_self->isEnabled(); }
  void SetEnabled(bool enabled) { m_self->setEnabled(enabled); }
  // Visible as set (not whether it shows on screen now).
  bool Visible() const { return !m_self->isHidden(); }
  virtual void SetVisible(bool visible);
  bool Showing() const { return m_self->isVisible(); }

  void SetBounds(int left, int top, int width, int height);
  int Left() const { return m_self->x(); }
  int Top() const { return m_self->y(); }
  int Width() const { return m_self->width(); }
  int Height() const { return m_self->height(); }
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  TAlign Align() const { return m_align; }
  void SetAlign(TAlign align);

  void SetColor(const QColor& color);
  void SetFontColor(const QColor& color);
  void SetFontBold(bool bold);
  void SetFontSize(int points);

  virtual void SetFocus();
  // Runs when the focus leaves the control for another of its form, before the exit handler;
  // raising keeps the focus in the control and skips the exit handler (a data-aware edit
  // writes its field here).
  virtual void BeforeExit() {}
  bool Focused() const;
  bool CanFocus() const;
  bool TabStop() const { return m_self->focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool tabStop);

  TPopupMenu* PopupMenu() const { return m_popup; }
  void SetPopupMenu(TPopupMenu* menu) { m_popup = menu; }

  int Tag = 0;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnChange;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Runs the click handler as a click does (not guarded: the caller's guard applies).
  virtual void Click();

  // The control registered for exactly this widget, or nullptr.
  static Control* of(const QWidget* widget);
  // The control that `widget` is part of (itself or its nearest registered ancestor).
  static Control* owning(const QWidget* widget);

 protected:
  // Fires a handler from a Qt signal: guarded, with this control as sender.
  void fireGuarded(const TNotifyEvent& event);

 private:
  QWidget* m_self;
  TAlign m_align = alNone;
  TPopupMenu* m_popup = nullptr;
};

// Lays out the aligned children of a container (top, bottom, left, right, then client).
void realign(QWidget* container);

// Caption with "&" accelerators as plain text ("&&" is a literal ampersand).
QString stripAccelerator(const QString& caption);
// Horizontal alignment of a control or grid cell, centred vertically.
Qt::Alignment qtAlignment(TAlignment a);

}  // namespace vcl

// `FindControl`-style lookup by component name below a widget.
template <class T = QWidget>
T* FindComponent(QObject* root, const QString& name) {
  return root ? root->findChild<T*>(name) : nullptr;
}
