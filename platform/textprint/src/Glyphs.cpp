#include "textprint/Glyphs.h"

#include <algorithm>

namespace textprint {

int widthOf(Pitch pitch) {
  return pitch == Pitch::Cpi10 ? 17 : 10;
}

void GlyphPlacer::addSegment(const Job& job, const Run& r) {
  const int right = pageWidth(job);
  const Pitch pitch = job.pitchOf(r);
  const int w = widthOf(pitch);
  // Below U+0300 every text is already composed: most runs skip the normalization.
  const bool composed =
      std::all_of(r.text.begin(), r.text.end(), [](QChar c) { return c.unicode() < 0x300; });
  const QChar* text = r.text.constData();
  int length = int(r.text.size());
  if (!composed) {
    const QString& c = m_composed.emplace_back(r.text.normalized(QString::NormalizationForm_C));
    text = c.constData();
    length = int(c.size());
  }
  int x = (r.column - 1) * kUnitsPerColumn;
  if (r.align == Align::Right) x = std::max(0, r.column * kUnitsPerColumn - length * w);
  const int end = std::min(right, x + length * w);
  if (end <= x) return;
  // The characters that fit whole before the right edge.
  const int count = std::min(length, (right - x) / w);
  m_segments.push_back({r.row, x, end, w, count, pitch, text});
}

void GlyphPlacer::placeSegment(const Segment& s, std::vector<Glyph>& out) {
  for (int i = 0, x = s.start; i < s.count; ++i, x += s.width)
    out.push_back({s.row, x, s.width, s.pitch, printableChar(s.text[i])});
}

const std::vector<Glyph>& GlyphPlacer::place(const Job& job, int page) {
  m_glyphs.clear();
  for (const GlyphSpan& s : placeSpans(job, page))
    for (int i = 0, x = s.x; i < s.count; ++i, x += s.width)
      m_glyphs.push_back({s.row, x, s.width, s.pitch, printableChar(s.chars[i])});
  return m_glyphs;
}

const std::vector<GlyphSpan>& GlyphPlacer::placeSpans(const Job& job, int page) {
  m_runs.clear();
  m_composed.clear();
  int lastRow = 0;
  for (const Run& r : job.pages.at(size_t(page)).runs) {
    if (r.row < 1) continue;
    m_runs.push_back(&r);
    lastRow = std::max(lastRow, r.row);
  }
  const auto bySequence = [](const Run* a, const Run* b) { return a->sequence < b->sequence; };
  if (!std::is_sorted(m_runs.begin(), m_runs.end(), bySequence))
    std::stable_sort(m_runs.begin(), m_runs.end(), bySequence);

  // The runs row by row, each row's in write order (a counting sort on the row).
  m_rowStart.assign(size_t(lastRow) + 2, 0);
  for (const Run* r : m_runs)
    ++m_rowStart[size_t(r->row) + 1];
  for (size_t i = 1; i < m_rowStart.size(); ++i)
    m_rowStart[i] += m_rowStart[i - 1];
  m_byRow.resize(m_runs.size());
  for (const Run* r : m_runs)
    m_byRow[size_t(m_rowStart[size_t(r->row)]++)] = r;

  // Each row apart: a run only ever replaces characters of its own row.
  m_spans.clear();
  m_lineChars.clear();
  const auto byX = [](const Glyph& a, const Glyph& b) { return a.x < b.x; };
  for (size_t first = 0; first < m_byRow.size();) {
    const int row = m_byRow[first]->row;
    m_segments.clear();
    size_t last = first;
    for (; last < m_byRow.size() && m_byRow[last]->row == row; ++last)
      addSegment(job, *m_byRow[last]);
    first = last;
    // Runs that cover apart from each other replace nothing: their characters go out in the
    // order of their places.
    m_order.resize(m_segments.size());
    for (size_t i = 0; i < m_order.size(); ++i)
      m_order[i] = i;
    std::sort(m_order.begin(), m_order.end(),
              [&](size_t a, size_t b) { return m_segments[a].start < m_segments[b].start; });
    bool apart = true;
    for (size_t i = 1; apart && i < m_order.size(); ++i)
      apart = m_segments[m_order[i]].start >= m_segments[m_order[i - 1]].end;
    if (apart) {
      for (const size_t i : m_order) {
        const Segment& g = m_segments[i];
        if (g.count > 0) m_spans.push_back({g.row, g.start, g.width, g.pitch, g.text, g.count});
      }
      continue;
    }
    // Otherwise, in write order, each replaces what it covers, blanks included.
    m_line.clear();
    for (const Segment& s : m_segments) {
      std::erase_if(m_line, [&](const Glyph& g) { return g.x < s.end && g.x + g.width > s.start; });
      placeSegment(s, m_line);
    }
    std::sort(m_line.begin(), m_line.end(), byX);
    // One span a character; its character kept here, its place in `chars` until the page ends.
    for (const Glyph& g : m_line) {
      m_spans.push_back({g.row, g.x, g.width, g.pitch, nullptr, int(m_lineChars.size())});
      m_lineChars.push_back(g.ch);
    }
  }
  for (GlyphSpan& s : m_spans)
    if (!s.chars) {
      s.chars = m_lineChars.data() + s.count;
      s.count = 1;
    }
  return m_spans;
}

std::vector<Glyph> placeGlyphs(const Job& job, int page) {
  GlyphPlacer placer;
  return placer.place(job, page);
}

}  // namespace textprint
