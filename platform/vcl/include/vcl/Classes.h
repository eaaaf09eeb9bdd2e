#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

// The class library's basic vocabulary as the forms use it.
using TObject = QObject;
using TComponent = QObject;
using TControl = QWidget;
using TWinControl = QWidget;

using TShiftState = Qt::KeyboardModifiers;
constexpr Qt::KeyboardModifier ssShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier ssCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier ssAlt = Qt::AltModifier;

// Key codes of key-down handlers (Qt's key numbers; the keypad Enter arrives as VK_RETURN).
enum : int {
  VK_BACK = Qt::Key_Backspace,
  VK_TAB = Qt::Key_Tab,
  VK_RETURN = Qt::Key_Return,
  VK_ESCAPE = Qt::Key_Escape,
  VK_SPACE = Qt::Key_Space,
  VK_PRIOR = Qt::Key_PageUp,
  VK_NEXT = Qt::Key_PageDown,
  VK_END = Qt::Key_End,
  VK_HOME = Qt::Key_Home,
  VK_LEFT = Qt::Key_Left,
  VK_UP = Qt::Key_Up,
  VK_RIGHT = Qt::Key_Right,
  VK_DOWN = Qt::Key_Down,
  VK_INSERT = Qt::Key_Insert,
  VK_DELETE = Qt::Key_Delete,
  VK_F1 = Qt::Key_F1,
  VK_F2 = Qt::Key_F2,
  VK_F3 = Qt::Key_F3,
  VK_F4 = Qt::Key_F4,
  VK_F5 = Qt::Key_F5,
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is set to 0 by a handler that consumes the key.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// Key is set to QChar() (0) by a handler that discards the character.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Modal results.
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};
using TModalResult = int;
