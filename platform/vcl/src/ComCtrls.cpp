#include "vcl/ComCtrls.h"

TToolBar::TToolBar(QWidget* parent, const QString& name)
    : QFrame(parent), vcl::Control(this, name) {
  setFrameShape(QFrame::NoFrame);
}

void TToolBar::layoutButtons() {
  int x = 0;
  for (QObject* o : children()) {
    if (!o->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(o);
    if (w->isWindow() || w->isHidden() || !vcl::Control::of(w)) continue;
    const int h = w->height() > 0 ? w->height() : ButtonHeight;
    w->setGeometry(x, 0, w->width() > 0 ? w->width() : ButtonWidth, h);
    x += w->width();
  }
}

TToolSeparator::TToolSeparator(QWidget* parent, const QString& name, int width)
    : QFrame(parent), vcl::Control(this, name) {
  setFrameShape(QFrame::VLine);
  setFrameShadow(QFrame::Sunken);
  resize(width, 22);
}

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption)
    : QWidget(pageControl),
      vcl::Control(this, name),
      m_pageControl(pageControl),
      m_caption(caption) {
  pageControl->addTab(this, caption);
}

void TTabSheet::SetCaption(const QString& caption) {
  m_caption = caption;
  m_pageControl->setTabText(m_pageControl->indexOf(this), caption);
}

int TTabSheet::PageIndex() const {
  return m_pageControl->indexOf(const_cast<TTabSheet*>(this));
}

TPageControl::TPageControl(QWidget* parent, const QString& name)
    : QTabWidget(parent), vcl::Control(this, name) {
  QObject::connect(this, &QTabWidget::currentChanged, this, [this] { fireGuarded(OnChange); });
}

TTabSheet* TPageControl::ActivePage() const {
  return dynamic_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page) {
  setCurrentWidget(page);
}

TTabSheet* TPageControl::Pages(int index) const {
  return dynamic_cast<TTabSheet*>(QTabWidget::widget(index));
}
