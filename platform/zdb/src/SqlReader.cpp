// A statement read into its tree (SqlTree.h): every clause, name and expression the server's SQL
// has and the engine answers, or the statement refused as the server refuses it.
#include "CheckQuery.h"

#include <algorithm>
#include <utility>

#include "FunctionTable.h"
#include "Internal.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "Translator.h"

namespace zdb {

namespace {

// The most values an IN list holds on the server (ORA-01795 past them).
constexpr size_t kMostListItems = 1000;

// The longest text CAST makes (VARCHAR2's bound).
constexpr qint64 kMaxCastText = 4000;

// Outside the subset the tree reads: the statement goes on untouched.
struct Unread {
  bool expression = false;  // where an expression was to begin
};

// Words of other dialects that the server's SQL does not have: a statement that reaches one is
// refused by its name (ORA-03001), never run as SQLite would run it.
bool refusedWord(const Token& t) {
  static const KeywordSet words{
      "LIMIT",     "OFFSET",       "FETCH", "FOR",    "WINDOW",  "RETURNING", "EXCEPT",
      "INDEXED",   "COLLATE",      "GLOB",  "REGEXP", "MATCH",   "ISNULL",    "NOTNULL",
      "RECURSIVE", "MATERIALIZED", "MODEL", "PIVOT",  "UNPIVOT", "SAMPLE",    "KEEP"};
  return words.contains(t);
}

[[noreturn]] void refuse(const QString& what) {
  // One word in parentheses: the clerk's message shows it.
  throw serverError(ServerError::Unimplemented, what.contains(u' ')
                                                    ? QStringLiteral(": %1").arg(what)
                                                    : QStringLiteral(" (%1)").arg(what.toUpper()));
}

class Reader {
 public:
  Reader(const std::vector<Token>& t, int b, int e, SqlTree& tree)
      : t_(t), i_(b), e_(e), tree_(tree) {}

  // A query, or an INSERT, UPDATE or DELETE read as one block over its table, whose values and
  // conditions name that table's columns.
  Query* statement(const QHash<QString, Query*>* with) {
    if (at("CREATE") || at("DROP") || at("ALTER")) return definition(with);
    if (!at("INSERT") && !at("UPDATE") && !at("DELETE")) {
      tree_.verb = SqlTree::Verb::Query;
      return query(nullptr, with);
    }
    Query* q = &tree_.queries.emplace_back();
    Select* s = &tree_.selects.emplace_back();
    s->with = with;
    q->blocks.push_back(s);
    tree_.dml = s;
    if (at("INSERT")) {
      tree_.verb = SqlTree::Verb::Insert;
      ++i_;
      expect("INTO");
      s->from.push_back(target());
      tree_.writtenTable = s->from.back().table;
      bool listed = false;
      if (peek().punct(u'(') &&
          !(i_ + 1 < e_ && (t_[i_ + 1].is("SELECT") || t_[i_ + 1].is("WITH")))) {
        // The columns written.
        listed = true;
        ++i_;
        for (;;) {
          tree_.writtenAt.push_back(i_);
          tree_.written.push_back(peek().kind == TokKind::QIdent ? value() : word());
          if (!peek().punct(u',')) break;
          ++i_;
        }
        expectPunct(u')');
      }
      // Each value is written into its column: the list's, else the table's in order.
      const auto writes = [&](Node* v, int k) {
        if (listed && size_t(k) >= tree_.written.size()) return;
        v->writes = k;
      };
      if (at("VALUES")) {
        ++i_;
        // One row: the server has no list of rows after VALUES.
        expectPunct(u'(');
        for (int k = 0;; ++k) {
          s->conditions.push_back(value(expr(s), ServerError::MissingRightParenthesis));
          tree_.values.push_back(s->conditions.back());
          writes(s->conditions.back(), k);
          if (!peek().punct(u',')) break;
          ++i_;
        }
        expectPunct(u')');
        if (peek().punct(u',')) throw serverError(ServerError::NotProperlyEnded);
      } else {
        Node* n = node(Node::Subquery);
        n->query = query(nullptr, with);
        s->conditions.push_back(n);
        tree_.source = n->query;
        for (Select* b : n->query->blocks)
          for (size_t k = 0; k < b->items.size(); ++k)
            if (b->items[k].first->kind != Node::Star) writes(b->items[k].first, int(k));
      }
    } else if (at("UPDATE")) {
      tree_.verb = SqlTree::Verb::Update;
      ++i_;
      s->from.push_back(target());
      tree_.writtenTable = s->from.back().table;
      expect("SET");
      for (;;) {
        if (peek().punct(u'(')) refuse(QStringLiteral("UPDATE SET (columns) = (query)"));
        int columnAt = i_;
        QString column = peek().kind == TokKind::QIdent ? value() : word();
        while (peek().punct(u'.')) {
          ++i_;
          columnAt = i_;
          column = peek().kind == TokKind::QIdent ? value() : word();
        }
        expectPunct(u'=');
        s->conditions.push_back(value(expr(s)));
        tree_.values.push_back(s->conditions.back());
        tree_.writtenAt.push_back(columnAt);
        s->conditions.back()->writes = int(tree_.written.size());
        tree_.written.push_back(column);
        if (!peek().punct(u',')) break;
        ++i_;
      }
    } else {
      tree_.verb = SqlTree::Verb::Delete;
      ++i_;
      if (at("FROM")) ++i_;
      s->from.push_back(target());
    }
    if (at("WHERE")) {
      ++i_;
      s->where = condition(expr(s));
      s->conditions.push_back(s->where);
    }
    return q;
  }

