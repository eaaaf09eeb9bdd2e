#include "DateUnits.h"

namespace zdb {

namespace {

struct TextFunction {
  const char* name;
  unsigned arguments;  // bit k: argument k is text
};

const TextFunction kTextFunctions[] = {
    {"LENGTH", 1},        {"SUBSTR", 1},       {"INSTR", 3},          {"LPAD", 5},
    {"RPAD", 5},          {"UPPER", 1},        {"LOWER", 1},          {"INITCAP", 1},
    {"TRIM", 1},          {"LTRIM", 3},        {"RTRIM", 3},          {"REPLACE", 7},
    {"CONCAT", 3},        {"TRANSLATE", 7},    {"ASCII", 1},          {"REGEXP_LIKE", 1},
    {"REGEXP_SUBSTR", 1}, {"REGEXP_INSTR", 1}, {"REGEXP_REPLACE", 5}, {"REGEXP_COUNT", 1},
};

}  // namespace

unsigned DateUnits::textArguments(const Token& name) {
  if (name.kind != TokKind::Ident) return 0;
  for (const TextFunction& f : kTextFunctions)
    if (name.is(f.name)) return f.arguments;
  return 0;
}

}  // namespace zdb
