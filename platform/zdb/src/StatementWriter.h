#pragma once

#include <algorithm>

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "CheckQuery.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "SqlTree.h"
#include "Translator.h"
#include "zdb/SqlLexer.h"

// Writes the SQLite text of one statement from its tree: the statements and their clauses
// (StatementWriter.cpp), the tables, views and indexes made and changed (DefinitionWriter.cpp),
// the expressions (ExpressionWriter.cpp), the calls of the server's functions as SQLite runs them
// (CallWriter.cpp) and the values written into columns (WrittenValues.cpp). A node's own tokens
// give only its literal's, parameter's or name's text.
namespace zdb {

// ORA-03001 naming what the engine does not do.
[[noreturn]] void unsupported(const QString& what);

class StatementWriter {
 public:
  StatementWriter(const std::vector<Token>& toks, ParamTable& params, const Catalogue& catalogue,
                  const SqlTree& tree)
      : t_(toks), params_(params), catalogue_(catalogue), tree_(tree) {
    listParameters();
  }

  // The statement's SQLite text: one statement, or the several that make it, run in order
  // (CREATE TABLE ... AS, ALTER TABLE ... ADD of more than one column).
  QStringList statement();

  // A block's procedure call, as the query of its value.
  QString call();

  QStringList numberTexts;  // the literals read as numbers (Translation::numberTexts)

 private:
  // Parameters are numbered as they stand in the text, whatever order their clauses are
  // written in: a caller binding by position means the text's order.
  void listParameters();

  // The statements and their clauses (StatementWriter.cpp).

  // numericItems: the blocks' values are read as numbers (the subquery of a number's IN).
  void query(const Query* q, QString& out, bool numericItems = false);
  void select(const Select* s, QString& out, bool numericItems);
  // A block whose list holds aggregates of aggregates: the inner ones computed per group in a
  // derived table, the list over its rows.
  void overGroups(const Select* s, QString& out, bool numericItems);
  void selectList(const Select* s, QString& out, bool numericItems);
  // Whether the list or the HAVING holds an aggregate of the block.
  static bool aggregated(const Select* s);
  void from(const std::vector<FromItem>& items, QString& out);
  void fromItem(const FromItem& f, QString& out);
  // WHERE, GROUP BY, HAVING.
  void where(const Node* w, QString& out);
  void rest(const Select* s, QString& out);
  // The server sorts empty values last ascending and first descending: each key that does not
  // say where they go is told so, since SQLite puts them the other way. julian: a window's RANGE
  // of an offset over a date, which counts days.
  void sortKeys(const std::vector<SortKey>& keys, QString& out, bool julian = false);

  // Old-style outer joins: the marked table moves to a LEFT JOIN with its conditions.
  void outerJoins(const Select* s, const std::vector<const Node*>& conds, QString& out);
  // The conditions of a WHERE as AND joins them (also inside parentheses).
  static void conjuncts(const Node* n, std::vector<const Node*>& out);
  // The columns of n marked by (+), in their order; a subquery's are its own.
  static void outerMarks(const Node* n, std::vector<const Node*>& out);
  // A mark in an operand of OR, or before IN, is the server's ORA-01719.
  static void refuseOuterJoinInOr(const Node* n, bool inOr = false);

  // Whether n reads ROWNUM itself (a subquery numbers its own rows).
  bool usesRownum(const Node* n) const;
  // A WHERE that numbers its rows: ROWNUM compared with a number or a parameter, in a condition
  // of its own, is the count of rows the rest of the WHERE keeps, taken before any ORDER BY
  // (rownum <= 5 keeps five, rownum = 2 none). The FROM and the other conditions become a
  // subquery with that LIMIT, under the FROM item's name; a parameter's count is taken when the
  // statement runs.
  void rownumWhere(const Select* s, const std::vector<const Node*>& conds, QString& out);
  // How many rows ROWNUM op x (or x op ROWNUM) lets through: for a number, the least of it and
  // *limit; for a parameter, the SQL that counts them, added to `bound`.
  void rownumLimit(const Node* c, double* limit, QStringList* bound);

