#pragma once

#include <QFrame>
#include <QTabWidget>

#include "vcl/Controls.h"

// Lays its controls out left to right in the order they were added; hidden ones take no room.
class TToolBar : public QFrame, public vcl::Control {
 public:
  TToolBar(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TToolBar"); }
  int ButtonWidth = 23;
  int ButtonHeight = 22;
  void layoutButtons();
};

// A divider between toolbar buttons.
class TToolSeparator : public QFrame, public vcl::Control {
 public:
  TToolSeparator(QWidget* parent, const QString& name, int width = 8);
  QString ClassName() const override { return QStringLiteral("TToolButton"); }
};

class TPageControl;

class TTabSheet : public QWidget, public vcl::Control {
 public:
  TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption);
  QString ClassName() const override { return QStringLiteral("TTabSheet"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  int PageIndex() const;

 private:
  TPageControl* m_pageControl;
  QString m_caption;
};

class TPageControl : public QTabWidget, public vcl::Control {
 public:
  TPageControl(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TPageControl"); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int index) { setCurrentIndex(index); }
  int PageCount() const { return count(); }
  TTabSheet* Pages(int index) const;
};
