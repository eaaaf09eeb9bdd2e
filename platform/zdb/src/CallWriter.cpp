// Calls written as SQLite runs the server's functions, each by its row's form: NVL, NVL2,
// DECODE, CAST, LISTAGG, TRIM ... FROM, EXTRACT, the text functions given a date, windows, DATE
// literals, the server objects' packages and table functions.
#include "StatementWriter.h"

#include <algorithm>
#include <cstring>

#include <QDate>
#include <QRegularExpression>

#include "DateUnits.h"
#include "FunctionTable.h"
#include "ServerErrors.h"

namespace zdb {

QString StatementWriter::converted(const Node* n, const QString& x) {
  switch (SqlType(n->convert & 7)) {
    case SqlType::Number:
      return QStringLiteral("to_number(%1)").arg(x);
    case SqlType::Date:
      return QStringLiteral("to_date(%1)").arg(x);
    case SqlType::Text:
      return SqlType(n->convert >> 3) == SqlType::Date ? DateUnits::asText(x)
                                                       : QStringLiteral("zdb_concat(%1)").arg(x);
    default:
      return x;
  }
}

QStringList StatementWriter::args(const Node* n) {
  QStringList out;
  for (const Node* k : n->kids)
    out << operand(k);
  return out;
}

QStringList StatementWriter::convertedArgs(const Node* n) {
  QStringList out;
  for (const Node* k : n->kids)
    out << converted(k, operand(k));
  return out;
}

QString StatementWriter::wrap(const QString& a) {
  for (QChar c : a)
    if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'?' && c != u'"' && c != u'\'')
      return u'(' + a + u')';
  return a;
}

QString StatementWriter::callOf(const Node* n) {
  switch (n->kind) {
    case Node::Cast:
      return cast(n);
    case Node::Extract:
      return QStringLiteral("zdb_extract('%1', %2)").arg(n->name, operand(n->kids[0]));
    case Node::Trim:
      return QStringLiteral("zdb_trim_from('%1', %2, %3)")
          .arg(n->name, operand(n->kids[0]),
               n->kids.size() > 1 ? operand(n->kids[1]) : QStringLiteral("' '"));
    default:
      break;
  }
  if (n->server) {
    if (n->server->kind == ServerFunction::Table)
      unsupported(QStringLiteral("table function %1 outside table(...)")
                      .arg(QLatin1String(n->server->oracleName)));
    return QLatin1String(n->server->sqlName) + u'(' + args(n).join(QLatin1String(", ")) + u')';
  }
  const FunctionRow& f = *n->function;
  // SQLite has no window of distinct values.
  if (n->distinct && n->overClause)
    unsupported(QStringLiteral("%1 (DISTINCT ...) OVER").arg(QLatin1String(f.name)));
  switch (f.form) {
    case CallForm::Nvl: {
      const QStringList a = convertedArgs(n);
      return QStringLiteral("ifnull(%1, %2)").arg(a[0], a[1]);
    }
    case CallForm::Nvl2: {
      const QStringList a = convertedArgs(n);
      return QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END)")
          .arg(wrap(a[0]), a[1], a[2]);
    }
    case CallForm::Decode:
      return decode(n);
    case CallForm::Concat: {
      const QStringList a = args(n);
      return QStringLiteral("zdb_concat(%1, %2)").arg(a[0], a[1]);
    }
    case CallForm::Greatest:
      // The first argument's type is the comparison's: after a date, texts are read as dates.
      if (isDate(n->kids[0]))
        return QStringLiteral("zdb_%1_date(").arg(QLatin1String(f.sqlite)) +
               args(n).join(QLatin1String(", ")) + u')';
      break;
    case CallForm::Listagg:
      return listagg(n);
    case CallForm::Missing:
      unsupported(QLatin1String(f.name));
    default:
      break;
  }
  QString s = QLatin1String(f.sqlite ? f.sqlite : f.name) + u'(';
  if (n->distinct) s += QLatin1String("DISTINCT ");
  // A text function given a date reads the session's text of it.
  const unsigned text = textArguments(f);
  for (size_t k = 0; k < n->kids.size(); ++k) {
    if (k) s += QLatin1String(", ");
    const QString a = converted(n->kids[k], operand(n->kids[k]));
    const bool date = k < 32 && (text >> k & 1) && isDate(n->kids[k]);
    s += date ? DateUnits::asText(a) : a;
  }
  s += u')';
  if (n->within) unsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(QLatin1String(f.name)));
  if (n->overClause) s += QLatin1String(" OVER (") + window(*n->overClause) + u')';
  return s;
}

