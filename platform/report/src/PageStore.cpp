#include "report/PageStore.h"

#include <QPaintDevice>
#include <QPainter>

#include <unordered_set>

namespace report {

namespace {

Qt::PenStyle qtPen(Primitive::Pen pen) {
  switch (pen) {
    case Primitive::Pen::None:
      return Qt::NoPen;
    case Primitive::Pen::Solid:
      return Qt::SolidLine;
    case Primitive::Pen::Dot:
      return Qt::DotLine;
    case Primitive::Pen::Dash:
      return Qt::DashLine;
  }
  return Qt::SolidLine;
}

QString num(double v) {
  return QString::number(v, 'f', 1);
}

QString box(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(num(r.left()), num(r.top()), num(r.width()), num(r.height()));
}

QString alignName(uint16_t align) {
  const auto a = Qt::Alignment(align);
  if (a & Qt::AlignRight) return QStringLiteral("right");
  if (a & Qt::AlignHCenter) return QStringLiteral("center");
  return QStringLiteral("left");
}

QString fontName(const FontSpec& f) {
  QString s = QStringLiteral("%1 %2").arg(f.family).arg(f.size);
  if (f.bold) s += QStringLiteral(" bold");
  if (f.italic) s += QStringLiteral(" italic");
  return s;
}

QString penName(Primitive::Pen pen) {
  switch (pen) {
    case Primitive::Pen::None:
      return QStringLiteral("none");
    case Primitive::Pen::Solid:
      return QStringLiteral("solid");
    case Primitive::Pen::Dot:
      return QStringLiteral("dot");
    case Primitive::Pen::Dash:
      return QStringLiteral("dash");
  }
  return {};
}

// A bar code: on a pixel device every module is the same whole number of pixels, so no bar
// is rounded wider than its neighbours; elsewhere the bars fill the box exactly.
void paintBars(QPainter& painter, const Primitive& p) {
  const qsizetype n = p.text.size();
  if (n == 0) return;
  const QColor color = QColor::fromRgba(p.color);
  const int type = painter.device() ? painter.device()->devType() : 0;
  const bool pixels = type == QInternal::Image || type == QInternal::Pixmap;
  const auto runs = [&](auto&& fill) {
    for (qsizetype x = 0; x < n;) {
      if (p.text.at(x) != QLatin1Char('1')) {
        ++x;
        continue;
      }
      const qsizetype start = x;
      while (x < n && p.text.at(x) == QLatin1Char('1'))
        ++x;
      fill(double(start), double(x - start));
    }
  };
  if (!pixels) {
    const double scale = p.rect.width() / double(n);
    runs([&](double start, double len) {
      painter.fillRect(
          QRectF(p.rect.left() + start * scale, p.rect.top(), len * scale, p.rect.height()), color);
    });
    return;
  }
  const QRectF box = painter.combinedTransform().mapRect(p.rect);
  const int module = std::max(1, int(box.width() / double(n)));
  const int left = qRound(box.left());
  const int top = qRound(box.top());
  const int height = qRound(box.bottom()) - top;
  painter.save();
  painter.resetTransform();
  runs([&](double start, double len) {
    painter.fillRect(QRect(left + int(start) * module, top, int(len) * module, height), color);
  });
  painter.restore();
}

}  // namespace

void PageStore::clear() {
  m_pages.clear();
  m_fonts.clear();
  m_images.clear();
}

Page& PageStore::addPage(QSizeF size) {
  m_pages.emplace_back();
  m_pages.back().size = size;
  return m_pages.back();
}

uint16_t PageStore::fontIndex(const FontSpec& font) {
  for (size_t i = 0; i < m_fonts.size(); ++i)
    if (m_fonts[i] == font) return uint16_t(i);
  m_fonts.push_back(font);
  return uint16_t(m_fonts.size() - 1);
}

uint32_t PageStore::imageIndex(const QImage& image) {
  // Pictures repeat on every page (logos): share them by their data.
  for (size_t i = 0; i < m_images.size(); ++i)
    if (m_images[i].cacheKey() == image.cacheKey()) return uint32_t(i);
  m_images.push_back(image);
  return uint32_t(m_images.size() - 1);
}

void PageStore::paint(int index, QPainter& painter) const {
  const Page& pg = page(index);
  const double dpiY = painter.device() ? painter.device()->logicalDpiY() : kDesignDpi;
  std::vector<QFont> fonts;
  fonts.reserve(m_fonts.size());
  for (const FontSpec& f : m_fonts)
    fonts.push_back(fontFor(f, dpiY));

  // Texts wholly outside the device are neither shaped nor drawn, so a picture of part of a
  // page costs what that part holds; a recorded picture keeps every text.
  const QPaintDevice* device = painter.device();
  const bool cull = device && device->devType() != QInternal::Picture && device->width() > 0;
  const QRectF visible =
      cull ? QRectF(0, 0, device->width(), device->height()).adjusted(-8, -8, 8, 8) : QRectF();
  const QTransform toDevice = painter.combinedTransform();

  painter.save();
  int currentFont = -1;
  QRgb currentColor = 0;
  bool textPen = false;
  for (const Primitive& p : pg.items) {
    switch (p.kind) {
      case Primitive::Kind::Text: {
        if (cull && !toDevice.mapRect(p.rect).intersects(visible)) break;
        if (p.filled) painter.fillRect(p.rect, QColor::fromRgba(p.fill));
        if (currentFont != p.font) {
          painter.setFont(fonts[p.font]);
          currentFont = p.font;
        }
        if (!textPen || currentColor != p.color) {
          painter.setPen(QColor::fromRgba(p.color));
          currentColor = p.color;
          textPen = true;
        }
        int flags = p.align;
        if (p.wrap) flags |= Qt::TextWordWrap;
        if (!p.clip) flags |= Qt::TextDontClip;
        painter.drawText(p.rect, flags, p.text);
        break;
      }
      case Primitive::Kind::Line: {
        QPen pen(QColor::fromRgba(p.color), p.penWidth, qtPen(p.pen), Qt::FlatCap);
        painter.setPen(pen);
        textPen = false;
        painter.drawLine(p.rect.topLeft(), p.rect.bottomRight());
        break;
      }
      case Primitive::Kind::Rect: {
        if (p.pen == Primitive::Pen::None)
          painter.setPen(Qt::NoPen);
        else
          painter.setPen(QPen(QColor::fromRgba(p.color), p.penWidth, qtPen(p.pen), Qt::SquareCap,
                              Qt::MiterJoin));
        textPen = false;
        painter.setBrush(p.filled ? QBrush(QColor::fromRgba(p.fill)) : QBrush(Qt::NoBrush));
        painter.drawRect(p.rect);
        painter.setBrush(Qt::NoBrush);
        break;
      }
      case Primitive::Kind::Image: {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, p.smooth);
        painter.drawImage(p.rect, m_images[p.image]);
        break;
      }
      case Primitive::Kind::Bars:
        paintBars(painter, p);
        break;
    }
  }
  painter.restore();
}

