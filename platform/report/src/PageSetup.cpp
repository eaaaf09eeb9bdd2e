#include "report/PageSetup.h"

namespace report {

void PageSetup::setMarginsMm(double left, double top, double right, double bottom) {
  m_left = mm(left);
  m_top = mm(top);
  m_right = mm(right);
  m_bottom = mm(bottom);
}

QSizeF PageSetup::paperSize() const {
  const QSizeF paper = QPageSize(m_paper).size(QPageSize::Millimeter);
  const QSizeF px(mm(paper.width()), mm(paper.height()));
  return landscape() ? px.transposed() : px;
}

QPageLayout PageSetup::pageLayout() const {
  return QPageLayout(QPageSize(m_paper),
                     landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

}  // namespace report
