#pragma once

#include <span>
#include <string>

#include "Internal.h"
#include "ServerErrors.h"

// What the dialect's SQL functions share: their tables, their arguments and their results.
namespace zdb {

// The code of an SQL function, by the name SQLite calls it: how many arguments it takes and
// whether it is pure are the function table's (FunctionTable.h).
struct DialectFunction {
  const char* name;
  SqlFunction fn;
};

// The functions' code by theme, each list in the file that holds them.
std::span<const DialectFunction> sessionFunctions();     // USER, SYSDATE, sequences
std::span<const DialectFunction> conversionFunctions();  // TO_CHAR, TO_DATE, TO_NUMBER, ...
std::span<const DialectFunction> numberFunctions();      // + - * /, MOD, ROUND, TRUNC
std::span<const DialectFunction> textFunctions();        // ||, SUBSTR, TRIM, INSTR, LIKE, ...
std::span<const DialectFunction> integerFunctions();     // ABS past the 64-bit integers
std::span<const DialectFunction> characterFunctions();   // INITCAP, TRANSLATE, ASCII
std::span<const DialectFunction> comparisonFunctions();  // GREATEST, LEAST, ROWNUM <= :n
std::span<const DialectFunction> mathFunctions();        // SQRT, LN, LOG, EXP, POWER
std::span<const DialectFunction> regexpFunctions();      // REGEXP_LIKE, REGEXP_SUBSTR, ...
// LISTAGG (zdb_listagg), an aggregate.
void registerListagg(sqlite3* db, ConnectionData* cd);
std::span<const DialectFunction> dateFunctions();  // ADD_MONTHS, LAST_DAY, EXTRACT, ...

// The longest text the server's SQL functions return.
constexpr qint64 kMaxText = 4000;

inline QString argText(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                           sqlite3_value_bytes(v));
}

inline bool isNull(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultError(sqlite3_context* ctx, int code, const QString& text);
inline void resultError(sqlite3_context* ctx, ServerError e, const QString& detail = QString()) {
  resultError(ctx, errorCode(e), errorText(e, detail));
}

bool looksLikeDate(sqlite3_value* v, QDateTime* dt);

namespace formats {
struct DateError;
}
// A text met where a date is wanted: the engine's own form, or the session's date format with
// an optional time of day; "this year" and "this month" are the session's clock's.
bool sessionDate(ConnectionData* cd, const QString& text, QDateTime* out, formats::DateError* err);
// TRUNC and ROUND of a date (v[0] in the engine's form, v[1] the model); false for no date.
bool dateCut(sqlite3_context* ctx, int argc, sqlite3_value** v, bool round);

// The parts of a date as the engine stores it ('YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'), the texts
// looksLikeDate takes, without building a local time.
bool dateParts(sqlite3_value* v, DateParts& p);

// Number as the server writes it without a format: no exponent for ordinary values, the
// session's decimal separator, no leading zero before it.
QString numberText(double d, const SessionFormat& f);
QString valueText(sqlite3_value* v, const SessionFormat& f);
bool parseNumber(const QString& text, const SessionFormat& f, double* out);
// A text value of plain digits (an optional sign, at most 15 digits): read as parseNumber would,
// without building a text; false for any other value. Key lists hold thousands of them.
bool plainInteger(sqlite3_value* v, double* out);
// Whether TO_NUMBER's text has no more digits before and after the point than the model places.
bool fitsNumberModel(const QString& text, const QString& model, const QString& decimalSeparator);

// A number as decimal digits: 0.d1d2d3... x 10^point, no trailing zeros.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  qint64 point = 0;
};
DecimalDigits exactDigits(qint64 i);
// Keeps the first `keep` digits, rounding half away from zero on the next one when asked.
void keepDigits(DecimalDigits& d, qint64 keep, bool round);
// The decimal a double stands for: the server computes in decimal and the double carries that
// number to about 15 significant digits, so its shortest form is cut there (as the display
// does); 3.4499999999999997 from 1.15 * 3 is the server's 3.45.
DecimalDigits heldDigits(double v);
double toDouble(const DecimalDigits& d);

// a op b ('+', '-', '*', '/') on the decimals the two numbers hold, to the nearest double.
double decimalArithmetic(char op, double a, double b);
// A computed double that lies within two units in its last place of the 15 significant digits it
// carries is that decimal (0.3 / 0.1 is 3); any other stays as it is.
double nearestHeld(double r);

void resultNumber(sqlite3_context* ctx, double d);
void resultTextOrNull(sqlite3_context* ctx, const QString& s);

// An operand of + - * / and MOD: a number, a date (days count as numbers) or NULL. Text is read
// by the session's number format, as the server converts it.
struct Operand {
  enum Kind { Null, Int, Real, Date } kind = Null;
  qint64 i = 0;
  double d = 0;
  QDateTime dt;
  double real() const { return kind == Int ? double(i) : d; }
};

// False when the value is none of them, the error set on ctx.
bool readOperand(sqlite3_context* ctx, sqlite3_value* v, Operand* out);

// A position or length argument, truncated as the server does.
bool intArg(sqlite3_context* ctx, sqlite3_value* v, qint64* out);

}  // namespace zdb
