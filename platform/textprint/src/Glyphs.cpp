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
  std::vector<Glyph> glyphs;
  for (const Run* r : runs) {
    const Pitch pitch = job.pitchOf(*r);
    const int w = widthOf(pitch);
    const QString text = r->text.normalized(QString::NormalizationForm_C);
    const int length = int(text.size());
    int x = (r->column - 1) * kUnitsPerColumn;
    if (r->align == Align::Right) x = std::max(0, r->column * kUnitsPerColumn - length * w);
    const int start = x;
    const int end = std::min(right, x + length * w);
    if (end <= start) continue;
    // The run replaces what it covers on its row, blanks included.
    std::erase_if(glyphs, [&](const Glyph& g) {
      return g.row == r->row && g.x < end && g.x + g.width > start;
    });
    for (int i = 0; i < length && x + w <= right; ++i, x += w)
      glyphs.push_back({r->row, x, w, pitch, printable(text[i])});
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) {
    return a.row != b.row ? a.row < b.row : a.x < b.x;
  });
  return glyphs;
}

}  // namespace textprint
