#pragma once

#include "report/Units.h"

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace report {

// One positioned drawing operation of a laid-out page, in design pixels from the paper's
// top-left corner.
struct Primitive {
  enum class Kind : uint8_t { Text, Line, Rect, Image, Bars };
  enum class Pen : uint8_t { None, Solid, Dot, Dash };

  Kind kind = Kind::Text;
  Pen pen = Pen::Solid;
  bool wrap = false;    // text: word wrap inside the box
  bool clip = false;    // text: cut at the box (set only when it does not fit)
  bool smooth = true;   // image: smooth scaling (off for bar codes)
  bool filled = false;  // rect: fill with `fill`; text: opaque background
  uint16_t align = 0;   // Qt::Alignment of a text
  uint16_t font = 0;    // index into the store's fonts
  uint32_t image = 0;   // index into the store's images
  QRgb color = 0xff000000;
  QRgb fill = 0xffffffff;
  float penWidth = 1;  // design pixels
  QRectF rect;         // line: from topLeft to bottomRight
  QString text;        // bars: one '1' (dark) or '0' per module, left to right
};

// Where a band landed, for the layout dump.
struct BandPlacement {
  QString name;
  QString kind;
  double top = 0;
  double height = 0;
  size_t firstItem = 0;  // the band's own primitives: items [firstItem, firstItem + itemCount)
  size_t itemCount = 0;
};

struct Page {
  QSizeF size;  // design pixels
  std::vector<Primitive> items;
  std::vector<BandPlacement> bands;
};

// The laid-out pages of a report, with the fonts and pictures they share.
class PageStore {
 public:
  void clear();
  int count() const { return int(m_pages.size()); }
  bool isEmpty() const { return m_pages.empty(); }
  const Page& page(int index) const { return m_pages.at(size_t(index)); }
  Page& page(int index) { return m_pages.at(size_t(index)); }
  Page& addPage(QSizeF size);
  std::vector<Page>& pages() { return m_pages; }

  uint16_t fontIndex(const FontSpec& font);
  uint32_t imageIndex(const QImage& image);
  const std::vector<FontSpec>& fonts() const { return m_fonts; }
  const QImage& image(uint32_t index) const { return m_images.at(index); }

  // Draws page `index` (0-based) in design pixels: the painter's transform must already take
  // design pixels to its device (see designToDevice).
  void paint(int index, QPainter& painter) const;
  // The page as a picture in design pixels (794 x 1123 for A4 portrait): the page "metafile".
  QPicture picture(int index) const;

  // Readable dump: pages, bands placed, texts with positions, lines, boxes and pictures.
  QString dump() const;
  // Bytes held by the laid-out pages (primitives, texts, band marks; pictures once).
  size_t memoryUsed() const;

 private:
  QString describe(const Primitive& p) const;

  std::vector<Page> m_pages;
  std::vector<FontSpec> m_fonts;
  std::vector<QImage> m_images;
};

// Plays a page picture on any device with the one design-to-device transform.
void drawPicture(QPainter& painter, const QPicture& picture);

}  // namespace report
