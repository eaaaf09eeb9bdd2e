// The expressions the tree read, written from their nodes: the server's arithmetic and ||, and
// each side of a comparison, LIKE, BETWEEN or IN converted as its type and the other side's
// want it.
#include "StatementWriter.h"

#include <algorithm>

#include <QRegularExpression>

#include "DateUnits.h"
#include "ServerErrors.h"

namespace zdb {

QString StatementWriter::written(const Node* n) {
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

QString StatementWriter::operand(const Node* x) {
  QString s;
  if (x->kind == Node::Binary || x->kind == Node::Unary)
    s = written(x);
  else
    tileTo(x->b, x->e, s, x);
  for (int k = 0; k < x->parens; ++k)
    s = u'(' + s + u')';
  return s;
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
    if (literal) {
      readAsText(x->b);
      numberTexts.push_back(t_[x->b].value());
    }
    return QStringLiteral("to_number(%1)").arg(text);
  }
  if (other == SqlType::Date || (literal && other == SqlType::Unknown && isDateText(x))) {
    if (literal) readAsText(x->b);
    return QStringLiteral("zdb_date_literal(%1, %2)").arg(otherText, text);
  }
  return text;
}

QString StatementWriter::comparison(const Node* n) {
  const Node *l = n->kids[0], *r = n->kids[1];
  const QString op = t_[n->opAt].text.toString();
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
    rangeTo(list->b + 1, list->e - 1, s);
    return s + QLatin1String(") SELECT zdb_nls_date(v) FROM zdb_in)");
  }
  if (list->kind == Node::Subquery) {
    // A text met by a query of numbers is read as a number, a number's query read as numbers.
    QString s = subjectText(subject, typeOf(list) == SqlType::Number, type) + word + u'(';
    rangeTo(list->b + 1, list->e - 1, s, type == SqlType::Number);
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
         t_[x->b].kind == TokKind::String;
}

bool StatementWriter::isDateText(const Node* x) const {
  static const QRegularExpression re(QStringLiteral(
      "^\\s*\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}(\\s+\\d{1,2}(:\\d{1,2}){1,2})?\\s*$"));
  const Token& t = t_[x->b];
  // No date without two of '-', '/', '.': most literals are told apart before the pattern.
  const auto separator = [](QChar c) { return c == u'-' || c == u'/' || c == u'.'; };
  if (std::count_if(t.text.begin(), t.text.end(), separator) < 2) return false;
  return re.match(t.value()).hasMatch();
}

SqlType StatementWriter::typeOf(const Node* x) const {
  return zdb::typeOf(x, [this](const Node* k) {
    if (k->typed && k->type != SqlType::Unknown) return k->type;
    if (k->kind != Node::Column || k->at < 0) return SqlType::Unknown;
    if (k->qualifier.isEmpty() && t_[k->at].is("SYSDATE")) return SqlType::Date;
    return SqlType::Unknown;
  });
}

const Node* StatementWriter::nodeOf(int b, int e) const {
  // A subquery's node holds its parentheses; any other's lie outside it.
  for (;;) {
    const Node* n = tree_ && b < e ? tree_->at(b, e) : nullptr;
    if (n && n->e == e) return n;
    if (!(b < e && t_[b].punct(u'(') && match_[b] == e - 1)) return nullptr;
    ++b, --e;
  }
}

bool StatementWriter::mayBeDate(int b, int e) const {
  const Node* n = nodeOf(b, e);
  return n && typeOf(n) == SqlType::Date;
}

void StatementWriter::keepApart(QString& out, QStringView piece) {
  const auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
  if (!out.isEmpty() && !piece.isEmpty() && word(out.back()) && word(piece.front())) out += u' ';
}

void StatementWriter::readAsText(int lit) const {
  if (lit > 0 && !t_[lit].spaceBefore && t_[lit - 1].is("X"))
    throw serverError(ServerError::InvalidIdentifier, QStringLiteral("X"));
}

}  // namespace zdb
