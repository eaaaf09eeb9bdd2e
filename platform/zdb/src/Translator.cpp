#include "Translator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <QDate>
#include <QRegularExpression>

#include "InternalCodes.h"
#include "KeywordSet.h"
#include "ServerErrors.h"
#include "StatementWriter.h"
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

// A statement read whole into its typed tree and checked, or refused as the server refuses it:
// nothing the tree did not read is written for SQLite.
void readTree(const std::vector<Token>& toks, const TableColumns& tableColumns, SqlTree& tree,
              TreeMarks& marks) {
  static const KeywordSet statements{"SELECT", "WITH",   "INSERT", "UPDATE",
                                     "DELETE", "CREATE", "DROP",   "ALTER"};
  if (toks.empty()) throw serverError(ServerError::InvalidStatement);
  // The server's EXPLAIN is EXPLAIN PLAN FOR.
  if (toks[0].is("EXPLAIN")) throw serverError(ServerError::MissingKeyword);
  // What a session may not do to the database's files and statistics.
  static const KeywordSet files{"ATTACH", "DETACH", "VACUUM", "PRAGMA", "ANALYZE"};
  if (files.contains(toks[0]))
    throw serverError(ServerError::NoPrivilege,
                      QStringLiteral(" (ATTACH, DETACH, VACUUM, PRAGMA, ANALYZE and virtual tables "
                                     "are not available)"));
  if (!statements.contains(toks[0]) && !toks[0].punct(u'('))
    throw serverError(ServerError::InvalidStatement);
  checkQuery(toks, 0, int(toks.size()), tableColumns, tree, marks);
}

// The columns of a query the tree types DATE, up to a `*`.
std::vector<int> dateColumns(const Query* q) {
  std::vector<int> out;
  if (q->blocks.empty()) return out;
  for (size_t k = 0; k < q->blocks[0]->items.size(); ++k) {
    SqlType type = SqlType::Unknown;
    for (const Select* b : q->blocks) {
      if (k >= b->items.size() || b->items[k].first->kind == Node::Star) return out;
      if ((type = b->items[k].first->type) != SqlType::Unknown) break;
    }
    if (type == SqlType::Date) out.push_back(int(k));
  }
  return out;
}

// The first token of the query of CREATE VIEW ... AS query or CREATE TABLE ... AS query, or -1.
int queryStart(const std::vector<Token>& toks) {
  const int n = int(toks.size());
  for (int k = 1, depth = 0; k + 1 < n; ++k) {
    depth += toks[k].punct(u'(') ? 1 : toks[k].punct(u')') ? -1 : 0;
    if (depth == 0 && toks[k].is("AS") &&
        (toks[k + 1].is("SELECT") || toks[k + 1].is("WITH") || toks[k + 1].punct(u'(')))
      return k + 1;
  }
  return -1;
}

bool createsView(const std::vector<Token>& toks) {
  for (size_t k = 1; k < toks.size() && k < 5; ++k)
    if (toks[k].is("VIEW")) return true;
  return false;
}

// CREATE TABLE name AS: the name as written, empty where a column list or anything else stands
// before AS.
QString tableName(const std::vector<Token>& toks, int as) {
  QString name;
  for (int k = 2; k < as; ++k) {
    if (toks[k].kind != TokKind::Ident && toks[k].kind != TokKind::QIdent && !toks[k].punct(u'.'))
      return QString();
    name += toks[k].raw;
  }
  return name;
}

// The table CREATE TABLE ... AS makes, its columns declared as its query gives them; empty where
// SQLite's own form is kept (a column list, a value that names no column).
QString createdTable(const std::vector<Token>& toks, int as, const std::vector<DeclaredType>& types,
                     const Query* q) {
  const QString name = tableName(toks, as);
  if (name.isEmpty() || q->blocks.empty() || q->blocks[0]->items.size() != types.size())
    return QString();
  QStringList columns;
  for (size_t k = 0; k < types.size(); ++k) {
    const QString& column = q->blocks[0]->items[k].second;
    if (column.isEmpty() || types[k].kind == DeclaredType::None) return QString();
    QString decl = types[k].decl();
    if (types[k].kind == DeclaredType::Char) decl += QLatin1String(" COLLATE RTRIM");
    columns << u'"' + QString(column).replace(u'"', QLatin1String("\"\"")) + QStringLiteral("\" ") +
                   decl;
  }
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", ")));
}

// A statement of a block: procedure calls become SELECTs, DML is translated as usual.
QString blockStatement(const std::vector<Token>& all, int b, int e, ParamTable& params,
                       const Catalogue& catalogue, const TableColumns& tableColumns,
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
      readTree(toks, tableColumns, tree, marks);
      StatementWriter tr(toks, params, catalogue, &tree, &marks);
      const QString sql = tr.range(0, int(toks.size())).trimmed();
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
      readCall(toks, tree);
      StatementWriter tr(toks, params, catalogue, &tree);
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

Translation translate(const QString& oracleSql, const Catalogue& catalogue) {
  Translation out;
  TableColumns tableColumns;
  if (catalogue)
    tableColumns = [&catalogue](const QString& table) -> const QHash<QString, SqlType>* {
      const CatalogueTable* t = catalogue(table);
      return t ? &t->types : nullptr;
    };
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
        const QString one =
            blockStatement(toks, s, i, out.params, catalogue, tableColumns, out.numberTexts);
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
  readTree(body, tableColumns, tree, marks);
  StatementWriter tr(body, out.params, catalogue, &tree, &marks);
  tr.creating = first.is("CREATE") && e > 1 && (body[1].is("TABLE") || body[1].is("GLOBAL"));
  const int as = tree.top && first.is("CREATE") ? queryStart(body) - 1 : -1;
  if (as > 0 && createsView(body)) {
    // A view's columns keep the types its query's tree gives them, read back by the catalogue.
    out.sql = tr.range(0, as).trimmed() + u' ' +
              viewTypesComment(queryColumns(tree.top, body, catalogue)) + u' ' +
              tr.range(as, int(body.size())).trimmed();
  } else if (const QString created =
                 as > 0 && tr.creating && body[1].is("TABLE")
                     ? createdTable(body, as, queryColumns(tree.top, body, catalogue), tree.top)
                     : QString();
             !created.isEmpty()) {
    // CREATE TABLE ... AS: the columns declared as the query gives them, then its rows.
    out.kind = StatementKind::Block;
    out.blockSql << created
                 << QStringLiteral("INSERT INTO ") + tableName(body, as) + u' ' +
                        tr.range(as + 1, int(body.size())).trimmed();
  } else {
    out.sql = tr.range(0, int(body.size())).trimmed();
    if (tree.top && (first.is("SELECT") || first.is("WITH") || first.punct(u'(')))
      out.dateColumns = dateColumns(tree.top);
  }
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
