#include "vcl/StdCtrls.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(parent), vcl::Control(this, name) {
  SetCaption(caption.isNull() ? name : caption);
}

void TLabel::SetCaption(const QString& caption) {
  m_caption = caption;
  setText(vcl::stripAccelerator(caption));
}

void TLabel::SetAlignment(TAlignment alignment) {
  setAlignment(vcl::qtAlignment(alignment));
}

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent), vcl::Control(this, name) {
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { fireGuarded(OnChange); });
}

void TEdit::SetAlignment(TAlignment alignment) {
  setAlignment(vcl::qtAlignment(alignment));
}

int TMemoLines::Count() const {
  if (m_edit->document()->isEmpty()) return 0;
  return m_edit->document()->blockCount();
}

QString TMemoLines::operator[](int index) const {
  return m_edit->document()->findBlockByNumber(index).text();
}

int TMemoLines::Add(const QString& line) {
  const int index = Count();
  if (index == 0)
    m_edit->setPlainText(line);
  else
    m_edit->appendPlainText(line);
  // As the class library adds a line: the caret after it, the memo scrolled to show it.
  m_edit->moveCursor(QTextCursor::End);
  m_edit->ensureCursorVisible();
  return index;
}

void TMemoLines::Clear() {
  m_edit->clear();
}

QStringList TMemoLines::toStringList() const {
  QStringList out;
  for (int i = 0; i < Count(); ++i)
    out << (*this)[i];
  return out;
}

QString TMemoLines::Text() const {
  QString out;
  for (const QString& l : toStringList())
    out += l + QStringLiteral("\r\n");
  return out;
}

void TMemoLines::SetText(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (t.endsWith(u'\n')) t.chop(1);
  m_edit->setPlainText(t);
}

TMemo::TMemo(QWidget* parent, const QString& name)
    : QPlainTextEdit(parent), vcl::Control(this, name) {
  setTabChangesFocus(true);
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { fireGuarded(OnChange); });
}

bool TMemo::InheritsFrom(const QString& name) const {
  return name == QLatin1String("TMemo") || name == QLatin1String("TCustomMemo");
}

QString TMemo::Text() const {
  QString t = toPlainText();
  t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return t;
}

void TMemo::SetText(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setPlainText(t);
}

void TMemo::SetScrollBars(TScrollStyle style) {
  setVerticalScrollBarPolicy(style == ssVertical || style == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(style == ssHorizontal || style == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
  setLineWrapMode(style == ssHorizontal || style == ssBoth ? QPlainTextEdit::NoWrap
                                                           : QPlainTextEdit::WidgetWidth);
}

void TMemo::SetBorder(bool border) {
  setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

int TMemo::room() const {
  if (m_maxLength <= 0) return std::numeric_limits<int>::max();
  const QTextCursor c = textCursor();
  const int held = document()->characterCount() - 1 - (c.selectionEnd() - c.selectionStart());
  return std::max(0, m_maxLength - held);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (m_maxLength <= 0 || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  // Cut before it reaches the document: laying out megabytes would hold the screen for minutes.
  QString text = source->text();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.truncate(room());
  textCursor().insertText(text);
  ensureCursorVisible();
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool inserts = !typed.isEmpty() && (typed[0].isPrint() || typed[0] == u'\r');
  if (m_maxLength > 0 && inserts && !(event->modifiers() & Qt::ControlModifier) &&
      room() < typed.size()) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool TMemo::event(QEvent* e) {
  const bool handled = QPlainTextEdit::event(e);
  if (e->type() == QEvent::Paint && hasFocus() && frameShape() != QFrame::NoFrame) {
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_HasFocus | QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &p, this);
  }
  return handled;
}

void TMemo::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  update();
}

void TMemo::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  update();
}

TComboBox::TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style)
    : QComboBox(parent), vcl::Control(this, name) {
  setEditable(style == csDropDown);
  QObject::connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_settingIndex) fireGuarded(OnChange);
  });
  if (style == csDropDown)
    QObject::connect(this, &QComboBox::editTextChanged, this, [this] {
      if (!m_settingIndex) fireGuarded(OnChange);
    });
}

QStringList TComboBox::Items() const {
  QStringList out;
  for (int i = 0; i < count(); ++i)
    out << itemText(i);
  return out;
}

void TComboBox::SetItems(const QStringList& items) {
  m_settingIndex = true;
  clear();
  addItems(items);
  setCurrentIndex(-1);
  m_settingIndex = false;
}

void TComboBox::SetItemIndex(int index) {
  // Setting the index in code runs no change handler, as in the class library.
  m_settingIndex = true;
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
  m_settingIndex = false;
}

void TComboBox::SetText(const QString& text) {
  m_settingIndex = true;
  if (isEditable())
    setEditText(text);
  else
    setCurrentIndex(findText(text));
  m_settingIndex = false;
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(parent), vcl::Control(this, name) {
  SetCaption(caption);
  QObject::connect(this, &QCheckBox::toggled, this, [this] { fireGuarded(OnClick); });
}

void TCheckBox::SetCaption(const QString& caption) {
  m_caption = caption;
  setText(caption);
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(parent), vcl::Control(this, name) {
  SetCaption(caption);
  QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (on) fireGuarded(OnClick);
  });
}

void TRadioButton::SetCaption(const QString& caption) {
  m_caption = caption;
  setText(caption);
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(parent), vcl::Control(this, name) {
  SetCaption(caption);
}

void TGroupBox::SetCaption(const QString& caption) {
  m_caption = caption;
  setTitle(caption);
}
