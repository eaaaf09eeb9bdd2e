#pragma once

#include <QString>
#include <QStringView>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace db::detail {

// The engine's date text (see zdb/DateText.h) as a TDateTime day count, and back in whole
// seconds.
bool parseEngineDate(QStringView text, double& days);
QString engineDateText(TDateTime value);
// Text typed or stored for a date: the engine's form, else the short date (and time) format.
bool textToDateTime(const QString& text, TDateTime& value);

}  // namespace db::detail
