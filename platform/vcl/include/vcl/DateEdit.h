#pragma once

#include <QLineEdit>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"

// Date edit with masked dd/mm/yyyy input, no time part and a calendar drop-down. Empty until
// a date is set or typed; an incomplete or impossible date typed by the user is refused with a
// message when the focus leaves, and the last good date comes back. Until then such a text
// reads as empty: Date() is 0 and IsEmpty() true.
class TcxDateEdit : public QLineEdit, public vcl::Control {
 public:
  TcxDateEdit(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TcxDateEdit"); }

  // No date: empty, half typed or impossible.
  bool IsEmpty() const;
  // The date, or 0 when empty or not a valid date.
  TDateTime Date() const;
  // Sets the date without its time part; 0 empties the control.
  void SetDate(TDateTime date);
  void Clear();
  // Null when empty.
  Variant EditValue() const;
  QString Text() const { return text(); }
  void SetText(const QString& text);

  // Validates typed text (exit of the control); `tell` shows why a date is refused. False
  // when it was refused (the last good date is back).
  bool validateEntry(bool tell = false);
  // The form's exit check (a report button commits the focused control first): a date refused
  // stops what was asked, once the user is told.
  void BeforeExit() override;
  // Opens the calendar under the edit.
  void dropDown();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TDateTime m_lastValid;
  bool m_validating = false;
};
