#include "rtl/Format.h"

QString FormatDateTime(const QString&, TDateTime, const TFormatSettings&) {
  return {};
}
QString DateToStr(TDateTime, const TFormatSettings&) {
  return {};
}
QString TimeToStr(TDateTime, const TFormatSettings&) {
  return {};
}
QString DateTimeToStr(TDateTime, const TFormatSettings&) {
  return {};
}
bool TryStrToDate(const QString&, TDateTime&, const TFormatSettings&) {
  return false;
}
TDateTime StrToDate(const QString&, const TFormatSettings&) {
  return {};
}
TDateTime StrToDateDef(const QString&, TDateTime def, const TFormatSettings&) {
  return def;
}
bool TryStrToTime(const QString&, TDateTime&, const TFormatSettings&) {
  return false;
}
TDateTime StrToTime(const QString&, const TFormatSettings&) {
  return {};
}
bool TryStrToDateTime(const QString&, TDateTime&, const TFormatSettings&) {
  return false;
}
TDateTime StrToDateTime(const QString&, const TFormatSettings&) {
  return {};
}
