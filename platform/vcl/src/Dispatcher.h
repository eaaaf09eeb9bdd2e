#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class TForm;

namespace vcl {

// One per library: sees the events of the library's own windows before their widgets do,
// and turns them into the class library's events (keys with key preview and menu shortcuts,
// enter/exit, context menus, clicks on plain controls, alignment on resize).
class Dispatcher : public QObject {
 public:
  Dispatcher();
  ~Dispatcher() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool dispatchKey(TForm* form, QWidget* target, QKeyEvent* event);
  bool dispatchMouse(QWidget* target, QEvent* event);

  const QEvent* m_lastMouse = nullptr;
  quint64 m_lastMouseTime = 0;
};

}  // namespace vcl
