#include "rtl/Variant.h"

Variant Variant::Null() {
  return {};
}
Variant Variant::AnsiString(const QString&) {
  return {};
}
Variant Variant::OleStr(const QString&) {
  return {};
}
Variant Variant::OfType(VarType, const Variant&) {
  return {};
}
bool Variant::IsString() const {
  return false;
}
bool Variant::IsOrdinal() const {
  return false;
}
bool Variant::IsFloat() const {
  return false;
}
bool Variant::IsNumeric() const {
  return false;
}
int64_t Variant::AsInt64() const {
  return 0;
}
int Variant::AsInteger() const {
  return 0;
}
double Variant::AsDouble() const {
  return 0;
}
QString Variant::AsString() const {
  return {};
}
bool Variant::AsBool() const {
  return false;
}
TDateTime Variant::AsDateTime() const {
  return {};
}
::Currency Variant::AsCurrency() const {
  return {};
}
int Variant::ArrayCount() const {
  return 0;
}
const Variant& Variant::operator[](int) const {
  return *this;
}
const QList<Variant>& Variant::Items() const {
  static const QList<Variant> none;
  return none;
}
bool operator==(const Variant&, const Variant&) {
  return false;
}
std::partial_ordering operator<=>(const Variant&, const Variant&) {
  return std::partial_ordering::unordered;
}
Variant VarArrayOf(std::initializer_list<Variant> items) {
  return QList<Variant>(items);
}
QString VarTypeName(VarType) {
  return {};
}
