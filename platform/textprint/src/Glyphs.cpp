#include "textprint/Glyphs.h"

#include <algorithm>

namespace textprint {

namespace {

// A control character would reach the printer as a command: it prints as a blank.
QChar printable(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7f && u < 0xa0) ? QChar(u' ') : c;
}

// Writes one run over the characters of its row.
void placeRun(const Job& job, const Run& r, std::vector<Glyph>& line) {
  const int right = pageWidth(job);
  const Pitch pitch = job.pitchOf(r);
  const int w = widthOf(pitch);
  // Below U+0300 every text is already composed: most runs skip the normalization.
  const bool composed =
      std::all_of(r.text.begin(), r.text.end(), [](QChar c) { return c.unicode() < 0x300; });
  const QString normalized = composed ? QString() : r.text.normalized(QString::NormalizationForm_C);
  const QString& text = composed ? r.text : normalized;
  const int length = int(text.size());
  int x = (r.column - 1) * kUnitsPerColumn;
  if (r.align == Align::Right) x = std::max(0, r.column * kUnitsPerColumn - length * w);
  const int start = x;
  const int end = std::min(right, x + length * w);
  if (end <= start) return;
  // The run replaces what it covers on its row, blanks included.
  std::erase_if(line, [&](const Glyph& g) { return g.x < end && g.x + g.width > start; });
  for (int i = 0; i < length && x + w <= right; ++i, x += w)
    line.push_back({r.row, x, w, pitch, printable(text[i])});
}

}  // namespace

int widthOf(Pitch pitch) {
  return pitch == Pitch::Cpi10 ? 17 : 10;
}

const std::vector<Glyph>& GlyphPlacer::place(const Job& job, int page) {
  m_runs.clear();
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
  m_glyphs.clear();
  const auto byX = [](const Glyph& a, const Glyph& b) { return a.x < b.x; };
  for (size_t first = 0; first < m_byRow.size();) {
    const int row = m_byRow[first]->row;
    m_line.clear();
    size_t last = first;
    for (; last < m_byRow.size() && m_byRow[last]->row == row; ++last)
      placeRun(job, *m_byRow[last], m_line);
    if (!std::is_sorted(m_line.begin(), m_line.end(), byX))
      std::sort(m_line.begin(), m_line.end(), byX);
    m_glyphs.insert(m_glyphs.end(), m_line.begin(), m_line.end());
    first = last;
  }
  return m_glyphs;
}

std::vector<Glyph> placeGlyphs(const Job& job, int page) {
  GlyphPlacer placer;
  return placer.place(job, page);
}

}  // namespace textprint
