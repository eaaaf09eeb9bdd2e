// Oracle's conversions: TO_CHAR, TO_DATE, TO_NUMBER, CAST and the implicit ones of a written
// value and of a compared literal.
#include <cmath>

#include "DialectFunction.h"
#include "Formats.h"

namespace zdb {

namespace {

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  // A model of '' is NULL, and so is the text it gives.
  if (argc > 1 && isNull(v[1])) return sqlite3_result_null(ctx);
  const SessionFormat& f = connectionOf(ctx)->format;
  QDateTime dt;
  const bool hasFmt = argc > 1;
  if (looksLikeDate(v[0], &dt)) {
    const QString model = hasFmt ? argText(v[1]) : formats::sessionMask(f);
    QString unknown;
    if (!formats::knownDateModel(model, false, &unknown))
      return resultError(ctx, ServerError::DateFormatUnknown, QStringLiteral(" (%1)").arg(unknown));
    return resultText(ctx, formats::toCharDate(dt, model));
  }
  const int type = sqlite3_value_type(v[0]);
  if (!hasFmt) return resultText(ctx, valueText(v[0], f));
  double d = 0;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    d = sqlite3_value_double(v[0]);
  else if (!parseNumber(argText(v[0]), f, &d))
    return resultError(ctx, ServerError::InvalidNumber);
  bool ok = true;
  const QString s = formats::toCharNumber(d, argText(v[1]), f, &ok);
  if (!ok) return resultError(ctx, ServerError::InvalidNumberFormat);
  resultText(ctx, s);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const QString text = argText(v[0]);
  if (text.trimmed().isEmpty()) return sqlite3_result_null(ctx);
  if (argc > 1 && isNull(v[1])) return sqlite3_result_null(ctx);
  QDateTime dt;
  const bool hasFmt = argc > 1;
  if (!hasFmt && parseDateText(text, dt)) return resultText(ctx, dateText(dt));
  formats::DateError err{};
  ConnectionData* cd = connectionOf(ctx);
  const QString model = hasFmt ? argText(v[1]) : formats::sessionMask(cd->format);
  QString unknown;
  if (!formats::knownDateModel(model, true, &unknown))
    return resultError(ctx, ServerError::DateFormatUnknown, QStringLiteral(" (%1)").arg(unknown));
  if (!formats::toDate(text, model, cd->now().date(), &dt, &err)) return resultError(ctx, err.what);
  resultText(ctx, dateText(dt));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, v[0]);
  double d = 0;
  if (argc == 1 && plainInteger(v[0], &d)) return resultNumber(ctx, d);
  QString text = argText(v[0]).trimmed();
  if (text.isEmpty()) return sqlite3_result_null(ctx);
  SessionFormat f = connectionOf(ctx)->format;
  if (argc > 1 && !isNull(v[1])) {
    const QString fmt = argText(v[1]).toUpper();
    if (fmt.contains(u'.')) f.decimalSeparator = QStringLiteral(".");
    if (fmt.contains(u',')) text.remove(u',');
    if (fmt.contains(u'G')) text.remove(f.thousandSeparator);
  }
  if (!parseNumber(text, f, &d) ||
      (argc > 1 && !isNull(v[1]) && !fitsNumberModel(text, argText(v[1]), f.decimalSeparator)))
    return resultError(ctx, ServerError::InvalidNumber);
  resultNumber(ctx, d);
}

// Text written into a number or date column is converted as the server converts it.
void fnNlsNumber(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, v[0]);
  double d = 0;
  if (plainInteger(v[0], &d)) return resultNumber(ctx, d);
  const QString text = argText(v[0]);
  if (text.trimmed().isEmpty()) return sqlite3_result_null(ctx);
  if (!parseNumber(text, connectionOf(ctx)->format, &d))
    return resultError(ctx, ServerError::InvalidNumber);
  resultNumber(ctx, d);
}

void fnNlsDate(sqlite3_context* ctx, int, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    return resultError(ctx, ServerError::InconsistentDatatypes,
                       QStringLiteral(": expected DATE got NUMBER"));
  if (type != SQLITE_TEXT) return sqlite3_result_value(ctx, v[0]);
  const QString text = argText(v[0]).trimmed();
  if (text.isEmpty()) return sqlite3_result_null(ctx);
  QDateTime dt;
  formats::DateError err{};
  if (!sessionDate(connectionOf(ctx), text, &dt, &err)) return resultError(ctx, err.what);
  resultText(ctx, dateText(dt));
}

