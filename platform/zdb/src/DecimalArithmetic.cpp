// + - * / on the decimals the operands stand for, as the server computes in decimal: 0.1 + 0.2 is
// 0.3 and 0.1 * 3 is 0.3, where doubles give 0.30000000000000004.
#include <cmath>

#include "DialectFunction.h"

namespace zdb {

namespace {

constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kExact = 9007199254740992.0;  // 2^53: every whole number below is a double

// A double as m * 10^-scale with m of at most 15 digits and few decimals (amounts, rates,
// quantities): d * 10^scale within a few units in the last place of a whole number is that
// number, the rest being the double's error. Cheap, since every operation of a report asks.
bool scaled(double d, __int128* units, int* scale) {
  for (int k = 0; k < int(std::size(kTens)); ++k) {
    const double x = d * kTens[k];
    if (!(std::fabs(x) < 1e15)) return false;
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) <= std::fabs(x) * 1e-15) {
      *units = __int128(r);
      *scale = k;
      return true;
    }
  }
  return false;
}

// m * 10^-scale to the nearest double, when m and 10^scale are both exact doubles (one division
// rounds once).
bool exactQuotient(__int128 m, int scale, double* out) {
  if (scale >= int(std::size(kTens)) || m >= __int128(kExact) || m <= -__int128(kExact))
    return false;
  *out = double(m) / kTens[scale];
  return true;
}

__int128 times10(__int128 m, int n) {
  for (; n > 0; --n)
    m *= 10;
  return m;
}

}  // namespace

double nearestHeld(double r) {
  // Past 15 digits a double holds no noise of a decimal fraction, and every digit counts.
  if (!std::isfinite(r) || r == 0 || std::fabs(r) >= 1e15) return r;
  const double h = toDouble(heldDigits(r));
  const double ulp = std::fabs(std::nextafter(r, HUGE_VAL) - r);
  return std::fabs(h - r) <= 2 * ulp ? h : r;
}

double decimalArithmetic(char op, double x, double y) {
  __int128 a = 0, b = 0;
  int sa = 0, sb = 0;
  double r = 0;
  if (scaled(x, &a, &sa) && scaled(y, &b, &sb)) {
    switch (op) {
      case '+':
      case '-': {
        const int s = std::max(sa, sb);
        const __int128 m = times10(a, s - sa) + (op == '+' ? 1 : -1) * times10(b, s - sb);
        if (exactQuotient(m, s, &r)) return r + 0.0;
        break;
      }
      case '*': {
        __int128 m = a * b;
        int s = sa + sb;
        for (; s > 0 && m % 10 == 0; --s)
          m /= 10;
        if (exactQuotient(m, s, &r)) return r + 0.0;
        break;
      }
      default: {
        // (a / 10^sa) / (b / 10^sb) as a quotient of two whole numbers.
        const __int128 n = times10(a, sb), d = times10(b, sa);
        if (n < __int128(kExact) && n > -__int128(kExact) && d < __int128(kExact) &&
            d > -__int128(kExact))
          return double(n) / double(d) + 0.0;
        break;
      }
    }
  }
  r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
  return nearestHeld(r) + 0.0;
}

}  // namespace zdb
