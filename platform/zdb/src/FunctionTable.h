#pragma once

#include <span>

#include <QString>

#include "zdb/SqlLexer.h"

// The server's functions the engine has, one row each: what the tree types and checks, what the
// writer writes for SQLite and what the registry registers all read these rows.
namespace zdb {

// The type of a call's value.
enum class ResultRule : unsigned char {
  Number,
  Text,
  Date,
  First,        // its first argument of a known type (MIN, NVL, COALESCE, ROUND of a date, ...)
  Second,       // its second argument's, else its third's (NVL2)
  FirstResult,  // its first result's, VARCHAR2 where that is NULL (DECODE)
  Named,        // the type it names (CAST ... AS type)
  Untold,       // not known to the tree
};

enum class FunctionKind : unsigned char {
  Scalar,
  Aggregate,  // also analytic with OVER
  Analytic,   // only with OVER
};

// How a call is written for SQLite.
enum class CallForm : unsigned char {
  Named,     // the row's SQLite function with the same arguments
  Bare,      // a value without parentheses (USER, SYSDATE): the row's SQLite function of none
  Nvl,       // ifnull of the converted values
  Nvl2,      // CASE on its first value
  Decode,    // CASE of its searches
  Concat,    // zdb_concat
  Greatest,  // after a date, the row's SQLite function on dates (zdb_greatest_date, ...)
  Listagg,   // zdb_listagg, WITHIN GROUP's keys after the values
  Trim,      // [LEADING | TRAILING | BOTH] [c] FROM s: zdb_trim_from
  Extract,   // field FROM d: zdb_extract
  Cast,      // x AS type: zdb_cast_number, zdb_cast_text, zdb_cast_date
  Missing,   // the server has it, the engine does not: refused by its name
};

constexpr signed char kAnyCount = -1;

struct FunctionRow {
  const char* name;              // the server's, upper case
  signed char minArgs, maxArgs;  // maxArgs kAnyCount: no bound
  // What the server makes of each argument, one letter a position, the last repeating:
  //   N a number, T a text (a date given is its text in the session's format), M a format model,
  //   pattern or option (text, read as written), A as the call's rule says, 1 converted to the
  //   first argument's type, 2 to the second's, S one type with the other S and E arguments (a
  //   date beside a number or a text is ORA-00932), E as S and never the literal NULL.
  const char* args;
  ResultRule result;
  FunctionKind kind;
  CallForm form;
  const char* sqlite;  // the function SQLite runs; nullptr where the form writes its own
};

// Every row, in the order of their names.
std::span<const FunctionRow> functionTable();

// The row of a function the server has, or nullptr: a name outside the table is no function of
// the server the engine knows (ORA-00904).
const FunctionRow* findFunction(const Token& name);
const FunctionRow* findFunction(const QString& upperName);

// The letter of argument k (from 0).
char argumentType(const FunctionRow& f, int k);
// Bit k: argument k is read as text, so a date there is the session's text of it.
unsigned textArguments(const FunctionRow& f);
// Whether n arguments are a call of f; ORA-00909 naming it when not.
bool takesArguments(const FunctionRow& f, int n);
[[noreturn]] void wrongArgumentCount(const FunctionRow& f);

// The engine's own SQLite functions the writer calls (zdb_add, ...) or that stand in for SQLite's
// (like, hex): none is the server's, so no statement may name one.
struct HelperRow {
  const char* name;
  signed char minArgs, maxArgs;
  bool pure;  // no side effect: deterministic within a statement, allowed in interactive ones
};
std::span<const HelperRow> helperFunctions();

}  // namespace zdb
