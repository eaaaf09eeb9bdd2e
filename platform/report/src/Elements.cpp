#include "report/Elements.h"

#include "report/Band.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace report {

namespace {

constexpr double kHugeHeight = 1e6;

// The whole characters of a line that fit `room`: its start, or its end when right-aligned, as
// a clipped box would show them but without a glyph cut through.
QString wholeCharacters(const QFontMetricsF& fm, const QString& text, double room, bool fromEnd) {
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  if (fromEnd) graphemes.toEnd();
  const auto step = [&] {
    return fromEnd ? graphemes.toPreviousBoundary() : graphemes.toNextBoundary();
  };
  qsizetype kept = fromEnd ? text.size() : 0;
  for (qsizetype at = step(); at >= 0; at = step()) {
    const QString part = fromEnd ? text.mid(at) : text.left(at);
    if (fm.horizontalAdvance(part) > room + 0.01) break;
    kept = at;
  }
  return fromEnd ? text.mid(kept) : text.left(kept);
}

// What of a one-line text can show in `room`, measuring no more of it than reaches past it
// (a filter naming thousands of codes shows a line's worth): parts of doubling length from
// where it is kept. Empty when the whole text fits.
std::optional<QString> overflowingPart(const QFontMetricsF& fm, const QString& text, double room,
                                       bool fromEnd) {
  // A part cut a little past the measured one, so that a cluster cut in two is not taken whole.
  constexpr qsizetype kClusterMargin = 32;
  for (qsizetype n = 64;; n *= 2) {
    if (n >= text.size()) {
      if (fm.horizontalAdvance(text) <= room + 0.01) return std::nullopt;
      return text;
    }
    if (fm.horizontalAdvance(fromEnd ? text.right(n) : text.left(n)) > room + 0.01)
      return fromEnd ? text.right(n + kClusterMargin) : text.left(n + kClusterMargin);
  }
}

Primitive::Pen primitivePen(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return Primitive::Pen::Solid;
    case PenStyle::Dot:
      return Primitive::Pen::Dot;
    case PenStyle::Dash:
      return Primitive::Pen::Dash;
  }
  return Primitive::Pen::Solid;
}

void addLine(LayoutContext& ctx, QPointF a, QPointF b, double width, Primitive::Pen pen,
             QColor color) {
  Primitive p;
  p.kind = Primitive::Kind::Line;
  p.pen = pen;
  p.penWidth = float(width);
  p.color = color.rgba();
  p.rect = QRectF(a, b);
  ctx.currentPage().items.push_back(std::move(p));
}

}  // namespace

Element::Element(ElementKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
Element::~Element() = default;

void Element::setBounds(double left, double top, double width, double height) {
  m_bounds = QRectF(left, top, width, height);
}

double Element::neededHeight(LayoutContext&) const {
  return height();
}

QRectF Element::placedBox(LayoutContext& ctx, QPointF origin, double bandHeight,
                          double textWidth) const {
  QRectF box = m_bounds;
  if (textWidth >= 0) {
    // Auto-size: the box takes the text's width, the right edge staying for right alignment.
    if (m_alignment & Qt::AlignRight)
      box.setLeft(box.right() - textWidth);
    else if (m_alignment & Qt::AlignHCenter)
      box = QRectF(box.center().x() - textWidth / 2, box.top(), textWidth, box.height());
    else
      box.setWidth(textWidth);
  }
  if (m_alignToBand) {
    if (m_alignment & Qt::AlignRight)
      box.moveRight(ctx.bandWidth());
    else if (m_alignment & Qt::AlignHCenter)
      box.moveLeft((ctx.bandWidth() - box.width()) / 2);
    else
      box.moveLeft(0);
  }
  if (m_parentHeight) box.setBottom(bandHeight);
  return box.translated(origin);
}

void Element::emitText(LayoutContext& ctx, QPointF origin, double bandHeight, const QString& text,
                       bool wrap, bool autoSize, double grownHeight) const {
  const QFontMetricsF& fm = ctx.metrics(m_font);
  const double advance = text.isEmpty() || !autoSize ? 0 : fm.horizontalAdvance(text);
  QRectF box = placedBox(ctx, origin, bandHeight, autoSize ? advance : -1);
  if (grownHeight > box.height()) box.setHeight(grownHeight);
  if (!m_transparent) {
    Primitive bg;
    bg.kind = Primitive::Kind::Rect;
    bg.pen = Primitive::Pen::None;
    bg.filled = true;
    bg.fill = m_background.rgba();
    bg.rect = box;
    ctx.currentPage().items.push_back(std::move(bg));
  }
  if (text.isEmpty()) return;
  Primitive p;
  p.kind = Primitive::Kind::Text;
  p.font = ctx.store().fontIndex(m_font);
  p.color = m_color.rgba();
  p.align = uint16_t(m_alignment);
  p.wrap = wrap;
  p.rect = box;
  p.text = text;
  // Clip only what does not fit: a clip region per text would weigh on every device.
  if (wrap) {
    const QRectF need = fm.boundingRect(QRectF(0, 0, box.width(), kHugeHeight),
                                        int(Qt::TextWordWrap | m_alignment), text);
    p.clip = need.height() > box.height() + 0.01 || need.width() > box.width() + 0.01;
  } else {
    const bool fromEnd = (m_alignment & Qt::AlignRight) != 0;
    if (!autoSize) {
      if (const auto part = overflowingPart(fm, text, box.width(), fromEnd)) {
        p.text = wholeCharacters(fm, *part, box.width(), fromEnd);
        if (p.text.isEmpty()) return;  // not one character fits: nothing shows
      }
    }
    p.clip = !autoSize && fm.height() > box.height() + 0.01;
  }
  ctx.currentPage().items.push_back(std::move(p));
}

void Label::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  emitText(ctx, origin, bandHeight, m_caption, m_wordWrap, m_autoSize);
}

