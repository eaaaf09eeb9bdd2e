#pragma once

#include "report/PageStore.h"
#include "report/Pipeline.h"
#include "report/Units.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

class Band;
class Group;
class Section;

// What an element sees while the engine places it.
class LayoutContext {
 public:
  virtual ~LayoutContext() = default;
  virtual int pageNo() const = 0;
  virtual int pageCount() const = 0;  // 0 in the first of two passes
  virtual TDateTime printDateTime() const = 0;
  virtual QString pageSetDescription() const = 0;
  virtual double bandWidth() const = 0;
  virtual PageStore& store() = 0;
  virtual Page& currentPage() = 0;
  // Metrics of a font on the 96-dpi design device.
  virtual const QFontMetricsF& metrics(const FontSpec& font) = 0;
  // A word-wrapped text broken into the lines the devices draw, with the height of one line.
  virtual QStringList wrapLines(const FontSpec& font, const QString& text, double width,
                                double& lineHeight) = 0;
};

enum class ElementKind {
  Label,
  DBText,
  Memo,
  Line,
  Shape,
  Image,
  SystemVariable,
  DBCalc,
  SubReport
};

// A printable placed in a band, addressable by name. Geometry in design pixels from the band's
// top-left corner.
class Element {
 public:
  Element(ElementKind kind, QString name);
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  ElementKind kind() const { return m_kind; }
  const QString& name() const { return m_name; }
  Band* band() const { return m_band; }

  QRectF bounds() const { return m_bounds; }
  void setBounds(double left, double top, double width, double height);
  void setBounds(const QRectF& r) { m_bounds = r; }
  double left() const { return m_bounds.left(); }
  double top() const { return m_bounds.top(); }
  double width() const { return m_bounds.width(); }
  double height() const { return m_bounds.height(); }
  double right() const { return m_bounds.right(); }
  void setLeft(double v) { m_bounds.moveLeft(v); }
  void setTop(double v) { m_bounds.moveTop(v); }
  void setWidth(double v) { m_bounds.setWidth(v); }
  void setHeight(double v) { m_bounds.setHeight(v); }

  bool visible() const { return m_visible; }
  void setVisible(bool v) { m_visible = v; }
  int tag() const { return m_tag; }
  void setTag(int v) { m_tag = v; }

  FontSpec& font() { return m_font; }
  const FontSpec& font() const { return m_font; }
  void setFont(const FontSpec& f) { m_font = f; }
  QColor color() const { return m_color; }
  void setColor(QColor c) { m_color = c; }
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment a) { m_alignment = a; }
  // An opaque element fills its box with `background` before drawing.
  bool transparent() const { return m_transparent; }
  void setTransparent(bool v) { m_transparent = v; }
  QColor background() const { return m_background; }
  void setBackground(QColor c) { m_background = c; }
  // Keeps the element at the band's left, right or centre, by its alignment.
  bool alignToBand() const { return m_alignToBand; }
  void setAlignToBand(bool v) { m_alignToBand = v; }
  // Takes the whole height of its band as the band grows (frame lines of a stretching row).
  bool parentHeight() const { return m_parentHeight; }
  void setParentHeight(bool v) { m_parentHeight = v; }

  // Height the element needs now (more than its box only for stretching memos).
  virtual double neededHeight(LayoutContext& ctx) const;
  // Adds the element's primitives for a band placed at `origin` with the given height.
  virtual void render(LayoutContext& ctx, QPointF origin, double bandHeight) const = 0;

 protected:
  QRectF placedBox(LayoutContext& ctx, QPointF origin, double bandHeight, double textWidth) const;
  void emitText(LayoutContext& ctx, QPointF origin, double bandHeight, const QString& text,
                bool wrap, bool autoSize, double grownHeight = -1) const;

 private:
  friend class Band;
  ElementKind m_kind;
  QString m_name;
  Band* m_band = nullptr;
  QRectF m_bounds;
  bool m_visible = true;
  bool m_transparent = true;
  bool m_alignToBand = false;
  bool m_parentHeight = false;
  int m_tag = 0;
  FontSpec m_font;
  QColor m_color = Qt::black;
  QColor m_background = Qt::white;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

