// The rules the server checks on a statement's tree before it runs it, and the types it gives
// its values (Checker); the tree itself is read by SqlReader.cpp.
#include "CheckQuery.h"

#include <algorithm>
#include <set>

#include <QRegularExpression>

#include "FunctionTable.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "Translator.h"

namespace zdb {

namespace {

const char* typeName(SqlType t) {
  return t == SqlType::Number ? "NUMBER" : t == SqlType::Date ? "DATE" : "CHAR";
}

class Checker {
 public:
  Checker(const std::vector<Token>& t, const TableColumns& columns) : t_(t), columns_(columns) {}

  void query(const Query* q) {
    if (!seen_.insert(q).second) return;
    for (const Select* s : q->blocks)
      select(s);
    // A set operator's blocks give each column one type (a NULL fits any).
    for (size_t b = 1; b < q->blocks.size(); ++b)
      for (size_t k = 0; k < q->blocks[0]->items.size() && k < q->blocks[b]->items.size(); ++k)
        if (const SqlType x = queryType(q, k), y = columnOf(q->blocks[b], k);
            x != SqlType::Unknown && y != SqlType::Unknown && x != y)
          throw serverError(ServerError::SetColumnTypeMismatch);
    // A union's keys name its columns: they are left untyped.
    if (q->blocks.size() != 1) return;
    const Select* s = q->blocks[0];
    for (const SortKey& key : q->order) {
      const Node* k = key.key;
      const Node* item = itemNamed(k, s);
      if (item) {
        k->type = type(item, s);
        k->typed = true;
        continue;
      }
      orderedBy_ = s;
      walk(k, s);
      orderedBy_ = nullptr;
      // A position in the list, or a grouped expression, an aggregate or made of them.
      if ((!s->groupBy.empty() || s->grandTotal) &&
          !(k->kind == Node::Literal && k->literal == SqlType::Number))
        grouped(k, s);
    }
  }

 private:
  void select(const Select* s) {
    for (const FromItem& f : s->from) {
      if (f.sub) query(f.sub);
      // A table the catalogue does not have is none (SQLite's own tables among them).
      else if (columns_ && !f.rows && !tableColumns(f))
        throw serverError(ServerError::TableMissing, QStringLiteral(" (%1)").arg(f.written));
    }
    for (const auto& [n, name] : s->items)
      walk(n, s);
    for (Node* c : s->conditions)
      walk(c, s);
    for (Node* g : s->groupBy)
      walk(g, s);
    if (s->having) walk(s->having, s);
    noListAliases(s);
    if (s->groupBy.empty() && !s->grandTotal) {
      // An aggregate makes the query one group: no value of a row can stand beside it.
      bool aggregated = false;
      for (const auto& [n, name] : s->items)
        aggregated = aggregated || hasAggregate(n);
      if (!aggregated) return;
      for (const auto& [n, name] : s->items)
        grouped(n, s, ServerError::NotSingleGroup);
      return;
    }
    for (const auto& [n, name] : s->items)
      nestedAggregates(n, s->nested);
    // Aggregates of aggregates give one row over the groups: nothing else stands beside them.
    if (!s->nested.empty())
      for (const auto& [n, name] : s->items)
        overTheGroups(n);
    for (const auto& [n, name] : s->items)
      grouped(n, s);
    if (s->having) grouped(s->having, s);
  }

  // The aggregates inside an aggregate of n.
  static void nestedAggregates(const Node* n, std::vector<const Node*>& inner) {
    if (!n || n->kind == Node::Subquery) return;
    if (n->aggregate) {
      for (const Node* k : n->kids)
        aggregatesIn(k, inner);
      return;
    }
    for (const Node* k : n->kids)
      nestedAggregates(k, inner);
  }