QString formatValue(const Variant& value, const QString& displayFormat) {
  if (value.IsNull() || value.IsEmpty()) return {};
  if (!displayFormat.isEmpty()) {
    if (value.Type() == VarType::Date) return FormatDateTime(displayFormat, value.AsDateTime());
    if (value.IsNumeric()) return FormatFloat(displayFormat, value.AsDouble());
  }
  return VarToStr(value);
}

Variant DBText::value() const {
  if (!m_pipeline || m_field.isEmpty()) return Variant::Null();
  return m_pipeline->value(m_field);
}

QString DBText::text() const {
  return formatValue(value(), m_format);
}

void DBText::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  emitText(ctx, origin, bandHeight, text(), false, false);
}

void Memo::setText(const QString& text) {
  m_lines = text.split(QLatin1Char('\n'));
  for (QString& l : m_lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
}

QString Memo::text() const {
  if (m_pipeline && !m_field.isEmpty()) return VarToStr(m_pipeline->value(m_field));
  return m_lines.join(QLatin1Char('\n'));
}

QString Memo::stretchedText(LayoutContext& ctx) const {
  const QString t = text();
  if (t.isEmpty()) return t;
  // Wrapping at blanks alone leaves a word longer than the box on a line of its own, cut at
  // the box's edge: such a word is broken at the edge, as the memo's pages are when it runs
  // over several, and the other words still wrap at blanks.
  const QRectF need = ctx.metrics(font()).boundingRect(QRectF(0, 0, width(), kHugeHeight),
                                                       int(Qt::TextWordWrap | alignment()), t);
  if (need.width() <= width() + 0.01) return t;
  double lineHeight = 0;
  return ctx.wrapLines(font(), t, width(), lineHeight).join(QLatin1Char('\n'));
}

double Memo::neededHeight(LayoutContext& ctx) const {
  if (!m_stretch) return height();
  const QString t = stretchedText(ctx);
  if (t.isEmpty()) return height();
  const QRectF need = ctx.metrics(font()).boundingRect(QRectF(0, 0, width(), kHugeHeight),
                                                       int(Qt::TextWordWrap | alignment()), t);
  return std::max(height(), need.height());
}

int Memo::fittingLines(LayoutContext& ctx) const {
  const QStringList all = text().split(QLatin1Char('\n'));
  if (m_stretch) return int(all.size());
  const QFontMetricsF& fm = ctx.metrics(font());
  const int flags = int(Qt::TextWordWrap | alignment());
  int fit = 0;
  for (int n = 1; n <= all.size(); ++n) {
    const QString head = all.mid(0, n).join(QLatin1Char('\n'));
    if (fm.boundingRect(QRectF(0, 0, width(), kHugeHeight), flags, head).height() > height() + 0.01)
      break;
    fit = n;
  }
  return fit;
}

void Memo::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  if (!m_stretch && m_wholeLines) {
    const QStringList all = text().split(QLatin1Char('\n'));
    const int fit = fittingLines(ctx);
    // Not even the first line fits: it is cut at the box, as a plain fixed memo is.
    const QString shown = fit > 0 ? all.mid(0, fit).join(QLatin1Char('\n')) : text();
    emitText(ctx, origin, bandHeight, shown, true, false);
    return;
  }
  if (!m_stretch) {
    emitText(ctx, origin, bandHeight, text(), true, false);
    return;
  }
  emitText(ctx, origin, bandHeight, stretchedText(ctx), true, false, neededHeight(ctx));
}