class Label : public Element {
 public:
  explicit Label(QString name) : Element(ElementKind::Label, std::move(name)) {}
  const QString& caption() const { return m_caption; }
  void setCaption(const QString& c) { m_caption = c; }
  // Auto-sized labels take the width of their text (keeping the right edge when right-aligned).
  bool autoSize() const { return m_autoSize; }
  void setAutoSize(bool v) { m_autoSize = v; }
  bool wordWrap() const { return m_wordWrap; }
  void setWordWrap(bool v) { m_wordWrap = v; }
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  QString m_caption;
  bool m_autoSize = false;
  bool m_wordWrap = false;
};

// Text of a value: data fields and calculations share the formatting rule.
QString formatValue(const Variant& value, const QString& displayFormat);

class DBText : public Element {
 public:
  explicit DBText(QString name) : Element(ElementKind::DBText, std::move(name)) {}
  Pipeline* pipeline() const { return m_pipeline; }
  void setPipeline(Pipeline* p) { m_pipeline = p; }
  const QString& fieldName() const { return m_field; }
  void setFieldName(const QString& f) { m_field = f; }
  // FormatFloat format for numbers, FormatDateTime format for dates.
  const QString& displayFormat() const { return m_format; }
  void setDisplayFormat(const QString& f) { m_format = f; }
  Variant value() const;
  QString text() const;
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  Pipeline* m_pipeline = nullptr;
  QString m_field;
  QString m_format;
};

// Lines of text that wrap; with `stretch` the box grows to hold them, otherwise it clips.
// Bound to a field, it prints the field's text instead of its own lines.
class Memo : public Element {
 public:
  explicit Memo(QString name) : Element(ElementKind::Memo, std::move(name)) {}
  QStringList& lines() { return m_lines; }
  const QStringList& lines() const { return m_lines; }
  void setText(const QString& text);
  bool stretch() const { return m_stretch; }
  void setStretch(bool v) { m_stretch = v; }
  // A fixed memo that prints only the lines that fit whole in its box, never half a line at
  // its foot; the lines stay in the memo (`lines()`) for whoever reads them.
  bool wholeLinesOnly() const { return m_wholeLines; }
  void setWholeLinesOnly(bool v) { m_wholeLines = v; }
  // Of the memo's lines, how many print whole in its box (all of them when it stretches).
  int fittingLines(LayoutContext& ctx) const;
  void setField(Pipeline* p, const QString& field) {
    m_pipeline = p;
    m_field = field;
  }
  QString text() const;
  // The text as a stretching memo prints it: a word wider than the box broken at its edge.
  QString stretchedText(LayoutContext& ctx) const;
  double neededHeight(LayoutContext& ctx) const override;
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;
  // Draws some of its wrapped lines in a box `height` high (a memo split across pages).
  void renderPart(LayoutContext& ctx, QPointF origin, double bandHeight, const QString& part,
                  double height) const;

 private:
  QStringList m_lines;
  bool m_stretch = false;
  bool m_wholeLines = false;
  Pipeline* m_pipeline = nullptr;
  QString m_field;
};

enum class PenStyle { Solid, Dot, Dash };

// A rule along one side (or the middle) of its box.
class Line : public Element {
 public:
  enum class Position { Top, Bottom, Left, Right, HCenter, VCenter };
  explicit Line(QString name) : Element(ElementKind::Line, std::move(name)) {}
  Position position() const { return m_position; }
  void setPosition(Position p) { m_position = p; }
  double weight() const { return m_weight; }  // points
  void setWeight(double points) { m_weight = points; }
  PenStyle penStyle() const { return m_style; }
  void setPenStyle(PenStyle s) { m_style = s; }
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  Position m_position = Position::Top;
  double m_weight = 0.75;
  PenStyle m_style = PenStyle::Solid;
};

// A box with or without outline and fill, or a horizontal or vertical rule through its middle.
class Shape : public Element {
 public:
  enum class Type { Rectangle, HorLine, VertLine };
  explicit Shape(QString name) : Element(ElementKind::Shape, std::move(name)) {}
  Type type() const { return m_type; }
  void setType(Type t) { m_type = t; }
  bool outline() const { return m_outline; }
  void setOutline(bool v) { m_outline = v; }
  double penWidth() const { return m_penWidth; }  // design pixels
  void setPenWidth(double px) { m_penWidth = px; }
  PenStyle penStyle() const { return m_style; }
  void setPenStyle(PenStyle s) { m_style = s; }
  // Invalid colour: no fill.
  QColor fillColor() const { return m_fill; }
  void setFillColor(QColor c) { m_fill = c; }
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  Type m_type = Type::Rectangle;
  bool m_outline = true;
  double m_penWidth = 1;
  PenStyle m_style = PenStyle::Solid;
  QColor m_fill;
};