  static void aggregatesIn(const Node* n, std::vector<const Node*>& inner) {
    if (!n || n->kind == Node::Subquery || n->window) return;
    if (n->aggregate) {
      std::vector<const Node*> deeper;
      for (const Node* k : n->kids)
        aggregatesIn(k, deeper);
      if (!deeper.empty()) throw serverError(ServerError::GroupFunctionNestedTooDeeply);
      inner.push_back(n);
      return;
    }
    for (const Node* k : n->kids)
      aggregatesIn(k, inner);
  }

  // What a list of aggregates of aggregates may hold outside them: constants.
  void overTheGroups(const Node* n) const {
    if (!n || n->kind == Node::Subquery || n->kind == Node::Literal || n->kind == Node::Param)
      return;
    if (n->aggregate) {
      std::vector<const Node*> inner;
      for (const Node* k : n->kids)
        aggregatesIn(k, inner);
      if (inner.empty()) throw serverError(ServerError::NotSingleGroup);
      return;
    }
    if (n->kind == Node::Column || n->window || n->kind == Node::Star) {
      const Token& w = t_[n->at >= 0 ? n->at : n->b];
      if (n->kind == Node::Column && (w.is("SYSDATE") || w.is("USER"))) return;
      throw serverError(ServerError::NotSingleGroup);
    }
    for (const Node* k : n->kids)
      overTheGroups(k);
  }

  static bool hasAggregate(const Node* n) {
    if (!n || n->aggregate) return n != nullptr;
    if (n->kind == Node::Subquery || n->window) return false;
    for (const Node* k : n->kids)
      if (hasAggregate(k)) return true;
    return false;
  }

  // The value of the list an ORDER BY key names by its alias or its column's name.
  const Node* itemNamed(const Node* k, const Select* s) const {
    if (k->kind != Node::Column || !k->qualifier.isEmpty()) return nullptr;
    for (const auto& [n, name] : s->items)
      if (!name.isEmpty() && name == nameOf(k)) return n;
    return nullptr;
  }

  const QString& nameOf(const Node* n) const {
    if (n->name.isEmpty() && n->at >= 0)
      n->name = t_[n->at].kind == TokKind::QIdent ? t_[n->at].value() : upperName(t_[n->at].text);
    return n->name;
  }

  // Whether two nodes are written alike (blanks and the case of names aside).
  bool sameText(const Node* a, const Node* b) const {
    if (a->b < 0 || b->b < 0 || a->e - a->b != b->e - b->b) return false;
    for (int k = 0; k < a->e - a->b; ++k) {
      const Token &x = t_[a->b + k], &y = t_[b->b + k];
      if (x.kind != y.kind) return false;
      if (x.kind == TokKind::Ident ? x.text.compare(y.text, Qt::CaseInsensitive) != 0
                                   : x.raw != y.raw)
        return false;
    }
    return true;
  }

  // Every value of a grouped query is a grouped expression, an aggregate or made of them.
  void grouped(const Node* n, const Select* s,
               ServerError code = ServerError::NotGroupByExpression) {
    for (const Node* g : s->groupBy)
      if (sameText(g, n)) return;
    // A window is computed over the groups: what it reads is grouped or aggregated too.
    if (n->window) {
      for (const Node* k : n->kids)
        if (k->kind != Node::Star) grouped(k, s, code);  // COUNT(*) reads no column
      for (const Node* k : n->over)
        grouped(k, s, code);
      return;
    }
    if (n->kind == Node::Star) return starGrouped(n, s, code);
    // A subquery's value is computed for each group: the columns it reads of this query are
    // grouped too.
    if (n->kind == Node::Subquery) return outerGrouped(n->query, s, code);
    if (n->aggregate || n->kind == Node::Literal || n->kind == Node::Param) return;
    if (n->kind == Node::Column) {
      const Token& w = t_[n->at];
      if (n->qualifier.isEmpty() && (w.is("SYSDATE") || w.is("USER") || w.is("ROWNUM"))) return;
      // A column of the query around a subquery is that query's.
      if (!ownColumn(n, s)) return;
      for (const Node* g : s->groupBy)
        if (g->kind == Node::Column && nameOf(g) == nameOf(n) &&
            (n->qualifier.isEmpty() || g->qualifier.isEmpty() || g->qualifier == n->qualifier))
          return;
      throw serverError(code);
    }
    for (const Node* k : n->kids)
      if (k) grouped(k, s, code);
  }

