// The arguments and results of the dialect's functions, as the server reads and writes them.
#include <QRegularExpression>
#include <cmath>

#include "DialectFunction.h"

namespace zdb {

void resultError(sqlite3_context* ctx, int code, const QString& text) {
  const QByteArray b = Error(code, text).message().toUtf8();
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

bool looksLikeDate(sqlite3_value* v, QDateTime* dt) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  return parseDateText(argText(v), *dt);
}

bool dateParts(sqlite3_value* v, DateParts& p) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const QString text = argText(v);
  const qsizetype n = text.size();
  return (n == 10 || (n == 19 && text[10] == u' ' && text[16] == u':')) && parseDateText(text, p);
}

QString numberText(double d, const SessionFormat& f) {
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
    return QString::number(qint64(d));
  QString s = QString::number(d, 'g', 15);
  if (s.contains(u'e')) return s;
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  return s.replace(u'.', f.decimalSeparator);
}

QString valueText(sqlite3_value* v, const SessionFormat& f) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return numberText(sqlite3_value_double(v), f);
    default:
      return argText(v);
  }
}

bool parseNumber(const QString& text, const SessionFormat& f, double* out) {
  QString s = text.trimmed();
  if (s.isEmpty()) return false;
  if (f.decimalSeparator != QLatin1String(".")) {
    if (s.contains(u'.')) return false;
    s.replace(f.decimalSeparator, QLatin1String("."));
  }
  static const QRegularExpression re(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(s).hasMatch()) return false;
  bool ok = false;
  *out = s.toDouble(&ok);
  return ok;
}

void resultNumber(sqlite3_context* ctx, double d) {
  if (d == std::trunc(d) && std::fabs(d) < 9e15)
    sqlite3_result_int64(ctx, qint64(d));
  else
    sqlite3_result_double(ctx, d);
}

bool readOperand(sqlite3_context* ctx, sqlite3_value* v, Operand* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return true;
    case SQLITE_INTEGER:
      out->kind = Operand::Int;
      out->i = sqlite3_value_int64(v);
      return true;
    case SQLITE_FLOAT:
      out->kind = Operand::Real;
      out->d = sqlite3_value_double(v);
      return true;
    case SQLITE_TEXT: {
      const QString text = argText(v);
      if (parseDateText(text, out->dt)) {
        out->kind = Operand::Date;
        return true;
      }
      if (text.trimmed().isEmpty()) return true;
      bool isInt = false;
      const qint64 n = text.trimmed().toLongLong(&isInt);
      if (isInt) {
        out->kind = Operand::Int;
        out->i = n;
        return true;
      }
      if (parseNumber(text, connectionOf(ctx)->format, &out->d)) {
        out->kind = Operand::Real;
        return true;
      }
      resultError(ctx, ServerError::InvalidNumber);
      return false;
    }
    default:
      resultError(ctx, ServerError::ExpectedNumberGotBlob);
      return false;
  }
}

bool intArg(sqlite3_context* ctx, sqlite3_value* v, qint64* out) {
  Operand o;
  if (!readOperand(ctx, v, &o)) return false;
  if (o.kind == Operand::Date) {
    resultError(ctx, ServerError::ExpectedNumberGotDate);
    return false;
  }
  const double d = std::trunc(o.real());
  *out = o.kind == Operand::Int ? o.i : qint64(std::clamp(d, -1e15, 1e15));
  return true;
}

void resultTextOrNull(sqlite3_context* ctx, const QString& s) {
  if (s.isEmpty()) return sqlite3_result_null(ctx);
  resultText(ctx, s);
}

}  // namespace zdb