// A picture; replaceable at run time (logos, bar codes). Bar codes turn smoothing off so their
// bars stay crisp, or are drawn as bars: each pixel of the picture's top row is a module, the
// dark ones filled rectangles scaled to the box, so no device resamples them.
class Image : public Element {
 public:
  explicit Image(QString name) : Element(ElementKind::Image, std::move(name)) {}
  const QImage& picture() const { return m_picture; }
  void setPicture(const QImage& image) { m_picture = image; }
  void clearPicture() { m_picture = QImage(); }
  bool stretch() const { return m_stretch; }
  void setStretch(bool v) { m_stretch = v; }
  bool smooth() const { return m_smooth; }
  void setSmooth(bool v) { m_smooth = v; }
  bool drawAsBars() const { return m_bars; }
  void setDrawAsBars(bool v) { m_bars = v; }
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  void renderBars(LayoutContext& ctx, const QRectF& box) const;

  QImage m_picture;
  bool m_stretch = true;
  bool m_smooth = true;
  bool m_bars = false;
};

// Values the engine knows: print date and time, page number, page count, "page X of Y".
class SystemVariable : public Element {
 public:
  enum class Type { PrintDateTime, PrintDate, PrintTime, PageNumber, PageCount, PageSetDesc };
  explicit SystemVariable(QString name) : Element(ElementKind::SystemVariable, std::move(name)) {}
  Type type() const { return m_type; }
  void setType(Type t) { m_type = t; }
  // FormatDateTime format of the date/time kinds; empty takes the short date (and long time).
  const QString& displayFormat() const { return m_format; }
  void setDisplayFormat(const QString& f) { m_format = f; }
  // Auto-sized variables take the width of their text, as labels do: "page X of Y" grows
  // with the page count instead of being cut at its box.
  bool autoSize() const { return m_autoSize; }
  void setAutoSize(bool v) { m_autoSize = v; }
  QString text(const LayoutContext& ctx) const;
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  Type m_type = Type::PageNumber;
  QString m_format;
  bool m_autoSize = false;
};

// A calculation over the rows of its section: a plain sum (or count) of a field, restarting
// whenever `resetGroup` starts again (never, without one).
class DBCalc : public Element {
 public:
  enum class Type { Sum, Count };
  explicit DBCalc(QString name) : Element(ElementKind::DBCalc, std::move(name)) {}
  Type type() const { return m_type; }
  void setType(Type t) { m_type = t; }
  Pipeline* pipeline() const { return m_pipeline; }
  void setPipeline(Pipeline* p) { m_pipeline = p; }
  const QString& fieldName() const { return m_field; }
  void setFieldName(const QString& f) { m_field = f; }
  Group* resetGroup() const { return m_reset; }
  void setResetGroup(Group* g) { m_reset = g; }
  const QString& displayFormat() const { return m_format; }
  void setDisplayFormat(const QString& f) { m_format = f; }

  double value() const { return m_value; }
  void reset() { m_value = 0; }
  void accumulate();
  void restore(double v) { m_value = v; }
  QString text() const;
  void render(LayoutContext& ctx, QPointF origin, double bandHeight) const override;

 private:
  Type m_type = Type::Sum;
  Pipeline* m_pipeline = nullptr;
  QString m_field;
  Group* m_reset = nullptr;
  QString m_format;
  double m_value = 0;
};

// A child report on its own pipeline, with its own title, detail and summary bands; its rows
// flow from the element's top through the parent's pages.
class SubReport : public Element {
 public:
  explicit SubReport(QString name);
  ~SubReport() override;
  Section& section() { return *m_section; }
  const Section& section() const { return *m_section; }
  void render(LayoutContext&, QPointF, double) const override {}

 private:
  std::unique_ptr<Section> m_section;
};

}  // namespace report
