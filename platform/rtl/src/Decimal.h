#pragma once

#include <cstdint>

namespace rtl {

// A value as its decimal digits: value = 0.d1d2d3... x 10^pointPos. Built from the shortest
// text that reads back as the same double, so rounding works on what the user sees.
// Fixed storage: a double has at most 17 significant digits, a 64-bit integer 19.
struct DigitBuffer {
  char data[24];
  int count = 0;

  int size() const { return count; }
  bool empty() const { return count == 0; }
  char operator[](int i) const { return data[i]; }
  char& operator[](int i) { return data[i]; }
  void clear() { count = 0; }
  void shrink(int n) { count = n; }
  void push_back(char c) { data[count++] = c; }
  void pushFront(char c) {
    for (int i = count; i > 0; --i)
      data[i] = data[i - 1];
    data[0] = c;
    ++count;
  }
};

struct Decimal {
  bool negative = false;
  DigitBuffer digits;  // no leading zeros; empty means zero
  int pointPos = 0;    // digits before the decimal point (may be <= 0 or > digits.size())

  static Decimal fromDouble(double value);
  static Decimal fromScaled(int64_t raw, int scale);  // raw x 10^-scale, exact

  bool isZero() const { return digits.empty(); }
  // Digit k of the digit text; '0' outside it (padding on either side).
  char at(int k) const { return k >= 0 && k < digits.size() ? digits[k] : '0'; }
  // Rounds half away from zero, keeping `decimals` digits after the point.
  void roundTo(int decimals);
  // Rounds half away from zero to `count` significant digits.
  void roundToSignificant(int count);
  double toDouble() const;
};

}  // namespace rtl
