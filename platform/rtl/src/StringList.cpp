#include "rtl/StringList.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 characters 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QByteArray toCp1252(const QString& s) {
  QByteArray bytes(s.size(), Qt::Uninitialized);
  ToCp1252(s, bytes.data());
  return bytes;
}

}  // namespace

namespace {

#if defined(__SSE2__)
// Sixteen bytes at `p` as sixteen characters at `t`; 0xFF in `notLatin1` where a byte is not
// Latin-1 (0x80..0x9F).
void Widen16(const uchar* p, char16_t* t, __m128i& notLatin1) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  notLatin1 = _mm_or_si128(notLatin1, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))),
                                                     _mm_set1_epi8(char(0x80))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
}

// The same for eight.
void Widen8(const uchar* p, char16_t* t, __m128i& notLatin1) {
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  notLatin1 = _mm_or_si128(notLatin1, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))),
                                                     _mm_set1_epi8(char(0x80))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
}
#endif

}  // namespace

void WidenCp1252(QByteArrayView bytes, char16_t* target) {
  const auto* p = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype n = bytes.size();
  bool notLatin1 = false;  // a byte in 0x80..0x9F, the only ones that are not Latin-1
  qsizetype i = 0;
#if defined(__SSE2__)
  // A field of a record is short: in blocks, the last one over the end of the others.
  if (n >= 8) {
    __m128i v = _mm_setzero_si128();
    if (n >= 16) {
      for (; i + 16 <= n; i += 16)
        Widen16(p + i, target + i, v);
      if (i < n) Widen16(p + n - 16, target + n - 16, v);
    } else {
      Widen8(p, target, v);
      Widen8(p + n - 8, target + n - 8, v);
    }
    notLatin1 = _mm_movemask_epi8(v) != 0;
    i = n;
  }
#endif
  for (; i < n; ++i) {
    target[i] = p[i];
    notLatin1 = notLatin1 || (p[i] & 0xE0) == 0x80;
  }
  if (notLatin1)
    for (i = 0; i < n; ++i)
      if (p[i] >= 0x80 && p[i] < 0xA0) target[i] = kCp1252High[p[i] - 0x80];
}

QString FromCp1252(QByteArrayView bytes) {
  if (bytes.isNull()) return QString();  // null stays null, as Latin-1 decodes it
  QString s(bytes.size(), Qt::Uninitialized);
  WidenCp1252(bytes, reinterpret_cast<char16_t*>(s.data()));
  return s;
}

bool ToCp1252(QStringView text, char* target) {
  bool all = true;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    char b = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = char(u);
    } else {
      const auto* end = std::end(kCp1252High);
      const auto* found = std::find(std::begin(kCp1252High), end, u);
      if (found != end)
        b = char(0x80 + (found - std::begin(kCp1252High)));
      else
        all = false;
    }
    *target++ = b;
  }
  return all;
}

QString DecodeText(const QByteArray& bytes, TTextEncoding encoding) {
  if (encoding == TTextEncoding::Utf8) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    return QString::fromUtf8(QByteArrayView(bytes).sliced(bom ? 3 : 0));
  }
  if (encoding == TTextEncoding::Auto) {
    // A byte-order mark selects the encoding; otherwise the 8-bit code page.
    if (auto enc = QStringConverter::encodingForData(bytes)) {
      QStringDecoder decoder(*enc, QStringDecoder::Flag::Stateless);
      QString text = decoder.decode(bytes);
      if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      if (*enc != QStringConverter::Latin1 && *enc != QStringConverter::System) return text;
    }
  }
  return FromCp1252(bytes);
}

void TStringList::checkIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  }
}

