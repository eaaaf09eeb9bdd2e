#pragma once

#include "textprint/Job.h"

#include <QChar>
#include <QString>

#include <utility>
#include <vector>

namespace textprint {

// Horizontal positions are counted in 1/170 inch: a column of the 17-cpi grid is 10 units, a
// character at 10 cpi is 17 units, so every position is exact.
inline constexpr int kUnitsPerInch = 170;
inline constexpr int kUnitsPerColumn = 10;
int widthOf(Pitch pitch);  // units of one character at a resolved pitch

// One character placed on a page.
struct Glyph {
  int row = 1;
  int x = 0;      // left edge, units from the left edge of the page
  int width = 0;  // units
  Pitch pitch = Pitch::Cpi17;
  QChar ch;
};

// The characters of page `page` (0-based) in row and x order. Right-aligned runs end at their
// column and never start before the page's left edge; characters past the last column are
// clipped; a later run replaces the characters of earlier ones that it overlaps; a run on a
// row before the first is left out.
std::vector<Glyph> placeGlyphs(const Job& job, int page);

// Characters placed side by side: `count` of them from `chars`, the first at `x`, each
// `width` units wide, all of one row and pitch. A control character is still itself here; it
// prints as a blank (printableChar).
struct GlyphSpan {
  int row;
  int x;
  int width;
  Pitch pitch;
  const QChar* chars;
  int count;
};

// What a character prints as: a control character would reach the printer as a command, so
// it prints as a blank.
inline QChar printableChar(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7f && u < 0xa0) ? QChar(u' ') : c;
}

// Places page after page of a job as placeGlyphs does, keeping its buffers from one page to
// the next, so a long job allocates only for its first pages.
class GlyphPlacer {
 public:
  // The page's characters; valid until the next call.
  const std::vector<Glyph>& place(const Job& job, int page);
  // The same characters as spans, in the same order, without a record per character; they
  // point into the job's texts and this placer, valid until the next call. Where runs overlap
  // on a row, each stretch that is left of a run is a span.
  const std::vector<GlyphSpan>& placeSpans(const Job& job, int page);

 private:
  // A run as it lands on its row: where it covers, and the characters that fit.
  struct Segment {
    int row;
    int start, end;  // units it covers, clipped at the page's right edge
    int width;       // of one character
    int count;       // characters that fit whole
    Pitch pitch;
    const QChar* text;  // composed: the run's own characters, or a copy in m_composed
  };
  void addSegment(const Job& job, const Run& run);

  std::vector<const Run*> m_runs, m_byRow;
  std::vector<int> m_rowStart;
  std::vector<Segment> m_segments;
  std::vector<QString> m_composed;  // the page's texts that needed composing
  std::vector<size_t> m_order;
  std::vector<std::pair<int, int>> m_covered;
  std::vector<Glyph> m_glyphs;
  std::vector<GlyphSpan> m_spans;
};

// The page's width in units.
inline int pageWidth(const Job& job) {
  return job.columns * kUnitsPerColumn;
}

}  // namespace textprint