  // * and t.* stand for every column of their tables: each must be grouped.
  void starGrouped(const Node* n, const Select* s, ServerError code) {
    QString qualifier;
    if (n->b >= 0 && n->e - n->b == 3)
      qualifier = t_[n->b].kind == TokKind::QIdent ? t_[n->b].value() : upperName(t_[n->b].text);
    for (const FromItem& f : s->from) {
      if (!qualifier.isEmpty() &&
          !(qualifier == f.alias || (f.alias.isEmpty() && qualifier == f.table)))
        continue;
      QStringList names;
      if (f.sub) {
        const Select* b = f.sub->blocks.empty() ? nullptr : f.sub->blocks[0];
        if (!b) return;
        for (const auto& [item, name] : b->items) {
          if (item->kind == Node::Star || name.isEmpty()) return;  // not known here
          names << name;
        }
      } else {
        const QHash<QString, SqlType>* columns = tableColumns(f);
        if (!columns) return;
        names = columns->keys();
      }
      for (const QString& name : names) {
        const auto named = [&](const Node* g) {
          return g->kind == Node::Column && nameOf(g) == name &&
                 (g->qualifier.isEmpty() || g->qualifier == f.alias ||
                  (f.alias.isEmpty() && g->qualifier == f.table));
        };
        if (std::none_of(s->groupBy.begin(), s->groupBy.end(), named)) throw serverError(code);
      }
    }
  }

  // The columns of s that a subquery of its list reads, at any depth.
  void outerGrouped(const Query* q, const Select* s, ServerError code) {
    for (const Select* b : q->blocks) {
      for (const auto& [n, name] : b->items)
        outerColumns(n, b, s, code);
      for (const Node* c : b->conditions)
        outerColumns(c, b, s, code);
      for (const Node* g : b->groupBy)
        outerColumns(g, b, s, code);
      outerColumns(b->having, b, s, code);
    }
    if (!q->blocks.empty())
      for (const SortKey& k : q->order)
        outerColumns(k.key, q->blocks.back(), s, code);
  }

  void outerColumns(const Node* n, const Select* in, const Select* s, ServerError code) {
    if (!n) return;
    if (n->kind == Node::Subquery) return outerGrouped(n->query, s, code);
    if (n->kind == Node::Column) {
      // A name of the subquery's own scopes is theirs.
      for (const Select* scope = in; scope && scope != s; scope = scope->outer)
        for (const FromItem& f : scope->from)
          if ((n->qualifier.isEmpty() || n->qualifier == f.alias ||
               (f.alias.isEmpty() && n->qualifier == f.table)) &&
              columnType(f, n).second)
            return;
      return grouped(n, s, code);
    }
    for (const Node* k : n->kids)
      outerColumns(k, in, s, code);
    for (const Node* k : n->over)
      outerColumns(k, in, s, code);
  }

  // WHERE, GROUP BY and HAVING are computed before the list: its aliases name nothing there.
  void noListAliases(const Select* s) const {
    // The names the list gives its values (not a column's own name).
    std::vector<const QString*> aliases;
    for (const auto& [n, name] : s->items)
      if (!name.isEmpty() && !(n->kind == Node::Column && nameOf(n) == name))
        aliases.push_back(&name);
    if (aliases.empty()) return;
    for (const Node* c : s->conditions)
      noListAliases(c, s, aliases);
    for (const Node* g : s->groupBy)
      noListAliases(g, s, aliases);
    noListAliases(s->having, s, aliases);
  }

