/*
 * Turns date text into TDateTime day counts and back; textToDateTime tries parseEngineDate first
 * and falls back to TryStrToDateTime.
 */
#include "Convert.h"

#include "rtl/Format.h"
#include "zdb/DateText.h"

namespace db::detail {

bool parseEngineDate(QStringView t, double& days) {
  zdb::DateParts p;
  TDateTime date;
  if (!zdb::parseDateText(t, p) || !TryEncodeDate(p.year, p.month, p.day, date)) return false;
  const double fraction =
      (p.hour * 3600.0 + p.minute * 60.0 + p.second + p.msec / 1000.0) / 86400.0;
  const double whole = date.Value();
  // Before day zero the time of day counts away from zero, so day -2 at 06:00 is -2.25.
  days = whole < 0 ? whole - fraction : whole + fraction;
  return true;
}

QString engineDateText(TDateTime value) {
  zdb::DateParts p;
  int ms;
  DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.minute, p.second, ms);
  if (ms >= 500) {  // whole seconds, as the engine stores them
    // IncSecond carries into the larger units: 23:59:59.500 becomes midnight of the next day.
    value = IncSecond(TDateTime(value.Value()), 1);
    DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.minute, p.second, ms);
  }
  return zdb::dateText(p);
}

bool textToDateTime(const QString& text, TDateTime& value) {
  const QString t = Trim(text);
  double days;
  if (parseEngineDate(t, days)) {
    value = TDateTime(days);
    return true;
  }
  return TryStrToDateTime(t, value);
}

}  // namespace db::detail
