#include "Translator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <QDate>
#include <QRegularExpression>

#include "DateUnits.h"
#include "InternalCodes.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "zdb/SqlLexer.h"

namespace zdb {

int ParamTable::use(const QString& name) {
  const QString key = upperName(name);
  auto it = index.constFind(key);
  if (it != index.constEnd()) return *it;
  const int i = int(names.size());
  names << name;
  index.insert(key, i);
  return i;
}

int ParamTable::find(const QString& name) const {
  return index.value(upperName(name), -1);
}

double rownumRows(QStringView how, double n) {
  const auto all = std::numeric_limits<double>::infinity();
  if (how == u"<") return std::max(0.0, std::ceil(n) - 1);
  if (how == u"<=") return std::max(0.0, std::floor(n));
  if (how == u"=") return n == 1 ? 1 : 0;
  if (how == u">") return n < 1 ? all : 0;
  if (how == u">=") return n <= 1 ? all : 0;
  // <> and !=: the rows before the n-th.
  return n >= 1 && n == std::floor(n) ? n - 1 : all;
}

namespace {

[[noreturn]] void unsupported(const QString& what) {
  throw serverError(ServerError::Unimplemented, QStringLiteral(": %1").arg(what));
}

bool isKeywordNoAlias(const Token& t) {
  static const KeywordSet words{"END",  "NULL", "AND",      "OR",   "NOT",  "ELSE",
                                "THEN", "WHEN", "DISTINCT", "CASE", "FROM", "SELECT",
                                "ASC",  "DESC", "IS",       "IN",   "LIKE", "BETWEEN"};
  return words.contains(t);
}

class Translator {
 public:
  Translator(const std::vector<Token>& toks, ParamTable& params, const NumericColumn& numericColumn,
             const DateColumn& dateColumn, const TextColumn& textColumn, const SqlTree* tree,
             const TreeMarks* marks = nullptr)
      : t_(toks),
        match_(matchParens(toks)),
        params_(params),
        numericColumn_(numericColumn),
        dateColumn_(dateColumn),
        textColumn_(textColumn),
        tree_(tree),
        scalar_(marked(marks ? &marks->scalar : nullptr, toks.size())),
        orderBy_(marks && marks->orderBy.size() == toks.size() ? marks->orderBy
                                                               : std::vector<int>(toks.size(), -1)),
        where_(marks && marks->where.size() == toks.size() ? marks->where
                                                           : std::vector<int>(toks.size(), -1)) {}
  // Any range: a query (with set operators) or an expression list.
  QString range(int b, int e) {
    QString out;
    out.reserve((e - b) * 8);
    rangeTo(b, e, out);
    return out;
  }

  QString expr(int b, int e) {
    QString out;
    exprTo(b, e, out);
    return out;
  }

  QStringList numberTexts;  // the literals read as numbers (Translation::numberTexts)
  bool creating = false;    // a CREATE TABLE: CHAR is a column's type
  // Refused by the tree once written (its joins are not read): only the writer's own mistakes
  // are told before.
  bool refused = false;

  // numericItems: the blocks' values are read as numbers (the subquery of a number's IN).
  void rangeTo(int b, int e, QString& out, bool numericItems = false) {
    const int s = findTop(b, e, "SELECT");
    if (s < 0) return exprTo(b, e, out);
    const qsizetype start = out.size();
    exprTo(b, s, out);
    // Set operators split the query into blocks translated one by one.
    int blockStart = s;
    for (int i = s; i < e; i = next(i)) {
      const Token& tk = t_[i];
      if (tk.is("UNION") || tk.is("INTERSECT") || tk.is("MINUS") || tk.is("EXCEPT")) {
        if (i == blockStart) throw serverError(ServerError::MissingExpression);
        if (out.size() > start && t_[blockStart].spaceBefore) out += u' ';
        selectBlock(blockStart, i, out, numericItems);
        if (tk.spaceBefore) out += u' ';
        if (tk.is("MINUS"))
          out += QLatin1String("EXCEPT");
        else
          out += tk.text;
        blockStart = i + 1;
        if (blockStart < e && t_[blockStart].is("ALL")) {
          out += u' ';
          out += t_[blockStart].text;
          ++blockStart;
        }
      }
    }
    if (blockStart >= e) throw serverError(ServerError::MissingExpression);
    if (out.size() > start && t_[blockStart].spaceBefore) out += u' ';
    selectBlock(blockStart, e, out, numericItems);
  }

  void exprTo(int b, int e, QString& out) {
    // An aggregate's DISTINCT applies to the whole of its argument (count(distinct a || b)).
    if (b + 1 < e && (t_[b].is("DISTINCT") || t_[b].is("UNIQUE")) && b > 0 &&
        t_[b - 1].punct(u'(')) {
      if (t_[b].spaceBefore && !out.isEmpty()) out += u' ';
      out += QLatin1String("DISTINCT ");
      return exprTo(b + 1, e, out);
    }
    if (const int o = orderBy(b, e); o >= 0) return orderByTo(b, o, e, out);
    tileTo(b, e, out);
  }

  // [b, e) written: each expression the tree read from its node, what lies between them (the
  // clauses' words, names, calls, parentheses) token by token. self: the node whose own tokens
  // these are.
  void tileTo(int b, int e, QString& out, const Node* self = nullptr) {
    const Deeper deeper(this);
    const qsizetype start = out.size();
    for (int i = b; i < e;) {
      const Node* n = tree_ ? tree_->at(i, e) : nullptr;
      if (n && n != self && (n->kind == Node::Binary || n->kind == Node::Unary)) {
        if (t_[i].spaceBefore && out.size() > start) out += u' ';
        const QString text = written(n);
        keepApart(out, text);
        out += text;
        i = n->e;
        continue;
      }
      i = tokenTo(i, e, out, start);
    }
  }

  // The ORDER of an ORDER BY at the top of [b, e), or -1.
  int orderBy(int b, int e) const {
    for (int i = b; i + 1 < e; i = next(i))
      if (t_[i].is("ORDER") && t_[i + 1].is("BY")) return i;
    return -1;
  }

  // The server sorts empty values last ascending and first descending: each key that does not
  // say where they go is told so, since SQLite puts them the other way.
  void orderByTo(int b, int o, int e, QString& out) {
    exprTo(b, o, out);
    if (t_[o].spaceBefore && !out.isEmpty() && !out.endsWith(u' ')) out += u' ';
    out += t_[o].text;
    out += u' ';
    out += t_[o + 1].text;
    // The keys as the tree read them; a statement it refuses is written as it stands, never run.
    const int end = orderBy_[size_t(o + 1)];
    if (end < o + 2 || end > e) {
      out += u' ';
      return exprTo(o + 2, e, out);
    }
    const bool days = rangeOffset(end, e);
    for (int k = o + 2; k < end;) {
      const int ke = orderBy_[size_t(k)];
      if (ke <= k) throw serverError(ServerError::MissingExpression);
      if (k != o + 2) out += u',';
      out += u' ';
      // A window's RANGE of an offset over a DATE counts days.
      const bool julian = days && mayBeDate(k, ke);
      if (julian) out += QLatin1String("julianday(");
      exprTo(k, ke, out);
      if (julian) out += u')';
      bool desc = false, placed = false;
      int m = ke;
      for (; m < end && !t_[m].punct(u','); ++m) {
        desc = desc || t_[m].is("DESC");
        placed = placed || t_[m].is("NULLS");
        out += u' ';
        out += t_[m].text;
      }
      if (!placed) out += desc ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST");
      k = m + 1;
    }
    if (end < e) {
      QString tail;
      exprTo(end, e, tail);
      if (t_[end].spaceBefore) out += u' ';
      out += tail.trimmed();
    }
  }

  // A window frame at k of RANGE with an offset (n PRECEDING or FOLLOWING).
  bool rangeOffset(int k, int e) const {
    if (k >= e || !t_[k].is("RANGE")) return false;
    for (int i = k + 1; i + 1 < e; ++i)
      if (t_[i].kind == TokKind::Number && (t_[i + 1].is("PRECEDING") || t_[i + 1].is("FOLLOWING")))
        return true;
    return false;
  }

