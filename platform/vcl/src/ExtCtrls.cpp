#include "vcl/ExtCtrls.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption)
    : QFrame(parent), vcl::Control(this, name) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  SetCaption(caption);
}

void TPanel::SetCaption(const QString& caption) {
  m_caption = caption;
  if (caption.isEmpty() && !m_text) return;
  if (!m_text) {
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  m_text->setText(vcl::stripAccelerator(caption));
  m_text->setGeometry(contentsRect());
  m_text->lower();
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (m_text) m_text->setGeometry(contentsRect());
}

void TPanel::SetBevelOuter(TBevelCut cut) {
  setFrameShape(cut == bvNone ? QFrame::NoFrame : QFrame::StyledPanel);
  setFrameShadow(cut == bvLowered ? QFrame::Sunken : QFrame::Raised);
}

TBevel::TBevel(QWidget* parent, const QString& name, TBevelShape shape)
    : QFrame(parent), vcl::Control(this, name), m_shape(shape) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
  m_shape = shape;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  const QRect r = rect().adjusted(0, 0, -1, -1);
  switch (m_shape) {
    case bsBox:
    case bsFrame:
      p.drawRect(r);
      break;
    case bsTopLine:
      p.drawLine(r.topLeft(), r.topRight());
      break;
    case bsBottomLine:
      p.drawLine(r.bottomLeft(), r.bottomRight());
      break;
    case bsLeftLine:
      p.drawLine(r.topLeft(), r.bottomLeft());
      break;
    case bsRightLine:
      p.drawLine(r.topRight(), r.bottomRight());
      break;
  }
}

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent), vcl::Control(this, name) {}

void TImage::SetPicture(const QPixmap& picture) {
  m_draw = nullptr;
  m_picture = picture;
  setPixmap(picture);
}

void TImage::SetPicture(std::function<QPixmap()> draw) {
  m_draw = std::move(draw);
  m_picture = QPixmap();
  setPixmap(QPixmap());
}

void TImage::drawPending() {
  if (!m_draw) return;
  const std::function<QPixmap()> draw = std::move(m_draw);
  m_draw = nullptr;
  SetPicture(draw());
}

QPixmap TImage::Picture() const {
  // Drawing a pending picture changes what is shown, not what the control holds.
  const_cast<TImage*>(this)->drawPending();
  return m_picture;
}

void TImage::paintEvent(QPaintEvent* event) {
  drawPending();
  QLabel::paintEvent(event);
}

void TImage::SetStretch(bool stretch) {
  setScaledContents(stretch);
}
