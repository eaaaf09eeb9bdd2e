#include "rtl/Format.h"

QString FormatFloat(const QString&, double, const TFormatSettings&) {
  return {};
}
QString FormatCurr(const QString&, ::Currency, const TFormatSettings&) {
  return {};
}
QString FloatToStrF(double, TFloatFormat, int, int, const TFormatSettings&) {
  return {};
}
QString FloatToStr(double, const TFormatSettings&) {
  return {};
}
QString CurrToStr(::Currency, const TFormatSettings&) {
  return {};
}
QString IntToStr(int64_t value) {
  return QString::number(value);
}
QString IntToHex(int64_t, int) {
  return {};
}
double RoundHalfAway(double value, int) {
  return value;
}
double StrToFloat(const QString&, const TFormatSettings&) {
  return 0;
}
bool TryStrToFloat(const QString&, double&, const TFormatSettings&) {
  return false;
}
double StrToFloatDef(const QString&, double def, const TFormatSettings&) {
  return def;
}
::Currency StrToCurr(const QString&, const TFormatSettings&) {
  return {};
}
bool TryStrToCurr(const QString&, ::Currency&, const TFormatSettings&) {
  return false;
}
int StrToInt(const QString&) {
  return 0;
}
bool TryStrToInt(const QString&, int&) {
  return false;
}
int StrToIntDef(const QString&, int def) {
  return def;
}
int64_t StrToInt64(const QString&) {
  return 0;
}
bool TryStrToInt64(const QString&, int64_t&) {
  return false;
}
int64_t StrToInt64Def(const QString&, int64_t def) {
  return def;
}
QString VarToStr(const Variant&) {
  return {};
}
QString VarToStrDef(const Variant&, const QString& def) {
  return def;
}
