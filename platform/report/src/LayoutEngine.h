#pragma once

#include "report/Report.h"

#include <QFontMetricsF>
#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace report {

// One pass of the layout: runs the bands over the rows and fills the page store.
class LayoutEngine final : public LayoutContext {
 public:
  LayoutEngine(Report& report, PageStore& store, int knownPageCount, TDateTime when);
  // The pipelines read are let go, their rows back where they were.
  ~LayoutEngine() override;
  void run();

  int pageNo() const override { return m_page + 1; }
  int pageCount() const override { return m_pageCount; }
  TDateTime printDateTime() const override { return m_when; }
  QString pageSetDescription() const override { return m_report.pageSetDescription(); }
  double bandWidth() const override { return m_report.bandWidth(); }
  PageStore& store() override { return m_store; }
  Page& currentPage() override { return m_store.page(m_page); }
  const QFontMetricsF& metrics(const FontSpec& font) override;
  QStringList wrapLines(const FontSpec& font, const QString& text, double width,
                        double& lineHeight) override;

 private:
  // A place in the flow: where a group began or the last row was put.
  struct Mark {
    int page = 0;
    size_t item = 0;
    size_t band = 0;
    double y = 0;
  };
  struct GroupState {
    Group* group = nullptr;
    Variant value;
    Mark start;
  };

  Mark mark() const;
  void newPage(const Section* titleOf = nullptr);
  void finishPage(bool last);
  void placeFixed(Band* band);
  bool placeBand(Band* band, const GroupState* footerOf = nullptr);
  double bandHeight(Band& band);
  // Some lines of a stretching memo standing in for the whole memo in one placement.
  struct MemoPart {
    const Memo* memo = nullptr;
    QString text;
    double height = 0;
    bool first = true;  // the band's other elements print with the first part only
    bool last = true;
  };
  void emitBand(Band& band, double height, const MemoPart* part = nullptr);
  const Memo* tallestMemo(Band& band);
  void splitBand(Band& band, const Memo& memo);
  void ensureRoom(double height, const GroupState* footerOf);
  bool fits(double height) const;
  bool movable(const Mark& m) const;
  void moveTail(Mark from);

  // `p`, held for reading from its first use to the engine's end.
  Pipeline* reading(Pipeline* p);
  void layoutSection(Section& section, bool isBody);
  void record(Section& section, std::vector<GroupState>& states);
  void openGroups(Section& section, std::vector<GroupState>& states, size_t from,
                  std::vector<DBCalc*>& calcs);
  void closeGroups(std::vector<GroupState>& states, size_t downTo);

  Report& m_report;
  PageStore& m_store;
  int m_pageCount;
  TDateTime m_when;
  std::vector<Pipeline*> m_reading;
  int m_page = -1;
  double m_y = 0;
  double m_bodyTop = 0;
  double m_limit = 0;
  std::vector<GroupState*> m_active;  // open groups, outermost first, sub-reports after
  std::optional<Mark> m_lastUnit;     // what goes along with a footer that would stand alone
  QImage m_designDevice;
  std::vector<std::unique_ptr<QFontMetricsF>> m_metrics;
};

// Every calculation of a section's bands (those of its sub-reports apart).
std::vector<DBCalc*> sectionCalcs(const Section& section);
// Whether any band of the report prints the page count (then the layout takes two passes).
bool printsPageCount(const Report& report);

}  // namespace report
