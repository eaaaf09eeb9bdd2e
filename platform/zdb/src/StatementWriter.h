#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "CheckQuery.h"
#include "ServerErrors.h"
#include "SqlTree.h"
#include "Translator.h"
#include "zdb/SqlLexer.h"

// Writes the SQLite text of one statement from its tokens and its tree: each expression the tree
// read from its node (ExpressionWriter.cpp), the calls of the server's functions as SQLite runs
// them (CallWriter.cpp), the clauses and what lies between the expressions token by token
// (StatementWriter.cpp).
namespace zdb {

// ORA-03001 naming what the engine does not do.
[[noreturn]] void unsupported(const QString& what);

class StatementWriter {
 public:
  StatementWriter(const std::vector<Token>& toks, ParamTable& params, const Catalogue& catalogue,
                  const SqlTree* tree, const TreeMarks* marks = nullptr)
      : t_(toks),
        match_(matchParens(toks)),
        params_(params),
        catalogue_(catalogue),
        tree_(tree),
        scalar_(marked(marks ? &marks->scalar : nullptr, toks.size())),
        orderBy_(marks && marks->orderBy.size() == toks.size() ? marks->orderBy
                                                               : std::vector<int>(toks.size(), -1)),
        where_(marks && marks->where.size() == toks.size() ? marks->where
                                                           : std::vector<int>(toks.size(), -1)) {}

  // Any range: a query (with set operators) or an expression list.
  QString range(int b, int e);

  QString expr(int b, int e);

  QStringList numberTexts;  // the literals read as numbers (Translation::numberTexts)
  bool creating = false;    // a CREATE TABLE: CHAR is a column's type

  // numericItems: the blocks' values are read as numbers (the subquery of a number's IN).
  void rangeTo(int b, int e, QString& out, bool numericItems = false);

 private:
  static constexpr int kMaxDepth = 2 * int(kMaxNesting);

  // Past the depth the lexer allows, a statement is refused before the writing runs out of
  // stack (CASE, NOT and signs nest without parentheses).
  struct Deeper {
    explicit Deeper(StatementWriter* t) : t(t) {
      if (++t->depth_ > kMaxDepth) {
        --t->depth_;
        throw serverError(ServerError::Unimplemented,
                          QStringLiteral(": expression nested too deeply"));
      }
    }
    ~Deeper() { --t->depth_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    StatementWriter* t;
  };

  // The clauses, and the tokens between the expressions (StatementWriter.cpp).

  void exprTo(int b, int e, QString& out);

  // [b, e) written: each expression the tree read from its node, what lies between them (the
  // clauses' words, names, calls, parentheses) token by token. self: the node whose own tokens
  // these are.
  void tileTo(int b, int e, QString& out, const Node* self = nullptr);

  // A value an INSERT or UPDATE writes, converted to its column's declared type
  // (WrittenValues.cpp).
  void storedTo(const Node* n, QString& out);

  // The ORDER of an ORDER BY at the top of [b, e), or -1.
  int orderBy(int b, int e) const;

  // The server sorts empty values last ascending and first descending: each key that does not
  // say where they go is told so, since SQLite puts them the other way.
  void orderByTo(int b, int o, int e, QString& out);

  // A window frame at k of RANGE with an offset (n PRECEDING or FOLLOWING).
  bool rangeOffset(int k, int e) const;

  // One token (a name with its call, a parenthesis with its content) as it is written.
  int tokenTo(int i, int e, QString& out, qsizetype start);

  // The tree's marks of the tokens, none where the statement is none the tree reads.
  static std::vector<char> marked(const std::vector<char>* marks, size_t n);

  int next(int i) const { return t_[i].punct("(") ? match_[i] + 1 : i + 1; }

  int findTop(int b, int e, const char* word) const;

  // SELECT ... [FROM ...] [WHERE ...] [rest]
  void selectBlock(int b, int e, QString& out, bool numericItems = false);
  // A block whose list holds aggregates of aggregates: the inner ones computed per group in a
  // derived table, the list over its rows.
  void overGroups(int b, int e, const Select& s, QString& out, bool numericItems);

  // The WHERE's conditions as the tree joins them by AND (also inside parentheses).
  std::vector<const Node*> conditions(int b, int e) const;

