#pragma once

#include <QDateTime>
#include <QString>

#include "ServerErrors.h"
#include "zdb/Connection.h"

namespace zdb::formats {

// The server's number format models (9, 0, '.', D, ',', G, FM, S, MI): value as TO_CHAR writes
// it; *ok false for a model the server refuses (ORA-01481).
QString toCharNumber(double value, const QString& fmt, const SessionFormat& f, bool* ok);

// dt as TO_CHAR writes it in the date model fmt (YYYY, MM, DD, HH24, MI, SS, MONTH, DAY, DDD,
// Q, WW, IW, D, ...), names in the session's language and in the model's case.
QString toCharDate(const QDateTime& dt, const QString& fmt);
// Whether every element of a date model is one the engine writes (reading: reads); *what names
// the first that is not (the server's ORA-01821 where the engine has no such element).
bool knownDateModel(const QString& fmt, bool reading, QString* what);

// Why a text does not read as a date.
struct DateError {
  ServerError what;
};

// Reads text against a mask as TO_DATE does; separators of the text need not be those of the
// mask, and time fields that end the mask may be left out. What the mask does not give is
// today's year and month, the first day, midnight.
bool toDate(const QString& text, const QString& fmt, const QDate& today, QDateTime* out,
            DateError* err);

// A month's name in the session's language (1 is January).
QString monthName(int month);
// The day of the week (1 Monday ... 7 Sunday) a text names by its name or abbreviation,
// followed by anything; 0 for none.
int dayByName(QStringView text);

// The session's short date format (dd/mm/yyyy) as a server mask.
QString sessionMask(const SessionFormat& f);

}  // namespace zdb::formats
