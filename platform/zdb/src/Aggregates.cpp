// SUM and AVG as the server adds: each amount is the decimal it stands for and the sum is exact,
// so receipts that cancel out sum to 0 and 0.1 + 0.2 over two rows is 0.3. Window use too.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DialectFunction.h"
#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

namespace {

// Sum of decimals m * 10^-scale in 128 bits (38 digits, as the server's NUMBER); a sum that
// would not fit goes on in floating point.
struct DecimalSum {
  __int128 units = 0;
  int scale = 0;
  bool anyReal = false;
  bool inexact = false;
  double approx = 0;  // the sum while inexact
  qint64 count = 0;   // values that are not NULL
};

__int128 pow10(int n) {
  static const auto powers = [] {
    std::array<__int128, 38> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
      p[i] = p[i - 1] * 10;
    return p;
  }();
  return powers[size_t(n)];
}

double toDouble(__int128 units, int scale) {
  // Correctly rounded through the decimal text: m e-scale.
  char buf[64];
  char* p = buf + sizeof buf;
  *--p = '\0';
  const bool negative = units < 0;
  unsigned __int128 u = negative ? -static_cast<unsigned __int128>(units) : units;
  do {
    *--p = char('0' + int(u % 10));
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  char text[96];
  std::snprintf(text, sizeof text, "%se-%d", p, scale);
  return std::strtod(text, nullptr);
}

// The decimal a double stands for, trailing zeros dropped.
bool decimalOf(double d, __int128* units, int* scale) {
  if (d == 0) {
    *units = 0;
    *scale = 0;
    return true;
  }
  if (!std::isfinite(d)) return false;
  static const double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  // Amounts have few decimals: d * 10^k within a few units in the last place of a whole number
  // of at most 15 digits is that number's decimal (the digits below it are the double's error).
  for (int k = 0; k < 7; ++k) {
    const double x = d * kPowers[k];
    const double r = std::nearbyint(x);
    if (std::fabs(r) >= 1e15) break;
    if (std::fabs(x - r) <= std::fabs(x) * 1e-15) {
      *units = qint64(r);
      *scale = k;
      return true;
    }
  }
  // Otherwise the decimal the other number functions hold (ROUND, TRUNC, arithmetic).
  const DecimalDigits held = heldDigits(d);
  qint64 s = qint64(held.digits.size()) - held.point;  // places after the point
  if (s < -20 || s > 40) return false;
  __int128 m = 0;
  for (const char c : held.digits)
    m = m * 10 + (c - '0');
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  if (held.negative) m = -m;
  if (s < 0) {
    *units = m * pow10(int(-s));
    *scale = 0;
  } else {
    *units = m;
    *scale = int(s);
  }
  return true;
}

void goInexact(DecimalSum* a) {
  a->approx = toDouble(a->units, a->scale);
  a->inexact = true;
}

void addDecimal(DecimalSum* a, __int128 units, int scale, bool subtract) {
  if (!a->inexact) {
    __int128 sum = a->units;
    int at = a->scale;
    bool fits = true;
    if (scale > at) {
      fits = scale - at <= 37 && !__builtin_mul_overflow(sum, pow10(scale - at), &sum);
      at = scale;
    } else if (scale < at) {
      fits = at - scale <= 37 && !__builtin_mul_overflow(units, pow10(at - scale), &units);
    }
    if (fits)
      fits = subtract ? !__builtin_sub_overflow(sum, units, &sum)
                      : !__builtin_add_overflow(sum, units, &sum);
    if (fits) {
      a->units = sum;
      a->scale = at;
      return;
    }
    goInexact(a);
  }
  const double d = toDouble(units, scale);
  a->approx += subtract ? -d : d;
}

// SQLite's aggregate memory is 8-byte aligned, the 128-bit sum needs 16: the sum lies at the
// first aligned place of a block one alignment larger (zeroed by SQLite, the empty sum).
DecimalSum* sumOf(sqlite3_context* ctx, bool create) {
  constexpr std::uintptr_t align = alignof(DecimalSum);
  void* raw = sqlite3_aggregate_context(ctx, create ? int(sizeof(DecimalSum) + align) : 0);
  if (!raw) return nullptr;
  const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + align - 1) & ~(align - 1);
  return reinterpret_cast<DecimalSum*>(at);
}

void step(sqlite3_context* ctx, sqlite3_value* v, bool inverse) {
  DecimalSum* a = sumOf(ctx, true);
  if (!a) return sqlite3_result_error_nomem(ctx);
  int type = sqlite3_value_type(v);
  if (type == SQLITE_NULL) return;
  double d = 0;
  qint64 whole = 0;
  if (type == SQLITE_TEXT) {
    // A text is read by the session's number format ('5,5' is 5.5), or refused as the server
    // refuses it.
    const QString text = argText(v);
    if (text.trimmed().isEmpty()) return;
    const auto* cd = static_cast<const ConnectionData*>(sqlite3_user_data(ctx));
    if (plainInteger(v, &d)) {
      type = SQLITE_INTEGER;
      whole = qint64(d);
    } else if (parseNumber(text, cd->format, &d)) {
      type = SQLITE_FLOAT;
    } else {
      return resultError(ctx, ServerError::InvalidNumber);
    }
  } else {
    type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_INTEGER) whole = sqlite3_value_int64(v);
    // A blob that reads as no number counts as SQLite's own SUM counts it.
    if (type != SQLITE_INTEGER) d = sqlite3_value_double(v);
  }
  a->count += inverse ? -1 : 1;
  if (type == SQLITE_INTEGER) return addDecimal(a, whole, 0, inverse);
  a->anyReal = true;
  __int128 units = 0;
  int scale = 0;
  if (decimalOf(d, &units, &scale)) return addDecimal(a, units, scale, inverse);
  if (!a->inexact) goInexact(a);
  a->approx += inverse ? -d : d;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** v) {
  step(ctx, v[0], false);
}
void sumInverse(sqlite3_context* ctx, int, sqlite3_value** v) {
  step(ctx, v[0], true);
}

