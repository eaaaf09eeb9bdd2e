#include "Decimal.h"

namespace rtl {

Decimal Decimal::fromDouble(double) {
  return {};
}
Decimal Decimal::fromScaled(int64_t, int) {
  return {};
}
void Decimal::roundTo(int) {}
void Decimal::roundToSignificant(int) {}
double Decimal::toDouble() const {
  return 0;
}

}  // namespace rtl
