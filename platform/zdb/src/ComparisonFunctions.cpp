// GREATEST and LEAST: the first argument's type says how all are compared (numbers when it is a
// number, the others read as numbers; dates when it is a date, the others read by the session's
// date format; texts otherwise, numbers written as texts); NULL in any gives NULL. And the rows a
// WHERE's ROWNUM compared with a parameter keeps.
#include <limits>

#include "DialectFunction.h"
#include "Formats.h"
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

// The translator's call when the first argument may be a date by its form; the value decides.
void extremeDate(sqlite3_context* ctx, int argc, sqlite3_value** v, bool greatest) {
  QDateTime best;
  if (argc < 1 || !looksLikeDate(v[0], &best)) return extreme(ctx, argc, v, greatest);
  for (int i = 1; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  ConnectionData* cd = connectionOf(ctx);
  for (int i = 1; i < argc; ++i) {
    if (sqlite3_value_type(v[i]) != SQLITE_TEXT)
      return resultError(ctx, ServerError::InconsistentDatatypes);
    const QString text = argText(v[i]).trimmed();
    if (text.isEmpty()) return sqlite3_result_null(ctx);
    QDateTime dt;
    formats::DateError err{};
    if (!sessionDate(cd, text, &dt, &err)) return resultError(ctx, err.what);
    if (greatest ? dt > best : dt < best) best = dt;
  }
  resultText(ctx, dateText(best));
}

void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extreme(ctx, argc, v, true);
}
void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extreme(ctx, argc, v, false);
}
void fnGreatestDate(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extremeDate(ctx, argc, v, true);
}
void fnLeastDate(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  extremeDate(ctx, argc, v, false);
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
    {"greatest", fnGreatest},
    {"least", fnLeast},
    {"zdb_greatest_date", fnGreatestDate},
    {"zdb_least_date", fnLeastDate},
    {"zdb_rownum_rows", fnRownumRows},
};

}  // namespace

std::span<const DialectFunction> comparisonFunctions() {
  return kComparisonFunctions;
}

}  // namespace zdb
