// SQRT, LN, LOG, EXP and POWER as the server has them: an argument outside the function's domain
// raises ORA-01428 (SQLite's own give NULL, which a report would read as nothing). CEIL, FLOOR
// and SIGN read a text as the server reads a number ('2,1'), or raise ORA-01722.
#include <cmath>

#include "DialectFunction.h"

namespace zdb {

namespace {

// The arguments as numbers; false when one is NULL (the result set to NULL) or no number.
bool mathArgs(sqlite3_context* ctx, int argc, sqlite3_value** v, double* out) {
  for (int i = 0; i < argc; ++i) {
    Operand o;
    if (!readOperand(ctx, v[i], &o)) return false;
    if (o.kind == Operand::Null) return sqlite3_result_null(ctx), false;
    if (o.kind == Operand::Date) {
      resultError(ctx, ServerError::ExpectedNumberGotDate);
      return false;
    }
    out[i] = o.real();
  }
  return true;
}

void mathOutOfRange(sqlite3_context* ctx, double d) {
  resultError(ctx, ServerError::ArgumentOutOfRange, numberText(d, connectionOf(ctx)->format));
}

void mathResult(sqlite3_context* ctx, double r) {
  if (!std::isfinite(r) || std::fabs(r) >= 1e126)
    return resultError(ctx, ServerError::NumericOverflow);
  resultNumber(ctx, nearestHeld(r) + 0.0);
}

void fnSqrt(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  double n[1];
  if (!mathArgs(ctx, argc, v, n)) return;
  if (n[0] < 0) return mathOutOfRange(ctx, n[0]);
  mathResult(ctx, std::sqrt(n[0]));
}

void fnLn(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  double n[1];
  if (!mathArgs(ctx, argc, v, n)) return;
  if (n[0] <= 0) return mathOutOfRange(ctx, n[0]);
  mathResult(ctx, std::log(n[0]));
}

// LOG(base, n): the base positive and not 1, n positive.
void fnLog(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  double n[2];
  if (!mathArgs(ctx, argc, v, n)) return;
  if (n[0] <= 0 || n[0] == 1) return mathOutOfRange(ctx, n[0]);
  if (n[1] <= 0) return mathOutOfRange(ctx, n[1]);
  mathResult(ctx, std::log(n[1]) / std::log(n[0]));
}

void fnExp(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  double n[1];
  if (!mathArgs(ctx, argc, v, n)) return;
  mathResult(ctx, std::exp(n[0]));
}

// POWER(m, n): a negative m takes only a whole n; 0 has no negative power. A whole n up to 64
// multiplies the decimals, so POWER(1.1, 2) is 1.21.
void fnPower(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  double n[2];
  if (!mathArgs(ctx, argc, v, n)) return;
  const double m = n[0], p = n[1];
  const bool whole = p == std::trunc(p);
  if (m < 0 && !whole) return mathOutOfRange(ctx, p);
  if (m == 0 && p < 0) return mathOutOfRange(ctx, p);
  if (whole && std::fabs(p) <= 64) {
    double r = 1;
    for (int k = 0; k < int(std::fabs(p)); ++k) {
      r = decimalArithmetic('*', r, m);
      if (!std::isfinite(r)) break;
    }
    return mathResult(ctx, p < 0 ? decimalArithmetic('/', 1, r) : r);
  }
  mathResult(ctx, std::pow(m, p));
}

// CEIL, FLOOR and SIGN: a whole number stays the integer it is.
void rounded(sqlite3_context* ctx, int argc, sqlite3_value** v, double (*f)(double)) {
  if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && f != nullptr)
    return sqlite3_result_int64(ctx, sqlite3_value_int64(v[0]));
  double n[1];
  if (!mathArgs(ctx, argc, v, n)) return;
  if (!f) return sqlite3_result_int64(ctx, n[0] > 0 ? 1 : n[0] < 0 ? -1 : 0);
  mathResult(ctx, f(n[0]));
}

void fnCeil(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  rounded(ctx, argc, v, [](double d) { return std::ceil(d); });
}
void fnFloor(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  rounded(ctx, argc, v, [](double d) { return std::floor(d); });
}
void fnSign(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  rounded(ctx, argc, v, nullptr);
}

const DialectFunction kMathFunctions[] = {
    {"ceil", fnCeil}, {"floor", fnFloor}, {"sign", fnSign}, {"sqrt", fnSqrt},
    {"ln", fnLn},     {"log", fnLog},     {"exp", fnExp},   {"power", fnPower},
};

}  // namespace

std::span<const DialectFunction> mathFunctions() {
  return kMathFunctions;
}

}  // namespace zdb