  void noListAliases(const Node* n, const Select* s,
                     const std::vector<const QString*>& aliases) const {
    if (!n || n->kind == Node::Subquery) return;
    if (n->kind == Node::Column && n->qualifier.isEmpty()) {
      // A name's length first: most are no alias, and are not spelled out for it.
      const Token& w = t_[n->at];
      const qsizetype length = w.kind == TokKind::QIdent ? w.raw.size() - 2 : w.text.size();
      const bool alias = std::any_of(aliases.begin(), aliases.end(), [&](const QString* a) {
        return a->size() == length && *a == nameOf(n);
      });
      if (alias && !w.is("SYSDATE") && !w.is("USER") && !w.is("ROWNUM") && !known(n, s))
        throw serverError(ServerError::InvalidIdentifier, nameOf(n));
      return;
    }
    for (const Node* k : n->kids)
      noListAliases(k, s, aliases);
    for (const Node* k : n->over)
      noListAliases(k, s, aliases);
  }

  // Whether a FROM item in n's scopes has a column of its name.
  bool known(const Node* n, const Select* s) const {
    for (const Select* scope = s; scope; scope = scope->outer)
      for (const FromItem& f : scope->from)
        if (columnType(f, n).second) return true;
    return false;
  }

  bool ownColumn(const Node* n, const Select* s) const {
    for (const FromItem& f : s->from) {
      if (!n->qualifier.isEmpty()) {
        if (n->qualifier == f.alias || (f.alias.isEmpty() && n->qualifier == f.table)) return true;
        continue;
      }
      if (columnType(f, n).second) return true;
    }
    return false;
  }

  void walk(const Node* n, const Select* s) {
    if (!n) return;
    if (n->kind == Node::Column) exists(n, s);
    if (n->kind == Node::Subquery) {
      query(n->query);
      type(n, s);
      return;
    }
    for (const Node* k : n->kids)
      walk(k, s);
    for (const Node* k : n->over) {
      walk(k, s);
      if (k->rangeKey && type(k, s) == SqlType::Text)
        throw serverError(ServerError::InvalidDatatype);
    }
    if (n->kind == Node::Binary && (n->op == u'=' || n->op == u'B' || n->op == u'N')) {
      // The subject against each value: the other side, BETWEEN's bounds, IN's list.
      const Node* list = n->op == u'N' ? n->kids[1] : nullptr;
      const auto b = list ? list->kids.begin() : n->kids.begin() + 1;
      const auto e = list ? list->kids.end() : n->kids.end();
      if (!list || list->kind == Node::List)
        for (auto k = b; k != e; ++k)
          comparable(n->kids[0], *k, s);
    }
    if (n->kind == Node::Case) {
      std::vector<const Node*> results;
      for (size_t k = 2; k < n->kids.size(); k += 2)
        results.push_back(n->kids[k]);
      if (n->kids.size() % 2 == 0) results.push_back(n->kids.back());
      sameType(results, s);
      // A simple CASE compares its subject with each WHEN's value: one type for all.
      if (n->kids[0]->b >= 0) {
        std::vector<const Node*> compared{n->kids[0]};
        for (size_t k = 1; k + 1 < n->kids.size(); k += 2)
          compared.push_back(n->kids[k]);
        sameType(compared, s);
      }
    } else if (n->kind == Node::Call && n->function &&
               takesArguments(*n->function, int(n->kids.size()))) {
      arguments(*n->function, n, s);
    }
    if (n->kind == Node::Call && n->function && n->function->form == CallForm::Decode &&
        n->kids.size() >= 3) {
      // The subject and the searches take the first search's type; the results and the
      // default the first result's.
      std::vector<const Node*> searches{n->kids[0]}, results;
      for (size_t k = 3; k < n->kids.size(); ++k)
        (k % 2 == 1 && k + 1 < n->kids.size() ? searches : results).push_back(n->kids[k]);
      converts(type(n->kids[1], s), searches, s);
      converts(type(n, s), results, s);
    }
    type(n, s);
  }

