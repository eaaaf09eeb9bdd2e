#pragma once

#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// A statement read into a tree: each expression a node, each clause a member of its query, block
// or statement, each knowing the tokens it was read from and, once the tree is checked, the
// server's type (NUMBER, VARCHAR2/CHAR, DATE) of its value. The SQLite text is written from the
// tree alone.
namespace zdb {

enum class SqlType { Unknown, Number, Text, Date };

struct Query;
struct FunctionRow;
struct ServerFunction;
struct Window;

struct Node {
  enum Kind {
    Literal,   // a number, a text, NULL, DATE 'YYYY-MM-DD'
    Param,     // :name
    Column,    // a name, dotted or not: a column, a pseudo-column, a sequence, a server value
    Call,      // f(args): kids are its arguments
    Unary,     // NOT, EXISTS, a sign
    Binary,    // see op
    Case,      // kids: the subject (a Literal of no token where none), WHEN/THEN pairs, ELSE
    Subquery,  // (query)
    Star,      // * or alias.*
    List,      // (a, b, ...) after IN
    Cast,      // CAST(x AS type): kids {x}
    Extract,   // EXTRACT(field FROM d): kids {d}, name the field
    Trim,      // TRIM([side] [c] FROM s): kids {s, c}, name the side
  } kind;
  mutable QString name;       // Column: the column (read when asked); Call: the function
  mutable QString qualifier;  // Column: the table or alias before it
  // Binary: '=' a comparison, '|' ||, 'A' AND, 'O' OR, 'L' LIKE, 'B' BETWEEN, 'N' IN, 'I' IS
  // NULL, else the arithmetic sign; Unary: '!' NOT, 'E' EXISTS, else the sign.
  char16_t op = 0;
  int opAt = -1;         // Binary, Unary: the operator's token (IS, LIKE, BETWEEN, IN, NOT...)
  bool negated = false;  // NOT IN, NOT LIKE, NOT BETWEEN, IS NOT NULL
  int parens = 0;        // the parentheses written around it
  const FunctionRow* function = nullptr;   // Call: its row of the table of functions
  const ServerFunction* server = nullptr;  // Call, Column: the server object it names
  // LIKE: subject, pattern and its ESCAPE; BETWEEN: subject and bounds; IN: subject and list.
  std::vector<Node*> kids;
  SqlType literal = SqlType::Unknown;  // Literal, Cast, Extract, Trim: the type of its value
  bool aggregate = false;              // an aggregate call, not a window
  bool window = false;
  bool distinct = false;   // Call: an aggregate of the distinct values
  bool rangeKey = false;   // the one ORDER BY key of a window whose RANGE has an offset
  bool scalar = false;     // Subquery: a value of its own (not the list of IN or EXISTS)
  bool outerJoin = false;  // Column: marked by (+)
  Query* query = nullptr;
  const Window* overClause = nullptr;  // Call: its OVER (...)
  const Window* within = nullptr;      // Call: its WITHIN GROUP (ORDER BY ...)
  std::vector<Node*> over;  // a window's PARTITION BY and ORDER BY keys, WITHIN GROUP's keys
  // Cast: the type it names: 'N' a number of precision and scale (-1: NUMBER alone), 'T' a text of
  // `length` characters, blank-padded with `pad`, 'D' a date.
  char castTo = 0;
  int precision = -1, scale = -1;
  int length = 0;
  bool pad = false;
  int b = -1, e = -1;  // its tokens, without its parentheses
  int at = -1;         // Column: its last token
  int writes = -1;     // a value an INSERT or UPDATE writes: its column in SqlTree::written
  int height = 1;      // the nodes nested in it, itself and its subqueries' included
  // Set when the tree is checked: the value's type, and the server's implicit conversion of an
  // argument (of NVL, NVL2, DECODE, LAG's default: the type wanted | the value's own << 3).
  mutable SqlType type = SqlType::Unknown;
  mutable bool typed = false;
  mutable char convert = 0;
};

// An ORDER BY key: its expression, its direction, where its empty values go ('F' first, 'L' last,
// 0 where the statement does not say).
struct SortKey {
  Node* key = nullptr;
  bool desc = false;
  char nulls = 0;  // 'F' or 'L' as written, 0 where the key does not say
  // Where its NULLs go: the server's are last ascending and first descending.
  char nullsAt() const { return nulls ? nulls : desc ? 'F' : 'L'; }
};

// OVER (PARTITION BY ... ORDER BY ... frame), or WITHIN GROUP (ORDER BY ...).
struct Window {
  struct Bound {
    enum Kind : char { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing };
    Kind kind = CurrentRow;
    Node* offset = nullptr;  // Preceding, Following
  };
  std::vector<Node*> partition;
  std::vector<SortKey> order;
  char unit = 0;  // the frame's: 'R' ROWS, 'G' RANGE, 0 none
  bool between = false;
  Bound start, end;
};

struct FromItem {
  QString table;      // upper case, without schema
  QString written;    // as the statement names it, schema included
  bool rows = false;  // rows of unknown columns: a table function's, a recursive query's own
  QString alias;
  Query* sub = nullptr;
  mutable const QHash<QString, SqlType>* columns = nullptr;  // the table's, once looked up
  mutable bool looked = false;
  // How it joins the items before it: ',' a list, 'J' [INNER] JOIN, 'L' LEFT, 'R' RIGHT, 'F' FULL,
  // 'C' CROSS; 0 the first.
  char join = 0;
  Node* on = nullptr;
  std::vector<int> usingColumns;  // USING's columns, by token
  Node* call = nullptr;           // table(f(...)): the call
  int nameAt = -1;                // the table's own name (without schema), by token
  int aliasAt = -1;               // its alias, by token
};

struct Select {
  std::vector<std::pair<Node*, QString>> items;  // expression, name it gives
  std::vector<char> aliased;                     // each item's: named by the statement
  std::vector<QString> headings;  // an unnamed value's: its text as written, blanks left out
  std::vector<FromItem> from;
  std::vector<Node*> conditions;  // WHERE, ON, HAVING, the values written: each walked once
  Node* where = nullptr;
  std::vector<Node*> groupBy;
  bool grandTotal = false;  // GROUP BY () among its keys
  Node* having = nullptr;
  bool distinct = false;
  const Select* outer = nullptr;
  const QHash<QString, Query*>* with = nullptr;
  int at = -1;  // its SELECT's token
  // Set when checked: the aggregates inside the list's aggregates (max(count(*))), computed per
  // group before the outer ones are computed over the groups.
  mutable std::vector<const Node*> nested;
};

// A query: its WITH queries, its blocks joined by set operators, its ORDER BY.
struct Query {
  struct Named {
    int nameAt;
    std::vector<int> columns;  // by token
    Query* query;
  };
  // A block, or a query in parentheses, after the set operator that joins it to those before: 0
  // the first, 'U' UNION, 'A' UNION ALL, 'I' INTERSECT, 'M' MINUS.
  struct Term {
    char op = 0;
    Select* select = nullptr;
    Query* inner = nullptr;
  };
  std::vector<Named> with;
  std::vector<Term> terms;
  std::vector<Select*> blocks;  // every block, those in parentheses included, in order
  std::vector<SortKey> order;   // its keys, read in its last block's scope
  int depth = 1;                // the queries it reads through, itself included
};

// A constraint of a column or of a table.
struct Constraint {
  enum Kind : char { PrimaryKey, Unique, Check, References } kind = PrimaryKey;
  int nameAt = -1;           // CONSTRAINT name
  std::vector<int> columns;  // a table's constraint: its columns, by token
  Node* check = nullptr;
  FromItem parent;  // References
  std::vector<int> parentColumns;
  char onDelete = 0;  // 'C' CASCADE, 'N' SET NULL
};

// A column of CREATE TABLE or ALTER TABLE ... ADD.
struct ColumnDefinition {
  int nameAt = -1;
  QString type;  // the server's type as SQLite keeps it: NUMBER(10,2), VARCHAR2(40), DATE, ...
  bool blankPadded = false;  // CHAR, NCHAR
  Node* defaultValue = nullptr;
  bool notNull = false;
  std::vector<Constraint> constraints;
};

// CREATE, DROP and ALTER of a table, a view or an index.
struct Definition {
  FromItem named;  // the table, view or index
  bool orReplace = false, unique = false;
  std::vector<ColumnDefinition> columns;  // CREATE TABLE, ALTER TABLE ... ADD
  std::vector<Constraint> constraints;    // the table's
  std::vector<int> names;     // a view's column list; RENAME's old and new names; DROP COLUMN's
  FromItem table;             // an index's table
  std::vector<SortKey> keys;  // an index's
};

// The type the server gives n, leaf giving that of each column and subquery it holds (which
// only the query around knows).
SqlType typeOf(const Node* n, const std::function<SqlType(const Node*)>& leaf);

class SqlTree {
 public:
  enum class Verb {
    None,
    Query,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateTableAs,
    CreateView,
    CreateIndex,
    DropTable,
    DropView,
    DropIndex,
    AlterAdd,
    AlterRename,
    AlterDrop,
    Call,  // a block's procedure call: `call`
  };
  Verb verb = Verb::None;
  std::deque<Node> nodes;
  std::deque<Select> selects;
  std::deque<Query> queries;
  std::deque<QHash<QString, Query*>> withs;
  std::deque<Window> windows;
  // The table an INSERT or UPDATE writes (upper case, without schema) and the columns its
  // values go into (upper case; an INSERT without a list: empty, the table's in order).
  QString writtenTable;
  const Query* top = nullptr;     // the statement's query, once read
  const Query* source = nullptr;  // INSERT ... query: the rows written
  std::vector<QString> written;
  // INSERT, UPDATE, DELETE: the block over the table written, whose first FROM item it is and
  // whose `where` is the statement's; the columns written by token, the values (VALUES, SET).
  Select* dml = nullptr;
  std::vector<int> writtenAt;
  std::vector<Node*> values;
  Definition definition;
  Node* call = nullptr;
};

}  // namespace zdb
