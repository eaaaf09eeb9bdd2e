#pragma once

#include <QLineEdit>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"

// Date edit with masked dd/mm/yyyy input, no time part and a calendar drop-down. Empty until
// a date is set or typed; an incomplete or impossible date typed by the user is refused with a
// message when the focus leaves, and the last good date comes back.
class TcxDateEdit : public QLineEdit, public vcl::Control {
 public:
  TcxDateEdit(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TcxDateEdit"); }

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

  // Validates typed text (exit of the control); `tell` shows why a date is refused.
  void validateEntry(bool tell = false);
  // Opens the calendar under the edit.
  void dropDown();

 private:
  TDateTime m_lastValid;
  bool m_validating = false;
};