  void insert(QString& out);
  void update(QString& out);
  void remove(QString& out);

  // The tables, views and indexes (DefinitionWriter.cpp).
  QStringList definition();
  void columnDefinition(const ColumnDefinition& c, QString& out);
  void constraint(const Constraint& k, QString& out);
  QString createdTable();

  // Names by their tokens. SQLite folds only ASCII letters, so an unquoted name with others is
  // written in upper case, as the server keeps it ('descrição' finds DESCRIÇÃO).
  QString raw(int at) const {
    const Token& t = t_[size_t(at)];
    const bool ascii =
        std::all_of(t.text.begin(), t.text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return t.kind == TokKind::Ident && !ascii ? upperName(t.text) : t.raw.toString();
  }
  QString names(const std::vector<int>& at) const;
  // A name a definition makes: unquoted, in upper case, as the server keeps it and names it in
  // its messages.
  QString definedName(int at) const {
    const Token& t = t_[size_t(at)];
    return t.kind == TokKind::Ident ? upperName(t.text) : t.raw.toString();
  }
  // A table as SQLite names it: the session's own for a global temporary table, else its name
  // without the schema (every schema's tables live in one file).
  QString tableName(const FromItem& f) const;

  // The expressions (ExpressionWriter.cpp).

  QString node(const Node* n);
  // With the parentheses written around it.
  QString operand(const Node* x);
  QString leaf(const Node* n);
  QString literal(const Node* n);
  QString column(const Node* n, bool* plain = nullptr);
  QString caseOf(const Node* n);
  QString subquery(const Node* n);

  // The server's arithmetic, concatenation and comparisons, each operand as its type and the
  // other side's want it.
  QString written(const Node* n);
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
  SqlType typeOf(const Node* x) const;
  bool isDate(const Node* x) const { return typeOf(x) == SqlType::Date; }

  // The calls (CallWriter.cpp).

  QString callOf(const Node* n);
  // The server's implicit conversion of x where the tree says (Node::convert).
  QString converted(const Node* n, const QString& x);
  QStringList args(const Node* n);
  QStringList convertedArgs(const Node* n);
  static QString wrap(const QString& a);
  // DECODE(x, s1, r1, ..., [default]): x and every search value are converted to the type of
  // the first search value before they are compared (decode(1, '1', ...) and
  // decode('01', 1, ...) match); NULL matches NULL.
  QString decode(const Node* n);
  // LISTAGG(x[, delimiter]) [WITHIN GROUP (ORDER BY k [ASC | DESC] [NULLS FIRST | LAST], ...)]
  // → zdb_listagg(x, delimiter, 'how each key sorts', k, ...), two letters a key: A or D, then
  // where its empty values go (F or L).
  QString listagg(const Node* n);
  // CAST(x AS type) with the server's meaning: numbers through zdb_cast_number(x, p, s), texts
  // zdb_cast_text(x, n, pad, date), dates zdb_cast_date(x).
  QString cast(const Node* n);
  QString window(const Window& w);
  // DATE 'YYYY-MM-DD': the day at midnight, checked as the server checks it.
  QString ansiDate(int lit) const;
  // table(schema.package.function(args)) → the table-valued function, or its query where every
  // argument is a constant.
  QString tableCall(const Node* call);
  // A server query with each ?k replaced by the k-th argument (the query holds no '?' but those).
  static QString withArguments(const char* query, const QStringList& a);

  // A value an INSERT or UPDATE writes, converted to its column's declared type
  // (WrittenValues.cpp).
  QString stored(const Node* n);

  const std::vector<Token>& t_;
  ParamTable& params_;
  const Catalogue& catalogue_;
  const SqlTree& tree_;
  const Node* joined_ = nullptr;  // the column (+) marks, while its LEFT JOIN is written
  // While a list over the groups is written: each inner aggregate as the derived table's column.
  QHash<const Node*, QString> groupColumns_;
};

}  // namespace zdb
