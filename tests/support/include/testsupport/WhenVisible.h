#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// The visible top-level widget of that object name, or nullptr.
inline QWidget* visibleWindow(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// Runs `action` on the first visible top-level widget of that name, once it shows (from inside
// a modal loop); gives up after about five seconds and stops when it goes out of scope.
class WhenVisible {
 public:
  WhenVisible(const QString& name, std::function<void(QWidget*)> action)
      : m_timer(new QTimer(qApp)) {
    QObject::connect(m_timer, &QTimer::timeout, [this, name, action] {
      if (QWidget* w = visibleWindow(name)) {
        m_timer->stop();
        m_shown = true;
        action(w);
        return;
      }
      if (++m_ticks > 500) m_timer->stop();
    });
    m_timer->start(10);
  }
  ~WhenVisible() { delete m_timer; }
  WhenVisible(const WhenVisible&) = delete;
  WhenVisible& operator=(const WhenVisible&) = delete;
  // True once the action ran.
  bool operator*() const { return m_shown; }

 private:
  QTimer* m_timer;
  bool m_shown = false;
  int m_ticks = 0;
};

}  // namespace testsupport
