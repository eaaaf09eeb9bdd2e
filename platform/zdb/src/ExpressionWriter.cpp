// The expressions written from their nodes: literals, parameters and names, CASE, subqueries,
// the server's arithmetic and ||, and each side of a comparison, LIKE, BETWEEN or IN converted
// as its type and the other side's want it.
#include "StatementWriter.h"

#include <algorithm>

#include <QRegularExpression>

#include "DateUnits.h"
#include "FunctionTable.h"
#include "Internal.h"
#include "ServerErrors.h"

namespace zdb {

QString StatementWriter::node(const Node* n) {
  if (!groupColumns_.isEmpty())
    if (const auto c = groupColumns_.constFind(n); c != groupColumns_.constEnd()) return *c;
  switch (n->kind) {
    case Node::Unary:
    case Node::Binary:
      return written(n);
    default:
      return leaf(n);
  }
}

QString StatementWriter::operand(const Node* x) {
  QString s = node(x);
  for (int k = 0; k < x->parens; ++k)
    s = u'(' + s + u')';
  return s;
}

QString StatementWriter::leaf(const Node* n) {
  switch (n->kind) {
    case Node::Literal:
      return literal(n);
    case Node::Param:
      return u'?' + QString::number(params_.use(t_[size_t(n->b)].text.toString()) + 1);
    case Node::Column:
      return column(n);
    case Node::Call:
    case Node::Cast:
    case Node::Extract:
    case Node::Trim:
      return callOf(n);
    case Node::Case:
      return caseOf(n);
    case Node::Subquery:
      return subquery(n);
    case Node::Star:
      // * or alias.*, a schema before the table left out.
      return n->e - n->b >= 3 ? raw(n->e - 3) + QLatin1String(".*") : QStringLiteral("*");
    case Node::List: {
      QString s = QStringLiteral("(");
      for (size_t k = 0; k < n->kids.size(); ++k) {
        if (k) s += QLatin1String(", ");
        s += operand(n->kids[k]);
      }
      return s + u')';
    }
    default:
      unsupported(QStringLiteral("expression"));
  }
}

QString StatementWriter::literal(const Node* n) {
  if (n->b < 0) return QStringLiteral("NULL");
  const Token& t = t_[size_t(n->b)];
  if (n->literal == SqlType::Date && t.is("DATE")) return ansiDate(n->b + 1);
  // The server knows no empty text: '' is NULL.
  if (t.kind == TokKind::String && t.text.isEmpty()) return QStringLiteral("NULL");
  return t.raw.toString();
}

QString StatementWriter::column(const Node* n, bool* plain) {
  if (plain) *plain = false;
  if (n->outerJoin && n != joined_)
    unsupported(
        QStringLiteral("outer join operator (+) outside a WHERE condition of the form "
                       "a.x = b.y (+)"));
  const Token& last = t_[size_t(n->at)];
  if (n->b == n->at) {
    // USER, SYSDATE: the server's values of no argument.
    if (const FunctionRow* f = findFunction(last); f && f->form == CallForm::Bare)
      return QLatin1String(f->sqlite) + QLatin1String("()");
    if (last.is("ROWID")) return QStringLiteral("zdb_rowid(rowid)");
    // The rows' number as they come, before any ORDER BY sorts them.
    if (last.is("ROWNUM")) return QStringLiteral("row_number() OVER ()");
    if (plain) *plain = true;
    return raw(n->at);
  }
  if (last.is("NEXTVAL") || last.is("CURRVAL")) {
    // One of the engine's sequences (the reader refused any other), named as it stands there.
    QStringList parts;
    for (int k = n->b; k < n->at; k += 2)
      parts << upperName(t_[size_t(k)].value());
    return QStringLiteral("zdb_%1('%2')")
        .arg(last.is("NEXTVAL") ? "nextval" : "currval", parts.join(u'.'));
  }
  if (n->server) {
    if (n->server->kind == ServerFunction::Table)
      unsupported(QStringLiteral("table function %1 outside table(...)")
                      .arg(QLatin1String(n->server->oracleName)));
    return QLatin1String(n->server->sqlName) + QLatin1String("()");
  }
  int b = n->b;
  QString out;
  // schema.table.column: the table's name as FROM gives it, a session's own table's too (also
  // inside ROWNUM's numbered rows, which are named after it).
  if (n->at - b >= 4) b += 2;
  const bool rowid = last.is("ROWID");
  for (int k = b; k <= n->at; k += 2)
    out += (k > b ? QStringLiteral(".") : QString()) + raw(k);
  if (rowid) return QLatin1String("zdb_rowid(") + out + u')';
  if (plain) *plain = true;
  return out;
}

QString StatementWriter::caseOf(const Node* n) {
  QString s = QStringLiteral("CASE");
  if (n->kids[0]->b >= 0) s += u' ' + operand(n->kids[0]);
  size_t k = 1;
  for (; k + 1 < n->kids.size(); k += 2)
    s += QLatin1String(" WHEN ") + operand(n->kids[k]) + QLatin1String(" THEN ") +
         operand(n->kids[k + 1]);
  if (k < n->kids.size()) s += QLatin1String(" ELSE ") + operand(n->kids[k]);
  return s + QLatin1String(" END");
}

QString StatementWriter::subquery(const Node* n) {
  QString s;
  // A subquery standing for a value gives its one row's, NULL for none, and ORA-01427 for more
  // (SQLite would take the first).
  if (n->scalar) {
    s += QLatin1String("(WITH zdb_row(v) AS (");
    query(n->query, s);
    return s + QLatin1String(") SELECT zdb_single(v) FROM (SELECT v FROM zdb_row LIMIT 2))");
  }
  s += u'(';
  query(n->query, s);
  return s + u')';
}

QString StatementWriter::written(const Node* n) {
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

QString StatementWriter::arithmetic(const char* fn, const Node* n) {
  const QString l = operand(n->kids[0]);
  return QStringLiteral("%1(%2, %3)").arg(QLatin1String(fn), l, operand(n->kids[1]));
}

QString StatementWriter::concatenation(const Node* n) {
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

QString StatementWriter::asText(const Node* x) {
  const QString s = operand(x);
  return typeOf(x) == SqlType::Date ? DateUnits::asText(s) : s;
}

QString StatementWriter::compared(const Node* x, const QString& text, SqlType other,
                                  const QString& otherText) {
  const bool literal = textLiteral(x);
  if (!literal && (x->kind == Node::Literal || typeOf(x) != SqlType::Text)) return text;
  if (other == SqlType::Number) {
    if (literal) numberTexts.push_back(t_[size_t(x->b)].value());
    return QStringLiteral("to_number(%1)").arg(text);
  }
  if (other == SqlType::Date || (literal && other == SqlType::Unknown && isDateText(x))) {
    return QStringLiteral("zdb_date_literal(%1, %2)").arg(otherText, text);
  }
  return text;
}

QString StatementWriter::comparison(const Node* n) {
  const Node *l = n->kids[0], *r = n->kids[1];
  const QString op = t_[size_t(n->opAt)].text.toString();
  const QString a = operand(l), b = operand(r);
  // Two texts of the server's CHAR type (literals) compare blank-padded: 'abc' = 'abc '.
  if (textLiteral(l) && textLiteral(r))
    return QStringLiteral("%1 %2 %3 COLLATE RTRIM").arg(a, op, b);
  return QStringLiteral("%1 %2 %3")
      .arg(compared(l, a, typeOf(r), b), op, compared(r, b, typeOf(l), a));
}

QString StatementWriter::like(const Node* n) {
  QString s = asText(n->kids[0]) +
              (n->negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
              asText(n->kids[1]);
  if (n->kids.size() > 2) s += QStringLiteral(" ESCAPE ") + operand(n->kids[2]);
  return s;
}

QString StatementWriter::subjectText(const Node* subject, bool byNumbers, SqlType& type) {
  if (type != SqlType::Text || !byNumbers) return operand(subject);
  type = SqlType::Number;
  return compared(subject, operand(subject), SqlType::Number, {});
}

QString StatementWriter::between(const Node* n) {
  const Node *subject = n->kids[0], *low = n->kids[1], *high = n->kids[2];
  SqlType type = typeOf(subject);
  const QString s = subjectText(subject, numberValue(low) || numberValue(high), type);
  const QString lo = compared(low, operand(low), type, s);
  return s + (n->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + lo +
         QStringLiteral(" AND ") + compared(high, operand(high), type, s);
}

QString StatementWriter::in(const Node* n) {
  const Node *subject = n->kids[0], *list = n->kids[1];
  const QString word = n->negated ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN ");
  SqlType type = typeOf(subject);
  if (list->kind == Node::Subquery && type == SqlType::Date && typeOf(list) == SqlType::Text) {
    // A date met by a query of texts reads them by the session's date format.
    QString s = subjectText(subject, false, type) + word + QLatin1String("(WITH zdb_in(v) AS (");
    query(list->query, s);
    return s + QLatin1String(") SELECT zdb_nls_date(v) FROM zdb_in)");
  }
  if (list->kind == Node::Subquery) {
    // A text met by a query of numbers is read as a number, a number's query read as numbers.
    QString s = subjectText(subject, typeOf(list) == SqlType::Number, type) + word + u'(';
    query(list->query, s, type == SqlType::Number);
    return s + u')';
  }
  const bool numbers = std::all_of(list->kids.begin(), list->kids.end(),
                                   [&](const Node* k) { return numberValue(k); });
  const QString s = subjectText(subject, numbers, type);
  QString items;
  for (const Node* k : list->kids) {
    if (!items.isEmpty()) items += QLatin1String(", ");
    items += compared(k, operand(k), type, s);
  }
  return s + word + u'(' + items + u')';
}

bool StatementWriter::textLiteral(const Node* x) const {
  return x->kind == Node::Literal && x->literal == SqlType::Text && x->b >= 0 &&
         t_[size_t(x->b)].kind == TokKind::String;
}

bool StatementWriter::isDateText(const Node* x) const {
  static const QRegularExpression re(QStringLiteral(
      "^\\s*\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}(\\s+\\d{1,2}(:\\d{1,2}){1,2})?\\s*$"));
  const Token& t = t_[size_t(x->b)];
  // No date without two of '-', '/', '.': most literals are told apart before the pattern.
  const auto separator = [](QChar c) { return c == u'-' || c == u'/' || c == u'.'; };
  if (std::count_if(t.text.begin(), t.text.end(), separator) < 2) return false;
  return re.match(t.value()).hasMatch();
}

SqlType StatementWriter::typeOf(const Node* x) const {
  return zdb::typeOf(x, [this](const Node* k) {
    if (k->typed && k->type != SqlType::Unknown) return k->type;
    if (k->kind != Node::Column || k->at < 0) return SqlType::Unknown;
    if (k->qualifier.isEmpty() && t_[size_t(k->at)].is("SYSDATE")) return SqlType::Date;
    return SqlType::Unknown;
  });
}

}  // namespace zdb
