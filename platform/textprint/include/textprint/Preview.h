#pragma once

#include "textprint/Job.h"

#include <QDialog>
#include <QWidget>

class QLabel;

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
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Job* m_job = nullptr;
  int m_page = 0;
  int m_zoom = 100;
};

// The component's modal preview: page navigation, zoom and Print.
class PreviewDialog : public QDialog {
 public:
  PreviewDialog(TRDprint& component, QWidget* parent);
  PageView* view() const { return m_view; }
  void showPage(int page);
  void zoomBy(int steps);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TRDprint& m_component;
  PageView* m_view;
  QLabel* m_status;
};

}  // namespace textprint
