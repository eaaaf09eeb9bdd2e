// Whole numbers past the 64-bit integers SQLite holds: the server's numbers have 38 digits, so
// ABS of the smallest integer is 9223372036854775808, not an overflow.
#include <cmath>
#include <cstdint>

#include "DialectFunction.h"

namespace zdb {

namespace {

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** v) {
  Operand n;
  if (!readOperand(ctx, v[0], &n)) return;
  switch (n.kind) {
    case Operand::Null:
      return sqlite3_result_null(ctx);
    case Operand::Date:
      return resultError(ctx, ServerError::ExpectedNumberGotDate);
    case Operand::Int:
      if (n.i == INT64_MIN) return sqlite3_result_double(ctx, -double(INT64_MIN));
      return sqlite3_result_int64(ctx, n.i < 0 ? -n.i : n.i);
    case Operand::Real:
      return sqlite3_result_double(ctx, std::fabs(n.d));
  }
}

const DialectFunction kIntegerFunctions[] = {
    {"abs", fnAbs},
};

}  // namespace

std::span<const DialectFunction> integerFunctions() {
  return kIntegerFunctions;
}

}  // namespace zdb
