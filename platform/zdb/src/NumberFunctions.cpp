// Arithmetic as the server computes it: + - * / and MOD, ROUND and TRUNC on the decimal a
// number holds (of a date: DateFunctions.cpp).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "DialectFunction.h"

namespace zdb {

namespace {

enum class Cut { Round, Trunc };
void numberCut(sqlite3_context* ctx, int argc, sqlite3_value** v, Cut how);

// TRUNC(date) of a stored date text, read and written as bytes: a list by period cuts the
// date of every row. The day's part of such a text is what the cut date writes there, so it
// is kept as it is. Anything else is left to the general path.
bool truncToDay(sqlite3_context* ctx, sqlite3_value* v) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  if (n != 10 && n != 19) return false;
  const QByteArrayView text(bytes, n);
  DateParts p;
  if ((n == 19 && (text[10] != ' ' || text[16] != ':')) || !parseDateText(text, p)) return false;
  char out[] = "0000-00-00 00:00:00";
  std::copy_n(bytes, 10, out);
  resultUtf8(ctx, out, 19);
  return true;
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  if (argc == 1 && truncToDay(ctx, v[0])) return;
  if (dateCut(ctx, argc, v, false)) return;
  numberCut(ctx, argc, v, Cut::Trunc);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (!isNull(v[0]) && dateCut(ctx, argc, v, true)) return;
  numberCut(ctx, argc, v, Cut::Round);
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt, double days) {
  if (!std::isfinite(days) || std::fabs(days) > 4e6)
    return resultError(ctx, ServerError::YearOutOfRange);
  const QDateTime r = dt.addSecs(qint64(std::llround(days * 86400)));
  if (!r.isValid() || r.date().year() < 1 || r.date().year() > 9999)
    return resultError(ctx, ServerError::YearOutOfRange);
  resultText(ctx, dateText(r));
}

// The server's numbers end below 1E126.
constexpr double kNumberLimit = 1e126;

void resultReal(sqlite3_context* ctx, double d) {
  if (!std::isfinite(d) || std::fabs(d) >= kNumberLimit)
    return resultError(ctx, ServerError::NumericOverflow);
  sqlite3_result_double(ctx, d);
}

enum class Op { Add, Sub, Mul, Div };

void arithmetic(sqlite3_context* ctx, sqlite3_value** v, Op op) {
  Operand a, b;
  if (!readOperand(ctx, v[0], &a) || !readOperand(ctx, v[1], &b)) return;
  if (a.kind == Operand::Null || b.kind == Operand::Null) return sqlite3_result_null(ctx);
  const bool da = a.kind == Operand::Date, db = b.kind == Operand::Date;
  if (da || db) {
    if (op == Op::Add && da && db) return resultError(ctx, ServerError::DatePlusDate);
    if (op == Op::Add)
      return da ? resultDate(ctx, a.dt, b.real()) : resultDate(ctx, b.dt, a.real());
    if (op == Op::Sub && da && db) return resultNumber(ctx, b.dt.secsTo(a.dt) / 86400.0);
    if (op == Op::Sub && da) return resultDate(ctx, a.dt, -b.real());
    return resultError(ctx, ServerError::ExpectedNumberGotDate);
  }
  if (op == Op::Div) {
    if (b.real() == 0) return resultError(ctx, ServerError::DivisorZero);
    return resultReal(ctx, decimalArithmetic('/', a.real(), b.real()));
  }
  if (a.kind == Operand::Int && b.kind == Operand::Int) {
    qint64 r = 0;
    const bool overflow = op == Op::Add   ? __builtin_add_overflow(a.i, b.i, &r)
                          : op == Op::Sub ? __builtin_sub_overflow(a.i, b.i, &r)
                                          : __builtin_mul_overflow(a.i, b.i, &r);
    if (!overflow) return sqlite3_result_int64(ctx, r);
  }
  const double x = a.real(), y = b.real();
  resultReal(ctx, decimalArithmetic(op == Op::Add ? '+' : op == Op::Sub ? '-' : '*', x, y));
}

// The number cut after `places` decimal places (before the point when negative).
double decimalCut(DecimalDigits d, qint64 places, Cut how) {
  keepDigits(d, d.point + places, how == Cut::Round);
  return toDouble(d);
}

// ROUND and TRUNC of a number: the precision is truncated to a whole number and may be
// negative or as large as any number; NULL in either gives NULL.
void numberCut(sqlite3_context* ctx, int argc, sqlite3_value** v, Cut how) {
  Operand n, p;
  if (!readOperand(ctx, v[0], &n) || (argc > 1 && !readOperand(ctx, v[1], &p))) return;
  if (n.kind == Operand::Null || (argc > 1 && p.kind == Operand::Null))
    return sqlite3_result_null(ctx);
  if (n.kind == Operand::Date || p.kind == Operand::Date)
    return resultError(ctx, ServerError::ExpectedNumberGotDate);
  // Beyond 400 places either way every double is kept whole or becomes 0.
  const qint64 places = argc < 2 ? 0
                        : p.kind == Operand::Int
                            ? std::clamp<qint64>(p.i, -400, 400)
                            : qint64(std::clamp(std::trunc(p.d), -400.0, 400.0));
  if (n.kind == Operand::Int) {
    if (places >= 0) return sqlite3_result_int64(ctx, n.i);
    if (places >= -18) {
      qint64 unit = 1;
      for (qint64 k = 0; k < -places; ++k)
        unit *= 10;
      qint64 q = n.i / unit;
      const qint64 rest = n.i % unit;
      if (how == Cut::Round && (rest >= unit - rest || -rest >= unit + rest)) q += n.i < 0 ? -1 : 1;
      qint64 r = 0;
      if (!__builtin_mul_overflow(q, unit, &r)) return sqlite3_result_int64(ctx, r);
    }
  }
  if (n.kind == Operand::Real && !std::isfinite(n.d))
    return resultError(ctx, ServerError::NumericOverflow);
  const DecimalDigits held = n.kind == Operand::Int ? exactDigits(n.i) : heldDigits(n.d);
  double r = decimalCut(held, places, how) + 0.0;  // no negative zero
  // The largest doubles carry more than the server's digits: one kept whole stays as it was.
  if (!std::isfinite(r) && held.point + places >= qint64(held.digits.size())) r = n.real();
  if (!std::isfinite(r)) return resultError(ctx, ServerError::NumericOverflow);
  if (places <= 0) return resultNumber(ctx, r);
  sqlite3_result_double(ctx, r);
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Add);
}
void fnSub(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Sub);
}
void fnMul(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Mul);
}
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Div);
}

