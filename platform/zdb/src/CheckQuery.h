#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "SqlTree.h"
#include "zdb/SqlLexer.h"

// A statement read into its typed tree (SqlTree.h), on which the rules the server checks
// before it runs a query are checked.
namespace zdb {

// The columns of a table or view (upper-case name, without schema) with their types; nullptr
// for a name the database does not have.
using TableColumns = std::function<const QHash<QString, SqlType>*(const QString& upperTable)>;

// What the tree tells the writer of the statement's clauses, by token.
struct TreeMarks {
  std::vector<char> scalar;  // the '(' of a subquery standing for a value
  // An ORDER BY's keys: at its BY, the token after the last key; at each key's first token, the
  // token after its expression (before ASC, DESC, NULLS).
  std::vector<int> orderBy;
  // A query block's WHERE: at the WHERE, the token after its condition; at the first token of
  // each condition joined there by a top AND (those of an AND in parentheses too), its end.
  std::vector<int> where;
};

// Reads the query, INSERT, UPDATE, DELETE or CREATE, DROP, ALTER [b, e) of toks into *tree, types
// it, and raises what the server raises before running it: a column neither grouped nor aggregated
// in a grouped query (ORA-00979) or beside an aggregate without GROUP BY (ORA-00937), a CASE or
// COALESCE of values of different types, an NVL, NVL2 or DECODE value the first one's type
// cannot take (ORA-00932). What the tree does not read is refused: a construct of another
// dialect by its name (ORA-03001), a missing expression (ORA-00936), anything else as text after
// the statement (ORA-00933).
void checkQuery(const std::vector<Token>& toks, int b, int e, const TableColumns& columns,
                SqlTree& tree, TreeMarks& marks);

// A block's procedure call, read whole as one expression into *tree.
void readCall(const std::vector<Token>& toks, SqlTree& tree);

}  // namespace zdb
