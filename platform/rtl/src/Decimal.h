#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// A value as its decimal digits: value = 0.d1d2d3... x 10^pointPos. Built from the shortest
// text that reads back as the same double, so rounding works on what the user sees.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; empty means zero
  int pointPos = 0;    // digits before the decimal point (may be <= 0 or > digits.size())

  static Decimal fromDouble(double value);
  static Decimal fromScaled(int64_t raw, int scale);  // raw x 10^-scale, exact

  bool isZero() const { return digits.empty(); }
  // Rounds half away from zero, keeping `decimals` digits after the point.
  void roundTo(int decimals);
  // Rounds half away from zero to `count` significant digits.
  void roundToSignificant(int count);
  double toDouble() const;
};

}  // namespace rtl
