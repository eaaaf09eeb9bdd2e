#pragma once

#include <QString>

#include <compare>
#include <cstdint>

// Fixed point with four decimals: the raw value is the amount x 10^4.
class Currency {
 public:
  constexpr Currency() = default;
  explicit Currency(double value);  // rounds half away from zero on the decimal value
  constexpr explicit Currency(int value) : m_raw(int64_t(value) * 10000) {}
  constexpr explicit Currency(long value) : m_raw(int64_t(value) * 10000) {}
  constexpr explicit Currency(long long value) : m_raw(int64_t(value) * 10000) {}

  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.m_raw = raw;
    return c;
  }
  static constexpr Currency FromCents(int64_t cents) { return FromRaw(cents * 100); }
  static Currency FromDouble(double value) { return Currency(value); }

  constexpr int64_t Raw() const { return m_raw; }
  double ToDouble() const { return double(m_raw) / 10000.0; }
  int64_t ToCents() const;   // rounds the last two decimals half away from zero
  QString ToString() const;  // plain "-1234.5678" form, trailing zeros dropped

  constexpr auto operator<=>(const Currency&) const = default;

  constexpr Currency operator-() const { return FromRaw(-m_raw); }
  constexpr Currency& operator+=(Currency o) {
    m_raw += o.m_raw;
    return *this;
  }
  constexpr Currency& operator-=(Currency o) {
    m_raw -= o.m_raw;
    return *this;
  }
  friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.m_raw + b.m_raw); }
  friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.m_raw - b.m_raw); }
  friend constexpr Currency operator*(Currency a, int64_t n) { return FromRaw(a.m_raw * n); }
  friend constexpr Currency operator*(int64_t n, Currency a) { return FromRaw(a.m_raw * n); }
  // Products and quotients are rounded half away from zero to four decimals.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator*(Currency a, double b);
  friend Currency operator/(Currency a, Currency b);
  friend Currency operator/(Currency a, int64_t n);
  friend Currency operator/(Currency a, double b);

 private:
  int64_t m_raw = 0;
};