// The decimal a number holds as a whole count of 10^-places, when it has at most 36 digits.
bool scaledDecimal(const DecimalDigits& d, qint64 places, __int128* out) {
  const qint64 width = d.point + places;
  if (width > 36) return false;
  __int128 r = 0;
  for (qint64 i = 0; i < width; ++i)
    r = r * 10 + (i < qint64(d.digits.size()) ? d.digits[size_t(i)] - '0' : 0);
  *out = d.negative ? -r : r;
  return true;
}

// The remainder of the decimals the server holds, exact: MOD(1, 0.1) is 0, where the doubles'
// remainder is 0.09999999999999995.
bool decimalMod(const Operand& a, const Operand& b, double* out) {
  const auto held = [](const Operand& o) {
    return o.kind == Operand::Int ? exactDigits(o.i) : heldDigits(o.d);
  };
  const DecimalDigits x = held(a), y = held(b);
  const qint64 places =
      std::max({qint64(0), qint64(x.digits.size()) - x.point, qint64(y.digits.size()) - y.point});
  __int128 m = 0, n = 0;
  if (!scaledDecimal(x, places, &m) || !scaledDecimal(y, places, &n) || n == 0) return false;
  __int128 r = m % n;
  DecimalDigits d;
  d.negative = r < 0;
  if (r < 0) r = -r;
  for (; r > 0; r /= 10)
    d.digits.insert(d.digits.begin(), char('0' + int(r % 10)));
  d.point = qint64(d.digits.size()) - places;
  *out = toDouble(d);
  return true;
}

// MOD(m, 0) is m; the result has the sign of m.
void fnMod(sqlite3_context* ctx, int, sqlite3_value** v) {
  Operand a, b;
  if (!readOperand(ctx, v[0], &a) || !readOperand(ctx, v[1], &b)) return;
  if (a.kind == Operand::Null || b.kind == Operand::Null) return sqlite3_result_null(ctx);
  if (a.kind == Operand::Date || b.kind == Operand::Date)
    return resultError(ctx, ServerError::ExpectedNumberGotDate);
  if (b.real() == 0) return sqlite3_result_value(ctx, v[0]);
  if (a.kind == Operand::Int && b.kind == Operand::Int)
    return sqlite3_result_int64(ctx, b.i == -1 ? 0 : a.i % b.i);
  double r = 0;
  resultNumber(ctx, decimalMod(a, b, &r) ? r : std::fmod(a.real(), b.real()));
}

const DialectFunction kFunctions[] = {
    {"trunc", fnTrunc}, {"round", fnRound}, {"zdb_add", fnAdd}, {"zdb_sub", fnSub},
    {"zdb_mul", fnMul}, {"zdb_div", fnDiv}, {"mod", fnMod},
};

}  // namespace

std::span<const DialectFunction> numberFunctions() {
  return kFunctions;
}

}  // namespace zdb
