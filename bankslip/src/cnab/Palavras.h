#pragma once

// The byte-level reading of a return line's fields: blanks, digits and equal fields tested a
// word at a time instead of a character each.

#include <QByteArrayView>
#include <QStringView>

#include <bit>
#include <cstdint>
#include <cstring>

namespace bankslip::cnab::palavras {

// Whether every character is up to blank, as Trim would leave nothing: seen from the start, where
// a record has its type.
inline bool EmBranco(QByteArrayView s) {
  for (const char c : s)
    if (uchar(c) > ' ') return false;
  return true;
}

// Four characters at once, as one word.
inline uint64_t Quatro(const char16_t* p) {
  uint64_t x = 0;
  std::memcpy(&x, p, sizeof x);
  return x;
}
inline constexpr uint64_t kQuatroBrancos = 0x0020'0020'0020'0020u;
// Eight bytes at once.
inline uint64_t Oito(const char* p) {
  uint64_t x = 0;
  std::memcpy(&x, p, sizeof x);
  return x;
}
inline constexpr uint64_t kOitoBrancos = 0x2020'2020'2020'2020u;
inline constexpr uint64_t kOitoZeros = 0x3030'3030'3030'3030u;

// The words below take a field's first character as their lowest byte.
static_assert(std::endian::native == std::endian::little);

// Whether the eight bytes in `x` are all digits: each has "3" as its high half, and still has
// it with 6 added (a carry out of a byte comes only from one that is no digit).
inline bool OitoDigitos(uint64_t x) {
  constexpr uint64_t kAltos = 0xF0F0'F0F0'F0F0'F0F0u;
  return ((x & kAltos) | (((x + 0x0606'0606'0606'0606u) & kAltos) >> 4)) == 0x3333'3333'3333'3333u;
}

// The number that eight digits write: pairs, then fours, then the whole, in two multiplications.
inline uint64_t NumeroDeOito(uint64_t x) {
  x -= kOitoZeros;
  x = x * 10 + (x >> 8);
  constexpr uint64_t kPares = 0x0000'00FF'0000'00FFu;
  return (((x & kPares) * (100 + (1'000'000ull << 32))) +
          (((x >> 16) & kPares) * (1 + (10'000ull << 32)))) >>
         32;
}

// Without the characters up to blank at both ends, as Trim. Inline: a return line has a
// dozen fields read through it; a blank field is passed a word at a time.
inline QStringView Aparado(QStringView s) {
  qsizetype b = 0, e = s.size();
  const char16_t* p = s.utf16();
  while (b + 4 <= e && Quatro(p + b) == kQuatroBrancos)
    b += 4;
  while (b < e && s[b].unicode() <= u' ')
    ++b;
  while (e > b && s[e - 1].unicode() <= u' ')
    --e;
  return s.sliced(b, e - b);
}
inline QByteArrayView Aparado(QByteArrayView s) {
  qsizetype b = 0, e = s.size();
  const char* p = s.data();
  while (b + 8 <= e && Oito(p + b) == kOitoBrancos)
    b += 8;
  while (b < e && uchar(p[b]) <= ' ')
    ++b;
  while (e > b && uchar(p[e - 1]) <= ' ')
    --e;
  return s.sliced(b, e - b);
}

// Whether two fields hold the same bytes. A field is short: compared a word at a time, the last
// word over the end of the others.
inline bool MesmosBytes(QByteArrayView a, QByteArrayView b) {
  const qsizetype n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  const auto palavra = [](const char* p, auto tipo) {
    decltype(tipo) w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    uint64_t diferentes = 0;
    for (qsizetype i = 0; i + 8 <= n; i += 8)
      diferentes |= Oito(x + i) ^ Oito(y + i);
    return (diferentes | (Oito(x + n - 8) ^ Oito(y + n - 8))) == 0;
  }
  if (n >= 4)
    return ((palavra(x, uint32_t()) ^ palavra(y, uint32_t())) |
            (palavra(x + n - 4, uint32_t()) ^ palavra(y + n - 4, uint32_t()))) == 0;
  if (n >= 2)
    return ((palavra(x, uint16_t()) ^ palavra(y, uint16_t())) |
            (palavra(x + n - 2, uint16_t()) ^ palavra(y + n - 2, uint16_t()))) == 0;
  return n == 0 || *x == *y;
}

// Whether a field holds only digits, and the number such a field writes.
inline bool SoDigitos(QByteArrayView texto) {
  for (const char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}
inline int64_t Digitos(QByteArrayView texto) {
  int64_t n = 0;
  for (const char c : texto)
    n = n * 10 + (c - '0');
  return n;
}

}  // namespace bankslip::cnab::palavras
