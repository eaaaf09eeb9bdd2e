#include "rtl/Currency.h"

Currency::Currency(double) {}
int64_t Currency::ToCents() const {
  return 0;
}
QString Currency::ToString() const {
  return {};
}
Currency operator*(Currency a, Currency) {
  return a;
}
Currency operator*(Currency a, double) {
  return a;
}
Currency operator/(Currency a, Currency) {
  return a;
}
Currency operator/(Currency a, int64_t) {
  return a;
}
Currency operator/(Currency a, double) {
  return a;
}