  // A column marked by the outer-join operator (+), which the server reads as the last of its
  // tokens.
  bool outerMarked(const Node* n) const;

  // The marked columns of n, in their order; a subquery's are its own.
  void outerMarks(const Node* n, std::vector<const Node*>& out) const;

  // A mark in an operand of OR, or before IN, is the server's ORA-01719.
  void refuseOuterJoinInOr(const Node* n, bool inOr = false) const;

  // Whether n reads ROWNUM itself (a subquery numbers its own rows).
  bool usesRownum(const Node* n) const;

  // A WHERE that numbers its rows: ROWNUM compared with a number or a parameter, in a condition
  // of its own, is the count of rows the rest of the WHERE keeps, taken before any ORDER BY
  // (rownum <= 5 keeps five, rownum = 2 none). The FROM and the other conditions become a
  // subquery with that LIMIT, under the FROM item's name; a parameter's count is taken when the
  // statement runs. False when the WHERE does not use ROWNUM.
  bool rownumWhere(int from, int where, int whereEnd, int e, QString& out, bool outer);

  // How many rows ROWNUM op x (or x op ROWNUM) lets through: for a number, the least of it and
  // *limit; for a parameter, the SQL that counts them, added to `bound`.
  void rownumLimit(const Node* c, double* limit, QStringList* bound);

  int restStart(int from, int e) const;

  void rest(int b, int e, QString& out);

  QString space(int i) const { return t_[i].spaceBefore ? QStringLiteral(" ") : QString(); }

  QString selectList(int b, int e, bool numericItems = false);

  // The end of a select item's expression, before its alias.
  int itemEnd(int b, int e) const;

  // One value of a number's IN subquery, read as a number (its alias means nothing there).
  QString numberItem(int b, int e);

  // One select item; an expression without alias gets the server's column name.
  QString item(int b, int e);

  // The expressions the tree read (ExpressionWriter.cpp).

  // The server's arithmetic, concatenation and comparisons on a node the tree read, each
  // operand as its type and the other side's want it.
  QString written(const Node* n);

  // An operand with the parentheses written around it.
  QString operand(const Node* x);

  // Dates and days, division by zero refused, a text read by the session's number format.
  QString arithmetic(const char* fn, const Node* n);

  // The server's || skips NULLs and writes numbers as it writes them everywhere else, dates by
  // the session's format.
  QString concatenation(const Node* n);

  // A value met by text: a date is written by the session's date format.
  QString asText(const Node* x);

  // x, written text, as the other side's type reads it: a text is read as a number by a number
  // (ORA-01722 where it holds none) and as a date by a date, a text literal also by a value that
  // may be a date when it reads as one (the value decides when it is run).
  QString compared(const Node* x, const QString& text, SqlType other, const QString& otherText);

  QString comparison(const Node* n);

  // A date is matched as the session writes it (a number the engine's LIKE writes itself).
  QString like(const Node* n);

  // The subject of BETWEEN or IN: a text met by numbers is read as a number (type becomes one).
  QString subjectText(const Node* subject, bool byNumbers, SqlType& type);

  QString between(const Node* n);

  // Each value of the list compared with the subject as one comparison would; the values of a
  // subquery are read as numbers by a number.
  QString in(const Node* n);

  // A value that is a number by its type, a text literal being none.
  bool numberValue(const Node* x) const { return !textLiteral(x) && typeOf(x) == SqlType::Number; }

  bool textLiteral(const Node* x) const;

  // A text literal that reads as a date ('31/01/2026', '2026-01-31 10:00').
  bool isDateText(const Node* x) const;

  // The node's type as the tree gave it; where the tree could not tell a column's, by what its
  // name is wherever the database declares it.
  SqlType typeOf(const Node* x) const;

  // The node the tree read from exactly [b, e), parentheses around it aside; nullptr for none.
  const Node* nodeOf(int b, int e) const;

  bool mayBeDate(int b, int e) const;

  // What the translator writes for a token stays apart from the word written before it
  // (BETWEEN'1' is BETWEEN to_number('1'), not one word).
  static void keepApart(QString& out, QStringView piece);

  // X'..' is SQLite's blob literal, which reaches it as written (the system's own statements
  // make blobs so). A literal the translator reads as the server's text is the server's reading
  // too: the name X, which it cannot resolve, then a literal.
  void readAsText(int lit) const;

