#include "vcl/DateEdit.h"

#include <QRegularExpression>

namespace {
bool hasDigits(const QString& text) {
  for (QChar c : text)
    if (c.isDigit()) return true;
  return false;
}
}  // namespace

TcxDateEdit::TcxDateEdit(QWidget* parent, const QString& name)
    : QLineEdit(parent), vcl::Control(this, name) {
  setInputMask(QStringLiteral("99/99/9999;_"));
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { fireGuarded(OnChange); });
  QObject::connect(this, &QLineEdit::editingFinished, this, [this] { validateEntry(); });
}

bool TcxDateEdit::IsEmpty() const {
  return !hasDigits(text());
}

TDateTime TcxDateEdit::Date() const {
  static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
  const auto m = re.match(text());
  if (!m.hasMatch()) return TDateTime();
  TDateTime d;
  if (!TryEncodeDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), d))
    return TDateTime();
  return d;
}

void TcxDateEdit::SetDate(TDateTime date) {
  if (date.IsZero()) {
    Clear();
    return;
  }
  m_lastValid = DateOf(date);
  setText(m_lastValid.ToQDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TcxDateEdit::Clear() {
  m_lastValid = TDateTime();
  clear();
}

Variant TcxDateEdit::EditValue() const {
  const TDateTime d = Date();
  return d.IsZero() ? Variant::Null() : Variant(d);
}

void TcxDateEdit::SetText(const QString& text) {
  setText(text);
  validateEntry();
}

void TcxDateEdit::validateEntry() {
  if (IsEmpty()) {
    m_lastValid = TDateTime();
    return;
  }
  const TDateTime d = Date();
  if (d.IsZero())
    SetDate(m_lastValid);  // not a date: back to the last good one (or empty)
  else
    m_lastValid = d;
}