void Memo::renderPart(LayoutContext& ctx, QPointF origin, double bandHeight, const QString& part,
                      double height) const {
  emitText(ctx, origin, bandHeight, part, true, false, height);
}

void Line::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  const QRectF b = placedBox(ctx, origin, bandHeight, -1);
  QPointF a, z;
  switch (m_position) {
    case Position::Top:
      a = b.topLeft(), z = b.topRight();
      break;
    case Position::Bottom:
      a = b.bottomLeft(), z = b.bottomRight();
      break;
    case Position::Left:
      a = b.topLeft(), z = b.bottomLeft();
      break;
    case Position::Right:
      a = b.topRight(), z = b.bottomRight();
      break;
    case Position::HCenter:
      a = QPointF(b.left(), b.center().y()), z = QPointF(b.right(), b.center().y());
      break;
    case Position::VCenter:
      a = QPointF(b.center().x(), b.top()), z = QPointF(b.center().x(), b.bottom());
      break;
  }
  addLine(ctx, a, z, pt(m_weight), primitivePen(m_style), color());
}

void Shape::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  const QRectF b = placedBox(ctx, origin, bandHeight, -1);
  const Primitive::Pen pen = m_outline ? primitivePen(m_style) : Primitive::Pen::None;
  switch (m_type) {
    case Type::HorLine:
      addLine(ctx, QPointF(b.left(), b.center().y()), QPointF(b.right(), b.center().y()),
              m_penWidth, pen, color());
      return;
    case Type::VertLine:
      addLine(ctx, QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()),
              m_penWidth, pen, color());
      return;
    case Type::Rectangle:
      break;
  }
  if (pen == Primitive::Pen::None && !m_fill.isValid()) return;
  Primitive p;
  p.kind = Primitive::Kind::Rect;
  p.pen = pen;
  p.penWidth = float(m_penWidth);
  p.color = color().rgba();
  p.filled = m_fill.isValid();
  if (p.filled) p.fill = m_fill.rgba();
  p.rect = b;
  ctx.currentPage().items.push_back(std::move(p));
}

void Image::renderBars(LayoutContext& ctx, const QRectF& box) const {
  Primitive p;
  p.kind = Primitive::Kind::Bars;
  p.rect = box;
  p.text.reserve(m_picture.width());
  for (int x = 0; x < m_picture.width(); ++x)
    p.text += qGray(m_picture.pixel(x, 0)) < 128 ? QLatin1Char('1') : QLatin1Char('0');
  ctx.currentPage().items.push_back(std::move(p));
}

void Image::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  if (m_picture.isNull()) return;
  QRectF b = placedBox(ctx, origin, bandHeight, -1);
  if (m_bars) {
    renderBars(ctx, b);
    return;
  }
  if (!m_stretch) b.setSize(m_picture.size().toSizeF().boundedTo(b.size()));
  Primitive p;
  p.kind = Primitive::Kind::Image;
  p.image = ctx.store().imageIndex(m_picture);
  p.smooth = m_smooth;
  p.rect = b;
  ctx.currentPage().items.push_back(std::move(p));
}

QString SystemVariable::text(const LayoutContext& ctx) const {
  const TDateTime when = ctx.printDateTime();
  switch (m_type) {
    case Type::PrintDateTime:
      return FormatDateTime(m_format.isEmpty() ? QStringLiteral("c") : m_format, when);
    case Type::PrintDate:
      return m_format.isEmpty() ? DateToStr(when) : FormatDateTime(m_format, when);
    case Type::PrintTime:
      return m_format.isEmpty() ? TimeToStr(when) : FormatDateTime(m_format, when);
    case Type::PageNumber:
      return IntToStr(ctx.pageNo());
    case Type::PageCount:
      return IntToStr(ctx.pageCount());
    case Type::PageSetDesc:
      return ctx.pageSetDescription().arg(ctx.pageNo()).arg(ctx.pageCount());
  }
  return {};
}

void SystemVariable::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  emitText(ctx, origin, bandHeight, text(ctx), false, m_autoSize);
}

void DBCalc::accumulate() {
  if (m_type == Type::Count) {
    m_value += 1;
    return;
  }
  if (!m_pipeline || m_field.isEmpty()) return;
  const Variant v = m_pipeline->value(m_field);
  if (VarIsClear(v)) return;
  m_value += v.AsDouble();
}

QString DBCalc::text() const {
  return formatValue(Variant(m_value), m_format);
}

void DBCalc::render(LayoutContext& ctx, QPointF origin, double bandHeight) const {
  emitText(ctx, origin, bandHeight, text(), false, false);
}

SubReport::SubReport(QString name)
    : Element(ElementKind::SubReport, std::move(name)), m_section(std::make_unique<Section>()) {}
SubReport::~SubReport() = default;

}  // namespace report
