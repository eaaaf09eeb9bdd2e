#pragma once

#include <QApplication>
#include <QKeyEvent>

#include "vcl/Forms.h"

namespace vcltest {

// Shows a form and makes it the active window, so it has real keyboard focus offscreen.
inline void showActive(TForm* form) {
  form->Show();
  QApplication::setActiveWindow(form);
  QApplication::processEvents();
}

// Sends a key press to the focused widget (as the keyboard does), then its release.
inline void pressKey(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  if (QWidget* t = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(t, &release);
  }
}

inline void pressEnter() {
  pressKey(Qt::Key_Return, {}, QStringLiteral("\r"));
}

}  // namespace vcltest
