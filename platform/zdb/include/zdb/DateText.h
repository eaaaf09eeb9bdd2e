#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include "zdb/Export.h"

// The engine keeps dates as text 'YYYY-MM-DD HH:MM:SS'; this is the one place that writes
// and reads it.
namespace zdb {

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double msec = 0;  // fraction of the second as written (".25" is 250)
};

// 'YYYY-MM-DD HH:MM:SS' (the fraction of the second is not written).
ZDB_EXPORT QString dateText(const DateParts& p);
// 'YYYY-MM-DD', optionally followed by ' HH:MM', ' HH:MM:SS' and a fraction of the second
// ('T' instead of the blank too); false for anything else or a day that does not exist.
ZDB_EXPORT bool parseDateText(QStringView text, DateParts& out);
// The same read from the text's UTF-8 bytes.
ZDB_EXPORT bool parseDateText(QByteArrayView text, DateParts& out);

// A moment in local time as the engine writes it; empty for an invalid one.
ZDB_EXPORT QString dateText(const QDateTime& dt);
// The engine's own two forms only, 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD', as a moment in
// local time: what its functions take for a date.
ZDB_EXPORT bool parseDateText(QStringView text, QDateTime& out);

}  // namespace zdb