  // The calls (CallWriter.cpp).

  // The server's implicit conversion of the value [b, e) where the tree says (Node::convert).
  QString converted(int b, int e, const QString& x) const;

  // A call's arguments, each converted where the tree says.
  QStringList convertedArgs(int p);

  QStringList args(int p);

  static QString wrap(const QString& a);

  // An identifier at i, possibly dotted and called: writes its translation, returns the next i.
  int name(int i, int e, QString& out);
  // GROUP BY at i: its keys without the grand total's (), none at all for () alone.
  int groupBy(int i, int e, QString& out);

  // Whether an OVER follows at k (past the WITHIN GROUP of an ordered aggregate).
  bool windowAfter(int k, int e) const;

  // DATE 'YYYY-MM-DD': the day at midnight, checked as the server checks it.
  int ansiDate(int lit, QString& out);

  // The arguments of the call whose '(' is at p, as token ranges.
  std::vector<std::pair<int, int>> argRanges(int p) const;

  bool firstMayBeDate(int p) const;

  // A number literal, signed or not.
  bool numberToken(int b, int e) const;

  // DECODE(x, s1, r1, ..., [default]): x and every search value are converted to the type of
  // the first search value before they are compared (decode(1, '1', ...) and
  // decode('01', 1, ...) match); NULL matches NULL.
  int decode(int p, QString& out);

  // LISTAGG(x[, delimiter]) [WITHIN GROUP (ORDER BY k [ASC | DESC] [NULLS FIRST | LAST], ...)]
  // → zdb_listagg(x, delimiter, 'how each key sorts', k, ...), two letters a key: A or D, then
  // where its empty values go (F or L).
  int listagg(int p, int e, QString& out);

  // TRIM([LEADING | TRAILING | BOTH] [c] FROM s) → zdb_trim_from(side, s, c), c a blank when
  // not given.
  int trimFrom(int p, QString& out);

  // EXTRACT(field FROM d) → zdb_extract('FIELD', d)
  int extractCall(int p, QString& out);

  // CAST(x AS type) with the server's meaning (SQLite's truncates 3.7 to 3 and reads a date as
  // its year): numbers through zdb_cast_number(x, p, s), texts zdb_cast_text(x, n, pad, date),
  // dates zdb_cast_date(x).
  static constexpr qint64 kMaxCastText = 4000;
  int castCall(int p, QString& out);

  // Past the mask's bits an argument is no text argument (a call mistyped with many).
  static bool textArg(unsigned textArgs, size_t k) { return k < 32 && (textArgs >> k & 1); }

  // A text function whose text arguments (bits of textArgs) may be dates: those are written by
  // the session's date format. False, with nothing written, when none may be.
  bool textCall(int i, int p, unsigned textArgs, QString& out);

  // schema.package.function, schema.sequence.NEXTVAL, alias.column ...
  int dotted(int i, int j, bool called, QString& out);

  bool prevTableContext(int i) const;

  int call(const char* sqlName, int j, bool called, QString& out);

  // table(schema.package.function(args)) → the table-valued function
  int tableCall(int p, QString& out);

  // Literals, parameters and signs only: nothing that could name a column of the query around.
  bool constantOnly(int b, int e) const;

  // A server query with each ?k replaced by the k-th argument (the query holds no '?' but those).
  static QString withArguments(const char* query, const QStringList& a);

  const std::vector<Token>& t_;
  std::vector<int> match_;
  ParamTable& params_;
  const Catalogue& catalogue_;
  const Node* storing_ = nullptr;  // the written value being written, once converted
  const SqlTree* tree_;            // the statement's expressions, nullptr where it is none
  std::vector<char> scalar_;       // the tree's subqueries standing for a value (TreeMarks::scalar)
  std::vector<int> orderBy_;       // the tree's ORDER BY keys (TreeMarks::orderBy)
  std::vector<int> where_;  // the tree's WHERE clauses and their conditions (TreeMarks::where)
  int depth_ = 0;
  // While a list over the groups is written: each inner aggregate, by its first token, as the
  // derived table's column (its end, its name); the derived table's own list.
  QHash<int, std::pair<int, QString>> groupColumns_;
  const QString* groupsList_ = nullptr;
};

}  // namespace zdb
