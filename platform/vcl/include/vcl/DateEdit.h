#pragma once

#include <QLineEdit>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"

// Date edit with masked dd/mm/yyyy input and no time part. Empty until a date is set or
// typed; an incomplete or impossible date typed by the user is undone when the focus leaves.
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

  // Validates typed text (exit of the control).
  void validateEntry();

 private:
  TDateTime m_lastValid;
};
