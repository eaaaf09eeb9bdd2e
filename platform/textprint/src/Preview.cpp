#include "textprint/Preview.h"

#include "textprint/RDprint.h"
#include "textprint/Render.h"
#include "vcl/Guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace textprint {

namespace {

constexpr int kMargin = 12;
constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300};

}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PageView"));
}

void PageView::setJob(const Job* job, int page) {
  m_job = job;
  m_page = page;
  resize(sizeHint());
  update();
}

void PageView::setZoom(int percent) {
  m_zoom = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
  resize(sizeHint());
  update();
}

QSize PageView::sizeHint() const {
  if (!m_job) return {200, 200};
  const QSizeF inches = paperSizeInches(*m_job);
  const double dpi = logicalDpiX() * m_zoom / 100.0;
  return QSize(int(inches.width() * dpi), int(inches.height() * dpi)) +
         QSize(2 * kMargin, 2 * kMargin);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::gray);
  if (!m_job || m_page < 0 || m_page >= int(m_job->pages.size())) return;
  const QSizeF inches = paperSizeInches(*m_job);
  const double dpi = logicalDpiX() * m_zoom / 100.0;
  painter.fillRect(QRectF(kMargin, kMargin, inches.width() * dpi, inches.height() * dpi),
                   Qt::white);
  painter.translate(kMargin, kMargin);
  paintPage(painter, *m_job, m_page, dpi);
}

PreviewDialog::PreviewDialog(TRDprint& component, QWidget* parent)
    : QDialog(parent), m_component(component) {
  setObjectName(QStringLiteral("RDprintPreview"));
  setWindowTitle(component.Titulo().isEmpty() ? QStringLiteral("Visualização")
                                              : component.Titulo());
  m_view = new PageView(this);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scrPagina"));
  scroll->setWidget(m_view);
  scroll->setAlignment(Qt::AlignHCenter);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("lblPagina"));

  auto* tools = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& text, auto action) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    connect(b, &QToolButton::clicked, this, action);
    tools->addWidget(b);
  };
  const int last = int(component.Trabalho().pages.size()) - 1;
  button("btnPrimeira", QStringLiteral("|<"), [this] { showPage(0); });
  button("btnAnterior", QStringLiteral("<"), [this] { showPage(m_view->page() - 1); });
  button("btnProxima", QStringLiteral(">"), [this] { showPage(m_view->page() + 1); });
  button("btnUltima", QStringLiteral(">|"), [this, last] { showPage(last); });
  button("btnZoomMenos", QStringLiteral("-"), [this] { zoomBy(-1); });
  button("btnZoomMais", QStringLiteral("+"), [this] { zoomBy(+1); });
  // A failed print shows through the application's handler; the preview stays open.
  button("btnImprimir", QStringLiteral("&Imprimir"),
         [this] { vcl::guarded(nullptr, [this] { m_component.Imprimir(); }); });
  button("btnFechar", QStringLiteral("&Fechar"), [this] { accept(); });
  tools->addWidget(m_status);
  tools->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(tools);
  layout->addWidget(scroll, 1);
  resize(1000, 700);
  showPage(0);
}

void PreviewDialog::zoomBy(int steps) {
  int next = m_view->zoom();
  if (steps < 0) {
    for (int z : kZoomSteps)
      if (z < m_view->zoom()) next = z;
  } else {
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
      if (*it > m_view->zoom()) next = *it;
  }
  m_view->setZoom(next);
  showPage(m_view->page());
}

void PreviewDialog::keyPressEvent(QKeyEvent* event) {
  const int last = int(m_component.Trabalho().pages.size()) - 1;
  switch (event->key()) {
    case Qt::Key_PageDown:
      showPage(m_view->page() + 1);
      break;
    case Qt::Key_PageUp:
      showPage(m_view->page() - 1);
      break;
    case Qt::Key_Home:
      showPage(0);
      break;
    case Qt::Key_End:
      showPage(last);
      break;
    case Qt::Key_Plus:
      zoomBy(+1);
      break;
    case Qt::Key_Minus:
      zoomBy(-1);
      break;
    default:
      QDialog::keyPressEvent(event);
  }
}

void PreviewDialog::showPage(int page) {
  const int count = int(m_component.Trabalho().pages.size());
  page = std::clamp(page, 0, std::max(0, count - 1));
  m_view->setJob(&m_component.Trabalho(), page);
  m_status->setText(
      QStringLiteral("Página %1 de %2  (%3%)").arg(page + 1).arg(count).arg(m_view->zoom()));
}

}  // namespace textprint