  // The server's arithmetic, concatenation and comparisons on a node the tree read, each
  // operand as its type and the other side's want it.
  QString written(const Node* n) {
    const Deeper deeper(this);
    if (n->kind == Node::Unary) {
      const QString x = operand(n->kids[0]);
      if (n->op == u'!') return QStringLiteral("NOT ") + x;
      if (n->op == u'E') return QStringLiteral("EXISTS ") + x;
      // A sign before a sign is no comment.
      QString s(QChar(n->op));
      if (x.startsWith(u'-') || x.startsWith(u'+')) s += u' ';
      return s + x;
    }
    switch (n->op) {
      case u'+':
        return arithmetic("zdb_add", n);
      case u'-':
        return arithmetic("zdb_sub", n);
      case u'*':
        return arithmetic("zdb_mul", n);
      case u'/':
        return arithmetic("zdb_div", n);
      case u'|':
        return concatenation(n);
      case u'A':
        return operand(n->kids[0]) + QStringLiteral(" AND ") + operand(n->kids[1]);
      case u'O':
        return operand(n->kids[0]) + QStringLiteral(" OR ") + operand(n->kids[1]);
      case u'=':
        return comparison(n);
      case u'L':
        return like(n);
      case u'B':
        return between(n);
      case u'N':
        return in(n);
      case u'I':
        return operand(n->kids[0]) +
               (n->negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
      default:
        unsupported(QStringLiteral("operator %1").arg(QChar(n->op)));
    }
  }

  // An operand with the parentheses written around it.
  QString operand(const Node* x) {
    QString s;
    if (x->kind == Node::Binary || x->kind == Node::Unary)
      s = written(x);
    else
      tileTo(x->b, x->e, s, x);
    for (int k = 0; k < x->parens; ++k)
      s = u'(' + s + u')';
    return s;
  }

  // Dates and days, division by zero refused, a text read by the session's number format.
  QString arithmetic(const char* fn, const Node* n) {
    const QString l = operand(n->kids[0]);
    return QStringLiteral("%1(%2, %3)").arg(QLatin1String(fn), l, operand(n->kids[1]));
  }

  // The server's || skips NULLs and writes numbers as it writes them everywhere else, dates by
  // the session's format.
  QString concatenation(const Node* n) {
    std::vector<const Node*> parts;
    for (const Node* k = n;; k = k->kids[0]) {
      parts.push_back(k->kids[1]);
      const Node* l = k->kids[0];
      if (l->kind != Node::Binary || l->op != u'|' || l->parens > 0) {
        parts.push_back(l);
        break;
      }
    }
    QString s = QStringLiteral("zdb_concat(");
    for (size_t k = parts.size(); k-- > 0;) {
      s += asText(parts[k]);
      if (k > 0) s += QLatin1String(", ");
    }
    return s + u')';
  }

  // A value met by text: a date is written by the session's date format.
  QString asText(const Node* x) {
    const QString s = operand(x);
    return typeOf(x) == SqlType::Date ? DateUnits::asText(s) : s;
  }

  // A text literal met by the other side's type: read as a number by a number, as a date by a
  // date (by one that may be a date, when it reads as one); a text met by a number is read as a
  // number (ORA-01722 where it holds none).
  QString compared(const Node* x, SqlType other, const QString& otherText) {
    // X'..' met by a number or a date is read as the server reads it: the name X, then a text.
    if (x->kind == Node::Literal && x->b >= 0 && t_[x->b].is("X") &&
        (other == SqlType::Number || other == SqlType::Date))
      readAsText(x->b + 1);
    if (textLiteral(x)) {
      if (other == SqlType::Number) return numberLiteral(x->b);
      if (other == SqlType::Date || (other == SqlType::Unknown && isDateText(x)))
        return dateLiteral(otherText, x->b);
    } else if (other == SqlType::Number && typeOf(x) == SqlType::Text && x->kind != Node::Literal) {
      return QStringLiteral("to_number(%1)").arg(operand(x));
    }
    return operand(x);
  }

  // The type a side is compared as: a number met by a text stays a number.
  SqlType comparedType(const Node* x, const Node* other) {
    const SqlType t = typeOf(x);
    return t == SqlType::Text && x->kind != Node::Literal && numberValue(other) ? SqlType::Number
                                                                                : t;
  }

  QString comparison(const Node* n) {
    const Node *l = n->kids[0], *r = n->kids[1];
    const QString op = t_[n->opAt].text.toString();
    // Two texts of the server's CHAR type (literals) compare blank-padded: 'abc' = 'abc '.
    if (textLiteral(l) && textLiteral(r))
      return QStringLiteral("%1 %2 %3 COLLATE RTRIM").arg(operand(l), op, operand(r));
    QString a, b;
    if (textLiteral(l)) {
      b = compared(r, typeOf(l), {});
      a = compared(l, comparedType(r, l), b);
    } else {
      a = compared(l, typeOf(r), {});
      b = compared(r, comparedType(l, r), a);
    }
    return QStringLiteral("%1 %2 %3").arg(a, op, b);
  }

  // A date is matched as the session writes it, a number as the server writes it.
  QString like(const Node* n) {
    const auto side = [&](const Node* x) {
      return typeOf(x) == SqlType::Number ? QStringLiteral("zdb_concat(%1)").arg(operand(x))
                                          : asText(x);
    };
    QString s = side(n->kids[0]) +
                (n->negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
                side(n->kids[1]);
    if (n->kids.size() > 2) s += QStringLiteral(" ESCAPE ") + operand(n->kids[2]);
    return s;
  }

  QString between(const Node* n) {
    const Node *subject = n->kids[0]->kids[0], *low = n->kids[0]->kids[1], *high = n->kids[1];
    SqlType type = typeOf(subject);
    QString s;
    if (type == SqlType::Text && subject->kind != Node::Literal &&
        (numberValue(low) || numberValue(high))) {
      s = QStringLiteral("to_number(%1)").arg(operand(subject));
      type = SqlType::Number;
    } else {
      s = operand(subject);
    }
    const QString lo = compared(low, type, s);
    return s + (n->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + lo +
           QStringLiteral(" AND ") + compared(high, type, s);
  }

  // Each value of the list compared with the subject as one comparison would; the values of a
  // subquery are read as numbers by a number.
  QString in(const Node* n) {
    const Node *subject = n->kids[0], *list = n->kids[1];
    const QString word = n->negated ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN ");
    SqlType type = typeOf(subject);
    if (list->kind == Node::Subquery) {
      QString s = operand(subject) + word + u'(';
      rangeTo(list->b + 1, list->e - 1, s, type == SqlType::Number);
      return s + u')';
    }
    QString s;
    if (type == SqlType::Text && subject->kind != Node::Literal &&
        std::all_of(list->kids.begin(), list->kids.end(),
                    [&](const Node* k) { return numberValue(k); })) {
      s = QStringLiteral("to_number(%1)").arg(operand(subject));
      type = SqlType::Number;
    } else {
      s = operand(subject);
    }
    QString items;
    for (const Node* k : list->kids) {
      if (!items.isEmpty()) items += QLatin1String(", ");
      items += compared(k, type, s);
    }
    return s + word + u'(' + items + u')';
  }

  // A value that is a number by its type, a text literal being none.
  bool numberValue(const Node* x) const { return !textLiteral(x) && typeOf(x) == SqlType::Number; }

  bool textLiteral(const Node* x) const {
    return x->kind == Node::Literal && x->literal == SqlType::Text && x->b >= 0 &&
           t_[x->b].kind == TokKind::String;
  }

  // A text literal that reads as a date ('31/01/2026', '2026-01-31 10:00').
  bool isDateText(const Node* x) const {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}(\\s+\\d{1,2}(:\\d{1,2}){1,2})?\\s*$"));
    const Token& t = t_[x->b];
    // No date without two of '-', '/', '.': most literals are told apart before the pattern.
    const auto separator = [](QChar c) { return c == u'-' || c == u'/' || c == u'.'; };
    if (std::count_if(t.text.begin(), t.text.end(), separator) < 2) return false;
    return re.match(t.value()).hasMatch();
  }

  // The node's type as the tree gave it; where the tree could not tell a column's, by what its
  // name is wherever the database declares it.
  SqlType typeOf(const Node* x) const {
    return zdb::typeOf(x, [this](const Node* k) {
      if (k->typed && k->type != SqlType::Unknown) return k->type;
      if (k->kind != Node::Column || k->at < 0) return SqlType::Unknown;
      const Token& w = t_[k->at];
      if (k->qualifier.isEmpty() && w.is("SYSDATE")) return SqlType::Date;
      const QString name = w.kind == TokKind::QIdent ? w.value() : upperName(w.text);
      if (numericColumn_ && numericColumn_(name)) return SqlType::Number;
      if (dateColumn_ && dateColumn_(name)) return SqlType::Date;
      if (textColumn_ && textColumn_(name)) return SqlType::Text;
      return SqlType::Unknown;
    });
  }

  // The node the tree read from exactly [b, e), parentheses around it aside; nullptr for none.
  const Node* nodeOf(int b, int e) const {
    while (b < e && t_[b].punct(u'(') && match_[b] == e - 1)
      ++b, --e;
    const Node* n = tree_ && b < e ? tree_->at(b, e) : nullptr;
    return n && n->e == e ? n : nullptr;
  }

  bool mayBeDate(int b, int e) const {
    const Node* n = nodeOf(b, e);
    return n && typeOf(n) == SqlType::Date;
  }

 private:
  static constexpr int kMaxDepth = 2 * int(kMaxNesting);

  // Past the depth the lexer allows, a statement is refused before the writing runs out of
  // stack (CASE, NOT and signs nest without parentheses).
  struct Deeper {
    explicit Deeper(Translator* t) : t(t) {
      if (++t->depth_ > kMaxDepth) {
        --t->depth_;
        throw serverError(ServerError::Unimplemented,
                          QStringLiteral(": expression nested too deeply"));
      }
    }
    ~Deeper() { --t->depth_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    Translator* t;
  };

  static bool isComparison(const Token& t) {
    return t.punct(u'=') || t.punct("<>") || t.punct("!=") || t.punct(u'<') || t.punct(u'>') ||
           t.punct("<=") || t.punct(">=");
  }

  // What the translator writes for a token stays apart from the word written before it
  // (BETWEEN'1' is BETWEEN to_number('1'), not one word).
  static void keepApart(QString& out, QStringView piece) {
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    if (!out.isEmpty() && !piece.isEmpty() && word(out.back()) && word(piece.front())) out += u' ';
  }

  // X'..' is SQLite's blob literal, which reaches it as written (the system's own statements
  // make blobs so). A literal the translator reads as the server's text is the server's reading
  // too: the name X, which it cannot resolve, then a literal.
  void readAsText(int lit) const {
    if (lit > 0 && !t_[lit].spaceBefore && t_[lit - 1].is("X"))
      throw serverError(ServerError::InvalidIdentifier, QStringLiteral("X"));
  }

  // Compared with a DATE, the literal is read by the session's date format, as the server does.
  QString dateLiteral(const QString& subject, int lit) {
    readAsText(lit);
    return QStringLiteral("zdb_date_literal(%1, %2)").arg(subject, t_[lit].raw);
  }

  // Met by a number, a text is read as TO_NUMBER reads it in the session, or refused.
  QString numberLiteral(int lit) {
    readAsText(lit);
    numberTexts.push_back(t_[lit].value());
    return QStringLiteral("to_number(%1)").arg(t_[lit].raw);
  }

  // One token (a name with its call, a parenthesis with its content) as it is written.
  int tokenTo(int i, int e, QString& out, qsizetype start) {
    const Token& tk = t_[i];
    if (tk.spaceBefore && out.size() > start) out += u' ';
    switch (tk.kind) {
      case TokKind::OuterJoin:
        if (refused) return i + 1;
        unsupported(
            QStringLiteral("outer join operator (+) outside a WHERE condition of the "
                           "form a.x = b.y (+)"));
      case TokKind::Param:
        out += u'?';
        out += QString::number(params_.use(tk.text.toString()) + 1);
        return i + 1;
      case TokKind::Ident:
        return name(i, e, out);
      case TokKind::String:
        // The server knows no empty text: '' is NULL.
        if (tk.text.isEmpty()) {
          readAsText(i);
          keepApart(out, u"NULL");
          out += QLatin1String("NULL");
        } else
          out += tk.raw;
        return i + 1;
      case TokKind::Punct:
        if (tk.punct(u'(')) {
          if (match_[i] == i + 1 && i > 0 && t_[i - 1].is("IN"))
            throw serverError(ServerError::MissingExpression);
          // A subquery standing for a value gives its one row's, NULL for none, and
          // ORA-01427 for more (SQLite would take the first).
          if (scalar_[i]) {
            out += QLatin1String("(WITH zdb_row(v) AS (");
            rangeTo(i + 1, match_[i], out);
            out += QLatin1String(") SELECT zdb_single(v) FROM (SELECT v FROM zdb_row LIMIT 2))");
            return match_[i] + 1;
          }
          out += u'(';
          rangeTo(i + 1, match_[i], out);
          out += u')';
          return match_[i] + 1;
        }
        if (tk.punct(u';')) throw serverError(ServerError::NotProperlyEnded);
        // A '||' of no expression the tree read: SQLite's would give NULL for the server's text.
        if (tk.punct("||")) unsupported(QStringLiteral("'||' outside an expression"));
        if (tk.text == QLatin1String(":=")) unsupported("assignment (:=)");
        out += tk.text;
        return i + 1;
      default:
        out += tk.raw;
        return i + 1;
    }
  }

  // The tree's marks of the tokens, none where the statement is none the tree reads.
  static std::vector<char> marked(const std::vector<char>* marks, size_t n) {
    return marks && marks->size() == n ? *marks : std::vector<char>(n, 0);
  }

  int next(int i) const { return t_[i].punct("(") ? match_[i] + 1 : i + 1; }

  int findTop(int b, int e, const char* word) const {
    for (int i = b; i < e; i = next(i))
      if (t_[i].is(word)) return i;
    return -1;
  }

  // The server's implicit conversion of the value [b, e) where the tree says (Node::convert).
  QString converted(int b, int e, const QString& x) const {
    const Node* n = tree_ ? tree_->at(b, e) : nullptr;
    const int mark = n && n->e == e ? n->convert : 0;
    switch (SqlType(mark & 7)) {
      case SqlType::Number:
        return QStringLiteral("to_number(%1)").arg(x.trimmed());
      case SqlType::Date:
        return QStringLiteral("to_date(%1)").arg(x.trimmed());
      case SqlType::Text:
        return SqlType(mark >> 3) == SqlType::Date
                   ? DateUnits::asText(x.trimmed())
                   : QStringLiteral("zdb_concat(%1)").arg(x.trimmed());
      default:
        return x;
    }
  }

  // A call's arguments, each converted where the tree says.
  QStringList convertedArgs(int p) {
    QStringList out;
    for (const auto& [b, e] : argRanges(p))
      out << converted(b, e, range(b, e));
    return out;
  }

  QStringList args(int p) {
    QStringList out;
    const int close = match_[p];
    int start = p + 1;
    if (start == close) return out;
    for (int i = start; i <= close; i = (i == close ? i + 1 : next(i))) {
      if (i == close || t_[i].punct(",")) {
        if (i == start) throw serverError(ServerError::MissingExpression);
        out << range(start, i);
        start = i + 1;
      }
    }
    return out;
  }

  static QString wrap(const QString& a) {
    for (QChar c : a)
      if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'?' && c != u'"' && c != u'\'')
        return u'(' + a + u')';
    return a;
  }

  // An identifier at i, possibly dotted and called: writes its translation, returns the next i.
  int name(int i, int e, QString& out) {
    int j = i + 1;
    while (j + 1 < e && t_[j].punct(u'.') && t_[j + 1].kind == TokKind::Ident)
      j += 2;
    const bool called = j < e && t_[j].punct(u'(');
    const bool prevDot = i > 0 && t_[i - 1].punct(u'.');
    if (j > i + 1) return dotted(i, j, called, out);
    // One word.
    const Token& tk = t_[i];
    if (!prevDot && tk.is("DATE") && i + 1 < e && t_[i + 1].kind == TokKind::String)
      return ansiDate(i + 1, out);
    // Most names are none of those the translator writes otherwise.
    static const KeywordSet words{"USER",    "SYSDATE", "ROWNUM", "CONNECT", "PRIOR",    "CHAR",
                                  "NVL",     "DECODE",  "NVL2",   "CONCAT",  "GREATEST", "LEAST",
                                  "LISTAGG", "TABLE",   "TRIM",   "EXTRACT", "CAST"};
    const bool special = words.contains(tk);
    if (!prevDot && !called && special) {
      if (tk.is("USER")) {
        out += QLatin1String("zdb_user()");
        return j;
      }
      if (tk.is("SYSDATE")) {
        out += QLatin1String("zdb_sysdate()");
        return j;
      }
      // The rows' number as they come, before any ORDER BY sorts them.
      if (tk.is("ROWNUM")) {
        out += QLatin1String("row_number() OVER ()");
        return j;
      }
      if (tk.is("CONNECT") && j < e && t_[j].is("BY")) unsupported("CONNECT BY");
      if (tk.is("PRIOR")) unsupported("PRIOR");
    }
    if (called && !prevDot) {
      // SQLite has no window of distinct values.
      if (j + 1 < match_[j] && t_[j + 1].is("DISTINCT") && windowAfter(match_[j] + 1, e))
        unsupported(QStringLiteral("%1 (DISTINCT ...) OVER").arg(upperName(tk.text)));
      if (!special) {
        if (const unsigned text = DateUnits::textArguments(tk); text && textCall(i, j, text, out))
          return match_[j] + 1;
        out += tk.text;
        return j;
      }
      // A CHAR column compares blank-padded, as the server compares CHAR values.
      if (tk.is("CHAR") && creating) {
        out += tk.text;
        const int after = tokenTo(j, e, out, out.size());
        out += QLatin1String(" COLLATE RTRIM");
        return after;
      }
      if (tk.is("NVL")) {
        const QStringList a = convertedArgs(j);
        if (a.size() != 2)
          throw serverError(ServerError::InvalidArgumentCount, QStringLiteral(" (NVL)"));
        out += QStringLiteral("ifnull(%1, %2)").arg(a[0], a[1]);
        return match_[j] + 1;
      }
      if (tk.is("DECODE")) return decode(j, out);
      if (tk.is("NVL2")) {
        const QStringList a = convertedArgs(j);
        if (a.size() != 3)
          throw serverError(ServerError::InvalidArgumentCount, QStringLiteral(" (NVL2)"));
        out += QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END)")
                   .arg(wrap(a[0]), a[1], a[2]);
        return match_[j] + 1;
      }
      if (tk.is("CONCAT")) {
        const QStringList a = args(j);
        if (a.size() != 2)
          throw serverError(ServerError::InvalidArgumentCount, QStringLiteral(" (CONCAT)"));
        out += QStringLiteral("zdb_concat(%1, %2)").arg(a[0], a[1]);
        return match_[j] + 1;
      }
      // The first argument's type is the comparison's: after a date, texts are read as dates.
      if ((tk.is("GREATEST") || tk.is("LEAST")) && firstMayBeDate(j)) {
        out += tk.is("GREATEST") ? QLatin1String("zdb_greatest_date(")
                                 : QLatin1String("zdb_least_date(");
        out += args(j).join(QStringLiteral(", "));
        out += u')';
        return match_[j] + 1;
      }
      if (tk.is("LISTAGG")) return listagg(j, e, out);
      if (tk.is("TABLE")) return tableCall(j, out);
      if (tk.is("TRIM") && findTop(j + 1, match_[j], "FROM") >= 0) return trimFrom(j, out);
      if (tk.is("EXTRACT")) return extractCall(j, out);
      if (tk.is("CAST")) return castCall(j, out);
      if (const unsigned text = DateUnits::textArguments(tk); text && textCall(i, j, text, out))
        return match_[j] + 1;
    }
    out += tk.text;
    return j;
  }

  // Whether an OVER follows at k (past the WITHIN GROUP of an ordered aggregate).
  bool windowAfter(int k, int e) const {
    if (k + 2 < e && t_[k].is("WITHIN") && t_[k + 1].is("GROUP") && t_[k + 2].punct(u'('))
      k = match_[k + 2] + 1;
    return k < e && t_[k].is("OVER");
  }

  // DATE 'YYYY-MM-DD': the day at midnight, checked as the server checks it.
  int ansiDate(int lit, QString& out) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const auto m = re.match(t_[lit].value());
    if (!m.hasMatch()) throw serverError(ServerError::LiteralMismatch);
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    if (y < 1) throw serverError(ServerError::YearOutOfRange);
    if (mo < 1 || mo > 12) throw serverError(ServerError::NotValidMonth);
    if (d < 1 || d > 31) throw serverError(ServerError::DayOutOfRange);
    if (!QDate(y, mo, d).isValid()) throw serverError(ServerError::DayNotInMonth);
    keepApart(out, u"to_date");
    out += QStringLiteral("to_date('%1')")
               .arg(QDate(y, mo, d).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    return lit + 1;
  }

  // The arguments of the call whose '(' is at p, as token ranges.
  std::vector<std::pair<int, int>> argRanges(int p) const {
    std::vector<std::pair<int, int>> out;
    const int close = match_[p];
    int start = p + 1;
    if (start == close) return out;
    for (int i = start; i <= close; i = (i == close ? i + 1 : next(i))) {
      if (i == close || t_[i].punct(u',')) {
        if (i == start) throw serverError(ServerError::MissingExpression);
        out.emplace_back(start, i);
        start = i + 1;
      }
    }
    return out;
  }

  bool firstMayBeDate(int p) const {
    const auto a = argRanges(p);
    return !a.empty() && mayBeDate(a[0].first, a[0].second);
  }

  // A number literal, signed or not.
  bool numberToken(int b, int e) const {
    while (b < e && (t_[b].punct(u'+') || t_[b].punct(u'-')))
      ++b;
    return e == b + 1 && t_[b].kind == TokKind::Number;
  }

  // DECODE(x, s1, r1, ..., [default]): x and every search value are converted to the type of
  // the first search value before they are compared (decode(1, '1', ...) and
  // decode('01', 1, ...) match); NULL matches NULL.
  int decode(int p, QString& out) {
    const auto a = argRanges(p);
    if (a.size() < 3)
      throw serverError(ServerError::NotEnoughArguments, QStringLiteral(" (DECODE)"));
    // A key as the tree converts it to the first search value's type.
    const auto key = [&](const std::pair<int, int>& r) {
      const QString x = range(r.first, r.second).trimmed();
      const QString c = converted(r.first, r.second, x);
      return c != x ? c : wrap(x);
    };
    const auto result = [&](const std::pair<int, int>& r) {
      return converted(r.first, r.second, range(r.first, r.second).trimmed());
    };
    QString c = QStringLiteral("(CASE");
    const QString x = key(a[0]);
    size_t k = 1;
    for (; k + 1 < a.size(); k += 2)
      c += QStringLiteral(" WHEN %1 IS %2 THEN %3").arg(x, key(a[k]), result(a[k + 1]));
    if (k < a.size()) c += QStringLiteral(" ELSE ") + result(a[k]);
    out += c + QStringLiteral(" END)");
    return match_[p] + 1;
  }

  // LISTAGG(x[, delimiter]) [WITHIN GROUP (ORDER BY k [ASC | DESC] [NULLS FIRST | LAST], ...)]
  // → zdb_listagg(x, delimiter, 'how each key sorts', k, ...), two letters a key: A or D, then
  // where its empty values go (F or L).
  int listagg(int p, int e, QString& out) {
    if (p + 1 < match_[p] && t_[p + 1].is("DISTINCT"))
      unsupported(QStringLiteral("LISTAGG (DISTINCT ...)"));
    const QStringList a = args(p);
    if (a.isEmpty() || a.size() > 2)
      throw serverError(ServerError::InvalidArgumentCount, QStringLiteral(" (LISTAGG)"));
    int k = match_[p] + 1;
    QString how;
    QStringList keys;
    if (k + 2 < e && t_[k].is("WITHIN") && t_[k + 1].is("GROUP") && t_[k + 2].punct(u'(')) {
      const int q = k + 2, close = match_[q];
      if (!(q + 3 < close && t_[q + 1].is("ORDER") && t_[q + 2].is("BY")))
        unsupported(QStringLiteral("LISTAGG ... WITHIN GROUP without ORDER BY"));
      int start = q + 3;
      for (int i = start; i <= close; i = (i == close ? i + 1 : next(i))) {
        if (i < close && !t_[i].punct(u',')) continue;
        int end = i;
        QChar nulls;
        if (end - start > 2 && t_[end - 2].is("NULLS")) {
          nulls = t_[end - 1].is("FIRST") ? u'F' : u'L';
          end -= 2;
        }
        QChar dir = u'A';
        if (end - start > 1 && (t_[end - 1].is("ASC") || t_[end - 1].is("DESC")))
          dir = t_[--end].is("DESC") ? u'D' : u'A';
        if (end <= start) throw serverError(ServerError::MissingExpression);
        how += dir;
        how += nulls.isNull() ? (dir == u'D' ? u'F' : u'L') : nulls;
        keys << range(start, end).trimmed();
        start = i + 1;
      }
      k = close + 1;
    }
    // The operand ends before OVER: what follows the call is looked at.
    if (k < int(t_.size()) && t_[k].is("OVER")) unsupported(QStringLiteral("LISTAGG ... OVER"));
    out += QStringLiteral("zdb_listagg(%1, %2, '%3'")
               .arg(a[0], a.size() > 1 ? a[1] : QStringLiteral("NULL"), how);
    for (const QString& key : keys)
      out += QStringLiteral(", ") + key;
    out += u')';
    return k;
  }

  // TRIM([LEADING | TRAILING | BOTH] [c] FROM s) → zdb_trim_from(side, s, c), c a blank when
  // not given.
  int trimFrom(int p, QString& out) {
    const int close = match_[p], from = findTop(p + 1, close, "FROM");
    int k = p + 1;
    QString side = QStringLiteral("BOTH");
    if (t_[k].is("LEADING") || t_[k].is("TRAILING") || t_[k].is("BOTH"))
      side = upperName(t_[k++].text);
    if (from + 1 >= close) throw serverError(ServerError::MissingExpression);
    const QString set = k < from ? range(k, from) : QStringLiteral("' '");
    out += QStringLiteral("zdb_trim_from('%1', %2, %3)").arg(side, range(from + 1, close), set);
    return close + 1;
  }

  // EXTRACT(field FROM d) → zdb_extract('FIELD', d)
  int extractCall(int p, QString& out) {
    const int close = match_[p];
    if (close < p + 4 || t_[p + 1].kind != TokKind::Ident || !t_[p + 2].is("FROM"))
      throw serverError(ServerError::MissingRightParenthesis);
    out +=
        QStringLiteral("zdb_extract('%1', %2)").arg(upperName(t_[p + 1].text), range(p + 3, close));
    return close + 1;
  }

  // CAST(x AS type) with the server's meaning (SQLite's truncates 3.7 to 3 and reads a date as
  // its year): numbers through zdb_cast_number(x, p, s), texts zdb_cast_text(x, n, pad, date),
  // dates zdb_cast_date(x).
  static constexpr qint64 kMaxCastText = 4000;
  int castCall(int p, QString& out) {
    const int close = match_[p];
    const int as = findTop(p + 1, close, "AS");
    if (as < 0) throw serverError(ServerError::MissingKeyword);
    if (as == p + 1 || as + 1 >= close) throw serverError(ServerError::MissingExpression);
    const QString x = range(p + 1, as).trimmed();
    int k = as + 1;
    const Token& type = t_[k++];
    QString written;
    for (int i = as + 1; i < close; ++i) {
      if (i > as + 1 && t_[i].spaceBefore) written += u' ';
      written += t_[i].text;
    }
    const QString what = QStringLiteral("CAST AS %1").arg(written.toUpper());
    // The numbers in the parenthesis after the type's name, if any; '*' is the most digits.
    std::vector<qint64> sizes;
    bool hasSizes = false;
    if (k < close && t_[k].punct(u'(')) {
      hasSizes = true;
      const int end = match_[k];
      for (int i = k + 1; i < end; ++i) {
        if (t_[i].punct(u',') || (sizes.size() == 1 && (t_[i].is("BYTE") || t_[i].is("CHAR"))))
          continue;
        bool negative = false;
        if (t_[i].punct(u'-') && i + 1 < end) {
          negative = true;
          ++i;
        }
        bool ok = t_[i].punct(u'*') && sizes.empty();
        qint64 n = ok ? 38 : t_[i].text.toLongLong(&ok);
        if (!ok || (t_[i].kind != TokKind::Number && !t_[i].punct(u'*'))) unsupported(what);
        sizes.push_back(negative ? -n : n);
      }
      if (sizes.empty()) throw serverError(ServerError::MissingExpression);
      k = end + 1;
    }
    if (type.is("DOUBLE") && !hasSizes && k < close && t_[k].is("PRECISION")) ++k;
    if (k != close || type.kind != TokKind::Ident) unsupported(what);
    const auto number = [&](const QString& precision, const QString& scale) {
      out += QStringLiteral("zdb_cast_number(%1, %2, %3)").arg(x, precision, scale);
      return close + 1;
    };
    if (type.is("NUMBER") || type.is("NUMERIC") || type.is("DECIMAL") || type.is("DEC")) {
      if (sizes.size() > 2) unsupported(what);
      if (!hasSizes && type.is("NUMBER"))
        return number(QStringLiteral("NULL"), QStringLiteral("NULL"));
      const qint64 precision = sizes.empty() ? 38 : sizes[0];
      const qint64 scale = sizes.size() > 1 ? sizes[1] : 0;
      if (precision < 1 || precision > 38) throw serverError(ServerError::PrecisionOutOfRange);
      if (scale < -84 || scale > 127) throw serverError(ServerError::ScaleOutOfRange);
      return number(QString::number(precision), QString::number(scale));
    }
    if (!hasSizes && (type.is("INTEGER") || type.is("INT") || type.is("SMALLINT")))
      return number(QStringLiteral("38"), QStringLiteral("0"));
    if ((type.is("FLOAT") && sizes.size() <= 1) ||
        (!hasSizes && (type.is("REAL") || type.is("DOUBLE") || type.is("BINARY_FLOAT") ||
                       type.is("BINARY_DOUBLE")))) {
      if (type.is("DOUBLE") && !t_[close - 1].is("PRECISION")) unsupported(what);
      return number(QStringLiteral("NULL"), QStringLiteral("NULL"));
    }
    const bool blankPadded = type.is("CHAR") || type.is("NCHAR");
    if (blankPadded || type.is("VARCHAR2") || type.is("VARCHAR") || type.is("NVARCHAR2")) {
      if (sizes.size() > 1) unsupported(what);
      if (!hasSizes && !blankPadded) throw serverError(ServerError::MissingLeftParenthesis);
      const qint64 length = hasSizes ? sizes[0] : 1;
      if (length < 1 || length > (blankPadded ? 2000 : kMaxCastText))
        throw serverError(ServerError::LengthTooLong);
      out += QStringLiteral("zdb_cast_text(%1, %2, %3, %4)")
                 .arg(x, QString::number(length),
                      blankPadded ? QStringLiteral("1") : QStringLiteral("0"),
                      mayBeDate(p + 1, as) ? QStringLiteral("1") : QStringLiteral("0"));
      return close + 1;
    }
    if ((type.is("DATE") && !hasSizes) || (type.is("TIMESTAMP") && sizes.size() <= 1)) {
      out += QStringLiteral("zdb_cast_date(%1)").arg(x);
      return close + 1;
    }
    unsupported(what);
  }

  // Past the mask's bits an argument is no text argument (a call mistyped with many).
  static bool textArg(unsigned textArgs, size_t k) { return k < 32 && (textArgs >> k & 1); }

  // A text function whose text arguments (bits of textArgs) may be dates: those are written by
  // the session's date format. False, with nothing written, when none may be.
  bool textCall(int i, int p, unsigned textArgs, QString& out) {
    const int close = match_[p];
    std::vector<std::pair<int, int>> a;
    bool anyDate = false;
    for (int k = p + 1, start = p + 1; k <= close && start < close;
         k = (k == close ? k + 1 : next(k))) {
      if (k < close && !t_[k].punct(u',')) continue;
      if (k == start) throw serverError(ServerError::MissingExpression);
      anyDate = anyDate || (textArg(textArgs, a.size()) && mayBeDate(start, k));
      a.emplace_back(start, k);
      start = k + 1;
    }
    if (!anyDate) return false;
    out += t_[i].text;
    out += u'(';
    for (size_t k = 0; k < a.size(); ++k) {
      if (k > 0) out += QLatin1String(", ");
      const QString arg = range(a[k].first, a[k].second);
      const bool date = textArg(textArgs, k) && mayBeDate(a[k].first, a[k].second);
      out += date ? DateUnits::asText(arg) : arg;
    }
    out += u')';
    return true;
  }

  // schema.package.function, schema.sequence.NEXTVAL, alias.column ...
  int dotted(int i, int j, bool called, QString& out) {
    // alias.column and schema.table: nothing to translate.
    const Token& lastTok = t_[j - 1];
    if (!called && !lastTok.is("NEXTVAL") && !lastTok.is("CURRVAL") &&
        !t_[i].text.startsWith(QLatin1String("zelta"), Qt::CaseInsensitive)) {
      for (int k = i; k < j; ++k)
        out += t_[k].text;
      return j;
    }
    QStringList parts;
    for (int k = i; k < j; k += 2)
      parts << t_[k].text.toString();
    const QString last = parts.last().toUpper();
    if (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")) {
      QStringList seq = parts.mid(0, parts.size() - 1);
      out += QStringLiteral("zdb_%1('%2')")
                 .arg(last == QLatin1String("NEXTVAL") ? "nextval" : "currval",
                      seq.join(u'.').toUpper());
      return j;
    }
    const QString lower = parts.join(u'.').toLower();
    if (!called && parts.size() >= 2)
      if (const char* own = sessionTable(parts.mid(0, 2).join(u'.').toLower())) {
        // The session's own rows; a column after the table's name stays as written.
        out += QLatin1String(own);
        for (int k = i + 3; k < j; ++k)
          out += t_[k].text;
        return j;
      }
    if (const ServerFunction* f = findServerFunction(lower)) {
      if (f->kind == ServerFunction::Table)
        unsupported(QStringLiteral("table function %1 outside table(...)").arg(lower));
      return call(f->sqlName, j, called, out);
    }
    if (called && !prevTableContext(i)) {
      throw serverError(ServerError::InvalidIdentifier, parts.join(u'.').toUpper());
    }
    for (int k = i; k < j; ++k)
      out += t_[k].text;
    return j;
  }

  bool prevTableContext(int i) const {
    if (i == 0) return false;
    const Token& p = t_[i - 1];
    return p.is("INTO") || p.is("TABLE") || p.is("REFERENCES") || p.is("ON") || p.is("INDEX") ||
           p.is("EXISTS");
  }

  int call(const char* sqlName, int j, bool called, QString& out) {
    out += QLatin1String(sqlName);
    if (called) {
      out += u'(' + args(j).join(QStringLiteral(", ")) + u')';
      return match_[j] + 1;
    }
    out += QStringLiteral("()");
    return j;
  }

  // table(schema.package.function(args)) → the table-valued function
  int tableCall(int p, QString& out) {
    const int close = match_[p];
    int i = p + 1;
    QStringList parts;
    while (i < close && t_[i].kind == TokKind::Ident) {
      parts << t_[i].text.toString();
      if (i + 1 < close && t_[i + 1].punct(".")) {
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    const QString lower = parts.join(u'.').toLower();
    const ServerFunction* f = findServerFunction(lower);
    if (!f || f->kind != ServerFunction::Table || i >= close || !t_[i].punct("(") ||
        match_[i] + 1 != close)
      unsupported(
          QStringLiteral("table(...) of %1").arg(lower.isEmpty() ? "an expression" : lower));
    const QStringList a = args(i);
    if (f->query && a.size() == f->arity && constantOnly(i + 1, match_[i]))
      out += u'(' + withArguments(f->query, a) + u')';
    else
      out += QLatin1String(f->sqlName) + u'(' + a.join(QStringLiteral(", ")) + u')';
    return close + 1;
  }

  // Literals, parameters and signs only: nothing that could name a column of the query around.
  bool constantOnly(int b, int e) const {
    for (int k = b; k < e; ++k) {
      const Token& t = t_[k];
      if (t.kind == TokKind::Param || t.kind == TokKind::Number || t.kind == TokKind::String ||
          t.is("NULL") || t.punct(",") || t.punct("(") || t.punct(")") || t.punct("+") ||
          t.punct("-"))
        continue;
      return false;
    }
    return true;
  }

  // A server query with each ?k replaced by the k-th argument (the query holds no '?' but those).
  static QString withArguments(const char* query, const QStringList& a) {
    QString out;
    for (const char* c = query;;) {
      const char* q = std::strchr(c, '?');
      out += QLatin1StringView(c, q ? q - c : qsizetype(std::strlen(c)));
      if (!q) break;
      int k = 0;
      for (c = q + 1; *c >= '0' && *c <= '9'; ++c)
        k = k * 10 + (*c - '0');
      out += u'(' + a.at(k - 1) + u')';
    }
    return out;
  }

  // SELECT ... [FROM ...] [WHERE ...] [rest]
  void selectBlock(int b, int e, QString& out, bool numericItems = false) {
    const int from = findTop(b, e, "FROM");
    int where = from < 0 ? -1 : findTop(from, e, "WHERE");
    int listEnd = from >= 0 ? from : e;
    if (from < 0) {
      for (const char* w : {"ORDER", "GROUP", "HAVING"}) {
        const int k = findTop(b, e, w);
        if (k >= 0 && k < listEnd) listEnd = k;
      }
    }
    // A WHERE the tree did not read is refused after the translation; until then its end is
    // the next clause's word.
    int whereEnd = e;
    if (where >= 0 && where_[size_t(where)] > where) {
      whereEnd = where_[size_t(where)];
    } else if (where >= 0) {
      for (int i = where; i < e; i = next(i))
        if (t_[i].is("GROUP") || t_[i].is("ORDER") || t_[i].is("HAVING") || t_[i].is("WINDOW")) {
          whereEnd = i;
          break;
        }
    }
    // SELECT [DISTINCT]
    int i = b + 1;
    out += t_[b].text;
    while (i < listEnd && (t_[i].is("DISTINCT") || t_[i].is("ALL") || t_[i].is("UNIQUE"))) {
      out += u' ';
      if (t_[i].is("UNIQUE"))
        out += QLatin1String("DISTINCT");
      else
        out += t_[i].text;
      ++i;
    }
    out += selectList(i, listEnd, numericItems);
    if (from < 0) return rest(listEnd, e, out);

    const int fromEnd = where >= 0 ? where : restStart(from, e);
    bool outer = false;
    if (where >= 0) {
      for (int k = where; k < whereEnd; k = next(k))
        if (t_[k].kind == TokKind::OuterJoin) outer = true;
      if (const Node* w = nodeOf(where + 1, whereEnd)) refuseOuterJoinInOr(w);
    }
    if (where >= 0 && rownumWhere(from, where, whereEnd, e, out, outer)) return;
    if (!outer) {
      out += space(from);
      return exprTo(from, e, out);
    }

    // Old-style outer joins: the marked table moves to a LEFT JOIN with its conditions, as the
    // tree read them.
    if (where_[size_t(where)] <= where) {
      if (!refused) unsupported(QStringLiteral("outer join operator (+) in a statement not read"));
      out += space(from);
      return exprTo(from, e, out);
    }
    QStringList keep;
    QStringList outerAliases;
    QHash<QString, QStringList> onConds;
    for (const Node* c : conditions(where + 1, whereEnd)) {
      std::vector<const Node*> marks;
      outerMarks(c, marks);
      if (marks.empty()) {
        keep << operand(c);
        continue;
      }
      // The marked side must be exactly alias.column (+), the other side without a mark.
      const bool equality = c->kind == Node::Binary && c->op == u'=' && t_[c->opAt].punct(u'=');
      if (marks.size() > 1) {
        if (equality && marks[0] != c->kids[1] && marks.back() == c->kids[1])
          throw serverError(ServerError::OuterJoinTwoTables);
        unsupported("outer join operator (+) used twice in one condition");
      }
      const Node* mark = marks[0];
      const bool right = equality && mark == c->kids[1];
      if (!equality || (mark != c->kids[0] && !right) || mark->qualifier.isEmpty() ||
          mark->e - mark->b != 4 || mark->parens > 0)
        unsupported(
            QStringLiteral("outer join operator (+) in a condition not of the form "
                           "a.x = b.y (+)"));
      const QString column = expr(mark->b, mark->e - 1);
      const QString other = operand(c->kids[right ? 0 : 1]);
      const QString cond =
          right ? other + QStringLiteral(" = ") + column : column + QStringLiteral(" = ") + other;
      const QString alias = upperName(t_[mark->b].text);
      if (!onConds.contains(alias)) outerAliases << alias;
      onConds[alias] << cond;
    }
    // FROM items
    QStringList inner;
    QHash<QString, QString> outerItems;
    int ib = from + 1;
    for (int k = from + 1; k <= fromEnd; k = (k == fromEnd ? k + 1 : next(k))) {
      if (k == fromEnd || t_[k].punct(",")) {
        if (k == ib) throw serverError(ServerError::InvalidTableName);
        const QString item = expr(ib, k);
        const Token& lastTok = t_[k - 1];
        const QString alias = upperName(lastTok.text);
        if (onConds.contains(alias) && !outerItems.contains(alias))
          outerItems.insert(alias, item);
        else
          inner << item;
        ib = k + 1;
      }
    }
    out += QStringLiteral(" FROM ") + inner.join(QStringLiteral(", "));
    for (const QString& a : outerAliases) {
      if (!outerItems.contains(a))
        unsupported(
            QStringLiteral("outer join (+) on %1, which is not a table of this FROM").arg(a));
      out += QStringLiteral(" LEFT JOIN ") + outerItems[a] + QStringLiteral(" ON ") +
             onConds[a].join(QStringLiteral(" AND "));
    }
    if (!keep.isEmpty()) out += QStringLiteral(" WHERE ") + keep.join(QStringLiteral(" AND "));
    rest(whereEnd, e, out);
  }

  // The WHERE's conditions as the tree joins them by AND (also inside parentheses).
  std::vector<const Node*> conditions(int b, int e) const {
    std::vector<const Node*> out;
    for (int k = b; k < e; ++k) {
      const int end = where_[size_t(k)];
      if (end <= k) continue;
      if (const Node* n = tree_ ? tree_->at(k, end) : nullptr; n && n->e == end) out.push_back(n);
      k = end - 1;
    }
    return out;
  }

  // A column marked by the outer-join operator (+), which the server reads as the last of its
  // tokens.
  bool outerMarked(const Node* n) const {
    return n->kind == Node::Column && n->e > n->b && t_[n->e - 1].kind == TokKind::OuterJoin;
  }

  // The marked columns of n, in their order; a subquery's are its own.
  void outerMarks(const Node* n, std::vector<const Node*>& out) const {
    if (outerMarked(n)) out.push_back(n);
    if (n->kind == Node::Subquery) return;
    for (const Node* k : n->kids)
      outerMarks(k, out);
  }

  // A mark in an operand of OR, or before IN, is the server's ORA-01719.
  void refuseOuterJoinInOr(const Node* n, bool inOr = false) const {
    if (n->kind == Node::Subquery) return;
    if (outerMarked(n) && inOr) throw serverError(ServerError::OuterJoinInOr);
    if (n->kind == Node::Binary && n->op == u'N' && outerMarked(n->kids[0]))
      throw serverError(ServerError::OuterJoinInOr);
    inOr = inOr || (n->kind == Node::Binary && n->op == u'O');
    for (const Node* k : n->kids)
      refuseOuterJoinInOr(k, inOr);
  }

  // Whether n reads ROWNUM itself (a subquery numbers its own rows).
  bool usesRownum(const Node* n) const {
    if (n->kind == Node::Column) return n->qualifier.isEmpty() && t_[n->at].is("ROWNUM");
    if (n->kind == Node::Subquery) return false;
    return std::any_of(n->kids.begin(), n->kids.end(),
                       [&](const Node* k) { return usesRownum(k); });
  }

  // A WHERE that numbers its rows: ROWNUM compared with a number or a parameter, in a condition
  // of its own, is the count of rows the rest of the WHERE keeps, taken before any ORDER BY
  // (rownum <= 5 keeps five, rownum = 2 none). The FROM and the other conditions become a
  // subquery with that LIMIT, under the FROM item's name; a parameter's count is taken when the
  // statement runs. False when the WHERE does not use ROWNUM.
  bool rownumWhere(int from, int where, int whereEnd, int e, QString& out, bool outer) {
    const std::vector<const Node*> conds = conditions(where + 1, whereEnd);
    if (std::none_of(conds.begin(), conds.end(), [&](const Node* c) { return usesRownum(c); }))
      return false;
    if (outer) unsupported(QStringLiteral("ROWNUM with an outer join (+)"));
    for (int k = from + 1; k < where; k = next(k))
      if (t_[k].punct(u',') || t_[k].is("JOIN"))
        unsupported(QStringLiteral("ROWNUM in the WHERE of a join"));
    if (where == from + 1) throw serverError(ServerError::InvalidTableName);
    // Translated first, so that its parameters keep their place in the order of appearance.
    const QString source = range(from + 1, where).trimmed();
    double limit = std::numeric_limits<double>::infinity();
    QStringList bound;  // the counts of parameters, as SQL
    QStringList kept;
    for (const Node* c : conds) {
      if (!usesRownum(c)) {
        // A condition of OR had parentheses around it.
        const bool either = c->kind == Node::Binary && c->op == u'O' && c->parens == 0;
        kept << (either ? u'(' + operand(c) + u')' : operand(c));
        continue;
      }
      rownumLimit(c, &limit, &bound);
    }
    // The FROM item keeps its name for the query around: its alias, else its table's name.
    QString name;
    const Token& last = t_[where - 1];
    if (where - from >= 2 && (last.kind == TokKind::Ident || last.kind == TokKind::QIdent))
      name = last.raw.toString();
    out += QStringLiteral(" FROM (SELECT * FROM ") + source;
    if (!kept.isEmpty()) out += QStringLiteral(" WHERE ") + kept.join(QStringLiteral(" AND "));
    if (!std::isinf(limit) || bound.isEmpty())
      bound << QString::number(std::isinf(limit) ? qint64(-1) : qint64(limit));
    // OFFSET keeps SQLite from flattening the numbered rows into the query around, whose
    // ORDER BY would then sort them before they are counted.
    out +=
        QStringLiteral(" LIMIT %1 OFFSET 0)")
            .arg(bound.size() == 1 ? bound[0] : QStringLiteral("min(%1)").arg(bound.join(u", ")));
    if (!name.isEmpty()) out += u' ' + name;
    rest(whereEnd, e, out);
    return true;
  }

  // How many rows ROWNUM op x (or x op ROWNUM) lets through: for a number, the least of it and
  // *limit; for a parameter, the SQL that counts them, added to `bound`.
  void rownumLimit(const Node* c, double* limit, QStringList* bound) {
    const auto rownum = [&](const Node* k) {
      return k->kind == Node::Column && k->parens == 0 && usesRownum(k);
    };
    const bool comparison = c->kind == Node::Binary && c->op == u'=';
    const bool left = comparison && rownum(c->kids[0]);
    const Node* value = comparison ? c->kids[left ? 1 : 0] : nullptr;
    if (!comparison || (!left && !rownum(c->kids[1])) || usesRownum(value))
      unsupported(QStringLiteral("ROWNUM other than compared with a number or a parameter"));
    QString how = t_[c->opAt].text.toString();
    // n < ROWNUM is ROWNUM > n.
    if (!left && how.startsWith(u'<'))
      how.replace(0, 1, u'>');
    else if (!left && how.startsWith(u'>'))
      how.replace(0, 1, u'<');
    if (value->kind == Node::Param && value->parens == 0) {
      *bound << QStringLiteral("zdb_rownum_rows('%1', ?%2)")
                    .arg(how)
                    .arg(params_.use(t_[value->b].text.toString()) + 1);
      return;
    }
    QString text;
    for (int k = value->b; k < value->e; ++k)
      text += t_[k].text;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || !numberToken(value->b, value->e) || value->parens > 0)
      unsupported(QStringLiteral("ROWNUM other than compared with a number or a parameter"));
    *limit = std::min(*limit, rownumRows(how, n));
  }

  int restStart(int from, int e) const {
    for (int i = from; i < e; i = next(i))
      if (t_[i].is("GROUP") || t_[i].is("ORDER") || t_[i].is("HAVING")) return i;
    return e;
  }

  void rest(int b, int e, QString& out) {
    if (b >= e) return;
    out += space(b);
    exprTo(b, e, out);
  }

  QString space(int i) const { return t_[i].spaceBefore ? QStringLiteral(" ") : QString(); }

  QString selectList(int b, int e, bool numericItems = false) {
    QString out;
    int start = b;
    for (int k = b; k <= e; k = (k == e ? k + 1 : next(k))) {
      if (k == e || t_[k].punct(",")) {
        if (k == start) {
          if (k == e && k == b) break;
          throw serverError(ServerError::MissingExpression);
        }
        if (start != b) out += u',';
        out += u' ';
        out += numericItems ? numberItem(start, k) : item(start, k);
        start = k + 1;
      }
    }
    return out;
  }

  // One value of a number's IN subquery, read as a number (its alias means nothing there).
  QString numberItem(int b, int e) {
    const Token& last = t_[e - 1];
    if (last.punct(u'*')) return expr(b, e);
    int exprEnd = e;
    if (e - b > 1) {
      const Token& prev = t_[e - 2];
      const bool alias = (last.kind == TokKind::QIdent && !prev.punct(u'.')) ||
                         (last.kind == TokKind::Ident && !isKeywordNoAlias(last) &&
                          !prev.punct(u'.') && (prev.kind != TokKind::Punct || prev.punct(u')')));
      if (alias) exprEnd = prev.is("AS") && e - b > 2 ? e - 2 : e - 1;
    }
    return QStringLiteral("to_number(%1)").arg(expr(b, exprEnd).trimmed());
  }

  // One select item; an expression without alias gets the server's column name.
  QString item(int b, int e) {
    const Token& last = t_[e - 1];
    const int n = e - b;
    if (last.punct(u'*')) return expr(b, e);
    int exprEnd = e;
    if (n > 1) {
      const Token& prev = t_[e - 2];
      const bool alias = (last.kind == TokKind::QIdent && !prev.punct(u'.')) ||
                         (last.kind == TokKind::Ident && !isKeywordNoAlias(last) &&
                          !prev.punct(u'.') && (prev.kind != TokKind::Punct || prev.punct(u')')));
      if (alias) {
        exprEnd = prev.is("AS") && n > 2 ? e - 2 : e - 1;
        QString tr = expr(b, exprEnd);
        for (int k = exprEnd; k < e; ++k) {
          tr += u' ';
          tr += t_[k].raw;
        }
        return tr;
      }
      // A qualified column keeps the column's own name.
      if (n == 3 && t_[b + 1].punct(u'.') && last.kind == TokKind::Ident) return expr(b, e);
    }
    QString tr = expr(b, e);
    if (n == 1 && tr == last.raw) return tr;
    QString orig;
    for (int k = b; k < e; ++k)
      orig += t_[k].raw;
    QString plain = tr;
    plain.remove(u' ');
    if (plain.compare(orig, Qt::CaseInsensitive) == 0) return tr;
    return tr + QStringLiteral(" AS \"") + upperName(orig).replace(u'"', QLatin1String("\"\"")) +
           u'"';
  }

  const std::vector<Token>& t_;
  std::vector<int> match_;
  ParamTable& params_;
  const NumericColumn& numericColumn_;
  const DateColumn& dateColumn_;
  const TextColumn& textColumn_;
  const SqlTree* tree_;       // the statement's expressions, nullptr where it is none
  std::vector<char> scalar_;  // the tree's subqueries standing for a value (TreeMarks::scalar)
  std::vector<int> orderBy_;  // the tree's ORDER BY keys (TreeMarks::orderBy)
  std::vector<int> where_;    // the tree's WHERE clauses and their conditions (TreeMarks::where)
  int depth_ = 0;
};

QStringView fromWord() {
  static const QString word = QStringLiteral("FROM");
  return word;
}

QSet<QString> quotedNames(const std::vector<Token>& toks) {
  QSet<QString> q;
  for (const Token& t : toks)
    if (t.kind == TokKind::QIdent) q.insert(t.value());
  return q;
}

// A query, INSERT, UPDATE or DELETE read into its typed tree and checked; what the tree does
// not read as a query has its expressions read all the same. What the tree refuses is given
// back, to be told once the writer has told its own mistakes.
std::optional<Error> readTree(const std::vector<Token>& toks, const TableColumns& tableColumns,
                              SqlTree& tree, TreeMarks& marks) {
  const int n = int(toks.size());
  const auto query = [&](int k) {
    return k < n && (toks[k].is("SELECT") || toks[k].is("WITH") || toks[k].punct(u'('));
  };
  int b = 0;
  if (!tableColumns || toks.empty()) {
    b = -1;
  } else if (toks[0].is("CREATE")) {
    // CREATE VIEW ... AS query, CREATE TABLE ... AS query: the query is read.
    b = -1;
    for (int k = 1, depth = 0; k + 1 < n && b < 0; ++k) {
      depth += toks[k].punct(u'(') ? 1 : toks[k].punct(u')') ? -1 : 0;
      if (depth == 0 && toks[k].is("AS") && query(k + 1)) b = k + 1;
    }
  } else if (!(query(0) || toks[0].is("INSERT") || toks[0].is("UPDATE") || toks[0].is("DELETE"))) {
    b = -1;
  }
  if (b < 0) {
    readExpressions(toks, tree);
    return std::nullopt;
  }
  try {
    checkQuery(toks, b, n, tableColumns, tree, marks);
  } catch (const Error& err) {
    // The server's checks on the tree (ORA-00979, ORA-00932) come at once; what it cannot read
    // comes after the writer's own mistakes.
    if (err.code() != kUnimplemented && err.code() != kMissingExpression &&
        err.code() != kTrailingText)
      throw;
    tree = SqlTree();
    marks = TreeMarks();
    readExpressions(toks, tree);
    return err;
  }
  return std::nullopt;
}

// A statement of a block: procedure calls become SELECTs, DML is translated as usual.
QString blockStatement(const std::vector<Token>& all, int b, int e, ParamTable& params,
                       const NumericColumn& numericColumn, const DateColumn& dateColumn,
                       const TextColumn& textColumn, const TableColumns& tableColumns,
                       QStringList& numberTexts) {
  std::vector<Token> toks(all.begin() + b, all.begin() + e);
  if (toks.empty()) return {};
  if (toks.size() == 1 && toks[0].is("NULL")) return {};
  const Token& first = toks[0];
  for (const char* kw : {"SELECT", "INSERT", "UPDATE", "DELETE"}) {
    if (first.is(kw)) {
      if (first.is("DELETE") && (toks.size() < 2 || !toks[1].is("FROM")))
        toks.insert(toks.begin() + 1, Token{TokKind::Ident, fromWord(), fromWord(), true, false});
      SqlTree tree;
      TreeMarks marks;
      const std::optional<Error> refusal = readTree(toks, tableColumns, tree, marks);
      Translator tr(toks, params, numericColumn, dateColumn, textColumn, &tree, &marks);
      tr.refused = refusal.has_value();
      const QString sql = tr.range(0, int(toks.size())).trimmed();
      if (refusal) throw *refusal;
      numberTexts += tr.numberTexts;
      return sql;
    }
  }
  if (first.kind == TokKind::Ident) {
    QStringList parts{first.text.toString()};
    size_t j = 1;
    while (j + 1 < toks.size() && toks[j].punct(".") && toks[j + 1].kind == TokKind::Ident) {
      parts << toks[j + 1].text.toString();
      j += 2;
    }
    const ServerFunction* f = findServerFunction(parts.join(u'.').toLower());
    const bool callOnly =
        j == toks.size() || (toks[j].punct("(") && matchParens(toks)[j] == int(toks.size()) - 1);
    if (f && f->kind != ServerFunction::Table && callOnly) {
      SqlTree tree;
      readExpressions(toks, tree);
      Translator tr(toks, params, numericColumn, dateColumn, textColumn, &tree);
      const QString sql = QStringLiteral("SELECT ") + tr.expr(0, int(toks.size())).trimmed();
      numberTexts += tr.numberTexts;
      return sql;
    }
    if (!f && callOnly && parts.size() >= 2)
      throw serverError(ServerError::PlsUndeclared, parts.join(u'.').toUpper());
  }
  unsupported(QStringLiteral("PL/SQL statement beginning with %1").arg(first.raw));
}

}  // namespace

Translation translate(const QString& oracleSql, const NumericColumn& numericColumn,
                      const DateColumn& dateColumn, const TextColumn& textColumn,
                      const TableColumns& tableColumns) {
  Translation out;
  const std::vector<Token> toks = tokenize(oracleSql);
  if (toks.empty()) throw serverError(ServerError::InvalidStatement);
  out.quoted = quotedNames(toks);
  const int n = int(toks.size());
  const std::vector<int> match = matchParens(toks);
  const Token& first = toks[0];

  if (first.is("DECLARE")) unsupported("DECLARE blocks");
  if (first.is("BEGIN")) {
    // BEGIN stmt; stmt; END;  — nothing may follow.
    int end = -1;
    int depth = 0;
    for (int i = 1; i < n; ++i) {
      if (toks[i].is("BEGIN") || toks[i].is("CASE")) ++depth;
      if (toks[i].is("END") && !(i + 1 < n && (toks[i + 1].is("IF") || toks[i + 1].is("LOOP")))) {
        if (depth == 0) {
          end = i;
          break;
        }
        --depth;
      }
    }
    if (end < 0) throw serverError(ServerError::PlsEndOfFile);
    int after = end + 1;
    if (after < n && toks[after].punct(";")) ++after;
    if (after < n)
      throw serverError(ServerError::NotProperlyEnded, QStringLiteral(": one statement per call"));
    out.kind = StatementKind::Block;
    int s = 1;
    for (int i = 1; i <= end; ++i) {
      if (i < end && toks[i].punct("(")) {
        i = match[i];
        continue;
      }
      if (i == end || toks[i].punct(";")) {
        const QString one = blockStatement(toks, s, i, out.params, numericColumn, dateColumn,
                                           textColumn, tableColumns, out.numberTexts);
        if (!one.isEmpty()) out.blockSql << one;
        s = i + 1;
      }
    }
    return out;
  }

  // One statement; a lone ';' at the end is tolerated, anything after it is refused.
  int e = n;
  for (int i = 0; i < n; ++i) {
    if (toks[i].punct("(")) {
      i = match[i];
      continue;
    }
    if (toks[i].punct(";")) {
      if (i + 1 < n)
        throw serverError(ServerError::NotProperlyEnded,
                          QStringLiteral(": a second statement in one text"));
      e = i;
      break;
    }
  }
  if (first.is("SET") && e > 1 && toks[1].is("ROLE")) {
    out.kind = StatementKind::SetRole;
    if (e < 3) throw serverError(ServerError::InvalidSetRole);
    out.role = toks[2].kind == TokKind::QIdent ? toks[2].value() : upperName(toks[2].text);
    if (e >= 4) {
      if (e != 6 || !toks[3].is("IDENTIFIED") || !toks[4].is("BY"))
        throw serverError(ServerError::InvalidSetRole);
      out.hasPassword = true;
      out.password = toks[5].value();
      out.passwordQuoted = toks[5].kind == TokKind::QIdent;
    }
    return out;
  }
  if (e == 1 && (first.is("COMMIT") || first.is("ROLLBACK"))) {
    out.kind = first.is("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
    return out;
  }
  std::vector<Token> body(toks.begin(), toks.begin() + e);
  if (first.is("DELETE") && (e < 2 || !body[1].is("FROM")))
    body.insert(body.begin() + 1, Token{TokKind::Ident, fromWord(), fromWord(), true, false});
  SqlTree tree;
  TreeMarks marks;
  const std::optional<Error> refusal = readTree(body, tableColumns, tree, marks);
  Translator tr(body, out.params, numericColumn, dateColumn, textColumn, &tree, &marks);
  tr.refused = refusal.has_value();
  tr.creating = first.is("CREATE") && e > 1 && (body[1].is("TABLE") || body[1].is("GLOBAL"));
  out.sql = tr.range(0, int(body.size())).trimmed();
  if (refusal) throw *refusal;
  out.numberTexts = tr.numberTexts;
  return out;
}

QString redactSecrets(const QString& sql) {
  // Everything after IDENTIFIED BY up to the statement's end is the secret, however it is
  // written (comments between the words, quotes, blanks).
  std::vector<Token> toks;
  try {
    toks = tokenize(sql);
  } catch (const Error&) {
    // Unterminated text: nothing after IDENTIFIED can be told apart from the password.
    const qsizetype at = sql.indexOf(QLatin1String("IDENTIFIED"), 0, Qt::CaseInsensitive);
    return at < 0 ? sql : sql.left(at) + QStringLiteral("IDENTIFIED BY ********");
  }
  QString out = sql;
  for (size_t i = toks.size(); i-- > 1;) {
    if (!toks[i].is("BY") || !toks[i - 1].is("IDENTIFIED") || i + 1 >= toks.size()) continue;
    size_t last = i + 1;
    while (last + 1 < toks.size() && !toks[last + 1].punct(u';'))
      ++last;
    const qsizetype b = toks[i + 1].raw.data() - sql.constData();
    const qsizetype e = toks[last].raw.data() + toks[last].raw.size() - sql.constData();
    out.replace(b, e - b, QStringLiteral("********"));
  }
  return out;
}

}  // namespace zdb