// A text literal compared with a value: read by the session's date format when the value is a
// date; unchanged otherwise.
void fnDateLiteral(sqlite3_context* ctx, int, sqlite3_value** v) {
  QDateTime dt;
  if (!looksLikeDate(v[0], &dt) || sqlite3_value_type(v[1]) != SQLITE_TEXT)
    return sqlite3_result_value(ctx, v[1]);
  fnNlsDate(ctx, 1, v + 1);
}

// CAST(x AS NUMBER(p, s)): zdb_cast_number(x, p, s), NULL p and s for a NUMBER or a float type
// (kept as it is). A text is read as TO_NUMBER reads it; the value is rounded to s places, and
// one left with more than p - s digits before the point is refused, as a column refuses it.
void fnCastNumber(sqlite3_context* ctx, int, sqlite3_value** v) {
  Operand n;
  if (!readOperand(ctx, v[0], &n)) return;
  if (n.kind == Operand::Null) return sqlite3_result_null(ctx);
  if (n.kind == Operand::Date) return resultError(ctx, ServerError::ExpectedNumberGotDate);
  if (n.kind == Operand::Real && !std::isfinite(n.d))
    return resultError(ctx, ServerError::NumericOverflow);
  if (isNull(v[1]))
    return n.kind == Operand::Int ? sqlite3_result_int64(ctx, n.i) : resultNumber(ctx, n.d);
  const qint64 p = sqlite3_value_int64(v[1]), s = sqlite3_value_int64(v[2]);
  DecimalDigits d = n.kind == Operand::Int ? exactDigits(n.i) : heldDigits(n.d);
  keepDigits(d, d.point + s, true);
  if (!d.digits.empty() && d.point > p - s) return resultError(ctx, ServerError::PrecisionExceeded);
  if (n.kind == Operand::Int && s >= 0) return sqlite3_result_int64(ctx, n.i);
  resultNumber(ctx, toDouble(d) + 0.0);  // no negative zero
}

// CAST(x AS VARCHAR2(n)) and CHAR(n): zdb_cast_text(x, n, pad, mayBeDate). A number is written
// as TO_CHAR writes it, a date (when the statement's form says it may be one) by the session's
// date format, and either refused when it does not fit; a text is cut to n. CHAR pads with
// blanks.
void fnCastText(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const qint64 n = sqlite3_value_int64(v[1]);
  const SessionFormat& f = connectionOf(ctx)->format;
  const int type = sqlite3_value_type(v[0]);
  QDateTime dt;
  QString s;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_BLOB) {
    s = valueText(v[0], f);
    if (s.size() > n) return resultError(ctx, ServerError::DataValueOutOfRange);
  } else if (sqlite3_value_int(v[3]) && looksLikeDate(v[0], &dt)) {
    s = formats::toCharDate(dt, formats::sessionMask(f));
    if (s.size() > n) return resultError(ctx, ServerError::DataValueOutOfRange);
  } else {
    s = argText(v[0]).left(n);
  }
  if (sqlite3_value_int(v[2]) && s.size() < n) s += QString(n - s.size(), u' ');
  resultText(ctx, s);
}

// CAST(x AS DATE): a date stays; a text is read as TO_DATE reads it without a format.
void fnCastDate(sqlite3_context* ctx, int, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    return resultError(ctx, ServerError::InconsistentDatatypes,
                       QStringLiteral(": expected DATE got NUMBER"));
  fnToDate(ctx, 1, v);
}

// A row's ROWID as the server writes one: 18 characters, in the order of the rows (letters
// only, so that texts sort as the numbers they stand for).
void fnRowid(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  auto n = quint64(sqlite3_value_int64(v[0]));
  char text[19] = {};
  for (int k = 17; k >= 0; --k, n /= 52)
    text[k] = kDigits[n % 52];
  sqlite3_result_text(ctx, text, 18, SQLITE_TRANSIENT);
}

const DialectFunction kFunctions[] = {
    {"zdb_rowid", fnRowid},
    {"to_char", fnToChar},
    {"to_date", fnToDate},
    {"to_number", fnToNumber},
    {"zdb_nls_number", fnNlsNumber},
    {"zdb_nls_date", fnNlsDate},
    {"zdb_date_literal", fnDateLiteral},
    {"zdb_cast_number", fnCastNumber},
    {"zdb_cast_text", fnCastText},
    {"zdb_cast_date", fnCastDate},
};

}  // namespace

std::span<const DialectFunction> conversionFunctions() {
  return kFunctions;
}

}  // namespace zdb
