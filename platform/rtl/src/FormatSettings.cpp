#include "rtl/FormatSettings.h"

TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings s;
  s.DecimalSeparator = u'.';
  s.ThousandSeparator = u',';
  s.DateSeparator = u'-';
  s.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  s.LongDateFormat = QStringLiteral("yyyy-mm-dd");
  s.ListSeparator = u',';
  s.CurrencyString = QString();
  return s;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}