  // ordered: whether an ORDER BY may end it (not in a subquery standing for a value or a list).
  Query* query(const Select* outer, const QHash<QString, Query*>* with, bool ordered = true) {
    const int deepest = std::exchange(depthSeen_, 0);
    std::vector<Query::Named> withQueries;
    if (at("WITH")) {
      ++i_;
      auto* named = &tree_.withs.emplace_back(with ? *with : QHash<QString, Query*>());
      if (at("RECURSIVE")) refuse(QStringLiteral("RECURSIVE"));
      for (;;) {
        Query::Named& w = withQueries.emplace_back();
        w.nameAt = i_;
        const QString name = word();
        QStringList columns;  // a column list names the query's columns
        if (peek().punct(u'(')) {
          ++i_;
          for (;;) {
            w.columns.push_back(i_);
            columns << (peek().kind == TokKind::QIdent ? value() : word());
            if (!peek().punct(u',')) break;
            ++i_;
          }
          expectPunct(u')');
        }
        expect("AS");
        if (at("MATERIALIZED") || (at("NOT") && i_ + 1 < e_ && t_[i_ + 1].is("MATERIALIZED")))
          refuse(QStringLiteral("MATERIALIZED"));
        expectPunct(u'(');
        named->insert(name, nullptr);  // read by itself: a recursive WITH query
        Query* q = query(outer, named);
        expectPunct(u')');
        if (!columns.isEmpty() && !q->blocks.empty()) {
          auto& items = q->blocks[0]->items;
          for (qsizetype k = 0; k < columns.size() && k < qsizetype(items.size()); ++k)
            items[size_t(k)].second = columns[k];
        }
        w.query = q;
        named->insert(name, q);
        if (!peek().punct(u',')) break;
        ++i_;
      }
      with = named;
    }
    Query* q = &tree_.queries.emplace_back();
    q->with = std::move(withQueries);
    for (char op = 0;;) {
      Query::Term& term = q->terms.emplace_back();
      term.op = op;
      if (peek().punct(u'(')) {
        ++i_;
        term.inner = query(outer, with);
        expectPunct(u')');
        q->blocks.insert(q->blocks.end(), term.inner->blocks.begin(), term.inner->blocks.end());
      } else {
        term.select = select(outer, with);
        q->blocks.push_back(term.select);
      }
      if (at("EXCEPT")) refuse(QStringLiteral("EXCEPT"));
      if (at("UNION") || at("INTERSECT") || at("MINUS")) {
        op = at("UNION") ? 'U' : at("INTERSECT") ? 'I' : 'M';
        ++i_;
        if (at("ALL")) {
          if (op != 'U') refuse(QStringLiteral("%1 ALL").arg(op == 'I' ? "INTERSECT" : "MINUS"));
          op = 'A';
          ++i_;
        }
        // A set operator with nothing after it: the query it joins is missing.
        if (!at("SELECT") && !peek().punct(u'(')) throw serverError(ServerError::MissingExpression);
        continue;
      }
      break;
    }
    if (at("ORDER")) {
      if (!ordered) throw serverError(ServerError::MissingRightParenthesis);
      ++i_;
      expect("BY");
      q->order = orderItems(q->blocks.back());
    }
    // A WITH query read by the next one nests without parentheses: past the depth the engine
    // allows, the statement is refused before anything walks the chain.
    q->depth = depthSeen_ + 1;
    if (q->depth > int(kMaxNesting))
      throw serverError(ServerError::Unimplemented,
                        QStringLiteral(": queries nested deeper than %1").arg(kMaxNesting));
    depthSeen_ = std::max(deepest, q->depth);
    return q;
  }

  bool atEnd() const { return i_ >= e_; }

  // A block's procedure call: one expression, and nothing after it.
  void call() {
    const QHash<QString, Query*> none;
    Select scope;
    scope.with = &none;
    tree_.verb = SqlTree::Verb::Call;
    tree_.call = value(expr(&scope), ServerError::InvalidStatement);
  }

