#include "Translator.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

QSet<QString> quotedNames(const std::vector<Token>& toks) {
  QSet<QString> q;
  for (const Token& t : toks)
    if (t.kind == TokKind::QIdent) q.insert(t.value());
  return q;
}

// A statement read whole into its typed tree and checked, or refused as the server refuses it:
// nothing the tree did not read is written for SQLite.
void readTree(const std::vector<Token>& toks, const TableColumns& tableColumns, SqlTree& tree) {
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
  checkQuery(toks, 0, int(toks.size()), tableColumns, tree);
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
      SqlTree tree;
      readTree(toks, tableColumns, tree);
      StatementWriter tr(toks, params, catalogue, tree);
      const QString sql = tr.statement().join(u';');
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
      StatementWriter tr(toks, params, catalogue, tree);
      const QString sql = tr.call();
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
  const std::vector<Token> body(toks.begin(), toks.begin() + e);
  SqlTree tree;
  readTree(body, tableColumns, tree);
  StatementWriter tr(body, out.params, catalogue, tree);
  const QStringList sql = tr.statement();
  if (sql.size() > 1) {
    out.kind = StatementKind::Block;
    out.blockSql = sql;
  } else {
    out.sql = sql[0];
  }
  if (tree.verb == SqlTree::Verb::Query) out.dateColumns = dateColumns(tree.top);
  if (tree.verb == SqlTree::Verb::AlterAdd || tree.verb == SqlTree::Verb::AlterRename ||
      tree.verb == SqlTree::Verb::AlterDrop)
    out.altered = tree.definition.named.table;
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
