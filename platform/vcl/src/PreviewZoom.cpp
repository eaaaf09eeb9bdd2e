#include "vcl/PreviewZoom.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace vcl {

namespace {

// Each button: its name, caption, tip and what it does.
struct Button {
  const char* name;
  const char* caption;
  const char* tip;
  void (PreviewZoom::*action)();
};
constexpr Button kButtons[] = {
    {"btnZoomMenos", "-", "Diminuir o zoom (-)", &PreviewZoom::zoomOut},
    {"btnZoomMais", "+", "Aumentar o zoom (+)", &PreviewZoom::zoomIn},
    {"btnLargura", "&Largura", "Ajustar à largura da página", &PreviewZoom::fitWidth},
    {"btnPaginaInteira", "&Página", "Mostrar a página inteira", &PreviewZoom::fitPage},
};

}  // namespace

PreviewZoom::PreviewZoom(QWidget* parent, PreviewTarget target)
    : QWidget(parent), m_target(std::move(target)) {
  setObjectName(QStringLiteral("PreviewZoom"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (const Button& b : kButtons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(b.name));
    button->setText(QString::fromUtf8(b.caption));
    button->setToolTip(QString::fromUtf8(b.tip));
    const auto action = b.action;
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    row->addWidget(button);
  }
  m_percent = new QLabel(this);
  m_percent->setObjectName(QStringLiteral("lblZoom"));
  // Room for "400%" whatever the zoom, so the bar does not shift as it changes.
  m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("400%")));
  m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(m_percent);
  m_target.view->installEventFilter(this);
  m_target.view->viewport()->installEventFilter(this);
  showPercent();
}

void PreviewZoom::zoomIn() {
  m_opening = false;
  const int now = m_target.zoom();
  const auto next = std::upper_bound(std::begin(kSteps), std::end(kSteps), now);
  m_target.setZoom(next == std::end(kSteps) ? kSteps[std::size(kSteps) - 1] : *next);
  changed();
}

void PreviewZoom::zoomOut() {
  m_opening = false;
  const int now = m_target.zoom();
  const auto next = std::lower_bound(std::begin(kSteps), std::end(kSteps), now);
  m_target.setZoom(next == std::begin(kSteps) ? kSteps[0] : *std::prev(next));
  changed();
}

void PreviewZoom::fitWidth() {
  m_opening = false;
  m_target.fitWidth();
  changed();
}

void PreviewZoom::fitPage() {
  m_opening = false;
  m_target.fitPage();
  changed();
}

void PreviewZoom::openReadable() {
  m_opening = true;
  applyOpening();
}

void PreviewZoom::applyOpening() {
  m_target.fitWidth();
  if (m_target.zoom() < kReadable) m_target.setZoom(kReadable);
  changed();
}

bool PreviewZoom::turned(const std::function<void()>& turn) {
  const int before = m_target.page();
  turn();
  return m_target.page() != before;
}

void PreviewZoom::pageDown() {
  QScrollBar* v = m_target.view->verticalScrollBar();
  if (v->value() < v->maximum())
    v->setValue(v->value() + v->pageStep());
  else if (turned(m_target.nextPage))
    v->setValue(v->minimum());
}

void PreviewZoom::pageUp() {
  QScrollBar* v = m_target.view->verticalScrollBar();
  if (v->value() > v->minimum())
    v->setValue(v->value() - v->pageStep());
  else if (turned(m_target.priorPage))
    v->setValue(v->maximum());
}

void PreviewZoom::refresh() {
  m_opening = false;
  showPercent();
}

void PreviewZoom::showPercent() {
  m_percent->setText(QStringLiteral("%1%").arg(m_target.zoom()));
}

void PreviewZoom::changed() {
  showPercent();
  if (onZoomChanged) onZoomChanged();
}

bool PreviewZoom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // A fitted page changes its zoom with the window.
    if (m_opening && watched == m_target.view->viewport())
      applyOpening();
    else
      showPercent();
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt keep their own meanings (Alt and a letter is a button's).
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
      return QWidget::eventFilter(watched, event);
    switch (key->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        zoomIn();
        return true;
      case Qt::Key_Minus:
        zoomOut();
        return true;
      case Qt::Key_PageDown:
        pageDown();
        return true;
      case Qt::Key_PageUp:
        pageUp();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vcl
