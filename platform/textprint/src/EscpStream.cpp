#include "textprint/EscpStream.h"

#include "textprint/Glyphs.h"

#include <algorithm>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace textprint {

namespace {

constexpr char kEsc = '\x1b';

// IBM 850 bytes of U+00A0 to U+00FF.
constexpr unsigned char kCp850Latin1[96] = {
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

// A page's bytes are written through a pointer into room made for the page beforehand.
struct Writer {
  char* at;
  void put(char c) { *at++ = c; }
};

void selectPitch(Writer& out, Pitch pitch) {
  out.put(kEsc);
  out.put('P');
  out.put(pitch == Pitch::Cpi17 ? '\x0f' : '\x12');
}

// Printer positions in 1/2040 inch, where a column (1/17 in), ESC $'s step (1/60 in) and a
// condensed pica character (7/120 in) are all whole numbers.
constexpr int kFine = 2040;
constexpr int kFinePerUnit = kFine / kUnitsPerInch;
constexpr int kFinePerSixtieth = kFine / 60;
constexpr int kHalfColumn = kUnitsPerColumn * kFinePerUnit / 2;

// How far the head moves for one character: pica is exactly 1/10 in, condensed pica 1/17.14 in,
// a little narrower than the grid's 1/17 in.
int advanceOf(Pitch pitch) {
  return pitch == Pitch::Cpi17 ? kFine * 7 / 120 : kFine / 10;
}

// Moves the head to the nearest 1/60 inch of `x` (units); returns where it is, in 1/2040 in.
int moveTo(Writer& out, int x) {
  const int sixtieths = (x * 60 + kUnitsPerInch / 2) / kUnitsPerInch;
  out.put(kEsc);
  out.put('$');
  out.put(char(sixtieths & 0xff));
  out.put(char(sixtieths >> 8));
  return sixtieths * kFinePerSixtieth;
}

}  // namespace

char toCodePage850(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0x20 && u < 0x7f) return char(u);
  if (u >= 0xa0 && u <= 0xff) return char(kCp850Latin1[u - 0xa0]);
  const QString base = QString(c).normalized(QString::NormalizationForm_D);
  if (!base.isEmpty() && base[0].unicode() >= 0x20 && base[0].unicode() < 0x7f)
    return char(base[0].unicode());
  return '?';
}

namespace {

// The byte a character prints as: plain ASCII as itself, control characters as blanks.
char printerByte(QChar c) {
  const char16_t u = c.unicode();
  return u >= 0x20 && u < 0x7f ? char(u) : toCodePage850(printableChar(c));
}

// The bytes of `n` characters. Where eight in a row are printable ASCII they go at once.
char* putBytes(char* at, const QChar* chars, int n) {
  int j = 0;
#ifdef __SSE2__
  const auto eight = [chars](int from, __m128i& bytes) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + from));
    // Signed compares: a character from U+8000 up reads as negative and is no ASCII either.
    const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(c, _mm_set1_epi16(0x20)),
                                         _mm_cmpgt_epi16(c, _mm_set1_epi16(0x7e)));
    bytes = _mm_packus_epi16(c, c);
    return _mm_movemask_epi8(outside) == 0;
  };
  __m128i bytes;
  for (; j + 8 <= n; j += 8) {
    if (eight(j, bytes)) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at), bytes);
      at += 8;
      continue;
    }
    for (int k = j; k < j + 8; ++k)
      *at++ = printerByte(chars[k]);
  }
  // The last few, with the eight that end them when those are all ASCII.
  if (j < n && n >= 8 && eight(n - 8, bytes)) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at - (8 - (n - j))), bytes);
    return at + (n - j);
  }
#endif
  for (; j < n; ++j)
    *at++ = printerByte(chars[j]);
  return at;
}

}  // namespace

QByteArray escpStream(const Job& job) {
  QByteArray out;
  out += kEsc;
  out += '@';
  // Character table 1 is IBM 850 (ESC ( t: table 1, code page 3 0), whatever the panel says.
  out += QByteArray("\x1b(t\x03\x00\x01\x03\x00", 8);
  out += kEsc;
  out += 't';
  out += '\x01';
  out += kEsc;
  out += job.linesPerInch == 8 ? '0' : '2';
  out += kEsc;
  out += 'C';
  out += char(std::clamp(job.lines, 1, 127));
  // About two bytes a character written, known before placing any page.
  qsizetype written = 0;
  for (const Page& page : job.pages)
    for (const Run& r : page.runs)
      written += r.text.size();
  out.reserve(written * 2 + qsizetype(job.pages.size()) * (job.lines * 2 + 16));
  GlyphPlacer placer;
  for (size_t p = 0; p < job.pages.size(); ++p) {
    const std::vector<GlyphSpan>& spans = placer.placeSpans(job, int(p));
    // At most, per row a line end, per stretch a pitch and a move, per character a move and
    // its byte, and the page's end. The stream grows by doubling, never page by page.
    qsizetype characters = 0;
    for (const GlyphSpan& s : spans)
      characters += s.count;
    const int lastRow = spans.empty() ? 0 : spans.back().row;
    const qsizetype used = out.size();
    const qsizetype room = (characters + qsizetype(spans.size())) * 12 + qsizetype(lastRow) * 2 + 2;
    if (used + room > out.capacity()) out.reserve(std::max(used + room, out.capacity() * 2));
    out.resize(used + room);
    Writer w{out.data() + used};
    Pitch current = Pitch::Default;
    int row = 1;
    int head = 0;  // where the head is, in 1/2040 in
    // A stretch: characters of one pitch that follow each other without a gap, across spans.
    const GlyphSpan* previous = nullptr;
    for (const GlyphSpan& s : spans) {
      const bool continues = previous && previous->row == s.row && previous->pitch == s.pitch &&
                             s.x == previous->x + previous->count * previous->width;
      previous = &s;
      if (!continues) {
        for (; row < s.row; ++row) {
          w.put('\r');
          w.put('\n');
        }
        if (s.pitch != current) {
          selectPitch(w, s.pitch);
          current = s.pitch;
        }
        head = moveTo(w, s.x);
      }
      // Condensed pica falls behind the grid by 1/120 column a character (pica not at all):
      // where a character would print half a column off, the head is placed again. Between
      // two placings the characters go out as they are.
      const int advance = advanceOf(s.pitch);
      const int drift = advance - s.width * kFinePerUnit;
      int x = s.x;
      int off = head - x * kFinePerUnit;  // how far the head is from the character's place
      for (int k = 0; k < s.count;) {
        if (std::abs(off) >= kHalfColumn) {
          head = moveTo(w, x);
          off = head - x * kFinePerUnit;
        }
        // This character, and those after it until the head is half a column off again.
        int n = s.count - k;
        if (drift < 0) n = std::min(n, (off + kHalfColumn - drift - 1) / -drift);
        if (drift > 0) n = std::min(n, (kHalfColumn - off + drift - 1) / drift);
        w.at = putBytes(w.at, s.chars + k, n);
        k += n;
        x += n * s.width;
        head += n * advance;
        off += n * drift;
      }
    }
    w.put('\r');
    w.put('\x0c');
    out.resize(w.at - out.constData());
  }
  return out;
}

}  // namespace textprint
