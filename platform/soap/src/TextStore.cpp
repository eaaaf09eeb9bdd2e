#include "soap/TextStore.h"

#include "rtl/PrefaultPages.h"
#include "rtl/StringList.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soap {

namespace {
constexpr qsizetype kBlock = 32 * 1024;  // characters: a few blocks hold every unit's names

QString over(const char16_t* at, qsizetype size) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(at), size);
}
}  // namespace

char16_t* TextStore::room(qsizetype size) {
  if (size > m_free) {
    const qsizetype block = std::max(size, kBlock);
    m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(block)));
    m_next = m_blocks.back().get();
    rtl::PrefaultPages(m_next, size_t(block) * sizeof(char16_t));
    m_free = block;
  }
  char16_t* at = m_next;
  m_next += size;
  m_free -= size;
  return at;
}

QString TextStore::FromUtf8(std::string_view text) {
  const auto size = qsizetype(text.size());
  if (size == 0) return QString::fromUtf8(text.data(), 0);
  // Widened as if ASCII in one pass; text that is not gives its room back.
  char16_t* out = room(size);
  if (WidenAscii(text, out)) return over(out, size);
  m_next -= size;
  m_free += size;
  return QString::fromUtf8(text.data(), size);
}

namespace {
enum class Capitals { None, Some, NotAscii };

// Whether the text is ASCII and has capitals; with `out`, also writes it with A to Z made a to
// z. Eight characters at a time, the last eight overlapping the ones before.
Capitals lowerAscii(const char16_t* in, qsizetype size, char16_t* out) {
#if defined(__SSE2__)
  if (size >= 8) {
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i beforeA = _mm_set1_epi16(u'A' - 1), afterZ = _mm_set1_epi16(u'Z' + 1);
    const __m128i toLower = _mm_set1_epi16(u'a' - u'A');
    __m128i anyHigh = _mm_setzero_si128(), anyUpper = _mm_setzero_si128();
    const auto eight = [&](qsizetype at) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      // Signed compares: a character from 0x8000 up is negative, and counted as not ASCII.
      const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(c, beforeA), _mm_cmplt_epi16(c, afterZ));
      anyHigh = _mm_or_si128(anyHigh, _mm_and_si128(c, high));
      anyUpper = _mm_or_si128(anyUpper, upper);
      if (out)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                         _mm_add_epi16(c, _mm_and_si128(upper, toLower)));
    };
    for (qsizetype at = 0; at + 8 < size; at += 8)
      eight(at);
    eight(size - 8);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(anyHigh, _mm_setzero_si128())) != 0xFFFF)
      return Capitals::NotAscii;
    return _mm_movemask_epi8(anyUpper) ? Capitals::Some : Capitals::None;
  }
#endif
  bool upper = false;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = in[i];
    if (c >= 0x80) return Capitals::NotAscii;
    const bool capital = c >= u'A' && c <= u'Z';
    upper |= capital;
    if (out) out[i] = capital ? char16_t(c + (u'a' - u'A')) : c;
  }
  return upper ? Capitals::Some : Capitals::None;
}

// Qt's full folding (a table look-up per character) was most of a registration's time.
// `room(size)` gives where the folded characters go, `done(at, size)` the string over them.
template <class Room, class Done>
QString folded(const QString& name, Room room, Done done) {
  const auto* in = reinterpret_cast<const char16_t*>(name.constData());
  switch (lowerAscii(in, name.size(), nullptr)) {
    case Capitals::NotAscii:
      return name.toCaseFolded();
    case Capitals::None:
      return name;
    case Capitals::Some:
      break;
  }
  char16_t* out = room(name.size());
  lowerAscii(in, name.size(), out);
  return done(out, name.size());
}
}  // namespace

QString TextStore::Folded(const QString& name) {
  return folded(
      name, [this](qsizetype size) { return room(size); }, over);
}

QString TextStore::FoldedCopy(const QString& name) {
  QString copy;
  return folded(
      name,
      [&copy](qsizetype size) {
        copy.resize(size);
        return reinterpret_cast<char16_t*>(copy.data());
      },
      [&copy](const char16_t*, qsizetype) { return std::move(copy); });
}

}  // namespace soap
