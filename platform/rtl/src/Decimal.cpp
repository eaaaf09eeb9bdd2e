#include "Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl {

namespace {

void stripTrailingZeros(Decimal& d) {
  int n = d.digits.size();
  while (n > 0 && d.digits[n - 1] == '0')
    --n;
  d.digits.shrink(n);
  if (d.digits.empty()) d.pointPos = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundAt(Decimal& d, long keep) {
  if (keep >= long(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.pointPos = 0;
    return;
  }
  const int k = int(keep);
  const bool up = d.digits[k] >= '5';
  d.digits.shrink(k);
  if (up) {
    int i = k - 1;
    for (; i >= 0; --i) {
      if (d.digits[i] == '9') {
        d.digits[i] = '0';
      } else {
        ++d.digits[i];
        break;
      }
    }
    if (i < 0) {
      d.digits.pushFront('1');
      ++d.pointPos;
    }
  }
  stripTrailingZeros(d);
}

}  // namespace

Decimal Decimal::fromDouble(double value) {
  Decimal d;
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  // Amounts and quantities mostly have few decimals: find the fewest k for which
  // m x 10^-k reads back as the value. Below 2^50 the nearest integer to value x 10^k is
  // that decimal, so this gives the same digits as the shortest text, much faster.
  static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  const double magnitude = std::fabs(value);
  for (int k = 0; k < 7; ++k) {
    const double scaled = magnitude * kPow10[k];
    if (scaled >= 1125899906842624.0) break;  // 2^50
    const double m = std::nearbyint(scaled);
    if (m / kPow10[k] == magnitude) {
      if (m == 0) break;
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, uint64_t(m));
      for (const char* p = buf; p < res.ptr; ++p)
        d.digits.push_back(*p);
      d.pointPos = d.digits.size() - k;
      stripTrailingZeros(d);
      return d;
    }
  }
  char buf[64];
  // Shortest round-trip text in scientific form: "d.ddddde[+-]xx".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  d.pointPos = exponent + 1;
  stripTrailingZeros(d);
  return d;
}

Decimal Decimal::fromScaled(int64_t raw, int scale) {
  Decimal d;
  if (raw == 0) return d;
  d.negative = raw < 0;
  uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
  for (const char* p = buf; p < res.ptr; ++p)
    d.digits.push_back(*p);
  d.pointPos = int(d.digits.size()) - scale;
  stripTrailingZeros(d);
  return d;
}

void Decimal::roundTo(int decimals) {
  roundAt(*this, long(pointPos) + decimals);
}

void Decimal::roundToSignificant(int count) {
  roundAt(*this, count);
}

double Decimal::toDouble() const {
  if (digits.empty()) return 0.0;
  char text[64];
  char* p = text;
  if (negative) *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  for (int i = 0; i < digits.size(); ++i)
    *p++ = digits[i];
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, pointPos).ptr;
  double value = 0;
  std::from_chars(text, p, value);
  return value;
}

}  // namespace rtl
