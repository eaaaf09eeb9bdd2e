#include "Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl {

namespace {

void stripTrailingZeros(Decimal& d) {
  size_t n = d.digits.size();
  while (n > 0 && d.digits[n - 1] == '0')
    --n;
  d.digits.resize(n);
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
  const bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    long i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[size_t(i)] == '9') {
        d.digits[size_t(i)] = '0';
      } else {
        ++d.digits[size_t(i)];
        break;
      }
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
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
  char buf[64];
  // Shortest round-trip text in scientific form: "d.ddddde[+-]xx".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  d.digits.reserve(20);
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
  d.digits.assign(buf, res.ptr);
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
  std::string text;
  text.reserve(digits.size() + 16);
  if (negative) text.push_back('-');
  text.append("0.");
  text.append(digits);
  text.push_back('e');
  text.append(std::to_string(pointPos));
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace rtl