  // The tables, views and indexes the database folders and the tests make, changed and dropped:
  // read whole, with the server's column types; a view's or a table's query as a query.
  Query* definition(const QHash<QString, Query*>* with) {
    Query* q = &tree_.queries.emplace_back();
    Select* s = &tree_.selects.emplace_back();
    s->with = with;
    Definition& d = tree_.definition;
    FromItem& named = d.named;
    if (at("DROP")) {
      ++i_;
      if (!at("TABLE") && !at("VIEW") && !at("INDEX")) throw serverError(ServerError::InvalidDrop);
      const bool table = at("TABLE");
      tree_.verb = table        ? SqlTree::Verb::DropTable
                   : at("VIEW") ? SqlTree::Verb::DropView
                                : SqlTree::Verb::DropIndex;
      ++i_;
      tableName(named);
      if (table && at("CASCADE")) {
        ++i_;
        expect("CONSTRAINTS");
      }
      if (table && at("PURGE")) ++i_;
      return q;
    }
    if (at("ALTER")) {
      ++i_;
      if (!at("TABLE")) throw serverError(ServerError::InvalidStatement);
      ++i_;
      tableName(named);
      if (at("ADD")) {
        tree_.verb = SqlTree::Verb::AlterAdd;
        ++i_;
        const bool list = peek().punct(u'(');
        if (list) ++i_;
        for (;;) {
          columnDefinition(s);
          if (!list || !peek().punct(u',')) break;
          ++i_;
        }
        if (list) expectPunct(u')');
      } else if (at("RENAME")) {
        tree_.verb = SqlTree::Verb::AlterRename;
        ++i_;
        if (at("COLUMN")) {
          ++i_;
          d.names.push_back(i_);
          columnName();
        }
        expect("TO");
        d.names.push_back(i_);
        columnName();
        // RENAME TO: the table's new name, which the engine's folders never give.
        if (d.names.size() != 2) refuse(QStringLiteral("ALTER TABLE ... RENAME TO"));
      } else if (at("DROP")) {
        tree_.verb = SqlTree::Verb::AlterDrop;
        ++i_;
        expect("COLUMN");
        d.names.push_back(i_);
        columnName();
      } else {
        throw serverError(ServerError::InvalidAlter);
      }
      return q;
    }
    expect("CREATE");
    if (at("OR")) {
      ++i_;
      expect("REPLACE");
      d.orReplace = true;
    }
    // The server's global temporary tables are the engine's own (the session's key lists).
    if (at("GLOBAL")) refuse(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE"));
    if (at("UNIQUE") || at("INDEX")) {
      tree_.verb = SqlTree::Verb::CreateIndex;
      if (at("UNIQUE")) {
        ++i_;
        d.unique = true;
      }
      expect("INDEX");
      tableName(named);
      expect("ON");
      tableName(d.table);
      s->from.push_back(d.table);
      expectPunct(u'(');
      for (;;) {
        SortKey& k = d.keys.emplace_back();
        k.key = value(expr(s), ServerError::MissingRightParenthesis);
        s->conditions.push_back(k.key);
        if (at("ASC") || at("DESC")) k.desc = t_[i_++].is("DESC");
        if (!peek().punct(u',')) break;
        ++i_;
      }
      expectPunct(u')');
      return q;
    }
    if (at("VIEW") || at("FORCE") || at("NOFORCE")) {
      tree_.verb = SqlTree::Verb::CreateView;
      if (!at("VIEW")) ++i_;
      expect("VIEW");
      tableName(named);
      if (peek().punct(u'(')) nameList(d.names);
      expect("AS");
      return query(nullptr, with);
    }
    if (!at("TABLE")) throw serverError(ServerError::InvalidCreate);
    ++i_;
    tableName(named);
    if (at("AS")) {
      tree_.verb = SqlTree::Verb::CreateTableAs;
      ++i_;
      return query(nullptr, with);
    }
    tree_.verb = SqlTree::Verb::CreateTable;
    expectPunct(u'(');
    for (;;) {
      if (at("CONSTRAINT") || at("PRIMARY") || at("UNIQUE") || at("FOREIGN") || at("CHECK"))
        constraint(s, d.constraints.emplace_back(), true);
      else
        columnDefinition(s);
      if (!peek().punct(u',')) break;
      ++i_;
    }
    expectPunct(u')');
    return q;
  }

  // Where the reading stopped short of the statement's end: a word of another dialect there is
  // refused by its name, a missing expression and anything else as the server tells them.
  [[noreturn]] void refuseWhereStopped(bool expression) const {
    if (i_ < e_ && refusedWord(t_[i_])) refuse(t_[i_].text.toString());
    if (i_ + 1 < e_ && t_[i_].is("ON") && t_[i_ + 1].is("CONFLICT"))
      refuse(QStringLiteral("ON CONFLICT"));
    if (expression || i_ >= e_) throw serverError(ServerError::MissingExpression);
    throw serverError(ServerError::NotProperlyEnded);
  }

 private:
  Select* select(const Select* outer, const QHash<QString, Query*>* with) {
    expect("SELECT");
    Select* s = &tree_.selects.emplace_back();
    s->at = i_ - 1;
    s->outer = outer;
    s->with = with;
    if (at("DISTINCT") || at("UNIQUE") || at("ALL")) s->distinct = !t_[i_++].is("ALL");
    // The list is read once the FROM is known: its subqueries see the FROM's names.
    static const KeywordSet listEnds{"FROM", "UNION", "INTERSECT", "MINUS", "EXCEPT", "ORDER"};
    const int listStart = i_;
    int depth = 0;
    while (i_ < e_ && !(depth == 0 && (listEnds.contains(t_[i_]) || peek().punct(u')')))) {
      if (peek().punct(u'(')) ++depth;
      if (peek().punct(u')')) --depth;
      ++i_;
    }
    const int listEnd = i_;
    if (!at("FROM")) throw serverError(ServerError::FromMissing);
    ++i_;
    fromList(s);
    if (at("WHERE")) {
      ++i_;
      s->where = condition(expr(s));
      s->conditions.push_back(s->where);
    }
    if (at("CONNECT")) refuse(QStringLiteral("CONNECT BY"));
    if (at("START")) refuse(QStringLiteral("START WITH"));
    if (at("GROUP")) {
      ++i_;
      expect("BY");
      for (;;) {
        // (): the grand total, no key.
        if (peek().punct(u'(') && i_ + 1 < e_ && t_[i_ + 1].punct(u')')) {
          i_ += 2;
          s->grandTotal = true;
        } else
          s->groupBy.push_back(value(expr(s)));
        if (!peek().punct(u',')) break;
        ++i_;
      }
    }
    if (at("HAVING")) {
      ++i_;
      s->having = condition(expr(s));
    }
    const int after = i_;
    const int end = e_;
    i_ = listStart;
    e_ = listEnd;
    for (;;) {
      Node* n = nullptr;
      const int itemStart = i_;
      if (peek().punct(u'*')) {
        ++i_;
        n = node(Node::Star);
        n->b = i_ - 1, n->e = i_;
      } else {
        n = expr(s);
        // A condition is no value: the list ends before its operator.
        if (condition_(n)) throw serverError(ServerError::FromMissing);
      }
      const int itemEnd = i_;
      QString name;
      if (at("AS")) ++i_;
      const bool aliased = !atEnd() && isAlias(peek());
      if (aliased) {
        name = peek().kind == TokKind::QIdent ? peek().value() : word();
        if (peek().kind == TokKind::QIdent) ++i_;
      } else if (n->kind == Node::Column) {
        name = nameAt(n->at);
      }
      s->items.emplace_back(n, name);
      s->aliased.push_back(aliased);
      // An unnamed value is headed by its text as written, blanks left out.
      QString& heading = s->headings.emplace_back();
      if (!aliased && n->kind != Node::Star)
        for (int k = itemStart; k < itemEnd; ++k)
          heading += t_[k].raw;
      if (atEnd()) break;
      // A second word after a value (a reserved one is no alias) is where FROM was expected.
      if (!peek().punct(u',')) throw serverError(ServerError::FromMissing);
      ++i_;
    }
    i_ = after;
    e_ = end;
    return s;
  }

  void fromList(Select* s) {
    for (char list = 0;; list = ',') {
      s->from.push_back(fromItem(s));
      s->from.back().join = list;
      for (;;) {
        // [INNER] JOIN, LEFT | RIGHT | FULL [OUTER] JOIN, CROSS JOIN, NATURAL [INNER] JOIN
        char join = 0;
        bool natural = false;
        if (at("NATURAL")) {
          natural = true;
          ++i_;
        }
        if (at("INNER")) {
          join = 'J';
          ++i_;
        } else if (at("LEFT") || at("RIGHT") || at("FULL")) {
          join = char(t_[i_++].text[0].toUpper().unicode());
          if (at("OUTER")) ++i_;
        } else if (at("CROSS") && !natural) {
          join = 'C';
          ++i_;
        }
        if (!at("JOIN")) {
          if (join || natural) throw Unread{};
          break;
        }
        if (natural && join && join != 'J') refuse(QStringLiteral("NATURAL OUTER JOIN"));
        ++i_;
        FromItem& f = s->from.emplace_back(fromItem(s));
        f.join = natural ? 'N' : join ? join : 'J';
        if (natural || join == 'C') continue;
        if (at("ON")) {
          ++i_;
          f.on = condition(expr(s));
          s->conditions.push_back(f.on);
        } else if (at("USING")) {
          ++i_;
          nameList(f.usingColumns);
        } else {
          throw serverError(ServerError::MissingKeyword);
        }
      }
      if (!peek().punct(u',')) break;
      ++i_;
    }
  }

  FromItem fromItem(const Select* s) {
    FromItem f;
    if (peek().punct(u'(')) {
      ++i_;
      f.sub = query(s->outer, s->with);
      expectPunct(u')');
    } else if (at("TABLE") && i_ + 1 < e_ && t_[i_ + 1].punct(u'(')) {
      // A table function's rows: their types are not known here.
      ++i_;
      expectPunct(u'(');
      Node* call = expr(s);
      const ServerFunction* fn =
          call->kind == Node::Call && call->parens == 0 ? call->server : nullptr;
      if (!fn || fn->kind != ServerFunction::Table)
        throw serverError(ServerError::InvalidTableName);
      f.call = call;
      expectPunct(u')');
      f.table = QStringLiteral("TABLE()");
      f.rows = true;
    } else if (at("LATERAL")) {
      refuse(QStringLiteral("LATERAL"));
    } else {
      tableName(f);
      if (s->with && f.written == f.table && s->with->contains(f.table)) {
        f.sub = s->with->value(f.table);
        // A recursive WITH query's own rows: their columns are the query's being read.
        f.rows = !f.sub;
        if (f.sub) depthSeen_ = std::max(depthSeen_, f.sub->depth);
      }
      // A function's rows: the server reads them only through table(...).
      if (peek().punct(u'(')) refuse(f.table);
    }
    // The server names a table's alias without AS.
    if (at("AS")) throw serverError(ServerError::NotProperlyEnded);
    if (!atEnd() && isAlias(peek())) {
      f.aliasAt = i_;
      f.alias = peek().kind == TokKind::QIdent ? value() : word();
    }
    return f;
  }

  // The table an INSERT, UPDATE or DELETE writes, with its alias.
  FromItem target() {
    FromItem f;
    tableName(f);
    static const KeywordSet after{"SET", "VALUES", "SELECT", "WITH", "WHERE"};
    if (!atEnd() && isAlias(peek()) && !after.contains(peek())) {
      f.aliasAt = i_;
      f.alias = peek().kind == TokKind::QIdent ? value() : word();
    }
    return f;
  }

  // (name, ...): each name's token.
  void nameList(std::vector<int>& into) {
    expectPunct(u'(');
    for (;;) {
      into.push_back(i_);
      columnName();
      if (!peek().punct(u',')) break;
      ++i_;
    }
    expectPunct(u')');
  }

  QString columnName() {
    if (peek().kind == TokKind::QIdent) return value();
    return word();
  }

  // A column: its name, the server's type, its default and constraints.
  void columnDefinition(Select* s) {
    ColumnDefinition& c = tree_.definition.columns.emplace_back();
    c.nameAt = i_;
    columnName();
    dataType(c);
    for (;;) {
      if (at("DEFAULT")) {
        ++i_;
        c.defaultValue = value(additive(s));
        s->conditions.push_back(c.defaultValue);
      } else if (at("NOT")) {
        ++i_;
        expect("NULL");
        c.notNull = true;
      } else if (at("NULL")) {
        ++i_;
      } else {
        Constraint k;
        if (!constraint(s, k, false)) return;
        c.constraints.push_back(std::move(k));
      }
    }
  }

  // A constraint of a column or, with `table`, of the table; false where none begins.
  bool constraint(Select* s, Constraint& k, bool table) {
    if (at("CONSTRAINT")) {
      ++i_;
      k.nameAt = i_;
      columnName();
    }
    const auto columns = [&](std::vector<int>& into, bool listed) {
      if (listed || peek().punct(u'(')) nameList(into);
    };
    if (at("PRIMARY")) {
      ++i_;
      expect("KEY");
      k.kind = Constraint::PrimaryKey;
      columns(k.columns, table);
    } else if (at("UNIQUE")) {
      ++i_;
      k.kind = Constraint::Unique;
      columns(k.columns, table);
    } else if (at("CHECK")) {
      ++i_;
      k.kind = Constraint::Check;
      expectPunct(u'(');
      k.check = condition(expr(s));
      s->conditions.push_back(k.check);
      expectPunct(u')');
    } else if (at("FOREIGN") || at("REFERENCES")) {
      k.kind = Constraint::References;
      if (at("FOREIGN")) {
        ++i_;
        expect("KEY");
        columns(k.columns, true);
      }
      expect("REFERENCES");
      tableName(k.parent);
      columns(k.parentColumns, false);
      if (at("ON")) {
        ++i_;
        expect("DELETE");
        if (at("CASCADE")) {
          ++i_;
          k.onDelete = 'C';
        } else {
          expect("SET");
          expect("NULL");
          k.onDelete = 'N';
        }
      }
    } else {
      if (table || k.nameAt >= 0) throw Unread{};
      return false;
    }
    return true;
  }

  // The server's types, with their length, precision and scale, as SQLite keeps the declaration
  // (the catalogue reads it back).
  void dataType(ColumnDefinition& c) {
    static const KeywordSet types{
        "VARCHAR2", "VARCHAR",   "CHAR",    "NCHAR",   "NVARCHAR2", "NUMBER", "INTEGER",
        "INT",      "SMALLINT",  "DECIMAL", "NUMERIC", "FLOAT",     "REAL",   "DOUBLE",
        "DATE",     "TIMESTAMP", "CLOB",    "NCLOB",   "BLOB",      "LONG",   "RAW"};
    if (!types.contains(peek())) throw serverError(ServerError::InvalidDatatype);
    const bool dbl = at("DOUBLE"), lng = at("LONG"), stamp = at("TIMESTAMP");
    c.blankPadded = at("CHAR") || at("NCHAR");
    c.type = upperName(t_[i_++].text);
    if (dbl) {
      expect("PRECISION");
      c.type += QLatin1String(" PRECISION");
    }
    if (lng && at("RAW")) {
      ++i_;
      c.type += QLatin1String(" RAW");
    }
    if (peek().punct(u'(')) {
      ++i_;
      if (peek().kind != TokKind::Number && !peek().punct(u'*'))
        throw serverError(ServerError::InvalidDatatype);
      c.type += u'(';
      c.type += peek().punct(u'*') ? QStringLiteral("38") : peek().text.toString();
      ++i_;
      if (peek().punct(u',')) {
        ++i_;
        if (peek().kind != TokKind::Number &&
            !(peek().punct(u'-') && i_ + 1 < e_ && t_[i_ + 1].kind == TokKind::Number))
          throw serverError(ServerError::InvalidDatatype);
        c.type += u',';
        if (peek().punct(u'-')) {
          c.type += u'-';
          ++i_;
        }
        c.type += t_[i_++].text;
      }
      if (at("BYTE") || at("CHAR")) ++i_;
      expectPunct(u')');
      c.type += u')';
    }
    if (stamp && at("WITH")) {
      ++i_;
      if (at("LOCAL")) ++i_;
      expect("TIME");
      expect("ZONE");
    }
  }

  // A table's name, with the schema it is written under: one of the ERP's (one file holds them
  // all), else a name the server does not have.
  void tableName(FromItem& f) {
    const int first = i_;
    f.nameAt = i_;
    f.table = word();
    f.written = f.table;
    if (peek().punct(u'.')) {
      ++i_;
      f.nameAt = i_;
      const QString schema = std::exchange(f.table, word());
      f.written = schema + u'.' + f.table;
      if (!isSchema(schema) || peek().punct(u'.'))
        throw serverError(ServerError::TableMissing,
                          QStringLiteral(" (%1)").arg(t_[first].raw.toString() + u'.' +
                                                      t_[first + 2].raw.toString()));
    }
  }

  // Whether n is a condition (true, false or unknown) rather than a value.
  static bool condition_(const Node* n) {
    switch (n->kind) {
      case Node::Binary:
        return n->op == u'=' || n->op == u'L' || n->op == u'B' || n->op == u'N' || n->op == u'I' ||
               n->op == u'A' || n->op == u'O';
      case Node::Unary:
        return n->op == u'!' || n->op == u'E';
      case Node::Call:
        return n->name == QLatin1String("REGEXP_LIKE");
      default:
        return false;
    }
  }
  // What WHERE, HAVING, ON, WHEN, AND, OR and NOT take: a value there is no condition.
  Node* condition(Node* n) const {
    if (condition_(n)) return n;
    if (i_ < e_ && refusedWord(t_[i_])) refuse(t_[i_].text.toString());
    throw serverError(ServerError::InvalidRelationalOperator);
  }
  // Where a value stands a condition ends it: its operator is where the statement stops.
  static Node* value(Node* n, ServerError code = ServerError::NotProperlyEnded) {
    if (condition_(n))
      throw serverError(n->parens > 0 ? ServerError::MissingRightParenthesis : code);
    return n;
  }

  static bool isAlias(const Token& t) {
    if (t.kind == TokKind::QIdent) return true;
    static const KeywordSet clauses{"WHERE", "GROUP",  "ORDER",   "HAVING", "UNION", "INTERSECT",
                                    "MINUS", "EXCEPT", "JOIN",    "INNER",  "LEFT",  "RIGHT",
                                    "FULL",  "CROSS",  "NATURAL", "ON",     "USING", "CONNECT",
                                    "START", "FOR",    "OUTER"};
    return t.kind == TokKind::Ident && !refusedWord(t) && !clauses.contains(t);
  }

  std::vector<SortKey> orderItems(const Select* s) {
    std::vector<SortKey> keys;
    for (;;) {
      SortKey& k = keys.emplace_back();
      k.key = value(expr(s));
      if (at("ASC") || at("DESC")) k.desc = t_[i_++].is("DESC");
      if (at("NULLS")) {
        ++i_;
        if (!at("FIRST") && !at("LAST")) throw Unread{};
        k.nulls = at("FIRST") ? 'F' : 'L';
        ++i_;
      }
      if (!peek().punct(u',')) break;
      ++i_;
    }
    return keys;
  }

  // A window: PARTITION BY, ORDER BY and the frame; WITHIN GROUP has the ORDER BY alone.
  const Window* window(Node* n, const Select* s, bool within = false) {
    Window* w = &tree_.windows.emplace_back();
    const int close = matchOf(i_);
    ++i_;
    const int end = std::exchange(e_, close);
    if (within && !at("ORDER")) throw Unread{};
    if (at("PARTITION")) {
      ++i_;
      expect("BY");
      for (;;) {
        w->partition.push_back(expr(s));
        n->over.push_back(w->partition.back());
        if (!peek().punct(u',')) break;
        ++i_;
      }
    }
    if (at("ORDER")) {
      ++i_;
      expect("BY");
      w->order = orderItems(s);
      for (const SortKey& k : w->order)
        n->over.push_back(k.key);
    }
    if (!within && (at("ROWS") || at("RANGE"))) {
      // A frame counts rows or values along an order.
      if (w->order.empty()) throw serverError(ServerError::WindowOrderMissing);
      frame(*w, s);
    }
    if (!atEnd()) throw Unread{};
    e_ = end;
    i_ = close + 1;
    return w;
  }

  // ROWS | RANGE [BETWEEN bound AND bound | bound]
  void frame(Window& w, const Select* s) {
    w.unit = at("ROWS") ? 'R' : 'G';
    ++i_;
    const auto bound = [&](Window::Bound& b) {
      if (at("UNBOUNDED")) {
        ++i_;
        b.kind =
            at("PRECEDING") ? Window::Bound::UnboundedPreceding : Window::Bound::UnboundedFollowing;
        if (!at("PRECEDING") && !at("FOLLOWING")) throw Unread{};
        ++i_;
      } else if (at("CURRENT")) {
        ++i_;
        expect("ROW");
        b.kind = Window::Bound::CurrentRow;
      } else {
        b.offset = value(additive(s));
        if (!at("PRECEDING") && !at("FOLLOWING")) throw Unread{};
        b.kind = at("PRECEDING") ? Window::Bound::Preceding : Window::Bound::Following;
        ++i_;
      }
    };
    if (at("BETWEEN")) {
      w.between = true;
      ++i_;
      bound(w.start);
      expect("AND");
      bound(w.end);
    } else {
      bound(w.start);
    }
    // RANGE of an offset counts from the key's value: a number or a date.
    if (w.unit == 'G' && w.order.size() == 1 && (w.start.offset || w.end.offset))
      w.order[0].key->rangeKey = true;
  }

  // Expressions, loosest first: OR, AND, NOT, comparisons, + - ||, * /, signs.
  Node* expr(const Select* s) {
    const Nested nested(this);
    const int start = i_;
    Node* l = conjunction(s);
    while (at("OR")) {
      ++i_;
      l = binary(u'O', l, conjunction(s));
    }
    return marked(l, start);
  }

  // Every node knows its tokens, so that a grouped expression is found as written.
  // A node marked before (read at a tighter level) already has its height.
  Node* marked(Node* n, int start) {
    if (n->b >= 0) return n;
    n->b = start, n->e = i_;
    return sized(n);
  }

  // A chain of one operator nests without parentheses, as CASE, NOT and signs do: past the
  // height the engine allows, the statement is refused before anything walks it.
  Node* sized(Node* n) {
    for (const Node* k : n->kids)
      if (k) n->height = std::max(n->height, k->height + 1);
    for (const Node* k : n->over)
      n->height = std::max(n->height, k->height + 1);
    if (n->height > 2 * int(kMaxNesting))
      throw serverError(ServerError::Unimplemented,
                        QStringLiteral(": expression nested too deeply"));
    heightSeen_ = std::max(heightSeen_, n->height);
    return n;
  }

  Node* conjunction(const Select* s) {
    const int start = i_;
    Node* l = negation(s);
    while (at("AND")) {
      ++i_;
      l = binary(u'A', l, negation(s));
    }
    return marked(l, start);
  }

  Node* negation(const Select* s) {
    if (at("NOT")) {
      const Nested nested(this);
      ++i_;
      Node* n = node(Node::Unary);
      n->op = u'!';
      n->opAt = i_ - 1;
      n->kids.push_back(condition(negation(s)));
      return sized(n);
    }
    return comparison(s);
  }

  Node* comparison(const Select* s) {
    if (at("EXISTS")) {
      Node* n = node(Node::Unary);
      n->op = u'E';
      n->opAt = i_++;
      setOperand_ = true;
      n->kids.push_back(primary(s));
      return n;
    }
    const int start = i_;
    Node* l = additive(s);
    for (;;) {
      const Token& t = peek();
      const int op = i_;
      if (t.punct(u'=') || t.punct("<>") || t.punct("!=") || t.punct(u'<') || t.punct(u'>') ||
          t.punct("<=") || t.punct(">=")) {
        ++i_;
        // A comparison with a list or query of ANY, SOME or ALL: the engine has none.
        if (at("ANY") || at("SOME") || at("ALL")) refuse(peek().text.toString());
        l = binary(u'=', l, additive(s), op);
        continue;
      }
      bool negated = false;
      if (at("NOT")) {
        negated = true;
        ++i_;
      }
      const int word = i_;
      if (at("IS")) {
        ++i_;
        if (at("NOT")) {
          negated = true;
          ++i_;
        }
        if (!at("NULL")) refuse(QStringLiteral("IS other than IS [NOT] NULL"));
        ++i_;
        l = binary(u'I', l, node(Node::Literal), word);
      } else if (at("LIKE")) {
        ++i_;
        l = binary(u'L', l, additive(s), word);
        if (at("ESCAPE")) {
          ++i_;
          l->kids.push_back(additive(s));
        }
      } else if (at("BETWEEN")) {
        ++i_;
        Node* low = additive(s);
        expect("AND");
        l = binary(u'B', l, low, word);
        l->kids.push_back(additive(s));
      } else if (at("IN")) {
        ++i_;
        setOperand_ = true;
        l = binary(u'N', l, primary(s), word);
      } else {
        if (negated) throw Unread{};
        return marked(l, start);
      }
      l->negated = negated;
    }
  }

  Node* additive(const Select* s) {
    const int start = i_;
    Node* l = multiplicative(s);
    while (peek().punct(u'+') || peek().punct(u'-') || peek().punct("||")) {
      const char16_t op = peek().text.size() == 2 ? u'|' : peek().text[0].unicode();
      const int at = i_++;
      l = marked(binary(op, l, multiplicative(s), at), start);
    }
    return l;
  }

  Node* multiplicative(const Select* s) {
    const int start = i_;
    Node* l = unary(s);
    while (peek().punct(u'*') || peek().punct(u'/')) {
      const char16_t op = peek().text[0].unicode();
      const int at = i_++;
      l = marked(binary(op, l, unary(s), at), start);
    }
    return l;
  }

  Node* unary(const Select* s) {
    if (peek().punct(u'+') || peek().punct(u'-')) {
      const Nested nested(this);
      const int start = i_;
      Node* n = node(Node::Unary);
      n->op = peek().text[0].unicode();
      n->opAt = i_++;
      n->kids.push_back(unary(s));
      return marked(n, start);
    }
    return primary(s);
  }

  Node* primary(const Select* s) {
    // The list or query of IN and EXISTS is no value of its own.
    const bool setOperand = std::exchange(setOperand_, false);
    const bool inRows = std::exchange(inRows_, false);
    if (atEnd()) throw Unread{true};
    const int start = i_;
    const Token& t = peek();
    Node* n = nullptr;
    switch (t.kind) {
      case TokKind::Number:
        ++i_;
        n = node(Node::Literal);
        n->literal = SqlType::Number;
        break;
      case TokKind::String:
        ++i_;
        n = node(Node::Literal);
        n->literal = t.text.isEmpty() ? SqlType::Unknown : SqlType::Text;
        break;
      case TokKind::Param:
        ++i_;
        n = node(Node::Param);
        break;
      case TokKind::Punct:
        if (!t.punct(u'(')) throw Unread{true};
        ++i_;
        if (at("SELECT") || at("WITH")) {
          n = node(Node::Subquery);
          n->scalar = !setOperand;
          const int tallest = std::exchange(heightSeen_, 0);
          n->query = query(s, s->with, false);
          n->height = heightSeen_ + 1;
          heightSeen_ = std::max(tallest, n->height);
        } else {
          // A list of IN stays one; a parenthesis around one expression is that expression's.
          n = node(Node::List);
          for (;;) {
            inRows_ = setOperand;
            n->kids.push_back(setOperand ? value(expr(s), ServerError::MissingRightParenthesis)
                                         : expr(s));
            if (!peek().punct(u',')) break;
            ++i_;
            // The server's bound on an IN list, told before the rest is read.
            if (setOperand && n->kids.size() == kMostListItems)
              throw serverError(ServerError::TooManyListItems);
          }
          if (n->kids.size() == 1 && !setOperand) {
            n = n->kids[0];
            ++n->parens;
          }
        }
        expectPunct(u')');
        // Several values in parentheses are a row only before IN or in its list, as the server
        // has them; SQLite
        // would compare them as a row anywhere.
        if (n->kind == Node::List && !setOperand && !inRows && !at("IN") &&
            !(at("NOT") && i_ + 1 < e_ && t_[i_ + 1].is("IN")))
          throw serverError(!atEnd() && peek().kind == TokKind::Punct &&
                                    QStringView(u"=<>!").contains(peek().text.front())
                                ? ServerError::InvalidRelationalOperator
                                : ServerError::MissingRightParenthesis);
        break;
      case TokKind::QIdent:
      case TokKind::Ident:
        n = name(s);
        break;
      default:
        throw Unread{true};
    }
    if (!atEnd() && peek().kind == TokKind::OuterJoin) {
      ++i_;
      n->outerJoin = true;
    }
    return marked(n, start);
  }

  Node* name(const Select* s) {
    if (at("CASE")) return caseExpr(s);
    if ((at("TIMESTAMP") || at("INTERVAL")) && i_ + 1 < e_ && t_[i_ + 1].kind == TokKind::String)
      refuse(peek().text.toString());
    if (at("DATE") && i_ + 1 < e_ && t_[i_ + 1].kind == TokKind::String) {
      i_ += 2;
      Node* n = node(Node::Literal);
      n->literal = SqlType::Date;
      return n;
    }
    if (at("NULL")) {
      ++i_;
      return node(Node::Literal);
    }
    static const KeywordSet clause{"SELECT", "FROM", "WHERE"};
    if (clause.contains(peek())) throw Unread{true};
    if (at("PRIOR") || at("LEVEL") || at("CONNECT")) refuse(peek().text.toString());
    // X'..': the server has no such literal; it reads the name X.
    if (at("X") && i_ + 1 < e_ && t_[i_ + 1].kind == TokKind::String && !t_[i_ + 1].spaceBefore)
      throw serverError(ServerError::InvalidIdentifier, QStringLiteral("X"));
    const int first = i_++;
    while (peek().punct(u'.') && i_ + 1 < e_ &&
           (t_[i_ + 1].kind == TokKind::Ident || t_[i_ + 1].kind == TokKind::QIdent))
      i_ += 2;
    if (peek().punct(u'.') && i_ + 1 < e_ && t_[i_ + 1].punct(u'*')) {
      i_ += 2;  // alias.*: the alias's columns
      return node(Node::Star);
    }
    if (!peek().punct(u'(')) {
      Node* n = node(Node::Column);
      n->at = i_ - 1;
      if (i_ - 1 > first) {
        n->qualifier = nameAt(i_ - 3);
        if (t_[i_ - 1].is("NEXTVAL") || t_[i_ - 1].is("CURRVAL")) {
          // The sequence is named in SQLite's text: only one the engine has.
          if (!SequenceStore::known(dottedName(first, i_ - 2)))
            throw serverError(ServerError::SequenceMissing);
          return n;
        }
        // A server object's value (zelta.pkg_zelta.empresa): the ERP's names begin so.
        if (t_[first].text.startsWith(QLatin1String("zelta"), Qt::CaseInsensitive))
          n->server = findServerFunction(dottedName(first, i_).toLower());
        // Else a column is at most schema.table.column, under one of the ERP's schemas.
        const int parts = (i_ - first + 1) / 2;
        if (!n->server && (parts > 3 || (parts == 3 && !isSchema(nameAt(first)))))
          throw serverError(ServerError::InvalidIdentifier, dottedName(first, i_, u"\".\""));
      }
      return n;
    }
    Node* n = node(Node::Call);
    n->name = dottedName(first, i_);
    if (i_ == first + 1)
      n->function = findFunction(n->name);
    else
      n->server = findServerFunction(n->name.toLower());
    const int close = matchOf(i_);
    ++i_;
    if (n->name == QLatin1String("CAST") || n->name == QLatin1String("EXTRACT") ||
        (n->name == QLatin1String("TRIM") && trimFrom(close))) {
      // Their own syntax: the value they read, the type they give.
      const int end = std::exchange(e_, close);
      if (n->name == QLatin1String("CAST")) {
        n->kind = Node::Cast;
        n->kids.push_back(value(expr(s), ServerError::MissingRightParenthesis));
        if (!at("AS")) throw serverError(ServerError::MissingKeyword);
        ++i_;
        castType(n);
      } else if (n->name == QLatin1String("EXTRACT")) {
        n->kind = Node::Extract;
        if (peek().kind != TokKind::Ident || i_ + 1 >= e_ || !t_[i_ + 1].is("FROM"))
          throw serverError(ServerError::MissingRightParenthesis);
        n->name = word();  // the field
        ++i_;
        n->kids.push_back(value(expr(s), ServerError::MissingRightParenthesis));
        n->literal = SqlType::Number;
      } else {
        n->kind = Node::Trim;
        n->name = QStringLiteral("BOTH");
        if (at("LEADING") || at("TRAILING") || at("BOTH")) n->name = word();
        Node* set = at("FROM") ? nullptr : value(expr(s), ServerError::MissingRightParenthesis);
        expect("FROM");
        if (atEnd()) throw serverError(ServerError::MissingExpression);
        n->kids.push_back(value(expr(s), ServerError::MissingRightParenthesis));
        if (set) n->kids.push_back(set);
        n->literal = SqlType::Text;
      }
      if (!atEnd()) throw Unread{};
      e_ = end;
      i_ = close + 1;
      return n;
    }
    // A name the server has no function of is its invalid identifier, whatever SQLite has.
    if (i_ == first + 2 ? !n->function : !n->server)
      throw serverError(ServerError::InvalidIdentifier, n->name.toUpper());
    if (at("DISTINCT") || at("UNIQUE") || at("ALL")) n->distinct = !t_[i_++].is("ALL");
    if (peek().punct(u'*')) {
      ++i_;
      n->kids.push_back(node(Node::Star));
    } else if (!peek().punct(u')')) {
      for (;;) {
        n->kids.push_back(value(expr(s), ServerError::MissingRightParenthesis));
        if (!peek().punct(u',')) break;
        ++i_;
      }
    }
    expectPunct(u')');
    // As many values as the server's function takes (MAX of two: ORA-00909).
    if (n->function && !takesArguments(*n->function, int(n->kids.size()))) {
      if (n->function->form == CallForm::Decode)
        throw serverError(ServerError::NotEnoughArguments, QStringLiteral(" (DECODE)"));
      wrongArgumentCount(*n->function);
    }
    if (at("WITHIN")) {
      ++i_;
      expect("GROUP");
      if (!peek().punct(u'(')) throw Unread{};
      n->within = window(n, s, true);
    }
    if (at("KEEP")) refuse(QStringLiteral("KEEP"));
    if (at("OVER")) {
      ++i_;
      n->window = true;
      if (!peek().punct(u'(')) refuse(QStringLiteral("WINDOW"));  // a named window
      n->overClause = window(n, s);
    }
    n->aggregate = !n->window && n->function && n->function->kind == FunctionKind::Aggregate;
    return n;
  }

  // Whether the TRIM whose '(' is at i_ says a side or FROM (else it is the plain function).
  bool trimFrom(int close) const {
    if (i_ + 1 < close &&
        (t_[i_ + 1].is("LEADING") || t_[i_ + 1].is("TRAILING") || t_[i_ + 1].is("BOTH")))
      return true;
    for (int k = i_ + 1, depth = 0; k < close; ++k) {
      depth += t_[k].punct(u'(') ? 1 : t_[k].punct(u')') ? -1 : 0;
      if (depth == 0 && t_[k].is("FROM")) return true;
    }
    return false;
  }

  // CAST's type, with the server's meaning (SQLite's CAST truncates 3.7 to 3 and reads a date as
  // its year): a number of a precision and scale, a text of a length, a date.
  void castType(Node* n) {
    if (atEnd()) throw serverError(ServerError::MissingExpression);
    QString written;
    for (int k = i_; k < e_; ++k) {
      if (k > i_ && t_[k].spaceBefore) written += u' ';
      written += t_[k].text;
    }
    const QString what = QStringLiteral("CAST AS %1").arg(written.toUpper());
    const Token& type = t_[i_++];
    // The numbers in the parenthesis after the type's name, if any; '*' is the most digits.
    std::vector<qint64> sizes;
    bool hasSizes = false;
    if (peek().punct(u'(')) {
      hasSizes = true;
      const int end = matchOf(i_);
      for (int k = i_ + 1; k < end; ++k) {
        if (t_[k].punct(u',') || (sizes.size() == 1 && (t_[k].is("BYTE") || t_[k].is("CHAR"))))
          continue;
        bool negative = false;
        if (t_[k].punct(u'-') && k + 1 < end) {
          negative = true;
          ++k;
        }
        bool ok = t_[k].punct(u'*') && sizes.empty();
        const qint64 v = ok ? 38 : t_[k].text.toLongLong(&ok);
        if (!ok || (t_[k].kind != TokKind::Number && !t_[k].punct(u'*'))) refuse(what);
        sizes.push_back(negative ? -v : v);
      }
      if (sizes.empty()) throw serverError(ServerError::MissingExpression);
      i_ = end + 1;
    }
    if (type.is("DOUBLE") && !hasSizes && at("PRECISION")) ++i_;
    if (!atEnd() || type.kind != TokKind::Ident) refuse(what);
    n->castTo = 'N';
    n->literal = SqlType::Number;
    if (type.is("NUMBER") || type.is("NUMERIC") || type.is("DECIMAL") || type.is("DEC")) {
      if (sizes.size() > 2) refuse(what);
      if (!hasSizes && type.is("NUMBER")) return;
      const qint64 precision = sizes.empty() ? 38 : sizes[0];
      const qint64 scale = sizes.size() > 1 ? sizes[1] : 0;
      if (precision < 1 || precision > 38) throw serverError(ServerError::PrecisionOutOfRange);
      if (scale < -84 || scale > 127) throw serverError(ServerError::ScaleOutOfRange);
      n->precision = int(precision), n->scale = int(scale);
      return;
    }
    if (!hasSizes && (type.is("INTEGER") || type.is("INT") || type.is("SMALLINT"))) {
      n->precision = 38, n->scale = 0;
      return;
    }
    if ((type.is("FLOAT") && sizes.size() <= 1) ||
        (!hasSizes && (type.is("REAL") || type.is("DOUBLE") || type.is("BINARY_FLOAT") ||
                       type.is("BINARY_DOUBLE")))) {
      if (type.is("DOUBLE") && !t_[e_ - 1].is("PRECISION")) refuse(what);
      return;
    }
    const bool blankPadded = type.is("CHAR") || type.is("NCHAR");
    if (blankPadded || type.is("VARCHAR2") || type.is("VARCHAR") || type.is("NVARCHAR2")) {
      if (sizes.size() > 1) refuse(what);
      if (!hasSizes && !blankPadded) throw serverError(ServerError::MissingLeftParenthesis);
      const qint64 length = hasSizes ? sizes[0] : 1;
      if (length < 1 || length > (blankPadded ? 2000 : kMaxCastText))
        throw serverError(ServerError::LengthTooLong);
      n->castTo = 'T';
      n->literal = SqlType::Text;
      n->length = int(length);
      n->pad = blankPadded;
      return;
    }
    if ((type.is("DATE") && !hasSizes) || (type.is("TIMESTAMP") && sizes.size() <= 1)) {
      n->castTo = 'D';
      n->literal = SqlType::Date;
      return;
    }
    refuse(what);
  }

  Node* caseExpr(const Select* s) {
    const int start = i_;
    ++i_;
    Node* n = node(Node::Case);
    Node* subject = nullptr;
    if (!at("WHEN")) subject = value(expr(s), ServerError::MissingKeyword);
    n->kids.push_back(subject ? subject : node(Node::Literal));
    while (at("WHEN")) {
      ++i_;
      Node* when = expr(s);
      n->kids.push_back(subject ? value(when, ServerError::MissingKeyword) : condition(when));
      expect("THEN");
      n->kids.push_back(value(expr(s), ServerError::MissingKeyword));
    }
    if (at("ELSE")) {
      ++i_;
      n->kids.push_back(value(expr(s), ServerError::MissingKeyword));
    }
    expect("END");
    return marked(n, start);
  }

  Node* node(Node::Kind k) {
    Node& n = tree_.nodes.emplace_back();
    n.kind = k;
    return &n;
  }

  Node* binary(char16_t op, Node* l, Node* r, int at = -1) {
    Node* n = node(Node::Binary);
    n->op = op;
    n->opAt = at;
    if (op == u'A' || op == u'O')
      n->kids = {condition(l), condition(r)};
    else
      n->kids = {value(l), value(r)};
    return sized(n);
  }

  int matchOf(int open) {
    int depth = 0;
    for (int k = open; k < e_; ++k) {
      if (t_[k].punct(u'(')) ++depth;
      if (t_[k].punct(u')') && --depth == 0) return k;
    }
    throw Unread{};
  }

  const Token& peek() const {
    static const Token none{TokKind::Punct, {}, {}, false, false};
    return i_ < e_ ? t_[i_] : none;
  }
  bool at(const char* w) const { return i_ < e_ && t_[i_].is(w); }
  void expect(const char* w) {
    if (!at(w)) throw Unread{};
    ++i_;
  }
  void expectPunct(char16_t c) {
    if (!peek().punct(c)) throw Unread{};
    ++i_;
  }
  QString word() {
    if (atEnd() || peek().kind != TokKind::Ident) throw Unread{};
    return upperName(t_[i_++].text);
  }
  QString value() { return t_[i_++].value(); }
  // A dotted name (schema.sequence, schema.package.function), as its parts from b to e name it.
  QString dottedName(int b, int e, QStringView dot = u".") const {
    if (e == b + 1) return nameAt(b);  // most names, read in every statement
    QStringList parts;
    for (int k = b; k < e; k += 2)
      parts << nameAt(k);
    return parts.join(dot);
  }
  QString nameAt(int k) const {
    return t_[k].kind == TokKind::QIdent ? t_[k].value() : upperName(t_[k].text);
  }

  // CASE, NOT and signs nest without parentheses, so the lexer's bound does not hold them: past
  // the depth the translator allows, the statement is refused before the reading runs out of
  // stack.
  struct Nested {
    explicit Nested(Reader* r) : r(r) {
      if (++r->depth_ > 2 * int(kMaxNesting)) {
        --r->depth_;
        throw serverError(ServerError::Unimplemented,
                          QStringLiteral(": expression nested too deeply"));
      }
    }
    ~Nested() { --r->depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    Reader* r;
  };

  bool setOperand_ = false;  // the next primary is IN's or EXISTS'
  bool inRows_ = false;      // the next primary is an entry of IN's list
  int depthSeen_ = 0;        // the deepest query read in the query being read
  int heightSeen_ = 0;       // the highest expression read in it
  const std::vector<Token>& t_;
  int i_, e_;
  SqlTree& tree_;
  int depth_ = 0;
};

}  // namespace

const Query* readStatement(const std::vector<Token>& toks, int b, int e, SqlTree& tree) {
  const QHash<QString, Query*> none;
  Reader r(toks, b, e, tree);
  const Query* q = nullptr;
  try {
    q = r.statement(&none);
    if (!r.atEnd()) r.refuseWhereStopped(false);
  } catch (const Unread& u) {
    r.refuseWhereStopped(u.expression);
  }
  return q;
}

void readCall(const std::vector<Token>& toks, SqlTree& tree) {
  Reader r(toks, 0, int(toks.size()), tree);
  try {
    r.call();
    if (!r.atEnd()) r.refuseWhereStopped(false);
  } catch (const Unread& u) {
    r.refuseWhereStopped(u.expression);
  }
}

}  // namespace zdb
