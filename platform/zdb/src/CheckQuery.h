#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "zdb/SqlLexer.h"

// A query read into a tree whose expressions carry the server's types (NUMBER, VARCHAR2/CHAR,
// DATE) through subqueries, WITH queries, unions and aliases; on it the rules the server
// checks before it runs a query are checked.
namespace zdb {

enum class SqlType { Unknown, Number, Text, Date };

// The columns of a table or view (upper-case name, without schema) with their types; nullptr
// for a name the database does not have.
using TableColumns = std::function<const QHash<QString, SqlType>*(const QString& upperTable)>;

// The statement's tokens the tree tells the translator of, besides the columns' types.
struct TreeMarks {
  std::vector<char> scalar;      // the '(' of a subquery standing for a value
  std::vector<char> assignment;  // the '=' of an UPDATE's SET
  // A chain of '||', '+' and '-' holding a '||': at its first token, the token after it (-1
  // elsewhere); link marks the binary '+', '-' and '||' of every chain (a sign is no link).
  std::vector<int> chainEnd;
  std::vector<char> link;
  // An ORDER BY's keys: at its BY, the token after the last key; at each key's first token, the
  // token after its expression (before ASC, DESC, NULLS).
  std::vector<int> orderBy;
  // A query block's WHERE: at the WHERE, the token after its condition; at the first token of
  // each condition joined there by a top AND (those of an AND in parentheses too), its end.
  std::vector<int> where;
  // At the first token of an NVL, NVL2 or DECODE value of another type than the one the call
  // gives: that type | the value's own << 3 (SqlType), the server's implicit conversion.
  std::vector<char> convert;
};

// Reads the query, INSERT, UPDATE or DELETE [b, e) of toks and raises what the server raises
// before running it: a column neither grouped nor aggregated in a grouped query (ORA-00979) or
// beside an aggregate without GROUP BY (ORA-00937), a CASE or COALESCE of values of different
// types, an NVL, NVL2 or DECODE value the first one's type cannot take (ORA-00932). What the tree
// does not read is refused: a construct of another dialect by its name (ORA-03001), a missing
// expression (ORA-00936), anything else as text after the statement (ORA-00933). *types gets, at
// the last token of each column reference, the type of the column it names (Unknown where the tree
// cannot tell). *marks gets the subqueries standing for a value and the assignments of an UPDATE.
void checkQuery(const std::vector<Token>& toks, int b, int e, const TableColumns& columns,
                std::vector<SqlType>* types = nullptr, TreeMarks* marks = nullptr);

// The chains of a statement the tree does not read, into marks.chainEnd and marks.link.
void markChains(const std::vector<Token>& toks, TreeMarks& marks);

}  // namespace zdb
