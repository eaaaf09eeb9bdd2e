#include "DateUnits.h"

#include "KeywordSet.h"

namespace zdb {

namespace {

bool isSign(const Token& t) {
  return t.punct(u'+') || t.punct(u'-');
}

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

bool DateUnits::mayBeDate(int b, int e) const {
  // A sum or difference may be a date when one of its terms may: the value decides when it is
  // run (date - date is a number).
  const auto endsOperand = [](const Token& t) {
    return t.kind == TokKind::Ident || t.kind == TokKind::QIdent || t.kind == TokKind::Number ||
           t.kind == TokKind::String || t.kind == TokKind::Param || t.punct(u')');
  };
  int term = b;
  for (int i = b; i < e; i = t_[i].punct(u'(') ? match_[i] + 1 : i + 1) {
    if (i > term && isSign(t_[i]) && endsOperand(t_[i - 1])) {
      if (operandMayBeDate(term, i)) return true;
      term = i + 1;
    }
  }
  return operandMayBeDate(term, e);
}

bool DateUnits::operandMayBeDate(int b, int e) const {
  while (b < e && isSign(t_[b]))
    ++b;
  if (b >= e) return false;
  const Token& tk = t_[b];
  if (tk.punct(u'(')) return match_[b] + 1 == e && mayBeDate(b + 1, match_[b]);
  if (tk.kind != TokKind::Ident && tk.kind != TokKind::QIdent) return false;
  if (tk.is("DATE") && e == b + 2 && t_[b + 1].kind == TokKind::String) return true;
  if (tk.is("CASE")) {
    // Any result of the CASE.
    int depth = 0;
    for (int i = b; i < e; i = t_[i].punct(u'(') ? match_[i] + 1 : i + 1) {
      if (t_[i].is("CASE")) ++depth;
      if (t_[i].is("END")) --depth;
      if (depth != 1 || !(t_[i].is("THEN") || t_[i].is("ELSE"))) continue;
      int end = i + 1, inner = 0;
      for (; end < e; end = t_[end].punct(u'(') ? match_[end] + 1 : end + 1) {
        if (t_[end].is("CASE")) ++inner;
        if (inner == 0 && (t_[end].is("WHEN") || t_[end].is("ELSE") || t_[end].is("END"))) break;
        if (t_[end].is("END")) --inner;
      }
      if (mayBeDate(i + 1, end)) return true;
    }
    return false;
  }
  int j = b + 1;
  while (j + 1 < e && t_[j].punct(u'.') &&
         (t_[j + 1].kind == TokKind::Ident || t_[j + 1].kind == TokKind::QIdent))
    j += 2;
  if (j == e) {
    const Token& last = t_[e - 1];
    if (j == b + 1 && last.is("SYSDATE")) return true;
    if (types_ && (*types_)[e - 1] != SqlType::Unknown) return (*types_)[e - 1] == SqlType::Date;
    return dateColumn_ &&
           dateColumn_(last.kind == TokKind::QIdent ? last.value() : upperName(last.text));
  }
  if (j == b + 1 && t_[j].punct(u'(') && match_[j] + 1 == e) return callMayBeDate(tk, j);
  return false;
}

std::vector<std::pair<int, int>> DateUnits::arguments(int open) const {
  std::vector<std::pair<int, int>> out;
  const int close = match_[open];
  int start = open + 1;
  for (int i = start; i <= close && start < close;
       i = (i < close && t_[i].punct(u'(')) ? match_[i] + 1 : i + 1) {
    if (i == close || t_[i].punct(u',')) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  return out;
}

bool DateUnits::callMayBeDate(const Token& name, int open) const {
  for (const char* f : {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"})
    if (name.is(f)) return true;
  if (name.is("CAST")) {
    // The type after the last AS at the top of the call.
    int type = -1;
    for (int i = open + 1; i < match_[open]; i = t_[i].punct(u'(') ? match_[i] + 1 : i + 1)
      if (t_[i].is("AS")) type = i + 1;
    return type > 0 && type < match_[open] && (t_[type].is("DATE") || t_[type].is("TIMESTAMP"));
  }
  const auto args = arguments(open);
  const auto arg = [&](size_t k) {
    return k < args.size() && mayBeDate(args[k].first, args[k].second);
  };
  for (const char* f : {"TRUNC", "ROUND", "NVL", "COALESCE", "GREATEST", "LEAST"})
    if (name.is(f)) return arg(0);
  if (name.is("NVL2")) return arg(1) || arg(2);
  if (name.is("DECODE")) {
    for (size_t k = 2; k < args.size(); k += 2)
      if (arg(k)) return true;
    return args.size() > 3 && args.size() % 2 == 0 && arg(args.size() - 1);
  }
  return false;
}

}  // namespace zdb
