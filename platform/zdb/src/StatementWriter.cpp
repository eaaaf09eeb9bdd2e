// A statement's clauses written for SQLite: set operators, a block's select list (with the
// server's column names), FROM, WHERE (old-style joins, ROWNUM's row limit), ORDER BY keys with
// the server's place for NULLs, and the tokens between the expressions.
#include "StatementWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHash>

#include "KeywordSet.h"
#include "ServerErrors.h"

namespace zdb {

void unsupported(const QString& what) {
  throw serverError(ServerError::Unimplemented, QStringLiteral(": %1").arg(what));
}

namespace {

bool isKeywordNoAlias(const Token& t) {
  static const KeywordSet words{"END",  "NULL", "AND",      "OR",   "NOT",  "ELSE",
                                "THEN", "WHEN", "DISTINCT", "CASE", "FROM", "SELECT",
                                "ASC",  "DESC", "IS",       "IN",   "LIKE", "BETWEEN"};
  return words.contains(t);
}

}  // namespace

QString StatementWriter::range(int b, int e) {
  QString out;
  out.reserve((e - b) * 8);
  rangeTo(b, e, out);
  return out;
}

QString StatementWriter::expr(int b, int e) {
  QString out;
  exprTo(b, e, out);
  return out;
}

void StatementWriter::rangeTo(int b, int e, QString& out, bool numericItems) {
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

void StatementWriter::exprTo(int b, int e, QString& out) {
  // An aggregate's DISTINCT applies to the whole of its argument (count(distinct a || b)).
  if (b + 1 < e && (t_[b].is("DISTINCT") || t_[b].is("UNIQUE")) && b > 0 && t_[b - 1].punct(u'(')) {
    if (t_[b].spaceBefore && !out.isEmpty()) out += u' ';
    out += QLatin1String("DISTINCT ");
    return exprTo(b + 1, e, out);
  }
  if (const int o = orderBy(b, e); o >= 0) return orderByTo(b, o, e, out);
  tileTo(b, e, out);
}

void StatementWriter::tileTo(int b, int e, QString& out, const Node* self) {
  const Deeper deeper(this);
  const qsizetype start = out.size();
  for (int i = b; i < e;) {
    const Node* n = tree_ ? tree_->at(i, e) : nullptr;
    if (n && n->writes >= 0 && n != storing_ && n->e <= e) {
      if (t_[i].spaceBefore && out.size() > start) out += u' ';
      storedTo(n, out);
      i = n->e;
      continue;
    }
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

int StatementWriter::orderBy(int b, int e) const {
  for (int i = b; i + 1 < e; i = next(i))
    if (t_[i].is("ORDER") && t_[i + 1].is("BY")) return i;
  return -1;
}

void StatementWriter::orderByTo(int b, int o, int e, QString& out) {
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

bool StatementWriter::rangeOffset(int k, int e) const {
  if (k >= e || !t_[k].is("RANGE")) return false;
  for (int i = k + 1; i + 1 < e; ++i)
    if (t_[i].kind == TokKind::Number && (t_[i + 1].is("PRECEDING") || t_[i + 1].is("FOLLOWING")))
      return true;
  return false;
}

int StatementWriter::tokenTo(int i, int e, QString& out, qsizetype start) {
  const Token& tk = t_[i];
  if (tk.spaceBefore && out.size() > start) out += u' ';
  switch (tk.kind) {
    case TokKind::OuterJoin:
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

std::vector<char> StatementWriter::marked(const std::vector<char>* marks, size_t n) {
  return marks && marks->size() == n ? *marks : std::vector<char>(n, 0);
}

int StatementWriter::findTop(int b, int e, const char* word) const {
  for (int i = b; i < e; i = next(i))
    if (t_[i].is(word)) return i;
  return -1;
}

void StatementWriter::selectBlock(int b, int e, QString& out, bool numericItems) {
  const QString* groupsList = std::exchange(groupsList_, nullptr);
  if (!groupsList && tree_)
    for (const Select& s : tree_->selects)
      if (s.at == b && !s.nested.empty()) return overGroups(b, e, s, out, numericItems);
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
  out += groupsList ? *groupsList : selectList(i, listEnd, numericItems);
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
    unsupported(QStringLiteral("outer join operator (+) in a statement not read"));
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
      unsupported(QStringLiteral("outer join (+) on %1, which is not a table of this FROM").arg(a));
    out += QStringLiteral(" LEFT JOIN ") + outerItems[a] + QStringLiteral(" ON ") +
           onConds[a].join(QStringLiteral(" AND "));
  }
  if (!keep.isEmpty()) out += QStringLiteral(" WHERE ") + keep.join(QStringLiteral(" AND "));
  rest(whereEnd, e, out);
}

std::vector<const Node*> StatementWriter::conditions(int b, int e) const {
  std::vector<const Node*> out;
  for (int k = b; k < e; ++k) {
    const int end = where_[size_t(k)];
    if (end <= k) continue;
    if (const Node* n = tree_ ? tree_->at(k, end) : nullptr; n && n->e == end) out.push_back(n);
    k = end - 1;
  }
  return out;
}

bool StatementWriter::outerMarked(const Node* n) const {
  return n->kind == Node::Column && n->e > n->b && t_[n->e - 1].kind == TokKind::OuterJoin;
}

void StatementWriter::outerMarks(const Node* n, std::vector<const Node*>& out) const {
  if (outerMarked(n)) out.push_back(n);
  if (n->kind == Node::Subquery) return;
  for (const Node* k : n->kids)
    outerMarks(k, out);
}

void StatementWriter::refuseOuterJoinInOr(const Node* n, bool inOr) const {
  if (n->kind == Node::Subquery) return;
  if (outerMarked(n) && inOr) throw serverError(ServerError::OuterJoinInOr);
  if (n->kind == Node::Binary && n->op == u'N' && outerMarked(n->kids[0]))
    throw serverError(ServerError::OuterJoinInOr);
  inOr = inOr || (n->kind == Node::Binary && n->op == u'O');
  for (const Node* k : n->kids)
    refuseOuterJoinInOr(k, inOr);
}

bool StatementWriter::usesRownum(const Node* n) const {
  if (n->kind == Node::Column) return n->qualifier.isEmpty() && t_[n->at].is("ROWNUM");
  if (n->kind == Node::Subquery) return false;
  return std::any_of(n->kids.begin(), n->kids.end(), [&](const Node* k) { return usesRownum(k); });
}

bool StatementWriter::rownumWhere(int from, int where, int whereEnd, int e, QString& out,
                                  bool outer) {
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
  out += QStringLiteral(" LIMIT %1 OFFSET 0)")
             .arg(bound.size() == 1 ? bound[0] : QStringLiteral("min(%1)").arg(bound.join(u", ")));
  if (!name.isEmpty()) out += u' ' + name;
  rest(whereEnd, e, out);
  return true;
}

void StatementWriter::rownumLimit(const Node* c, double* limit, QStringList* bound) {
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

void StatementWriter::overGroups(int b, int e, const Select& s, QString& out, bool numericItems) {
  QString inner;
  for (size_t k = 0; k < s.nested.size(); ++k) {
    const Node* a = s.nested[k];
    const QString column = QStringLiteral("zdb_group%1").arg(k);
    inner += (k ? QStringLiteral(", ") : QStringLiteral(" ")) + expr(a->b, a->e).trimmed() + u' ' +
             column;
    groupColumns_.insert(a->b, {a->e, column});
  }
  int i = b + 1;
  while (t_[i].is("DISTINCT") || t_[i].is("ALL") || t_[i].is("UNIQUE"))
    ++i;
  const int from = findTop(b, e, "FROM");
  const QString list = selectList(i, from < 0 ? e : from, numericItems);
  groupColumns_.clear();
  out += t_[b].text;
  out += list;
  out += QLatin1String(" FROM (");
  groupsList_ = &inner;
  selectBlock(b, e, out, false);
  out += u')';
}

int StatementWriter::groupBy(int i, int e, QString& out) {
  static const KeywordSet ends{"HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "EXCEPT"};
  int end = i + 2;
  bool empty = false;
  while (end < e && !ends.contains(t_[end]) && !t_[end].punct(u')')) {
    empty = empty || (t_[end].punct(u'(') && match_[end] == end + 1);
    end = next(end);
  }
  if (!empty) {
    out += t_[i].text;
    out += u' ';
    out += t_[i + 1].text;
    return i + 2;
  }
  QStringList keys;
  for (int k = i + 2, start = k; k <= end; k = (k == end ? k + 1 : next(k))) {
    if (k < end && !t_[k].punct(u',')) continue;
    if (k == start) throw serverError(ServerError::MissingExpression);
    if (!(k == start + 2 && t_[start].punct(u'(') && match_[start] == start + 1))
      keys << expr(start, k).trimmed();
    start = k + 1;
  }
  if (!keys.isEmpty()) out += QStringLiteral("GROUP BY ") + keys.join(QStringLiteral(", "));
  return end;
}

int StatementWriter::restStart(int from, int e) const {
  for (int i = from; i < e; i = next(i))
    if (t_[i].is("GROUP") || t_[i].is("ORDER") || t_[i].is("HAVING")) return i;
  return e;
}

void StatementWriter::rest(int b, int e, QString& out) {
  if (b >= e) return;
  out += space(b);
  exprTo(b, e, out);
}

QString StatementWriter::selectList(int b, int e, bool numericItems) {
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

int StatementWriter::itemEnd(int b, int e) const {
  if (e - b < 2) return e;
  const Token &last = t_[e - 1], &prev = t_[e - 2];
  const bool alias = (last.kind == TokKind::QIdent && !prev.punct(u'.')) ||
                     (last.kind == TokKind::Ident && !isKeywordNoAlias(last) && !prev.punct(u'.') &&
                      (prev.kind != TokKind::Punct || prev.punct(u')')));
  if (!alias) return e;
  return prev.is("AS") && e - b > 2 ? e - 2 : e - 1;
}

QString StatementWriter::numberItem(int b, int e) {
  if (t_[e - 1].punct(u'*')) return expr(b, e);
  return QStringLiteral("to_number(%1)").arg(expr(b, itemEnd(b, e)).trimmed());
}

QString StatementWriter::item(int b, int e) {
  const Token& last = t_[e - 1];
  const int n = e - b;
  if (last.punct(u'*')) return expr(b, e);
  if (const int exprEnd = itemEnd(b, e); exprEnd < e) {
    QString tr = expr(b, exprEnd);
    for (int k = exprEnd; k < e; ++k) {
      tr += u' ';
      tr += t_[k].raw;
    }
    return tr;
  }
  // A qualified column keeps the column's own name.
  if (n == 3 && t_[b + 1].punct(u'.') && last.kind == TokKind::Ident) return expr(b, e);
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

}  // namespace zdb
