#pragma once

#include <QString>
#include <QStringView>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace db::detail {

// The engine's date text 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS' (fraction of seconds allowed).
bool parseEngineDate(QStringView text, double& days);
QString engineDateText(TDateTime value);
// Text typed or stored for a date: the engine's form, else the short date (and time) format.
bool textToDateTime(const QString& text, TDateTime& value);

}  // namespace db::detail
