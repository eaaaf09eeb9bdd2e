#pragma once

#include "report/Units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace report {

// Paper, orientation and margins. Kept in design pixels; set in millimetres or pixels.
class PageSetup {
 public:
  enum class Orientation { Portrait, Landscape };

  QPageSize::PageSizeId paper() const { return m_paper; }
  void setPaper(QPageSize::PageSizeId id) { m_paper = id; }
  Orientation orientation() const { return m_orientation; }
  void setOrientation(Orientation o) { m_orientation = o; }
  bool landscape() const { return m_orientation == Orientation::Landscape; }

  void setMarginsMm(double left, double top, double right, double bottom);
  double leftMargin() const { return m_left; }
  double topMargin() const { return m_top; }
  double rightMargin() const { return m_right; }
  double bottomMargin() const { return m_bottom; }

  // Paper in design pixels as oriented (A4 portrait: 793.7 x 1122.5).
  QSizeF paperSize() const;
  double printableWidth() const { return paperSize().width() - m_left - m_right; }
  double printableHeight() const { return paperSize().height() - m_top - m_bottom; }
  QPageLayout pageLayout() const;  // for printers and PDF writers: no device margins

 private:
  QPageSize::PageSizeId m_paper = QPageSize::A4;
  Orientation m_orientation = Orientation::Portrait;
  double m_left = mm(6.35);
  double m_top = mm(6.35);
  double m_right = mm(6.35);
  double m_bottom = mm(6.35);
};

}  // namespace report
