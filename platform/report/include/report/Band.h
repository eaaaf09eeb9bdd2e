#pragma once

#include "report/Elements.h"
#include "report/Pipeline.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace report {

enum class BandKind {
  Title,
  PageHeader,
  ColumnHeader,
  GroupHeader,
  Detail,
  SubDetail,
  GroupFooter,
  PageFooter,
  Summary
};
QString bandKindName(BandKind kind);

// A horizontal strip of the page holding elements. A band that is not visible takes no room.
class Band {
 public:
  // The band, and whether it prints: clearing `print` (or hiding the band) skips it this time.
  using BeforePrint = std::function<void(Band& band, bool& print)>;

  Band(BandKind kind, QString name);
  ~Band();
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandKind kind() const { return m_kind; }
  const QString& name() const { return m_name; }
  void setName(const QString& n) { m_name = n; }
  double height() const { return m_height; }
  void setHeight(double px) { m_height = px; }
  bool visible() const { return m_visible; }
  void setVisible(bool v) { m_visible = v; }
  // Grows with its content (stretching memos).
  bool stretch() const { return m_stretch; }
  void setStretch(bool v) { m_stretch = v; }
  // Fill of the whole band (invalid colour: none).
  QColor color() const { return m_color; }
  void setColor(QColor c) { m_color = c; }
  // A rule along the band's top or bottom edge, as wide as the band.
  void setFrameTop(bool v) { m_frameTop = v; }
  void setFrameBottom(bool v) { m_frameBottom = v; }
  bool frameTop() const { return m_frameTop; }
  bool frameBottom() const { return m_frameBottom; }
  double frameWidth() const { return m_frameWidth; }
  void setFrameWidth(double px) { m_frameWidth = px; }

  void setBeforePrint(BeforePrint handler) { m_beforePrint = std::move(handler); }
  const BeforePrint& beforePrint() const { return m_beforePrint; }

  // Sub-detail: its own rows (none: once per master row, also when the master has no data).
  Pipeline* pipeline() const { return m_pipeline; }
  void setPipeline(Pipeline* p) { m_pipeline = p; }
  bool printIfEmpty() const { return m_printIfEmpty; }
  void setPrintIfEmpty(bool v) { m_printIfEmpty = v; }

  // Elements in z-order, the last drawn on top.
  template <class T>
  T& add(const QString& name) {
    static_assert(std::is_base_of_v<Element, T>);
    auto element = std::make_unique<T>(name);
    T& ref = *element;
    adopt(std::move(element));
    return ref;
  }
  // Places `element` right of the band's rightmost element, `gap` pixels after it (at `first`
  // when the band is empty), as the listings add their columns.
  template <class T>
  T& addRightOf(const QString& name, double gap = 10, double first = 1) {
    const double x = elements().empty() ? first : rightmostEdge() + gap;
    T& ref = add<T>(name);
    ref.setLeft(x);
    return ref;
  }
  void remove(const Element& element);
  void bringToFront(const Element& element);
  void sendToBack(const Element& element);
  const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
  Element* find(const QString& name) const;
  double rightmostEdge() const;

 private:
  void adopt(std::unique_ptr<Element> element);
  int indexOf(const Element& element) const;

  BandKind m_kind;
  QString m_name;
  double m_height = 0;
  bool m_visible = true;
  bool m_stretch = false;
  QColor m_color;
  bool m_frameTop = false;
  bool m_frameBottom = false;
  double m_frameWidth = 1;
  BeforePrint m_beforePrint;
  Pipeline* m_pipeline = nullptr;
  bool m_printIfEmpty = true;
  std::vector<std::unique_ptr<Element>> m_elements;
};

// A level of grouping: breaks when the value of `breakField` changes.
class Group {
 public:
  Group(QString name, QString breakField);
  const QString& name() const { return m_name; }
  const QString& breakField() const { return m_breakField; }
  void setBreakField(const QString& f) { m_breakField = f; }
  // Header and footer bands are made on first use.
  Band& header();
  Band& footer();
  Band* headerBand() const { return m_header.get(); }
  Band* footerBand() const { return m_footer.get(); }
  // The group's rows print together on one page, unless they are taller than a page.
  bool keepTogether() const { return m_keepTogether; }
  void setKeepTogether(bool v) { m_keepTogether = v; }
  // The footer never stands alone at the top of a page: the group's last row goes with it.
  bool keepFooterWithRows() const { return m_keepFooter; }
  void setKeepFooterWithRows(bool v) { m_keepFooter = v; }

 private:
  QString m_name;
  QString m_breakField;
  std::unique_ptr<Band> m_header;
  std::unique_ptr<Band> m_footer;
  bool m_keepTogether = false;
  bool m_keepFooter = false;
};

// Rows of one pipeline with their bands: the report's body or a sub-report's.
class Section {
 public:
  Section() = default;
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  Pipeline* pipeline() const { return m_pipeline; }
  void setPipeline(Pipeline* p) { m_pipeline = p; }
  // Without rows: print the title and summary (true), or nothing at all (false).
  bool printIfEmpty() const { return m_printIfEmpty; }
  void setPrintIfEmpty(bool v) { m_printIfEmpty = v; }

  Band& title();
  Band& detail();
  Band& summary();
  Band* titleBand() const { return m_title.get(); }
  Band* detailBand() const { return m_detail.get(); }
  Band* summaryBand() const { return m_summary.get(); }
  // Groups from the outermost in.
  Group& addGroup(const QString& name, const QString& breakField);
  const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }
  Group* group(const QString& name) const;
  // Sub-detail bands, printed after each detail row in the order added.
  Band& addSubDetail(const QString& name);
  const std::vector<std::unique_ptr<Band>>& subDetails() const { return m_subDetails; }

  // Every band of the section in printing order (not those of sub-reports).
  std::vector<Band*> bands() const;

 private:
  Pipeline* m_pipeline = nullptr;
  bool m_printIfEmpty = true;
  std::unique_ptr<Band> m_title;
  std::unique_ptr<Band> m_detail;
  std::unique_ptr<Band> m_summary;
  std::vector<std::unique_ptr<Group>> m_groups;
  std::vector<std::unique_ptr<Band>> m_subDetails;
};

}  // namespace report
