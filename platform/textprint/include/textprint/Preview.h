#pragma once

#include "textprint/Job.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace vcl {
class PreviewZoom;
}

namespace textprint {

class TRDprint;

// One page of a job painted as it prints, at a zoom.
class PageView : public QWidget {
 public:
  explicit PageView(QWidget* parent);
  void setJob(const Job* job, int page);
  int page() const { return m_page; }
  int zoom() const { return m_zoom; }  // percent of the paper's size
  void setZoom(int percent);
  // The zoom at which the page's width, or the whole page, fits `room`.
  int zoomToFit(QSize room, bool wholePage) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Job* m_job = nullptr;
  int m_page = 0;
  int m_zoom = 100;
};

// The component's modal preview: page navigation, the previews' zoom controls and Print.
class PreviewDialog : public QDialog {
 public:
  PreviewDialog(TRDprint& component, QWidget* parent);
  PageView* view() const { return m_view; }
  vcl::PreviewZoom* zoom() const { return m_zoom; }
  void showPage(int page);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TRDprint& m_component;
  PageView* m_view;
  QScrollArea* m_scroll;
  vcl::PreviewZoom* m_zoom;
  QLabel* m_status;
};

}  // namespace textprint