QString StatementWriter::window(const Window& w) {
  QString s;
  if (!w.partition.empty()) {
    s += QLatin1String("PARTITION BY ");
    for (size_t k = 0; k < w.partition.size(); ++k)
      s += (k ? QStringLiteral(", ") : QString()) + operand(w.partition[k]);
  }
  if (!w.order.empty()) {
    if (!s.isEmpty()) s += u' ';
    s += QLatin1String("ORDER BY ");
    // A window's RANGE of an offset over a DATE counts days.
    const bool days = w.unit == 'G' && (w.start.offset || w.end.offset);
    sortKeys(w.order, s, days);
  }
  if (!w.unit) return s;
  if (!s.isEmpty()) s += u' ';
  s += w.unit == 'R' ? QLatin1String("ROWS ") : QLatin1String("RANGE ");
  const auto bound = [&](const Window::Bound& b) {
    switch (b.kind) {
      case Window::Bound::UnboundedPreceding:
        return QStringLiteral("UNBOUNDED PRECEDING");
      case Window::Bound::UnboundedFollowing:
        return QStringLiteral("UNBOUNDED FOLLOWING");
      case Window::Bound::CurrentRow:
        return QStringLiteral("CURRENT ROW");
      case Window::Bound::Preceding:
        return operand(b.offset) + QLatin1String(" PRECEDING");
      default:
        return operand(b.offset) + QLatin1String(" FOLLOWING");
    }
  };
  if (w.between)
    s += QLatin1String("BETWEEN ") + bound(w.start) + QLatin1String(" AND ") + bound(w.end);
  else
    s += bound(w.start);
  return s;
}

QString StatementWriter::ansiDate(int lit) const {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
  const auto m = re.match(t_[size_t(lit)].value());
  if (!m.hasMatch()) throw serverError(ServerError::LiteralMismatch);
  const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
  if (y < 1) throw serverError(ServerError::YearOutOfRange);
  if (mo < 1 || mo > 12) throw serverError(ServerError::NotValidMonth);
  if (d < 1 || d > 31) throw serverError(ServerError::DayOutOfRange);
  if (!QDate(y, mo, d).isValid()) throw serverError(ServerError::DayNotInMonth);
  return QStringLiteral("to_date('%1')")
      .arg(QDate(y, mo, d).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
}

QString StatementWriter::decode(const Node* n) {
  // A key as the tree converts it to the first search value's type.
  const auto key = [&](const Node* k) {
    const QString x = operand(k);
    const QString c = converted(k, x);
    return c != x ? c : wrap(x);
  };
  const auto result = [&](const Node* k) { return converted(k, operand(k)); };
  QString c = QStringLiteral("(CASE");
  const QString x = key(n->kids[0]);
  size_t k = 1;
  for (; k + 1 < n->kids.size(); k += 2)
    c += QStringLiteral(" WHEN %1 IS %2 THEN %3").arg(x, key(n->kids[k]), result(n->kids[k + 1]));
  if (k < n->kids.size()) c += QStringLiteral(" ELSE ") + result(n->kids[k]);
  return c + QStringLiteral(" END)");
}

QString StatementWriter::listagg(const Node* n) {
  if (n->distinct) unsupported(QStringLiteral("LISTAGG (DISTINCT ...)"));
  if (n->overClause) unsupported(QStringLiteral("LISTAGG ... OVER"));
  const QStringList a = args(n);
  QString how;
  QStringList keys;
  if (n->within) {
    if (n->within->order.empty())
      unsupported(QStringLiteral("LISTAGG ... WITHIN GROUP without ORDER BY"));
    for (const SortKey& k : n->within->order) {
      how += k.desc ? u'D' : u'A';
      how += QChar(k.nullsAt());
      keys << operand(k.key);
    }
  }
  QString s = QStringLiteral("zdb_listagg(%1, %2, '%3'")
                  .arg(a[0], a.size() > 1 ? a[1] : QStringLiteral("NULL"), how);
  for (const QString& key : keys)
    s += QStringLiteral(", ") + key;
  return s + u')';
}

QString StatementWriter::cast(const Node* n) {
  const QString x = operand(n->kids[0]);
  switch (n->castTo) {
    case 'T':
      return QStringLiteral("zdb_cast_text(%1, %2, %3, %4)")
          .arg(x, QString::number(n->length), n->pad ? QStringLiteral("1") : QStringLiteral("0"),
               isDate(n->kids[0]) ? QStringLiteral("1") : QStringLiteral("0"));
    case 'D':
      return QStringLiteral("zdb_cast_date(%1)").arg(x);
    default:
      return QStringLiteral("zdb_cast_number(%1, %2, %3)")
          .arg(x, n->precision < 0 ? QStringLiteral("NULL") : QString::number(n->precision),
               n->precision < 0 ? QStringLiteral("NULL") : QString::number(n->scale));
  }
}

QString StatementWriter::tableCall(const Node* call) {
  const ServerFunction* f = call->server;
  const QStringList a = args(call);
  // Literals, parameters and signs only: nothing that could name a column of the query around.
  const auto constant = [](const Node* k) {
    while (k->kind == Node::Unary && (k->op == u'-' || k->op == u'+'))
      k = k->kids[0];
    return k->kind == Node::Literal || k->kind == Node::Param;
  };
  if (f->query && a.size() == f->arity &&
      std::all_of(call->kids.begin(), call->kids.end(), constant))
    return u'(' + withArguments(f->query, a) + u')';
  return QLatin1String(f->sqlName) + u'(' + a.join(QStringLiteral(", ")) + u')';
}

QString StatementWriter::withArguments(const char* query, const QStringList& a) {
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

}  // namespace zdb
