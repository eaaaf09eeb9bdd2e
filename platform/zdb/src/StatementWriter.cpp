// A statement's clauses written for SQLite: set operators, a block's select list (with the
// server's column names), FROM, WHERE (old-style joins, ROWNUM's row limit), ORDER BY keys with
// the server's place for NULLs; INSERT, UPDATE and DELETE.
#include "StatementWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Catalogue.h"
#include "Internal.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "SqlNames.h"

namespace zdb {

// Throws in every case, and callers count on that: the code after a call to it assumes that the
// refused form cannot reach it.
void unsupported(const QString& what) {
  throw serverError(ServerError::Unimplemented, QStringLiteral(": %1").arg(what));
}

// Registers the parameters before any clause is written. The nodes are sorted by token index, so
// the numbers follow the order of the text, whatever order the nodes have in the tree or the
// clauses are later written in.
void StatementWriter::listParameters() {
  std::vector<int> at;
  for (const Node& n : tree_.nodes)
    if (n.kind == Node::Param) at.push_back(n.b);
  std::sort(at.begin(), at.end());
  for (int b : at)
    params_.use(t_[size_t(b)].text.toString());
}

QStringList StatementWriter::statement() {
  QString out;
  // Only a capacity hint, eight characters a token; a longer text still grows.
  out.reserve(int(t_.size()) * 8);
  switch (tree_.verb) {
    case SqlTree::Verb::Query:
      query(tree_.top, out);
      break;
    case SqlTree::Verb::Insert:
      insert(out);
      break;
    case SqlTree::Verb::Update:
      update(out);
      break;
    case SqlTree::Verb::Delete:
      remove(out);
      break;
    case SqlTree::Verb::Call:
      return {call()};
    case SqlTree::Verb::None:
      throw serverError(ServerError::InvalidStatement);
    default:
      // Verbs without a case of their own are handed to definition(), which returns its own list
      // of statements; the cases that break give exactly one.
      return definition();
  }
  return {out};
}

// A SELECT without FROM yields one row in SQLite, so the call runs once and its result comes back
// as a single value.
QString StatementWriter::call() {
  return QStringLiteral("SELECT ") + node(tree_.call);
}

QString StatementWriter::names(const std::vector<int>& at) const {
  QString out;
  for (int k : at) {
    if (!out.isEmpty()) out += QLatin1String(", ");
    out += raw(k);
  }
  return out;
}

// A written name longer than the bare table name carries something more, such as a schema prefix.
// Only then is sessionTable() asked, in lower case; when it gives null, the name is written from
// its token.
QString StatementWriter::tableName(const FromItem& f) const {
  if (f.written.size() != f.table.size())
    if (const char* own = sessionTable(f.written.toLower())) return QLatin1String(own);
  return raw(f.nameAt);
}

// Writes the WITH list, then each term with its set operator, then one ORDER BY for the whole.
// numericItems reaches the terms and the queries nested in them, but not the WITH queries, whose
// columns keep their names.
void StatementWriter::query(const Query* q, QString& out, bool numericItems) {
  if (!q->with.empty()) {
    out += QLatin1String("WITH ");
    for (size_t k = 0; k < q->with.size(); ++k) {
      const Query::Named& w = q->with[k];
      if (k) out += QLatin1String(", ");
      out += raw(w.nameAt);
      if (!w.columns.empty()) out += u'(' + names(w.columns) + u')';
      out += QLatin1String(" AS (");
      query(w.query, out);
      out += u')';
    }
    out += u' ';
  }
  static const char* const kOps[] = {"", " UNION ", " UNION ALL ", " INTERSECT ", " EXCEPT "};
  for (const Query::Term& t : q->terms) {
    out += QLatin1String(kOps[t.op == 'U' ? 1 : t.op == 'A' ? 2 : t.op == 'I' ? 3 : t.op ? 4 : 0]);
    // A term is a block of its own or a query in parentheses. Parentheses around one plain block
    // are dropped, so (SELECT 1) UNION (SELECT 2) becomes SELECT 1 UNION SELECT 2; an inner WITH,
    // ORDER BY or set operator needs the derived table below to keep its scope.
    if (t.select) {
      select(t.select, out, numericItems);
    } else if (t.inner->terms.size() == 1 && t.inner->terms[0].select && t.inner->with.empty() &&
               t.inner->order.empty()) {
      select(t.inner->terms[0].select, out, numericItems);
    } else {
      // SQLite has no parentheses around a set operator's query.
      out += QLatin1String("SELECT * FROM (");
      query(t.inner, out, numericItems);
      out += u')';
    }
  }
  // Aggregates of aggregates alone give one row: there is nothing to sort.
  if (q->order.empty() || (q->terms.size() == 1 && !q->blocks.back()->nested.empty())) return;
  out += QLatin1String(" ORDER BY ");
  sortKeys(q->order, out);
}

// With julian set, date keys are sorted by their day number instead of their stored form; other
// keys are written the same either way.
void StatementWriter::sortKeys(const std::vector<SortKey>& keys, QString& out, bool julian) {
  for (size_t k = 0; k < keys.size(); ++k) {
    const SortKey& s = keys[k];
    if (k) out += QLatin1String(", ");
    if (julian && isDate(s.key))
      out += QLatin1String("julianday(") + node(s.key) + u')';
    else
      out += node(s.key);
    if (s.desc) out += QLatin1String(" DESC");
    // Written out for every key, because SQLite takes NULL as the smallest value and would by
    // default put it first ascending and last descending, whatever nullsAt() says.
    out += s.nullsAt() == 'F' ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST");
  }
}

// Writes one block. The select list comes first, then FROM and WHERE by one of four routes (ROWNUM
// limit, old-style outer joins, a lone grand total, or plain), then GROUP BY and HAVING. Nested
// aggregates go to overGroups() instead, which works only from an empty groupColumns_.
void StatementWriter::select(const Select* s, QString& out, bool numericItems) {
  if (!s->nested.empty() && groupColumns_.isEmpty()) return overGroups(s, out, numericItems);
  out += s->distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
  selectList(s, out, numericItems);
  std::vector<const Node*> conds;
  if (s->where) conjuncts(s->where, conds);
  std::vector<const Node*> marks;
  if (s->where) {
    outerMarks(s->where, marks);
    // Checked on the whole WHERE before it is used in pieces: outerJoins() sees one AND part at a
    // time and would report a mark under OR as merely unsupported.
    if (!marks.empty()) refuseOuterJoinInOr(s->where);
  }
  if (std::any_of(conds.begin(), conds.end(), [&](const Node* c) { return usesRownum(c); })) {
    // Each rewrite produces the whole FROM clause, so the two cannot be applied to the same block.
    if (!marks.empty()) unsupported(QStringLiteral("ROWNUM with an outer join (+)"));
    rownumWhere(s, conds, out);
  } else if (!marks.empty()) {
    outerJoins(s, conds, out);
  } else if (s->grandTotal && s->groupBy.empty() && !aggregated(s)) {
    // GROUP BY () alone is one group, rows or none: the list's constants once.
    out += QLatin1String(" FROM (SELECT count(*) FROM ");
    from(s->from, out);
    where(s->where, out);
    out += u')';
    // The count gives exactly one row, even over an empty table, so HAVING can test it as a WHERE.
    // Returning here keeps rest() from writing HAVING again.
    if (s->having) out += QLatin1String(" WHERE ") + node(s->having);
    return;
  } else {
    out += QLatin1String(" FROM ");
    from(s->from, out);
    where(s->where, out);
  }
  rest(s, out);
}

// Tells whether the block already collapses its rows by an aggregate in HAVING or the select list.
// If so, SQLite gives the single row by itself and select() needs no count(*) around the source.
bool StatementWriter::aggregated(const Select* s) {
  const auto any = [](const auto& self, const Node* n) -> bool {
    // A missing HAVING arrives as null and counts as no aggregate.
    if (!n || n->aggregate) return n != nullptr;
    // A subquery aggregates its own rows, and a window function leaves the rows of the block
    // uncollapsed, so neither is searched further.
    if (n->kind == Node::Subquery || n->window) return false;
    return std::any_of(n->kids.begin(), n->kids.end(),
                       [&](const Node* k) { return self(self, k); });
  };
  return any(any, s->having) || std::any_of(s->items.begin(), s->items.end(),
                                            [&](const auto& i) { return any(any, i.first); });
}

// Items, aliased and headings run in parallel and are read with the same index. A star is written
// before the numeric case, since it can be neither wrapped in to_number nor given an alias.
void StatementWriter::selectList(const Select* s, QString& out, bool numericItems) {
  for (size_t k = 0; k < s->items.size(); ++k) {
    const auto& [n, name] = s->items[k];
    if (k) out += QLatin1String(", ");
    if (n->kind == Node::Star) {
      out += node(n);
      continue;
    }
    if (numericItems) {
      out += QLatin1String("to_number(") + node(n) + u')';
      continue;
    }
    // Set by column() alone, so a column in parentheses, written by operand(), still goes through
    // the heading test below.
    bool plain = false;
    const QString x = n->writes >= 0                              ? stored(n)
                      : n->kind == Node::Column && n->parens == 0 ? column(n, &plain)
                                                                  : operand(n);
    out += x;
    if (s->aliased[k]) {
      out += QLatin1String(" AS ") + sqlNames::quoted(name);
      continue;
    }
    // An expression without alias is named by the server as written.
    const QString& heading = s->headings[k];
    if (plain || heading.isEmpty()) continue;
    // Only the spaces of the written text are removed and case is ignored: a + 1 under the heading
    // A+1 matches and gets no alias, while a text changed in translation gets its heading as one.
    QString bare = x;
    bare.remove(u' ');
    if (bare.compare(heading, Qt::CaseInsensitive) == 0) continue;
    out += QLatin1String(" AS ") + sqlNames::quoted(upperName(heading));
  }
}

// Splits aggregates of aggregates into two levels. SELECT max(count(*)) FROM t GROUP BY d becomes
// SELECT max(zdb_group0) FROM (SELECT count(*) zdb_group0 FROM t GROUP BY d), with one numbered
// column for each nested aggregate.
void StatementWriter::overGroups(const Select* s, QString& out, bool numericItems) {
  QString inner;
  for (size_t k = 0; k < s->nested.size(); ++k) {
    const Node* a = s->nested[k];
    const QString name = QStringLiteral("zdb_group%1").arg(k);
    inner += (k ? QStringLiteral(", ") : QString()) + node(a) + u' ' + name;
  }
  // Filled only for the outer select list. The inner aggregates are written before this, and the
  // map is cleared before FROM, so that a subquery there with nested aggregates can take the same
  // route through select().
  for (size_t k = 0; k < s->nested.size(); ++k)
    groupColumns_.insert(s->nested[k], QStringLiteral("zdb_group%1").arg(k));
  out += s->distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
  selectList(s, out, numericItems);
  groupColumns_.clear();
  out += QLatin1String(" FROM (SELECT ") + inner + QLatin1String(" FROM ");
  from(s->from, out);
  where(s->where, out);
  // GROUP BY and HAVING belong inside the derived table: HAVING drops groups before the outer
  // aggregate reads them.
  rest(s, out);
  out += u')';
}

void StatementWriter::from(const std::vector<FromItem>& items, QString& out) {
  // How each join is written, by the tree's letter for it.
  static constexpr std::pair<char, const char*> kJoins[] = {
      {',', ", "},          {'J', " JOIN "},       {'L', " LEFT JOIN "},   {'R', " RIGHT JOIN "},
      {'F', " FULL JOIN "}, {'C', " CROSS JOIN "}, {'N', " NATURAL JOIN "}};
  for (const FromItem& f : items) {
    // A join letter of 0 matches no entry, so nothing is written before that item.
    for (const auto& [letter, words] : kJoins)
      if (f.join == letter) out += QLatin1String(words);
    fromItem(f, out);
    if (f.on) out += QLatin1String(" ON ") + operand(f.on);
    if (!f.usingColumns.empty()) out += QLatin1String(" USING (") + names(f.usingColumns) + u')';
  }
}

void StatementWriter::fromItem(const FromItem& f, QString& out) {
  if (f.call) {
    out += tableCall(f.call);
  } else if (f.sub) {
    // A WITH query is read by its name.
    if (f.nameAt >= 0) {
      out += raw(f.nameAt);
    } else {
      out += u'(';
      query(f.sub, out);
      out += u')';
    }
  } else {
    out += tableName(f);
  }
  if (f.aliasAt >= 0) out += u' ' + raw(f.aliasAt);
}

// Writes nothing for a null condition, so callers pass the block's WHERE unchecked.
void StatementWriter::where(const Node* w, QString& out) {
  if (w) out += QLatin1String(" WHERE ") + node(w);
}

void StatementWriter::rest(const Select* s, QString& out) {
  QStringList keys;
  for (const Node* g : s->groupBy)
    keys << operand(g);
  if (!keys.isEmpty()) out += QLatin1String(" GROUP BY ") + keys.join(QLatin1String(", "));
  if (s->having) out += QLatin1String(" HAVING ") + node(s->having);
}

// Flattens AND, also through parentheses: a = 1 AND (b = 2 AND c = 3) gives three parts, while a =
// 1 OR b = 2 stays one. The node must not be null.
void StatementWriter::conjuncts(const Node* n, std::vector<const Node*>& out) {
  if (n->kind == Node::Binary && n->op == u'A') {
    for (const Node* k : n->kids)
      conjuncts(k, out);
  } else {
    out.push_back(n);
  }
}

// Collects marked nodes depth first and left to right; outerJoins() relies on this when it takes
// the first and last mark as the sides of a comparison. Marks inside a subquery belong to that
// query's own FROM.
void StatementWriter::outerMarks(const Node* n, std::vector<const Node*>& out) {
  if (n->outerJoin) out.push_back(n);
  if (n->kind == Node::Subquery) return;
  for (const Node* k : n->kids)
    outerMarks(k, out);
}

// Carries inOr down from any OR above. In a.x = b.y (+) OR a.z = 1 the mark is reached with it set
// and refused; in a.x = b.y (+) AND (a.z = 1 OR a.z = 2) it is not. A marked left side of the
// operator N is refused even without an OR.
void StatementWriter::refuseOuterJoinInOr(const Node* n, bool inOr) {
  if (n->kind == Node::Subquery) return;
  if (n->outerJoin && inOr) throw serverError(ServerError::OuterJoinInOr);
  if (n->kind == Node::Binary && n->op == u'N' && n->kids[0]->outerJoin)
    throw serverError(ServerError::OuterJoinInOr);
  inOr = inOr || (n->kind == Node::Binary && n->op == u'O');
  for (const Node* k : n->kids)
    refuseOuterJoinInOr(k, inOr);
}

// Moves marked conditions into LEFT JOINs: FROM a, b WHERE a.x = b.y (+) AND a.z = 1 becomes FROM
// a LEFT JOIN b ON a.x = b.y WHERE a.z = 1. Any join words other than commas are refused, because
// the FROM list is put together anew.
void StatementWriter::outerJoins(const Select* s, const std::vector<const Node*>& conds,
                                 QString& out) {
  for (const FromItem& f : s->from)
    if (f.join && f.join != ',') unsupported(QStringLiteral("outer join operator (+) with JOIN"));
  QStringList keep;
  // Keeps the aliases in the order of their first mark, as a QHash has no order of its own.
  QStringList outerAliases;
  QHash<QString, QStringList> onConds;
  for (const Node* c : conds) {
    std::vector<const Node*> marks;
    outerMarks(c, marks);
    if (marks.empty()) {
      keep << operand(c);
      continue;
    }
    // The marked side must be exactly alias.column (+), the other side without a mark.
    const bool equality = c->kind == Node::Binary && c->op == u'=' && t_[c->opAt].punct(u'=');
    if (marks.size() > 1) {
      // Marks that are the two sides themselves, as in a.x (+) = b.y (+), have a server error of
      // their own; any other pair is only unsupported.
      if (equality && marks[0] != c->kids[1] && marks.back() == c->kids[1])
        throw serverError(ServerError::OuterJoinTwoTables);
      unsupported("outer join operator (+) used twice in one condition");
    }
    const Node* mark = marks[0];
    const bool right = equality && mark == c->kids[1];
    // Alias, dot and column put the last token two after the first. A bare y (+) names no table to
    // join, and a longer schema.b.y (+) is not read either.
    if (!equality || (mark != c->kids[0] && !right) || mark->kind != Node::Column ||
        mark->at != mark->b + 2 || mark->parens > 0)
      unsupported(
          QStringLiteral("outer join operator (+) in a condition not of the form "
                         "a.x = b.y (+)"));
    // Points at the mark only while column() writes it, and is null again before the other side is
    // written.
    joined_ = mark;
    const QString col = column(mark);
    joined_ = nullptr;
    const QString other = operand(c->kids[right ? 0 : 1]);
    const QString cond =
        right ? other + QStringLiteral(" = ") + col : col + QStringLiteral(" = ") + other;
    // Conditions on the same alias share one join: two marks on b give a single LEFT JOIN with
    // both conditions joined by AND in its ON.
    if (!onConds.contains(mark->qualifier)) outerAliases << mark->qualifier;
    onConds[mark->qualifier] << cond;
  }
  // The FROM items: those marked join the others.
  QStringList inner;
  QHash<QString, QString> outerItems;
  for (const FromItem& f : s->from) {
    QString item;
    fromItem(f, item);
    const QString& name = f.alias.isEmpty() ? f.table : f.alias;
    // An item is matched by its alias, or by its table name if it has none. Only the first item of
    // that name is taken out; the others stay in the comma list.
    if (onConds.contains(name) && !outerItems.contains(name))
      outerItems.insert(name, item);
    else
      inner << item;
  }
  out += QStringLiteral(" FROM ") + inner.join(QStringLiteral(", "));
  for (const QString& a : outerAliases) {
    if (!outerItems.contains(a))
      unsupported(QStringLiteral("outer join (+) on %1, which is not a table of this FROM").arg(a));
    out += QStringLiteral(" LEFT JOIN ") + outerItems[a] + QStringLiteral(" ON ") +
           onConds[a].join(QStringLiteral(" AND "));
  }
  // Unmarked conditions stay in WHERE and so filter after the joins, when rows without a match
  // already carry NULLs.
  if (!keep.isEmpty()) out += QStringLiteral(" WHERE ") + keep.join(QStringLiteral(" AND "));
}

// ROWNUM counts only as a single token: a qualified t.rownum is an ordinary column, and a
// subquery's ROWNUM counts its own rows.
bool StatementWriter::usesRownum(const Node* n) const {
  if (n->kind == Node::Column) return n->b == n->at && t_[size_t(n->at)].is("ROWNUM");
  if (n->kind == Node::Subquery) return false;
  return std::any_of(n->kids.begin(), n->kids.end(), [&](const Node* k) { return usesRownum(k); });
}

// Puts filter and limit in a derived table: FROM t WHERE a = 1 AND ROWNUM <= 10 becomes FROM
// (SELECT * FROM t WHERE a = 1 LIMIT 10 OFFSET 0) t. Grouping and sorting outside then see only
// the rows that were counted.
void StatementWriter::rownumWhere(const Select* s, const std::vector<const Node*>& conds,
                                  QString& out) {
  // A derived table carries a single name, so the aliases of a join would be lost to the rest of
  // the statement.
  if (s->from.size() != 1) unsupported(QStringLiteral("ROWNUM in the WHERE of a join"));
  // Written first, so that its parameters keep their place in the order of appearance.
  const FromItem& f = s->from[0];
  QString source;
  fromItem(f, source);
  double limit = std::numeric_limits<double>::infinity();
  QStringList bound;  // the counts of parameters, as SQL
  QStringList kept;
  for (const Node* c : conds) {
    if (!usesRownum(c)) {
      kept << operand(c);
      continue;
    }
    rownumLimit(c, &limit, &bound);
  }
  // The FROM item keeps its name for the query around: its alias, else its table's name.
  const int name = f.aliasAt >= 0 ? f.aliasAt : f.sub && f.nameAt < 0 ? -1 : f.nameAt;
  out += QStringLiteral(" FROM (SELECT * FROM ") + source;
  if (!kept.isEmpty()) out += QStringLiteral(" WHERE ") + kept.join(QStringLiteral(" AND "));
  // The numeric limit joins the parameters' counts if one was found. With neither, -1 is written,
  // which SQLite reads as no limit; infinity is never cast to an integer. A lone count is written
  // without min(), which with one argument is SQLite's aggregate.
  if (!std::isinf(limit) || bound.isEmpty())
    bound << QString::number(std::isinf(limit) ? qint64(-1) : qint64(limit));
  // OFFSET keeps SQLite from flattening the numbered rows into the query around, whose
  // ORDER BY would then sort them before they are counted.
  out += QStringLiteral(" LIMIT %1 OFFSET 0)")
             .arg(bound.size() == 1 ? bound[0] : QStringLiteral("min(%1)").arg(bound.join(u", ")));
  if (name >= 0) out += u' ' + raw(name);
}

// Turns one ROWNUM comparison into a row count: a number lowers *limit, so the strictest of
// several wins, and a parameter adds an SQL expression to *bound. ROWNUM must stand bare on
// exactly one side.
void StatementWriter::rownumLimit(const Node* c, double* limit, QStringList* bound) {
  const auto rownum = [&](const Node* k) {
    return k->kind == Node::Column && k->parens == 0 && usesRownum(k);
  };
  const bool comparison = c->kind == Node::Binary && c->op == u'=';
  const bool left = comparison && rownum(c->kids[0]);
  const Node* value = comparison ? c->kids[left ? 1 : 0] : nullptr;
  if (!comparison || (!left && !rownum(c->kids[1])) || usesRownum(value))
    unsupported(QStringLiteral("ROWNUM other than compared with a number or a parameter"));
  // The tree's operator does not tell the comparisons apart, so the sign is read from its token.
  QString how = t_[size_t(c->opAt)].text.toString();
  // n < ROWNUM is ROWNUM > n.
  if (!left && how.startsWith(u'<'))
    how.replace(0, 1, u'>');
  else if (!left && how.startsWith(u'>'))
    how.replace(0, 1, u'<');
  // The value is known only once bound, so the count is left to an SQL function at run time. use()
  // gives an index from 0 and SQLite numbers from 1: the first parameter is ?1.
  if (value->kind == Node::Param && value->parens == 0) {
    *bound << QStringLiteral("zdb_rownum_rows('%1', ?%2)")
                  .arg(how)
                  .arg(params_.use(t_[size_t(value->b)].text.toString()) + 1);
    return;
  }
  // A number, signed or not.
  const Node* number = value;
  bool negative = false;
  // Each minus flips the sign, so - -5 is 5. Parentheses end the walk, and -(5) is then refused by
  // the test below.
  while (number->kind == Node::Unary && (number->op == u'-' || number->op == u'+') &&
         number->parens == 0) {
    negative = negative != (number->op == u'-');
    number = number->kids[0];
  }
  bool ok = number->kind == Node::Literal && number->literal == SqlType::Number &&
            number->parens == 0 && value->parens == 0;
  const double n = ok ? t_[size_t(number->b)].text.toDouble(&ok) : 0;
  if (!ok) unsupported(QStringLiteral("ROWNUM other than compared with a number or a parameter"));
  *limit = std::min(*limit, rownumRows(how, negative ? -n : n));
}

// Compares the number of values with the number of columns before writing them, so that a mismatch
// raises the server's error. Zero stands for unknown on either side and skips the check: with 3
// columns, 4 values are too many and 2 not enough.
void StatementWriter::insert(QString& out) {
  const FromItem& target = tree_.dml->from[0];
  out += QLatin1String("INSERT INTO ") + tableName(target);
  if (target.aliasAt >= 0) out += QLatin1String(" AS ") + raw(target.aliasAt);
  if (!tree_.writtenAt.empty()) out += QLatin1String(" (") + names(tree_.writtenAt) + u')';
  // As many values as columns: those listed, else the table's.
  const CatalogueTable* table = catalogue_ ? catalogue_(tree_.writtenTable) : nullptr;
  const size_t columns = !tree_.writtenAt.empty() ? tree_.writtenAt.size()
                         : table                  ? table->columns.size()
                                                  : 0;
  size_t values = tree_.values.size();
  // For INSERT from a query, the first block's select list is counted. A star hides the number of
  // columns, so the count is then unknown.
  if (tree_.source) {
    const Select* first = tree_.source->blocks.empty() ? nullptr : tree_.source->blocks[0];
    const bool star =
        !first || std::any_of(first->items.begin(), first->items.end(),
                              [](const auto& i) { return i.first->kind == Node::Star; });
    values = star ? 0 : first->items.size();
  }
  if (columns && values > columns) throw serverError(ServerError::TooManyValues);
  if (columns && values && values < columns) throw serverError(ServerError::NotEnoughValues);
  if (tree_.source) {
    out += u' ';
    // Items of this query that have a column to write to go through stored() in selectList(), as
    // the VALUES do below.
    query(tree_.source, out);
    return;
  }
  out += QLatin1String(" VALUES (");
  for (size_t k = 0; k < tree_.values.size(); ++k) {
    if (k) out += QLatin1String(", ");
    out += stored(tree_.values[k]);
  }
  out += u')';
}

// Column k of writtenAt takes value k, so both lists must have the same length. Without a WHERE
// the statement changes every row.
void StatementWriter::update(QString& out) {
  const FromItem& target = tree_.dml->from[0];
  out += QLatin1String("UPDATE ") + tableName(target);
  if (target.aliasAt >= 0) out += QLatin1String(" AS ") + raw(target.aliasAt);
  out += QLatin1String(" SET ");
  for (size_t k = 0; k < tree_.values.size(); ++k) {
    if (k) out += QLatin1String(", ");
    out += raw(tree_.writtenAt[k]) + QLatin1String(" = ") + stored(tree_.values[k]);
  }
  where(tree_.dml->where, out);
}

// The target's alias is kept because the WHERE may refer to the table by it. Without a WHERE every
// row is deleted.
void StatementWriter::remove(QString& out) {
  const FromItem& target = tree_.dml->from[0];
  out += QLatin1String("DELETE FROM ") + tableName(target);
  if (target.aliasAt >= 0) out += QLatin1String(" AS ") + raw(target.aliasAt);
  where(tree_.dml->where, out);
}

}  // namespace zdb
