#include "rtl/Currency.h"

#include "Decimal.h"
#include "rtl/Exceptions.h"

#include <cmath>

namespace {

constexpr int kPrecision = 15;  // significant digits kept from a double, as for display

int64_t scaledFromDecimal(rtl::Decimal d) {
  d.roundTo(4);
  if (d.isZero()) return 0;
  if (d.pointPos + 4 > 19) throw EConvertError(QStringLiteral("Currency value out of range"));
  int64_t raw = 0;
  const int total = d.pointPos + 4;  // digits of the raw value
  for (int i = 0; i < total; ++i) {
    const int digit = d.at(i) - '0';
    if (raw > (INT64_MAX - digit) / 10) {
      throw EConvertError(QStringLiteral("Currency value out of range"));
    }
    raw = raw * 10 + digit;
  }
  return d.negative ? -raw : raw;
}

// Integer quotient rounded half away from zero.
int64_t divRound(__int128 num, __int128 den) {
  if (den == 0) throw EConvertError(QStringLiteral("Division by zero"));
  const bool negative = (num < 0) != (den < 0);
  if (num < 0) num = -num;
  if (den < 0) den = -den;
  __int128 q = num / den;
  if ((num % den) * 2 >= den) ++q;
  if (q > INT64_MAX) throw EConvertError(QStringLiteral("Currency value out of range"));
  return negative ? -int64_t(q) : int64_t(q);
}

}  // namespace

Currency::Currency(double value) {
  if (!std::isfinite(value)) throw EConvertError(QStringLiteral("Invalid floating point value"));
  rtl::Decimal d = rtl::Decimal::fromDouble(value);
  d.roundToSignificant(kPrecision);
  m_raw = scaledFromDecimal(d);
}

int64_t Currency::ToCents() const {
  return divRound(m_raw, 100);
}

QString Currency::ToString() const {
  const rtl::Decimal d = rtl::Decimal::fromScaled(m_raw, 4);
  if (d.isZero()) return QStringLiteral("0");
  QString out;
  if (d.negative) out.append(u'-');
  const int n = d.digits.size();
  if (d.pointPos <= 0) out.append(u'0');
  for (int i = 0; i < d.pointPos; ++i)
    out.append(QChar(d.at(i)));
  if (n > std::max(0, d.pointPos)) {
    out.append(u'.');
    for (int i = d.pointPos; i < n; ++i)
      out.append(QChar(d.at(i)));
  }
  return out;
}

Currency operator*(Currency a, Currency b) {
  return Currency::FromRaw(divRound(__int128(a.Raw()) * b.Raw(), 10000));
}

Currency operator*(Currency a, double b) {
  return Currency(a.ToDouble() * b);
}

Currency operator/(Currency a, Currency b) {
  return Currency::FromRaw(divRound(__int128(a.Raw()) * 10000, b.Raw()));
}

Currency operator/(Currency a, int64_t n) {
  return Currency::FromRaw(divRound(a.Raw(), n));
}

Currency operator/(Currency a, double b) {
  if (b == 0) throw EConvertError(QStringLiteral("Division by zero"));
  return Currency(a.ToDouble() / b);
}