double total(const DecimalSum* a) {
  return a->inexact ? a->approx : toDouble(a->units, a->scale);
}

void sumValue(sqlite3_context* ctx) {
  const DecimalSum* a = sumOf(ctx, false);
  if (!a || a->count == 0) return sqlite3_result_null(ctx);
  // A sum of integers past SQLite's 64 bits is still the server's number: the nearest double.
  if (!a->anyReal && !a->inexact && a->units <= INT64_MAX && a->units >= INT64_MIN)
    return sqlite3_result_int64(ctx, qint64(a->units));
  sqlite3_result_double(ctx, total(a));
}

void avgValue(sqlite3_context* ctx) {
  const DecimalSum* a = sumOf(ctx, false);
  if (!a || a->count == 0) return sqlite3_result_null(ctx);
  // The quotient as the decimal it stands for: 0.6 / 3 is 0.2, not 0.19999999999999998.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", total(a) / double(a->count));
  sqlite3_result_double(ctx, std::strtod(text, nullptr));
}

// The value of a scalar subquery: its one row's, NULL for none, ORA-01427 for a second.
struct Single {
  sqlite3_value* value;
  bool seen;
};

void singleStep(sqlite3_context* ctx, int, sqlite3_value** v) {
  auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, sizeof(Single)));
  if (!s) return sqlite3_result_error_nomem(ctx);
  if (s->seen) return resultError(ctx, ServerError::SubqueryManyRows);
  s->seen = true;
  s->value = sqlite3_value_dup(v[0]);
  if (!s->value) sqlite3_result_error_nomem(ctx);
}

void singleValue(sqlite3_context* ctx) {
  auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || !s->value) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, s->value);
  sqlite3_value_free(s->value);
  s->value = nullptr;
}

}  // namespace

void registerAggregates(sqlite3* db, ConnectionData* cd) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_window_function(db, "sum", 1, flags, cd, sumStep, sumValue, sumValue, sumInverse,
                                 nullptr);
  sqlite3_create_window_function(db, "avg", 1, flags, cd, sumStep, avgValue, avgValue, sumInverse,
                                 nullptr);
  sqlite3_create_function_v2(db, "zdb_single", 1, flags, nullptr, nullptr, singleStep, singleValue,
                             nullptr);
}

}  // namespace zdb
