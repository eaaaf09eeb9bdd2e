#include "FunctionTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QHash>

#include "KeywordSet.h"
#include "ServerErrors.h"
#include "zdb/FunctionNames.h"

namespace zdb {

namespace {

using R = ResultRule;
using K = FunctionKind;
using F = CallForm;
constexpr signed char kAny = kAnyCount;

// Kept in the order of their names.
const FunctionRow kServerFunctions[] = {
    {"ABS", 1, 1, "N", R::Number, K::Scalar, F::Named, "abs"},
    {"ADD_MONTHS", 2, 2, "DN", R::Date, K::Scalar, F::Named, "add_months"},
    {"ASCII", 1, 1, "T", R::Number, K::Scalar, F::Named, "ascii"},
    {"AVG", 1, 1, "N", R::Number, K::Aggregate, F::Named, "avg"},
    {"CAST", 1, 1, "A", R::Named, K::Scalar, F::Cast, nullptr},
    {"CEIL", 1, 1, "N", R::Number, K::Scalar, F::Named, "ceil"},
    {"CHR", 1, 1, "N", R::Text, K::Scalar, F::Named, "chr"},
    {"COALESCE", 2, kAny, "S", R::First, K::Scalar, F::Named, "coalesce"},
    {"CONCAT", 2, 2, "TT", R::Text, K::Scalar, F::Concat, nullptr},
    {"CORR", 2, 2, "NN", R::Number, K::Aggregate, F::Missing, nullptr},
    {"COUNT", 1, 1, "A", R::Number, K::Aggregate, F::Named, "count"},
    {"COVAR_POP", 2, 2, "NN", R::Number, K::Aggregate, F::Missing, nullptr},
    {"COVAR_SAMP", 2, 2, "NN", R::Number, K::Aggregate, F::Missing, nullptr},
    {"CUME_DIST", 0, 0, "", R::Number, K::Analytic, F::Named, "cume_dist"},
    {"DECODE", 3, kAny, "A", R::FirstResult, K::Scalar, F::Decode, nullptr},
    {"DENSE_RANK", 0, 0, "", R::Number, K::Analytic, F::Named, "dense_rank"},
    {"EXP", 1, 1, "N", R::Number, K::Scalar, F::Named, "exp"},
    {"EXTRACT", 1, 1, "D", R::Number, K::Scalar, F::Extract, "zdb_extract"},
    {"FIRST_VALUE", 1, 1, "A", R::First, K::Analytic, F::Named, "first_value"},
    {"FLOOR", 1, 1, "N", R::Number, K::Scalar, F::Named, "floor"},
    {"GREATEST", 1, kAny, "A", R::First, K::Scalar, F::Greatest, "greatest"},
    {"INITCAP", 1, 1, "T", R::Text, K::Scalar, F::Named, "initcap"},
    {"INSTR", 2, 4, "TTN", R::Number, K::Scalar, F::Named, "instr"},
    {"LAG", 1, 3, "AN1", R::First, K::Analytic, F::Named, "lag"},
    {"LAST_DAY", 1, 1, "D", R::Date, K::Scalar, F::Named, "last_day"},
    {"LAST_VALUE", 1, 1, "A", R::First, K::Analytic, F::Named, "last_value"},
    {"LEAD", 1, 3, "AN1", R::First, K::Analytic, F::Named, "lead"},
    {"LEAST", 1, kAny, "A", R::First, K::Scalar, F::Greatest, "least"},
    {"LENGTH", 1, 1, "T", R::Number, K::Scalar, F::Named, "length"},
    {"LISTAGG", 1, 2, "TM", R::Text, K::Aggregate, F::Listagg, "zdb_listagg"},
    {"LN", 1, 1, "N", R::Number, K::Scalar, F::Named, "ln"},
    {"LOG", 2, 2, "NN", R::Number, K::Scalar, F::Named, "log"},
    {"LOWER", 1, 1, "T", R::Text, K::Scalar, F::Named, "lower"},
    {"LPAD", 2, 3, "TNT", R::Text, K::Scalar, F::Named, "lpad"},
    {"LTRIM", 1, 2, "TT", R::Text, K::Scalar, F::Named, "ltrim"},
    {"MAX", 1, 1, "A", R::First, K::Aggregate, F::Named, "max"},
    {"MEDIAN", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"MIN", 1, 1, "A", R::First, K::Aggregate, F::Named, "min"},
    {"MOD", 2, 2, "NN", R::Number, K::Scalar, F::Named, "mod"},
    {"MONTHS_BETWEEN", 2, 2, "DD", R::Number, K::Scalar, F::Named, "months_between"},
    {"NEXT_DAY", 2, 2, "DM", R::Date, K::Scalar, F::Named, "next_day"},
    {"NTH_VALUE", 2, 2, "AN", R::First, K::Analytic, F::Named, "nth_value"},
    {"NTILE", 1, 1, "N", R::Number, K::Analytic, F::Named, "ntile"},
    {"NULLIF", 2, 2, "ES", R::First, K::Scalar, F::Named, "nullif"},
    {"NVL", 2, 2, "A1", R::First, K::Scalar, F::Nvl, nullptr},
    {"NVL2", 3, 3, "AA2", R::Second, K::Scalar, F::Nvl2, nullptr},
    {"PERCENT_RANK", 0, 0, "", R::Number, K::Analytic, F::Named, "percent_rank"},
    {"POWER", 2, 2, "NN", R::Number, K::Scalar, F::Named, "power"},
    {"RANK", 0, 0, "", R::Number, K::Analytic, F::Named, "rank"},
    {"REGEXP_COUNT", 2, 4, "TMNM", R::Number, K::Scalar, F::Named, "regexp_count"},
    {"REGEXP_INSTR", 2, 7, "TMNNNMN", R::Number, K::Scalar, F::Named, "regexp_instr"},
    {"REGEXP_LIKE", 2, 3, "TMM", R::Untold, K::Scalar, F::Named, "regexp_like"},
    {"REGEXP_REPLACE", 2, 6, "TMTNNM", R::Text, K::Scalar, F::Named, "regexp_replace"},
    {"REGEXP_SUBSTR", 2, 6, "TMNNMN", R::Text, K::Scalar, F::Named, "regexp_substr"},
    {"REPLACE", 2, 3, "TTT", R::Text, K::Scalar, F::Named, "replace"},
    {"ROUND", 1, 2, "AA", R::First, K::Scalar, F::Named, "round"},
    {"ROW_NUMBER", 0, 0, "", R::Number, K::Analytic, F::Named, "row_number"},
    {"RPAD", 2, 3, "TNT", R::Text, K::Scalar, F::Named, "rpad"},
    {"RTRIM", 1, 2, "TT", R::Text, K::Scalar, F::Named, "rtrim"},
    {"SIGN", 1, 1, "N", R::Number, K::Scalar, F::Named, "sign"},
    {"SQRT", 1, 1, "N", R::Number, K::Scalar, F::Named, "sqrt"},
    {"STDDEV", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"STDDEV_POP", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"STDDEV_SAMP", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"SUBSTR", 2, 3, "TNN", R::Text, K::Scalar, F::Named, "substr"},
    {"SUM", 1, 1, "N", R::Number, K::Aggregate, F::Named, "sum"},
    {"SYSDATE", 0, 0, "", R::Date, K::Scalar, F::Bare, "zdb_sysdate"},
    {"TO_CHAR", 1, 2, "AM", R::Text, K::Scalar, F::Named, "to_char"},
    {"TO_DATE", 1, 2, "AM", R::Date, K::Scalar, F::Named, "to_date"},
    {"TO_NUMBER", 1, 2, "AM", R::Number, K::Scalar, F::Named, "to_number"},
    {"TRANSLATE", 3, 3, "TTT", R::Text, K::Scalar, F::Named, "translate"},
    {"TRIM", 1, 1, "T", R::Text, K::Scalar, F::Trim, "trim"},
    {"TRUNC", 1, 2, "AA", R::First, K::Scalar, F::Named, "trunc"},
    {"UPPER", 1, 1, "T", R::Text, K::Scalar, F::Named, "upper"},
    {"USER", 0, 0, "", R::Text, K::Scalar, F::Bare, "zdb_user"},
    {"VARIANCE", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"VAR_POP", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
    {"VAR_SAMP", 1, 1, "N", R::Number, K::Aggregate, F::Missing, nullptr},
};

const HelperRow kHelpers[] = {
    {"zdb_add", 2, 2, true},
    {"zdb_sub", 2, 2, true},
    {"zdb_mul", 2, 2, true},
    {"zdb_div", 2, 2, true},
    {"zdb_concat", kAny, kAny, true},
    {"zdb_trim_from", 3, 3, true},
    {"zdb_nls_number", 1, 1, true},
    {"zdb_nls_date", 1, 1, true},
    {"zdb_date_literal", 2, 2, true},
    {"zdb_cast_number", 3, 3, true},
    {"zdb_cast_text", 4, 4, true},
    {"zdb_cast_date", 1, 1, true},
    {"zdb_greatest_date", kAny, kAny, true},
    {"zdb_least_date", kAny, kAny, true},
    {"zdb_rownum_rows", 2, 2, true},
    {"zdb_extract", 2, 2, true},
    {"zdb_date_text", 1, 1, true},
    {"zdb_rowid", 1, 1, true},
    {"zdb_unstored_date", 1, 1, true},
    {"zdb_nextval", 1, 1, false},
    {"zdb_currval", 1, 1, false},
    // SQLite's own, redone so that an interactive statement's limits hold inside them.
    {"hex", 1, 1, true},
    {"like", 2, 3, true},
};

// The rows by their first letter: the writer asks of every called name.
struct ByLetter {
  std::array<std::vector<const FunctionRow*>, 27> rows;
  ByLetter() {
    for (const FunctionRow& f : kServerFunctions)
      rows[size_t(f.name[0] - 'A')].push_back(&f);
  }
};

const ByLetter& byLetter() {
  static const ByLetter b;
  return b;
}

}  // namespace

std::span<const FunctionRow> functionTable() {
  return kServerFunctions;
}

std::span<const HelperRow> helperFunctions() {
  return kHelpers;
}

const FunctionRow* findFunction(const Token& name) {
  if (name.kind != TokKind::Ident || name.text.isEmpty()) return nullptr;
  const char16_t c = name.text[0].unicode() & ~char16_t(0x20);
  if (c < u'A' || c > u'Z') return nullptr;
  for (const FunctionRow* f : byLetter().rows[c - u'A'])
    if (name.is(f->name)) return f;
  return nullptr;
}

const FunctionRow* findFunction(const QString& upperName) {
  static const QHash<QString, const FunctionRow*> rows = [] {
    QHash<QString, const FunctionRow*> h;
    for (const FunctionRow& f : kServerFunctions)
      h.insert(QLatin1String(f.name), &f);
    return h;
  }();
  return rows.value(upperName, nullptr);
}

char argumentType(const FunctionRow& f, int k) {
  const qsizetype n = qstrlen(f.args);
  if (n == 0) return 'A';
  return f.args[std::min<qsizetype>(k, n - 1)];
}

unsigned textArguments(const FunctionRow& f) {
  unsigned bits = 0;
  for (int k = 0; f.args[k]; ++k)
    if (f.args[k] == 'T') bits |= 1u << k;
  return bits;
}

QStringList functionNames() {
  QStringList out;
  for (const FunctionRow& f : kServerFunctions)
    out << QLatin1String(f.name);
  return out;
}

QStringList computedFunctionNames() {
  QStringList out;
  for (const FunctionRow& f : kServerFunctions)
    if (f.form != CallForm::Missing) out << QLatin1String(f.name);
  return out;
}

bool takesArguments(const FunctionRow& f, int n) {
  return n >= f.minArgs && (f.maxArgs == kAnyCount || n <= f.maxArgs);
}

void wrongArgumentCount(const FunctionRow& f) {
  throw serverError(ServerError::InvalidArgumentCount,
                    QStringLiteral(" (%1)").arg(QLatin1String(f.name)));
}

}  // namespace zdb
