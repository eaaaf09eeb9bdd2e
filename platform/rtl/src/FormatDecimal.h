#pragma once

#include "Decimal.h"
#include "rtl/FormatSettings.h"

#include <QString>

namespace rtl {

// FormatFloat / FormatCurr on a decimal value.
QString formatDecimal(const QString& format, Decimal value, const TFormatSettings& settings);
// Digits of a decimal value, the point and `minDecimals`..all decimals, optional grouping.
void appendFixed(QString& out, const Decimal& value, int minDecimals, bool thousands,
                 const TFormatSettings& settings);

}  // namespace rtl
