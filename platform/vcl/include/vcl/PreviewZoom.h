#pragma once

#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QLabel;

namespace vcl {

// What the zoom controls of a preview drive: its page view and the view's own operations.
struct PreviewTarget {
  QAbstractScrollArea* view = nullptr;
  std::function<int()> zoom;  // percent of the paper's own size
  std::function<void(int)> setZoom;
  std::function<void()> fitWidth;
  std::function<void()> fitPage;
  std::function<int()> page;  // the page shown, to tell whether a turn moved
  std::function<void()> nextPage;
  std::function<void()> priorPage;
};

// The zoom controls every preview shares: "-", "+", "&Largura" (fit width), "&Página" (fit
// page) and the zoom in percent; on the page view the keys + and - zoom, Page Down scrolls a
// screen further and, at the page's foot, shows the next page from its top (Page Up the other
// way).
class PreviewZoom : public QWidget {
 public:
  PreviewZoom(QWidget* parent, PreviewTarget target);

  // The zoom steps + and - move between, in percent.
  static constexpr int kSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
  static constexpr int kReadable = 100;

  void zoomIn();
  void zoomOut();
  void fitWidth();
  void fitPage();
  void pageDown();
  void pageUp();
  // The size a preview opens at: the page's width, yet never under the paper's own size
  // (kReadable), where the small print of a slip still reads. It holds as the window takes its size
  // (a window manager may maximise it late), until the user zooms.
  void openReadable();
  // Shows the view's zoom again after it was zoomed elsewhere (which ends the opening size).
  void refresh();

  // Runs after every change of zoom made here.
  std::function<void()> onZoomChanged;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void changed();
  bool turned(const std::function<void()>& turn);  // whether `turn` showed another page
  void applyOpening();
  void showPercent();

  PreviewTarget m_target;
  bool m_opening = false;
  QLabel* m_percent;
};

}  // namespace vcl
