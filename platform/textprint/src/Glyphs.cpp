#include "textprint/Glyphs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace textprint {

namespace {

// Below U+0300 every text is already composed. Four characters are looked at a time: most
// texts are Latin-1, below U+0100 in all four at once.
bool composedAsIs(const QString& text) {
  const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t four;
    std::memcpy(&four, c + i, sizeof four);
    if ((four & 0xff00ff00ff00ff00u) == 0) continue;
    for (qsizetype k = i; k < i + 4; ++k)
      if (c[k] >= 0x300) return false;
  }
  for (; i < n; ++i)
    if (c[i] >= 0x300) return false;
  return true;
}

}  // namespace

int widthOf(Pitch pitch) {
  return pitch == Pitch::Cpi10 ? 17 : 10;
}

// Inlined into the row loop: it runs once a run, a few dozen instructions.
[[gnu::always_inline]] inline void GlyphPlacer::addSegment(const Job& job, const Run& r) {
  const int right = pageWidth(job);
  const Pitch pitch = job.pitchOf(r);
  const int w = widthOf(pitch);
  const QChar* text = r.text.constData();
  int length = int(r.text.size());
  // Most runs skip the normalization.
  if (!composedAsIs(r.text)) {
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
  for (size_t first = 0; first < m_byRow.size();) {
    const int row = m_byRow[first]->row;
    m_segments.clear();
    size_t last = first;
    for (; last < m_byRow.size() && m_byRow[last]->row == row; ++last)
      addSegment(job, *m_byRow[last]);
    first = last;
    // A row holds few runs: they are put in the order of their places by insertion.
    m_order.resize(m_segments.size());
    for (size_t i = 0; i < m_order.size(); ++i) {
      size_t j = i;
      for (; j > 0 && m_segments[m_order[j - 1]].start > m_segments[i].start; --j)
        m_order[j] = m_order[j - 1];
      m_order[j] = i;
    }
    // Runs that cover apart from each other replace nothing: their characters go out in the
    // order of their places.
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
    // Otherwise, in write order, each replaces what it covers, blanks included: of a run the
    // characters that no later run covers are left, in stretches.
    const size_t rowStart = m_spans.size();
    for (size_t i = 0; i < m_segments.size(); ++i) {
      const Segment& s = m_segments[i];
      // The characters [from, to) of this run that a later one covers, one stretch a run.
      m_covered.clear();
      for (size_t j = i + 1; j < m_segments.size(); ++j) {
        const Segment& later = m_segments[j];
        // Character k covers [start + k w, start + (k + 1) w): it meets [later.start, later.end).
        const int before = later.start - s.start - s.width;
        const int from = before < 0 ? 0 : before / s.width + 1;
        const int past = later.end - s.start;
        const int to = past <= 0 ? 0 : std::min(s.count, (past + s.width - 1) / s.width);
        if (from < to) m_covered.push_back({from, to});
      }
      std::sort(m_covered.begin(), m_covered.end());
      int k = 0;
      for (const auto& [from, to] : m_covered) {
        if (from > k)
          m_spans.push_back({s.row, s.start + k * s.width, s.width, s.pitch, s.text + k, from - k});
        k = std::max(k, to);
      }
      if (k < s.count)
        m_spans.push_back(
            {s.row, s.start + k * s.width, s.width, s.pitch, s.text + k, s.count - k});
    }
    // Stretches left never overlap: in the order of their places.
    for (size_t i = rowStart + 1; i < m_spans.size(); ++i) {
      const GlyphSpan span = m_spans[i];
      size_t j = i;
      for (; j > rowStart && m_spans[j - 1].x > span.x; --j)
        m_spans[j] = m_spans[j - 1];
      m_spans[j] = span;
    }
  }
  return m_spans;
}

std::vector<Glyph> placeGlyphs(const Job& job, int page) {
  GlyphPlacer placer;
  return placer.place(job, page);
}

}  // namespace textprint
