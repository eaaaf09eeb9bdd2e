// Calls written as SQLite runs the server's functions: NVL, NVL2, DECODE, CAST, LISTAGG,
// TRIM ... FROM, EXTRACT, the text functions given a date, DATE literals, sequences, the server
// objects' packages and table functions.
#include "StatementWriter.h"

#include <cstring>

#include <QDate>
#include <QRegularExpression>

#include "DateUnits.h"
#include "FunctionTable.h"
#include "KeywordSet.h"
#include "ServerErrors.h"

namespace zdb {

QString StatementWriter::converted(int b, int e, const QString& x) const {
  const Node* n = nodeOf(b, e);
  const int mark = n ? n->convert : 0;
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

QStringList StatementWriter::convertedArgs(int p) {
  QStringList out;
  for (const auto& [b, e] : argRanges(p))
    out << converted(b, e, range(b, e));
  return out;
}

QStringList StatementWriter::args(int p) {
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

QString StatementWriter::wrap(const QString& a) {
  for (QChar c : a)
    if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'?' && c != u'"' && c != u'\'')
      return u'(' + a + u')';
  return a;
}

int StatementWriter::name(int i, int e, QString& out) {
  int j = i + 1;
  while (j + 1 < e && t_[j].punct(u'.') && t_[j + 1].kind == TokKind::Ident)
    j += 2;
  const bool called = j < e && t_[j].punct(u'(');
  const bool prevDot = i > 0 && t_[i - 1].punct(u'.');
  if (j > i + 1) return dotted(i, j, called, out);
  // One word.
  const Token& tk = t_[i];
  if (!groupColumns_.isEmpty())
    if (const auto c = groupColumns_.constFind(i); c != groupColumns_.constEnd()) {
      out += c->second;
      return c->first;
    }
  if (!prevDot && tk.is("DATE") && i + 1 < e && t_[i + 1].kind == TokKind::String)
    return ansiDate(i + 1, out);
  if (!prevDot && tk.is("GROUP") && i + 1 < e && t_[i + 1].is("BY")) return groupBy(i, e, out);
  // Words the translator writes otherwise that are no function of the server.
  static const KeywordSet words{"ROWNUM", "ROWID", "CONNECT", "PRIOR", "CHAR", "TABLE"};
  const FunctionRow* f = prevDot ? nullptr : findFunction(tk);
  if (!prevDot && !called) {
    if (f && f->form == CallForm::Bare) {
      out += QLatin1String(f->sqlite);
      out += QLatin1String("()");
      return j;
    }
    if (words.contains(tk)) {
      if (tk.is("ROWID")) {
        out += QLatin1String("zdb_rowid(rowid)");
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
  }
  if (called && !prevDot) {
    // SQLite has no window of distinct values.
    if (j + 1 < match_[j] && t_[j + 1].is("DISTINCT") && windowAfter(match_[j] + 1, e))
      unsupported(QStringLiteral("%1 (DISTINCT ...) OVER").arg(upperName(tk.text)));
    if (!f) {
      // A CHAR column compares blank-padded, as the server compares CHAR values.
      if (tk.is("CHAR") && creating) {
        out += tk.text;
        const int after = tokenTo(j, e, out, out.size());
        out += QLatin1String(" COLLATE RTRIM");
        return after;
      }
      if (tk.is("TABLE")) return tableCall(j, out);
      out += tk.text;
      return j;
    }
    switch (f->form) {
      case CallForm::Nvl: {
        const QStringList a = convertedArgs(j);
        if (!takesArguments(*f, int(a.size()))) wrongArgumentCount(*f);
        out += QStringLiteral("ifnull(%1, %2)").arg(a[0], a[1]);
        return match_[j] + 1;
      }
      case CallForm::Nvl2: {
        const QStringList a = convertedArgs(j);
        if (!takesArguments(*f, int(a.size()))) wrongArgumentCount(*f);
        out += QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END)")
                   .arg(wrap(a[0]), a[1], a[2]);
        return match_[j] + 1;
      }
      case CallForm::Decode:
        return decode(j, out);
      case CallForm::Concat: {
        const QStringList a = args(j);
        if (!takesArguments(*f, int(a.size()))) wrongArgumentCount(*f);
        out += QStringLiteral("zdb_concat(%1, %2)").arg(a[0], a[1]);
        return match_[j] + 1;
      }
      case CallForm::Greatest:
        // The first argument's type is the comparison's: after a date, texts are read as dates.
        if (firstMayBeDate(j)) {
          out += QStringLiteral("zdb_%1_date(").arg(QLatin1String(f->sqlite));
          out += args(j).join(QStringLiteral(", "));
          out += u')';
          return match_[j] + 1;
        }
        break;
      case CallForm::Listagg:
        return listagg(j, e, out);
      case CallForm::Trim:
        if (findTop(j + 1, match_[j], "FROM") >= 0) return trimFrom(j, out);
        break;
      case CallForm::Extract:
        return extractCall(j, out);
      case CallForm::Cast:
        return castCall(j, out);
      case CallForm::Missing:
        unsupported(QLatin1String(f->name));
      default:
        break;
    }
    if (const unsigned text = textArguments(*f); text && textCall(i, j, text, out))
      return match_[j] + 1;
  }
  out += tk.text;
  return j;
}

bool StatementWriter::windowAfter(int k, int e) const {
  if (k + 2 < e && t_[k].is("WITHIN") && t_[k + 1].is("GROUP") && t_[k + 2].punct(u'('))
    k = match_[k + 2] + 1;
  return k < e && t_[k].is("OVER");
}

int StatementWriter::ansiDate(int lit, QString& out) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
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

std::vector<std::pair<int, int>> StatementWriter::argRanges(int p) const {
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

bool StatementWriter::firstMayBeDate(int p) const {
  const auto a = argRanges(p);
  return !a.empty() && mayBeDate(a[0].first, a[0].second);
}

bool StatementWriter::numberToken(int b, int e) const {
  while (b < e && (t_[b].punct(u'+') || t_[b].punct(u'-')))
    ++b;
  return e == b + 1 && t_[b].kind == TokKind::Number;
}

int StatementWriter::decode(int p, QString& out) {
  const auto a = argRanges(p);
  if (a.size() < 3) throw serverError(ServerError::NotEnoughArguments, QStringLiteral(" (DECODE)"));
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

int StatementWriter::listagg(int p, int e, QString& out) {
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

int StatementWriter::trimFrom(int p, QString& out) {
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

int StatementWriter::extractCall(int p, QString& out) {
  const int close = match_[p];
  if (close < p + 4 || t_[p + 1].kind != TokKind::Ident || !t_[p + 2].is("FROM"))
    throw serverError(ServerError::MissingRightParenthesis);
  out +=
      QStringLiteral("zdb_extract('%1', %2)").arg(upperName(t_[p + 1].text), range(p + 3, close));
  return close + 1;
}

int StatementWriter::castCall(int p, QString& out) {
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

bool StatementWriter::textCall(int i, int p, unsigned textArgs, QString& out) {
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

int StatementWriter::dotted(int i, int j, bool called, QString& out) {
  // alias.column and schema.table: nothing to translate.
  const Token& lastTok = t_[j - 1];
  if (!called && !lastTok.is("NEXTVAL") && !lastTok.is("CURRVAL") &&
      !t_[i].text.startsWith(QLatin1String("zelta"), Qt::CaseInsensitive)) {
    const bool rowid = lastTok.is("ROWID");
    if (rowid) out += QLatin1String("zdb_rowid(");
    for (int k = i; k < j; ++k)
      out += t_[k].text;
    if (rowid) out += u')';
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

bool StatementWriter::prevTableContext(int i) const {
  if (i == 0) return false;
  const Token& p = t_[i - 1];
  return p.is("INTO") || p.is("TABLE") || p.is("REFERENCES") || p.is("ON") || p.is("INDEX") ||
         p.is("EXISTS");
}

int StatementWriter::call(const char* sqlName, int j, bool called, QString& out) {
  out += QLatin1String(sqlName);
  if (called) {
    out += u'(' + args(j).join(QStringLiteral(", ")) + u')';
    return match_[j] + 1;
  }
  out += QStringLiteral("()");
  return j;
}

int StatementWriter::tableCall(int p, QString& out) {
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
    unsupported(QStringLiteral("table(...) of %1").arg(lower.isEmpty() ? "an expression" : lower));
  const QStringList a = args(i);
  if (f->query && a.size() == f->arity && constantOnly(i + 1, match_[i]))
    out += u'(' + withArguments(f->query, a) + u')';
  else
    out += QLatin1String(f->sqlName) + u'(' + a.join(QStringLiteral(", ")) + u')';
  return close + 1;
}

bool StatementWriter::constantOnly(int b, int e) const {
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
