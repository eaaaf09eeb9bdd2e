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

// Reads the query, INSERT, UPDATE, DELETE or CREATE, DROP, ALTER [b, e) of toks into *tree, types
// it, and raises what the server raises before running it: a column neither grouped nor aggregated
// in a grouped query (ORA-00979) or beside an aggregate without GROUP BY (ORA-00937), a CASE or
// COALESCE of values of different types, an NVL, NVL2 or DECODE value the first one's type
// cannot take (ORA-00932). What the tree does not read is refused: a construct of another
// dialect by its name (ORA-03001), a missing expression (ORA-00936), anything else as text after
// the statement (ORA-00933).
void checkQuery(const std::vector<Token>& toks, int b, int e, const TableColumns& columns,
                SqlTree& tree);

// The statement [b, e) of toks read into *tree (SqlReader.cpp), unchecked: its query (of an INSERT,
// UPDATE or DELETE, the block over its table), or the server's refusal of what is not read.
const Query* readStatement(const std::vector<Token>& toks, int b, int e, SqlTree& tree);

// A block's procedure call, read whole as one expression into *tree.
void readCall(const std::vector<Token>& toks, SqlTree& tree);

}  // namespace zdb