  // What the server makes of a call's arguments by its row: some converted to the type of
  // another, some of one type with each other.
  void arguments(const FunctionRow& f, const Node* n, const Select* s) {
    std::vector<const Node*> same;
    for (int k = 0; k < int(n->kids.size()); ++k) {
      const char a = argumentType(f, k);
      const Node* x = n->kids[size_t(k)];
      // The literal NULL has no type to compare (NULLIF's first argument).
      if (a == 'E' && x->kind == Node::Literal && x->literal == SqlType::Unknown && x->b >= 0 &&
          t_[x->b].is("NULL"))
        throw serverError(ServerError::InconsistentDatatypes,
                          QStringLiteral(": expected - got CHAR"));
      if (a == 'S' || a == 'E')
        same.push_back(x);
      else if ((a == '1' || a == '2') && a - '1' < k)
        converts(type(n->kids[size_t(a - '1')], s), {n->kids[size_t(k)]}, s);
    }
    if (!same.empty()) sameType(same, s);
  }

  // Values the server converts to the type `want`: a text to a number or a date, anything to
  // a text; a date and a number are no conversion (ORA-00932). Each converted value is marked.
  void converts(SqlType want, const std::vector<const Node*>& values, const Select* s) {
    if (want == SqlType::Unknown) return;
    for (const Node* v : values) {
      // A parameter is read as a number where a number is wanted.
      const SqlType t =
          v->kind == Node::Param && want == SqlType::Number ? SqlType::Text : type(v, s);
      if (t == SqlType::Unknown || t == want) continue;
      if (t != SqlType::Text && want != SqlType::Text)
        throw serverError(ServerError::InconsistentDatatypes,
                          QStringLiteral(": expected %1 got %2")
                              .arg(QLatin1String(typeName(want)), QLatin1String(typeName(t))));
      v->convert = char(int(want) | int(t) << 3);
    }
  }

  // A ROWID is compared with what reads as one: 18 characters of the server's (a number, or
  // another text, is ORA-01410).
  void rowid(const Node* a, const Node* b, const Select* s) const {
    if (a->kind != Node::Column || nameOf(a) != QLatin1String("ROWID")) return;
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{18}$"));
    if (type(b, s) == SqlType::Number || (b->kind == Node::Literal && b->literal == SqlType::Text &&
                                          b->b >= 0 && !form.match(t_[b->b].value()).hasMatch()))
      throw serverError(ServerError::InvalidRowid);
  }

  // A date and a number are not compared: the server converts neither (ORA-00932).
  void comparable(const Node* a, const Node* b, const Select* s) {
    rowid(a, b, s);
    rowid(b, a, s);
    const SqlType x = type(a, s), y = type(b, s);
    if ((x == SqlType::Date && y == SqlType::Number) ||
        (x == SqlType::Number && y == SqlType::Date))
      throw serverError(ServerError::InconsistentDatatypes,
                        QStringLiteral(": expected %1 got %2")
                            .arg(QLatin1String(typeName(x)), QLatin1String(typeName(y))));
  }

  void sameType(const std::vector<const Node*>& values, const Select* s) {
    SqlType first = SqlType::Unknown;
    for (const Node* v : values) {
      const SqlType t = type(v, s);
      if (t == SqlType::Unknown) continue;
      if (first == SqlType::Unknown) {
        first = t;
      } else if (t != first) {
        throw serverError(ServerError::InconsistentDatatypes,
                          QStringLiteral(": expected %1 got %2")
                              .arg(QLatin1String(typeName(first)), QLatin1String(typeName(t))));
      }
    }
  }

  // Kept on the node: the writer reads it.
  SqlType type(const Node* n, const Select* s) const {
    if (n->typed) return n->type;
    n->type = typeOf(n, [&](const Node* k) {
      return k->kind == Node::Column ? column(k, s) : queryType(k->query, 0);
    });
    n->typed = true;
    return n->type;
  }

