#pragma once

#include <QAbstractScrollArea>
#include <QColor>

#include "vcl/PreviewZoom.h"

namespace report {

class Report;

// Shows one page of a report at a time, zoomed, in a scroll area.
class Viewer : public QAbstractScrollArea {
  Q_OBJECT

 public:
  enum class ZoomSetting { PageWidth, WholePage, Percentage };

  explicit Viewer(QWidget* parent);
  ~Viewer() override;

  // Attaches `report` (not owned) and shows its first page; nullptr detaches.
  void setReport(Report* report);
  Report* report() const { return m_report; }
  // Lays every page out again, so the page count is final.
  void generateAll();

  int pageCount() const;
  int absolutePageNo() const { return m_page; }
  void firstPage();
  void priorPage();
  void nextPage();
  void lastPage();
  // Pages outside the report are ignored; the viewer stays where it is.
  void gotoPage(int page);

  ZoomSetting zoomSetting() const { return m_zoomSetting; }
  void setZoomSetting(ZoomSetting setting);
  // Size against the real page: 100 shows the page at its paper size.
  int zoomPercentage() const;
  void setZoomPercentage(int percent);

  QString status() const { return m_status; }
  QColor pageColor() const { return m_pageColor; }
  void setPageColor(QColor c);
  QColor backgroundColor() const { return m_background; }
  void setBackgroundColor(QColor c);
  int pageGap() const { return m_gap; }

  // Prints with the report's own settings and print dialog.
  void print();

  // This viewer as the preview's zoom controls drive it.
  vcl::PreviewTarget zoomTarget();

 signals:
  void pageChanged(int page);
  void statusChanged(const QString& status);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  double scale() const;  // device pixels per design pixel
  QSizeF pageSize() const;
  void updateScrollBars();
  void setStatus(const QString& status);
  void showPage(int page);

  Report* m_report = nullptr;
  int m_page = 0;
  ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
  int m_percent = 100;
  QString m_status;
  QColor m_pageColor = Qt::white;
  QColor m_background = Qt::gray;
  int m_gap = 30;
};

}  // namespace report

using TppViewer = report::Viewer;
