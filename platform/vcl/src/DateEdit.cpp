#include "vcl/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"
#include "vcl/Guard.h"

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
  QObject::connect(this, &QLineEdit::editingFinished, this,
                   [this] { vcl::guarded(this, [this] { validateEntry(true); }); });
  QAction* calendar =
      addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  calendar->setObjectName(QStringLiteral("Calendario"));
  calendar->setToolTip(QStringLiteral("Calendário"));
  QObject::connect(calendar, &QAction::triggered, this, [this] { dropDown(); });
}

void TcxDateEdit::dropDown() {
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setObjectName(QStringLiteral("Calendario"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("Calendar"));
  calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  calendar->setGridVisible(true);
  const TDateTime current = Date();
  calendar->setSelectedDate(current.IsZero() ? QDate::currentDate() : current.ToQDate());
  (new QVBoxLayout(popup))->addWidget(calendar);
  popup->layout()->setContentsMargins(0, 0, 0, 0);
  QObject::connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](QDate date) {
    SetDate(TDateTime::FromQDate(date));
    popup->close();
    setFocus(Qt::PopupFocusReason);
  });
  popup->adjustSize();
  popup->move(mapToGlobal(QPoint(0, height())));
  popup->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

bool TcxDateEdit::IsEmpty() const {
  return Date().IsZero();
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

void TcxDateEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Qt sends no editingFinished while the mask is incomplete ("01/12/____"): the check runs
  // here too. Not for the calendar or another window taking the focus (a message box among
  // them), nor for a form that closes.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible())
    return;
  vcl::guarded(this, [this] { validateEntry(true); });
}

void TcxDateEdit::BeforeExit() {
  if (!validateEntry(true)) throw EAbort();
}

bool TcxDateEdit::validateEntry(bool tell) {
  if (m_validating) return true;
  if (!hasDigits(text())) {
    m_lastValid = TDateTime();
    return true;
  }
  const TDateTime d = Date();
  if (!d.IsZero()) {
    m_lastValid = d;
    return true;
  }
  // Not a date: back to the last good one (or empty), saying so to a user who typed it.
  const QString typed = displayText();  // "01/12/____", as the clerk sees it
  m_validating = true;
  SetDate(m_lastValid);
  if (tell) {
    MessageDlg(QStringLiteral("\"%1\" não é uma data válida.").arg(typed), mtError, {mbOK});
    setFocus(Qt::OtherFocusReason);
  }
  m_validating = false;
  return false;
}
