#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// Text file encodings for LoadFromFile / SaveToFile.
enum class TTextEncoding {
  Auto,  // load: the byte-order mark's encoding, else Windows-1252; save: as Ansi
  Ansi,  // Windows-1252, the 8-bit text of the class library's files
  Utf8,  // no BOM
};

// A file's bytes as LoadFromFile decodes them.
QString DecodeText(const QByteArray& bytes, TTextEncoding encoding);
// Windows-1252 bytes as text.
QString FromCp1252(QByteArrayView bytes);

// ASCII bytes widened into `to`, a character a byte, 16 at a time; false, with `to` partly
// written, when a byte is not ASCII. Inline: the dataset layer widens every text of a result.
inline bool WidenAscii(QByteArrayView bytes, char16_t* to) {
  const auto* from = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto n = size_t(bytes.size());
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const auto widen16 = [&](size_t at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    if (_mm_movemask_epi8(b)) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + 8), _mm_unpackhi_epi8(b, zero));
    return true;
  };
  const auto widen8 = [&](size_t at) {
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at));
    if (_mm_movemask_epi8(b)) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(b, zero));
    return true;
  };
  // The last bytes are widened again with some before them, which writes what is there.
  if (n >= 16) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
      if (!widen16(i)) return false;
    return i == n || widen16(n - 16);
  }
  if (n >= 8) return widen8(0) && widen8(n - 8);
#endif
  uint8_t high = 0;
  for (size_t i = 0; i < n; ++i) {
    high |= from[i];
    to[i] = from[i];
  }
  return !(high & 0x80);
}
// Windows-1252 bytes widened into `target`, a character a byte.
void WidenCp1252(QByteArrayView bytes, char16_t* target);
// `text` as Windows-1252 into `target`, a byte a character; false when a character has no byte
// of its own in the code page (it is written as '?').
bool ToCp1252(QStringView text, char* target);

// Lines of text, with name=value access and the class library's comma/delimited text.
class TStringList {
 public:
  TStringList() = default;
  TStringList(const QStringList& lines) : m_lines(lines) {}

  int Add(const QString& s);  // index of the new line (its sorted place when Sorted)
  void Append(const QString& s) { Add(s); }
  void AddStrings(const TStringList& other);
  void Insert(int index, const QString& s);
  void Delete(int index);
  void Clear() { m_lines.clear(); }
  void Exchange(int a, int b);
  void Move(int from, int to);
  int Count() const { return int(m_lines.size()); }
  bool IsEmpty() const { return m_lines.isEmpty(); }

  // Out of range raises Exception "List index out of bounds (%d)".
  const QString& operator[](int index) const;
  QString& operator[](int index);
  const QString& Strings(int index) const { return (*this)[index]; }
  void SetStrings(int index, const QString& s) { (*this)[index] = s; }

  int IndexOf(const QString& s) const;            // -1 when absent; honours CaseSensitive
  bool Find(const QString& s, int& index) const;  // binary search when Sorted
  void Sort();
  void CustomSort(int (*compare)(const TStringList& list, int a, int b));

  // Lines joined with CR LF, each line terminated (as the class library's Text).
  QString Text() const;
  // Splits on CR LF, LF or lone CR; a trailing line break adds no empty line.
  void SetText(const QString& text);

  // name=value access (separator NameValueSeparator); names compare without case.
  QString Names(int index) const;  // "" when the line has no separator
  QString Values(const QString& name) const;
  void SetValue(const QString& name, const QString& value);  // "" deletes the line
  QString ValueFromIndex(int index) const;
  int IndexOfName(const QString& name) const;

  // Items separated by commas (and blanks unless StrictDelimiter); items holding blanks,
  // commas, quotes or control characters come out in double quotes with quotes doubled.
  QString CommaText() const;
  void SetCommaText(const QString& text);
  QString DelimitedText() const;
  void SetDelimitedText(const QString& text);

  // Raises Exception when the file cannot be opened or written.
  void LoadFromFile(const QString& path, TTextEncoding encoding = TTextEncoding::Auto);
  void SaveToFile(const QString& path, TTextEncoding encoding = TTextEncoding::Auto) const;

  const QStringList& Lines() const { return m_lines; }
  QStringList::const_iterator begin() const { return m_lines.begin(); }
  QStringList::const_iterator end() const { return m_lines.end(); }

  bool Sorted = false;  // set before adding; Add then keeps the order
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  bool CaseSensitive = false;
  bool StrictDelimiter = false;
  QChar Delimiter = u',';
  QChar QuoteChar = u'"';
  QChar NameValueSeparator = u'=';

 private:
  int compareStrings(const QString& a, const QString& b) const;
  void checkIndex(int index) const;

  QStringList m_lines;
};