QPicture PageStore::picture(int index) const {
  QPicture pic;
  {
    QPainter painter(&pic);
    // Recorded in design pixels: whoever plays it applies the one device transform.
    paint(index, painter);
  }
  const QSizeF size = page(index).size;
  pic.setBoundingRect(QRect(0, 0, qRound(size.width()), qRound(size.height())));
  return pic;
}

void drawPicture(QPainter& painter, const QPicture& picture) {
  painter.save();
  if (painter.device()) painter.setWorldTransform(designToDevice(*painter.device()), true);
  painter.drawPicture(0, 0, picture);
  painter.restore();
}

QString PageStore::describe(const Primitive& p) const {
  switch (p.kind) {
    case Primitive::Kind::Text:
      return QStringLiteral("text %1 %2 [%3] \"%4\"")
          .arg(box(p.rect), alignName(p.align), fontName(m_fonts[p.font]), p.text);
    case Primitive::Kind::Line:
      return QStringLiteral("line %1,%2 - %3,%4 %5 %6")
          .arg(num(p.rect.left()), num(p.rect.top()), num(p.rect.right()), num(p.rect.bottom()),
               num(p.penWidth), penName(p.pen));
    case Primitive::Kind::Rect:
      return QStringLiteral("rect %1 pen %2%3")
          .arg(box(p.rect), penName(p.pen),
               p.filled ? QStringLiteral(" fill ") + QColor::fromRgba(p.fill).name() : QString());
    case Primitive::Kind::Image: {
      const QImage& img = m_images[p.image];
      return QStringLiteral("image %1 %2x%3%4")
          .arg(box(p.rect))
          .arg(img.width())
          .arg(img.height())
          .arg(p.smooth ? QString() : QStringLiteral(" crisp"));
    }
    case Primitive::Kind::Bars:
      return QStringLiteral("bars %1 %2 modules").arg(box(p.rect)).arg(p.text.size());
  }
  return {};
}

QString PageStore::dump() const {
  QString out;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    const Page& pg = m_pages[i];
    out += QStringLiteral("page %1 %2x%3\n")
               .arg(i + 1)
               .arg(num(pg.size.width()), num(pg.size.height()));
    std::vector<bool> listed(pg.items.size(), false);
    for (const BandPlacement& b : pg.bands) {
      out += QStringLiteral("  %1 %2 top %3 height %4\n")
                 .arg(b.kind, b.name, num(b.top), num(b.height));
      for (size_t k = b.firstItem; k < b.firstItem + b.itemCount && k < pg.items.size(); ++k) {
        out += QStringLiteral("    ") + describe(pg.items[k]) + QLatin1Char('\n');
        listed[k] = true;
      }
    }
    for (size_t k = 0; k < pg.items.size(); ++k)
      if (!listed[k]) out += QStringLiteral("  ") + describe(pg.items[k]) + QLatin1Char('\n');
  }
  return out;
}

size_t PageStore::memoryUsed() const {
  size_t bytes = m_pages.capacity() * sizeof(Page);
  // Texts repeated on every page (captions) share their data: count each once.
  std::unordered_set<const QChar*> seen;
  for (const Page& pg : m_pages) {
    bytes += pg.items.capacity() * sizeof(Primitive) + pg.bands.capacity() * sizeof(BandPlacement);
    for (const Primitive& p : pg.items)
      if (!p.text.isEmpty() && seen.insert(p.text.constData()).second)
        bytes += size_t(p.text.capacity() + 1) * sizeof(QChar);
  }
  for (const QImage& img : m_images)
    bytes += size_t(img.sizeInBytes());
  return bytes;
}

}  // namespace report
