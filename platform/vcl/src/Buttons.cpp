#include "vcl/Buttons.h"

#include <QKeyEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "vcl/Forms.h"
#include "vcl/Guard.h"

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, const QString& caption)
    : QToolButton(parent), vcl::Control(this, name) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);  // speed buttons take the focus only where a form says so
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  SetCaption(caption);
  QObject::connect(this, &QToolButton::clicked, this,
                   [this] { vcl::guarded(this, [this] { Click(); }); });
}

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  // One a form lets the focus reach is pressed by Enter too, as a button with the focus is.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    event->accept();
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  if (autoRaise() && isEnabled() && (underMouse() || hasFocus())) {
    // Whatever the style does with a raised flat button, the frame is drawn as a button's.
    option.state &= ~QStyle::State_AutoRaise;
    option.state |= QStyle::State_Raised | QStyle::State_MouseOver;
  }
  p.drawComplexControl(QStyle::CC_ToolButton, option);
}

void TSpeedButton::SetCaption(const QString& caption) {
  m_caption = caption;
  setText(caption);
}

void TSpeedButton::SetGlyph(const QIcon& glyph) {
  setIcon(glyph);
  if (toolButtonStyle() == Qt::ToolButtonTextOnly)
    setToolButtonStyle(m_caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
  setToolButtonStyle(layout == blGlyphTop || layout == blGlyphBottom
                         ? Qt::ToolButtonTextUnderIcon
                         : Qt::ToolButtonTextBesideIcon);
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(parent), vcl::Control(this, name) {
  SetCaption(caption);
  setAutoDefault(false);
  QObject::connect(this, &QPushButton::clicked, this,
                   [this] { vcl::guarded(this, [this] { Click(); }); });
}

void TButton::SetCaption(const QString& caption) {
  m_caption = caption;
  setText(caption);
}

void TButton::Click() {
  vcl::Control::Click();
  if (ModalResult != mrNone)
    if (TForm* form = vcl::formOf(this)) form->SetModalResult(ModalResult);
}
