#pragma once

#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// A statement read into a tree: each expression a node that knows its tokens and, once the
// tree is checked, the server's type (NUMBER, VARCHAR2/CHAR, DATE) of its value.
namespace zdb {

enum class SqlType { Unknown, Number, Text, Date };

struct Query;
struct FunctionRow;

struct Node {
  enum Kind { Literal, Param, Column, Call, Unary, Binary, Case, Subquery, Star, Other } kind;
  mutable QString name;       // Column: the column (read when asked); Call: the function
  mutable QString qualifier;  // Column: the table or alias before it
  // Binary: '=' a comparison, '|' ||, 'A' AND, 'O' OR, 'L' LIKE, 'B' BETWEEN, 'N' IN, 'I' IS
  // NULL, else the arithmetic sign; Unary: '!' NOT, 'E' EXISTS, else the sign.
  char16_t op = 0;
  int opAt = -1;         // Binary, Unary: the operator's token (IS, LIKE, BETWEEN, IN, NOT...)
  bool negated = false;  // NOT IN, NOT LIKE, NOT BETWEEN, IS NOT NULL
  int parens = 0;        // the parentheses written around it
  const FunctionRow* function = nullptr;  // Call: its row of the table of functions
  // LIKE: subject, pattern and its ESCAPE; BETWEEN: subject and bounds; IN: subject and list.
  std::vector<Node*> kids;
  SqlType literal = SqlType::Unknown;
  bool aggregate = false;  // an aggregate call, not a window
  bool window = false;
  bool rangeKey = false;  // the one ORDER BY key of a window whose RANGE has an offset
  Query* query = nullptr;
  std::vector<Node*> over;  // a window's PARTITION BY and ORDER BY keys, WITHIN GROUP's keys
  int b = -1, e = -1;       // its tokens, without its parentheses
  int at = -1;              // Column: its last token
  int writes = -1;          // a value an INSERT or UPDATE writes: its column in SqlTree::written
  int height = 1;           // the nodes nested in it, itself and its subqueries' included
  // Set when the tree is checked: the value's type, and the server's implicit conversion of
  // an NVL, NVL2 or DECODE value (the type wanted | the value's own << 3).
  mutable SqlType type = SqlType::Unknown;
  mutable bool typed = false;
  mutable char convert = 0;
};

struct FromItem {
  QString table;      // upper case, without schema
  QString written;    // as the statement names it, schema included
  bool rows = false;  // rows of unknown columns: a table function's, a recursive query's own
  QString alias;
  Query* sub = nullptr;
  mutable const QHash<QString, SqlType>* columns = nullptr;  // the table's, once looked up
  mutable bool looked = false;
};

struct Select {
  std::vector<std::pair<Node*, QString>> items;  // expression, name it gives
  std::vector<FromItem> from;
  std::vector<Node*> conditions;  // WHERE, ON, HAVING
  std::vector<Node*> groupBy;
  Node* having = nullptr;
  const Select* outer = nullptr;
  const QHash<QString, Query*>* with = nullptr;
  int at = -1;  // its SELECT's token
  // Set when checked: the aggregates inside the list's aggregates (max(count(*))), computed per
  // group before the outer ones are computed over the groups.
  mutable std::vector<const Node*> nested;
};

struct Query {
  std::vector<Select*> blocks;
  std::vector<Node*> orderBy;  // its keys, read in its last block's scope
  int depth = 1;               // the queries it reads through, itself included
};

// The type the server gives n, leaf giving that of each column and subquery it holds (which
// only the query around knows).
SqlType typeOf(const Node* n, const std::function<SqlType(const Node*)>& leaf);

// The nodes of one statement, found by their tokens.
class SqlTree {
 public:
  std::deque<Node> nodes;
  std::deque<Select> selects;
  std::deque<Query> queries;
  std::deque<QHash<QString, Query*>> withs;
  // The table an INSERT or UPDATE writes (upper case, without schema) and the columns its
  // values go into (upper case; an INSERT without a list: empty, the table's in order).
  QString writtenTable;
  const Query* top = nullptr;  // the statement's query, once read
  std::vector<QString> written;

  // Once read: every node found by its first token.
  void index();
  // The outermost node read from the tokens at b that ends at e or before, or nullptr.
  const Node* at(int b, int e) const;

 private:
  std::vector<std::pair<int, const Node*>> byStart_;  // by first token, the longest first
};

}  // namespace zdb