  // The type of a block's k-th column.
  SqlType columnOf(const Select* b, size_t k) const {
    if (k >= b->items.size() || b->items[k].first->kind == Node::Star) return SqlType::Unknown;
    return type(b->items[k].first, b);
  }

  // The type of a query's k-th column: its first block's, the others converted to it; past
  // blocks that give NULL there, the first that types it.
  SqlType queryType(const Query* q, size_t k) const {
    for (const Select* b : q->blocks)
      if (const SqlType t = columnOf(b, k); t != SqlType::Unknown) return t;
    return SqlType::Unknown;
  }

  // The type of a column a FROM item gives, and whether it has one of that name.
  std::pair<SqlType, bool> columnType(const FromItem& f, const Node* n) const {
    return columnType(f, nameOf(n));
  }

  // A table's columns, from the catalogue once a FROM item.
  const QHash<QString, SqlType>* tableColumns(const FromItem& f) const {
    if (!f.looked) {
      f.looked = true;
      f.columns = columns_ ? columns_(f.table) : nullptr;
    }
    return f.columns;
  }

  std::pair<SqlType, bool> columnType(const FromItem& f, const QString& name) const {
    if (f.sub) {
      const Select* b = f.sub->blocks.empty() ? nullptr : f.sub->blocks[0];
      if (!b) return {SqlType::Unknown, false};
      bool star = false;
      for (size_t k = 0; k < b->items.size(); ++k) {
        if (b->items[k].first->kind == Node::Star) {
          // The columns of the block's own FROM items, in their types.
          star = true;
          for (const FromItem& g : b->from)
            if (const auto [t, has] = columnType(g, name); has && t != SqlType::Unknown)
              return {t, true};
          continue;
        }
        if (b->items[k].second == name) return {queryType(f.sub, k), true};
      }
      return {SqlType::Unknown, star};
    }
    const QHash<QString, SqlType>* columns = tableColumns(f);
    if (!columns) return {SqlType::Unknown, f.table != QLatin1String("DUAL")};
    const auto it = columns->constFind(name);
    if (it == columns->constEnd()) return {SqlType::Unknown, false};
    return {*it, true};
  }

  // A name that no FROM item in scope has as a column, where every one's columns are known, is
  // the server's ORA-00904: the name as written (a quoted one in its case, TRUE, a column of
  // another table).
  void exists(const Node* n, const Select* s) const {
    if (!columns_) return;
    static const KeywordSet pseudo{"SYSDATE", "USER", "ROWNUM", "ROWID"};
    const Token& w = t_[n->at];
    if ((n->qualifier.isEmpty() || w.is("ROWID")) && pseudo.contains(w)) return;
    const QString& name = nameOf(n);
    bool named = n->qualifier.isEmpty(), decided = true, any = false;
    for (const Select* scope = s; scope; scope = scope->outer) {
      for (const FromItem& f : scope->from) {
        if (!n->qualifier.isEmpty() &&
            !(n->qualifier == f.alias || (f.alias.isEmpty() && n->qualifier == f.table)))
          continue;
        named = any = true;
        if (f.rows) decided = false;
        if (const auto [t, has] = columnType(f, n); has) {
          // Its type is the one the column's lookup would give: kept, not looked up again.
          n->type = t;
          n->typed = true;
          return;
        }
      }
      if (orderedBy_ == scope)
        for (const auto& [item, alias] : scope->items)
          if (alias == name) return;
    }
    if (!named) {
      // schema.package.function without parentheses, sequence.NEXTVAL: no column.
      if (w.is("NEXTVAL") || w.is("CURRVAL")) return;
      if (n->server) return;  // found by the reader
      throw serverError(ServerError::InvalidIdentifier,
                        QStringLiteral("%1\".\"%2").arg(n->qualifier, name));
    }
    if (!decided || !any) return;
    throw serverError(
        ServerError::InvalidIdentifier,
        n->qualifier.isEmpty() ? name : QStringLiteral("%1\".\"%2").arg(n->qualifier, name));
  }

