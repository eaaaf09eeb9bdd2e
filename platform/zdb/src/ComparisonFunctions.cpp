// GREATEST and LEAST: the first argument's type says how all are compared (numbers when it is a
// number, the others read as numbers; texts otherwise, numbers written as texts); NULL in any
// gives NULL. And the rows a WHERE's ROWNUM compared with a parameter keeps.
#include <limits>

#include "DialectFunction.h"
#include "Translator.h"

namespace zdb {

namespace {

void extreme(sqlite3_context* ctx, int argc, sqlite3_value** v, bool greatest) {
  if (argc < 1) return resultError(ctx, ServerError::NotEnoughArguments);
  for (int i = 0; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    Operand best;
    for (int i = 0; i < argc; ++i) {
      Operand o;
      if (!readOperand(ctx, v[i], &o)) return;
      if (o.kind == Operand::Date) return resultError(ctx, ServerError::InconsistentDatatypes);
      const bool better = greatest ? o.real() > best.real() : o.real() < best.real();
      if (i == 0 || better) best = o;
    }
    if (best.kind == Operand::Int) return sqlite3_result_int64(ctx, best.i);
    return sqlite3_result_double(ctx, best.d);
  }
  const SessionFormat& f = connectionOf(ctx)->format;
  QString best = valueText(v[0], f);
  for (int i = 1; i < argc; ++i) {
    const QString s = valueText(v[i], f);
    if (greatest ? s > best : s < best) best = s;
  }
  resultTextOrNull(ctx, best);
}

void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extreme(ctx, argc, v, true);
}
void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extreme(ctx, argc, v, false);
}

// The LIMIT of a WHERE's ROWNUM compared with :n, read as the statement runs: NULL keeps no row, as
// no comparison with NULL holds.
void fnRownumRows(sqlite3_context* ctx, int, sqlite3_value** v) {
  Operand n;
  if (!readOperand(ctx, v[1], &n)) return;
  if (n.kind == Operand::Date) return resultError(ctx, ServerError::ExpectedNumberGotDate);
  const double rows = n.kind == Operand::Null ? 0 : rownumRows(argText(v[0]), n.real());
  constexpr auto most = std::numeric_limits<qint64>::max();
  sqlite3_result_int64(ctx, rows < double(most) ? qint64(rows) : most);
}

const DialectFunction kComparisonFunctions[] = {
    {"greatest", -1, fnGreatest, true},
    {"least", -1, fnLeast, true},
    {"zdb_rownum_rows", 2, fnRownumRows, true},
};

}  // namespace

std::span<const DialectFunction> comparisonFunctions() {
  return kComparisonFunctions;
}

}  // namespace zdb
