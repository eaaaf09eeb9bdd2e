#include "report/Viewer.h"

#include "report/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace report {

namespace {
constexpr int kLineStep = 20;
}

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("Viewer"));
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(kLineStep);
  horizontalScrollBar()->setSingleStep(kLineStep);
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report) {
  m_report = report;
  m_page = 0;
  if (m_report && !m_report->laidOut()) m_report->layout();
  showPage(m_report && m_report->pageCount() > 0 ? 1 : 0);
}

void Viewer::generateAll() {
  if (!m_report) return;
  m_report->layout();
  showPage(std::clamp(m_page, std::min(1, pageCount()), pageCount()));
}

int Viewer::pageCount() const {
  return m_report ? m_report->pages().count() : 0;
}

void Viewer::firstPage() {
  gotoPage(1);
}
void Viewer::priorPage() {
  gotoPage(m_page - 1);
}
void Viewer::nextPage() {
  gotoPage(m_page + 1);
}
void Viewer::lastPage() {
  gotoPage(pageCount());
}

void Viewer::gotoPage(int page) {
  if (page < 1 || page > pageCount() || page == m_page) return;
  showPage(page);
}

void Viewer::showPage(int page) {
  const bool changed = page != m_page;
  m_page = page;
  updateScrollBars();
  viewport()->update();
  setStatus(m_page > 0 ? m_report->pageSetDescription().arg(m_page).arg(pageCount()) : QString());
  if (changed) emit pageChanged(m_page);
}

void Viewer::setStatus(const QString& status) {
  if (status == m_status) return;
  m_status = status;
  emit statusChanged(m_status);
}

void Viewer::setZoomSetting(ZoomSetting setting) {
  m_zoomSetting = setting;
  updateScrollBars();
  viewport()->update();
}

void Viewer::setZoomPercentage(int percent) {
  m_percent = std::clamp(percent, 1, 1000);
  setZoomSetting(ZoomSetting::Percentage);
}

QSizeF Viewer::pageSize() const {
  if (m_report && m_page > 0) return m_report->pages().page(m_page - 1).size;
  return m_report ? m_report->pageSetup().paperSize() : QSizeF(mm(210), mm(297));
}

double Viewer::scale() const {
  const QSizeF page = pageSize();
  const QSize room = viewport()->size() - QSize(2 * m_gap, 2 * m_gap);
  switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
      return std::max(0.01, room.width() / page.width());
    case ZoomSetting::WholePage:
      return std::max(0.01, std::min(room.width() / page.width(), room.height() / page.height()));
    case ZoomSetting::Percentage:
      break;
  }
  return m_percent / 100.0 * logicalDpiX() / kDesignDpi;
}

int Viewer::zoomPercentage() const {
  return qRound(scale() * kDesignDpi / logicalDpiX() * 100.0);
}

void Viewer::updateScrollBars() {
  const QSizeF page = pageSize() * scale();
  const QSize content(qCeil(page.width()) + 2 * m_gap, qCeil(page.height()) + 2 * m_gap);
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

void Viewer::setPageColor(QColor c) {
  m_pageColor = c;
  viewport()->update();
}

void Viewer::setBackgroundColor(QColor c) {
  m_background = c;
  viewport()->update();
}

void Viewer::print() {
  if (!m_report) return;
  const DeviceType device = m_report->deviceType();
  m_report->setDeviceType(DeviceType::Printer);
  const auto restore = qScopeGuard([r = m_report, device] { r->setDeviceType(device); });
  m_report->print();
}

vcl::PreviewTarget Viewer::zoomTarget() {
  return {this,
          [this] { return zoomPercentage(); },
          [this](int percent) { setZoomPercentage(percent); },
          [this] { setZoomSetting(ZoomSetting::PageWidth); },
          [this] { setZoomSetting(ZoomSetting::WholePage); },
          [this] { return m_page; },
          [this] { nextPage(); },
          [this] { priorPage(); }};
}

void Viewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), m_background);
  if (!m_report || m_page < 1) return;
  const double s = scale();
  const QPointF origin(m_gap - horizontalScrollBar()->value(),
                       m_gap - verticalScrollBar()->value());
  const QSizeF page = pageSize() * s;
  painter.fillRect(QRectF(origin, page), m_pageColor);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(origin);
  painter.scale(s, s);
  m_report->pages().paint(m_page - 1, painter);
}

void Viewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void Viewer::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace report