int TStringList::compareStrings(const QString& a, const QString& b) const {
  return QString::compare(a, b, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringList::Add(const QString& s) {
  if (!Sorted) {
    m_lines.append(s);
    return Count() - 1;
  }
  int index = 0;
  if (Find(s, index)) {
    if (Duplicates == TDuplicates::dupIgnore) return index;
    if (Duplicates == TDuplicates::dupError) {
      throw Exception(QStringLiteral("String list does not allow duplicates"));
    }
  }
  m_lines.insert(index, s);
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  for (const QString& s : other.m_lines)
    Add(s);
}

void TStringList::Insert(int index, const QString& s) {
  if (Sorted) throw Exception(QStringLiteral("Operation not allowed on sorted list"));
  if (index < 0 || index > Count()) {
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  }
  m_lines.insert(index, s);
}

void TStringList::Delete(int index) {
  checkIndex(index);
  m_lines.removeAt(index);
}

void TStringList::Exchange(int a, int b) {
  checkIndex(a);
  checkIndex(b);
  m_lines.swapItemsAt(a, b);
}

void TStringList::Move(int from, int to) {
  checkIndex(from);
  checkIndex(to);
  m_lines.move(from, to);
}

const QString& TStringList::operator[](int index) const {
  checkIndex(index);
  return m_lines[index];
}

QString& TStringList::operator[](int index) {
  checkIndex(index);
  return m_lines[index];
}

int TStringList::IndexOf(const QString& s) const {
  if (Sorted) {
    int index = 0;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (compareStrings(m_lines[i], s) == 0) return i;
  }
  return -1;
}

bool TStringList::Find(const QString& s, int& index) const {
  if (!Sorted) {
    index = IndexOf(s);
    if (index >= 0) return true;
    index = Count();
    return false;
  }
  // First match, or the place where it would go.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = compareStrings(m_lines[mid], s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  std::stable_sort(m_lines.begin(), m_lines.end(),
                   [this](const QString& a, const QString& b) { return compareStrings(a, b) < 0; });
}

void TStringList::CustomSort(int (*compare)(const TStringList& list, int a, int b)) {
  std::vector<int> order(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i)
    order[size_t(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  QStringList sorted;
  sorted.reserve(Count());
  for (int i : order)
    sorted.append(m_lines[i]);
  m_lines = std::move(sorted);
}

QString TStringList::Text() const {
  qsizetype size = 0;
  for (const QString& s : m_lines)
    size += s.size() + 2;
  QString text;
  text.reserve(size);
  for (const QString& s : m_lines) {
    text.append(s);
    text.append(u"\r\n");
  }
  return text;
}

void TStringList::SetText(const QString& text) {
  Clear();
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype start = i;
    while (i < n && text[i] != u'\r' && text[i] != u'\n')
      ++i;
    Add(text.mid(start, i - start));
    if (i < n && text[i] == u'\r') ++i;
    if (i < n && text[i] == u'\n') ++i;
  }
}

QString TStringList::Names(int index) const {
  const QString& s = (*this)[index];
  const qsizetype at = s.indexOf(NameValueSeparator);
  return at < 0 ? QString() : s.left(at);
}

int TStringList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString& s = m_lines[i];
    const qsizetype at = s.indexOf(NameValueSeparator);
    if (at >= 0 && compareStrings(s.left(at), name) == 0) return i;
  }
  return -1;
}

QString TStringList::ValueFromIndex(int index) const {
  const QString& s = (*this)[index];
  const qsizetype at = s.indexOf(NameValueSeparator);
  return at < 0 ? QString() : s.mid(at + 1);
}

QString TStringList::Values(const QString& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? QString() : ValueFromIndex(index);
}

void TStringList::SetValue(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const QString line = name + NameValueSeparator + value;
  if (index < 0) {
    Add(line);
  } else {
    m_lines[index] = line;
  }
}

QString TStringList::DelimitedText() const {
  if (Count() == 1 && m_lines[0].isEmpty()) return QString(2, QuoteChar);
  QString out;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) out.append(Delimiter);
    const QString& s = m_lines[i];
    const bool quote = std::any_of(s.begin(), s.end(), [this](QChar c) {
      return (!StrictDelimiter && c.unicode() <= u' ') || c.unicode() == 0 || c == QuoteChar ||
             c == Delimiter;
    });
    if (quote) {
      out.append(QuotedStr(s, QuoteChar));
    } else {
      out.append(s);
    }
  }
  return out;
}

void TStringList::SetDelimitedText(const QString& text) {
  Clear();
  const qsizetype n = text.size();
  auto isBlank = [&](qsizetype i) {
    return !StrictDelimiter && text[i].unicode() >= 1 && text[i].unicode() <= u' ';
  };
  qsizetype i = 0;
  while (i < n && isBlank(i))
    ++i;
  while (i < n) {
    QString item;
    if (text[i] == QuoteChar) {
      // Quoted: doubled quotes stand for one; the item ends at the lone closing quote.
      for (++i; i < n; ++i) {
        if (text[i] == QuoteChar) {
          if (i + 1 < n && text[i + 1] == QuoteChar) {
            item.append(QuoteChar);
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          item.append(text[i]);
        }
      }
    } else {
      const qsizetype start = i;
      while (i < n && text[i] != Delimiter && (StrictDelimiter || text[i].unicode() > u' '))
        ++i;
      item = text.mid(start, i - start);
    }
    Add(item);
    while (i < n && isBlank(i))
      ++i;
    if (i < n && text[i] == Delimiter) {
      if (i + 1 == n) Add(QString());  // a trailing delimiter ends with an empty item
      ++i;
      while (i < n && isBlank(i))
        ++i;
    }
  }
}

QString TStringList::CommaText() const {
  TStringList copy;
  copy.m_lines = m_lines;
  return copy.DelimitedText();  // always ',' and '"', not the list's own delimiters
}

void TStringList::SetCommaText(const QString& text) {
  TStringList parsed;
  parsed.SetDelimitedText(text);
  Clear();
  for (const QString& s : parsed.m_lines)
    Add(s);
}

void TStringList::LoadFromFile(const QString& path, TTextEncoding encoding) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  }
  SetText(DecodeText(file.readAll(), encoding));
}

void TStringList::SaveToFile(const QString& path, TTextEncoding encoding) const {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
  }
  const QString text = Text();
  const QByteArray bytes = encoding == TTextEncoding::Utf8 ? text.toUtf8() : toCp1252(text);
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
  }
}
