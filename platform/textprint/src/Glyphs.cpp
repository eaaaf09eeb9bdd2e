#include "textprint/Glyphs.h"

#include <algorithm>

namespace textprint {

namespace {

// A control character would reach the printer as a command: it prints as a blank.
QChar printable(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7f && u < 0xa0) ? QChar(u' ') : c;
}

}  // namespace

int widthOf(Pitch pitch) {
  return pitch == Pitch::Cpi10 ? 17 : 10;
}

std::vector<Glyph> placeGlyphs(const Job& job, int page) {
  std::vector<const Run*> runs;
  for (const Run& r : job.pages.at(size_t(page)).runs)
    runs.push_back(&r);
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run* a, const Run* b) { return a->sequence < b->sequence; });

  const int right = pageWidth(job);
  // Each row apart: a run only ever replaces characters of its own row.
  std::vector<std::vector<Glyph>> rows;
  for (const Run* r : runs) {
    if (r->row < 1) continue;
    const Pitch pitch = job.pitchOf(*r);
    const int w = widthOf(pitch);
    // Below U+0300 every text is already composed: most runs skip the normalization.
    const bool composed =
        std::all_of(r->text.begin(), r->text.end(), [](QChar c) { return c.unicode() < 0x300; });
    const QString text = composed ? r->text : r->text.normalized(QString::NormalizationForm_C);
    const int length = int(text.size());
    int x = (r->column - 1) * kUnitsPerColumn;
    if (r->align == Align::Right) x = std::max(0, r->column * kUnitsPerColumn - length * w);
    const int start = x;
    const int end = std::min(right, x + length * w);
    if (end <= start) continue;
    if (rows.size() < size_t(r->row)) rows.resize(size_t(r->row));
    std::vector<Glyph>& line = rows[size_t(r->row - 1)];
    // The run replaces what it covers on its row, blanks included.
    std::erase_if(line, [&](const Glyph& g) { return g.x < end && g.x + g.width > start; });
    line.reserve(line.size() + size_t(length));
    for (int i = 0; i < length && x + w <= right; ++i, x += w)
      line.push_back({r->row, x, w, pitch, printable(text[i])});
  }
  size_t count = 0;
  for (const std::vector<Glyph>& line : rows)
    count += line.size();
  std::vector<Glyph> glyphs;
  glyphs.reserve(count);
  for (std::vector<Glyph>& line : rows) {
    std::sort(line.begin(), line.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    glyphs.insert(glyphs.end(), line.begin(), line.end());
  }
  return glyphs;
}

}  // namespace textprint
