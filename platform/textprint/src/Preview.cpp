#include "textprint/Preview.h"

#include "textprint/RDprint.h"
#include "textprint/Render.h"
#include "vcl/Guard.h"
#include "vcl/PreviewZoom.h"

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
constexpr int kMinZoom = vcl::PreviewZoom::kSteps[0];
constexpr int kMaxZoom = vcl::PreviewZoom::kSteps[std::size(vcl::PreviewZoom::kSteps) - 1];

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
  m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
  resize(sizeHint());
  update();
}

int PageView::zoomToFit(QSize room, bool wholePage) const {
  if (!m_job) return m_zoom;
  const QSizeF inches = paperSizeInches(*m_job);
  const double dpi = logicalDpiX();
  double fit = (room.width() - 2 * kMargin) / (inches.width() * dpi);
  if (wholePage) fit = std::min(fit, (room.height() - 2 * kMargin) / (inches.height() * dpi));
  return std::clamp(int(fit * 100), kMinZoom, kMaxZoom);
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
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName(QStringLiteral("scrPagina"));
  m_scroll->setWidget(m_view);
  m_scroll->setAlignment(Qt::AlignHCenter);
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
  // A failed print shows through the application's handler; the preview stays open.
  button("btnImprimir", QStringLiteral("&Imprimir"),
         [this] { vcl::guarded(nullptr, [this] { m_component.Imprimir(); }); });
  button("btnFechar", QStringLiteral("&Fechar"), [this] { accept(); });
  m_zoom = new vcl::PreviewZoom(
      this, {m_scroll, [this] { return m_view->zoom(); },
             [this](int percent) { m_view->setZoom(percent); },
             [this] { m_view->setZoom(m_view->zoomToFit(m_scroll->viewport()->size(), false)); },
             [this] { m_view->setZoom(m_view->zoomToFit(m_scroll->viewport()->size(), true)); },
             [this] { return m_view->page(); }, [this] { showPage(m_view->page() + 1); },
             [this] { showPage(m_view->page() - 1); }});
  tools->addSpacing(12);
  tools->addWidget(m_zoom);
  tools->addSpacing(12);
  tools->addWidget(m_status);
  tools->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(tools);
  layout->addWidget(m_scroll, 1);
  resize(1000, 700);
  showPage(0);
  m_zoom->openReadable();
  m_scroll->setFocus();
}

void PreviewDialog::keyPressEvent(QKeyEvent* event) {
  const int last = int(m_component.Trabalho().pages.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Home:
      showPage(0);
      break;
    case Qt::Key_End:
      showPage(last);
      break;
    default:
      QDialog::keyPressEvent(event);
  }
}

void PreviewDialog::showPage(int page) {
  const int count = int(m_component.Trabalho().pages.size());
  page = std::clamp(page, 0, std::max(0, count - 1));
  m_view->setJob(&m_component.Trabalho(), page);
  m_status->setText(QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
}

}  // namespace textprint