  SqlType column(const Node* n, const Select* s) const {
    if (nameOf(n) == QLatin1String("ROWID")) return SqlType::Text;
    if (n->qualifier.isEmpty()) {
      const Token& w = t_[n->at];
      if (w.is("SYSDATE")) return SqlType::Date;
      if (w.is("USER")) return SqlType::Text;
      if (w.is("ROWNUM")) return SqlType::Number;
    }
    for (const Select* scope = s; scope; scope = scope->outer) {
      for (const FromItem& f : scope->from) {
        if (!n->qualifier.isEmpty() &&
            !(n->qualifier == f.alias || (f.alias.isEmpty() && n->qualifier == f.table)))
          continue;
        const auto [t, has] = columnType(f, n);
        if (has) return t;
      }
    }
    return SqlType::Unknown;
  }

  const std::vector<Token>& t_;
  const TableColumns& columns_;
  std::set<const Query*> seen_;
  const Select* orderedBy_ = nullptr;  // the block whose ORDER BY keys are walked
};

}  // namespace

SqlType typeOf(const Node* n, const std::function<SqlType(const Node*)>& leaf) {
  if (n->typed && n->type != SqlType::Unknown) return n->type;
  const auto of = [&](const Node* k) { return typeOf(k, leaf); };
  switch (n->kind) {
    case Node::Literal:
      return n->literal;
    case Node::Column:
    case Node::Subquery:
      return leaf(n);
    case Node::Unary:
      return n->op == u'!' || n->op == u'E' ? SqlType::Unknown : of(n->kids[0]);
    case Node::Binary: {
      if (n->op == u'|') return SqlType::Text;
      if (n->op == u'*' || n->op == u'/') return SqlType::Number;
      if (n->op != u'+' && n->op != u'-') return SqlType::Unknown;
      const SqlType l = of(n->kids[0]), r = of(n->kids[1]);
      if (l == SqlType::Date && r == SqlType::Date) return SqlType::Number;
      if (l == SqlType::Date || r == SqlType::Date) return SqlType::Date;
      return l == SqlType::Unknown || r == SqlType::Unknown ? SqlType::Unknown : SqlType::Number;
    }
    case Node::Case:
      for (size_t k = 2; k < n->kids.size(); k += 2)
        if (const SqlType t = of(n->kids[k]); t != SqlType::Unknown) return t;
      return n->kids.size() % 2 == 0 ? of(n->kids.back()) : SqlType::Unknown;
    case Node::Call:
      if (!n->function) return SqlType::Unknown;
      switch (n->function->result) {
        case ResultRule::Number:
          return SqlType::Number;
        case ResultRule::Text:
          return SqlType::Text;
        case ResultRule::Date:
          return SqlType::Date;
        case ResultRule::First:
          for (const Node* k : n->kids)
            if (const SqlType t = of(k); t != SqlType::Unknown) return t;
          return SqlType::Unknown;
        case ResultRule::Second:
          if (n->kids.size() != 3) return SqlType::Unknown;
          return of(n->kids[1]) != SqlType::Unknown ? of(n->kids[1]) : of(n->kids[2]);
        case ResultRule::FirstResult:
          if (n->kids.size() < 3) return SqlType::Unknown;
          return n->kids[2]->kind == Node::Literal && n->kids[2]->literal == SqlType::Unknown
                     ? SqlType::Text
                     : of(n->kids[2]);
        default:
          return SqlType::Unknown;
      }
    case Node::Cast:
    case Node::Extract:
    case Node::Trim:
      return n->literal;
    default:
      return SqlType::Unknown;
  }
}

void checkQuery(const std::vector<Token>& toks, int b, int e, const TableColumns& columns,
                SqlTree& tree) {
  const Query* q = readStatement(toks, b, e, tree);
  tree.top = q;
  Checker(toks, columns).query(q);
}

}  // namespace zdb
