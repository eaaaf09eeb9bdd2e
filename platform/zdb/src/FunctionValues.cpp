// The arguments and results of the dialect's functions, as the server reads and writes them.
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

#include "DialectFunction.h"

namespace zdb {

// SQLite takes the length in UTF-8 bytes, not in QString characters, and copies the message, so
// the local array may go once the call returns.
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
  // The length gate runs first: 10 characters, or 19 with the space and the second colon in place.
  // The order of the tests keeps the indexing within the text.
  return (n == 10 || (n == 19 && text[10] == u' ' && text[16] == u':')) && parseDateText(text, p);
}

// Without a format the server writes a number in full, in scientific notation only past 64
// characters (1E+100); never rounded beyond the digits it holds.
QString numberText(double d, const SessionFormat& f) {
  // Whole numbers a double holds exactly are written in full.
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
    return QString::number(qint64(d));
  // Infinity and NaN must leave here, because heldDigits looks for an exponent that their text
  // lacks.
  if (!std::isfinite(d)) return QString::number(d, 'g', 15);
  const DecimalDigits h = heldDigits(d);
  if (h.digits.empty()) return QStringLiteral("0");
  const QString digits = QString::fromLatin1(h.digits.data(), qsizetype(h.digits.size()));
  const qint64 n = qint64(h.digits.size());
  QString s = h.negative ? QStringLiteral("-") : QString();
  // The point lies past the digits, among them or before them: 1e20 holds "1" with point 21 and
  // gets 20 zeros; 1.5 holds "15" with point 1; 0.05 holds "5" with point -1 and becomes ".05".
  if (h.point >= n)
    s += digits + QString(h.point - n, u'0');
  else if (h.point > 0)
    s += digits.left(h.point) + f.decimalSeparator + digits.mid(h.point);
  else
    s += f.decimalSeparator + QString(-h.point, u'0') + digits;
  // The limit counts the sign and the separator too.
  if (s.size() <= 64) return s;
  const qint64 exponent = h.point - 1;
  s = h.negative ? QStringLiteral("-") : QString();
  s += digits.left(1);
  if (n > 1) s += f.decimalSeparator + digits.mid(1);
  return s + QStringLiteral("E%1%2")
                 .arg(QChar(exponent < 0 ? u'-' : u'+'))
                 .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
}

// Integers don't pass through numberText, since a double would lose digits beyond 2^53.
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
    // With another separator in force a point is refused, or the replacement below would let both
    // spellings through.
    if (s.contains(u'.')) return false;
    s.replace(f.decimalSeparator, QLatin1String("."));
  }
  static const QRegularExpression re(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(s).hasMatch()) return false;
  bool ok = false;
  *out = s.toDouble(&ok);
  // A well-formed number can still fail here, as 1e999 overflows a double.
  return ok;
}

bool plainInteger(sqlite3_value* v, double* out) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const auto* p = sqlite3_value_text(v);
  const int n = sqlite3_value_bytes(v);
  int i = n > 0 && (p[0] == '-' || p[0] == '+') ? 1 : 0;
  // Up to 15 digits fit a double exactly and can't overflow the sum below.
  if (n - i < 1 || n - i > 15) return false;
  qint64 value = 0;
  for (int k = i; k < n; ++k) {
    if (p[k] < '0' || p[k] > '9') return false;
    value = value * 10 + (p[k] - '0');
  }
  *out = p[0] == '-' ? -double(value) : double(value);
  return true;
}

DecimalDigits exactDigits(qint64 i) {
  DecimalDigits d;
  d.negative = i < 0;
  // Negating as unsigned keeps the lowest qint64 from overflowing.
  d.digits = std::to_string(i < 0 ? 0 - quint64(i) : quint64(i));
  // The point is set before the zeros go: 1200 becomes "12" with point 4.
  d.point = qint64(d.digits.size());
  while (!d.digits.empty() && d.digits.back() == '0')
    d.digits.pop_back();
  return d;
}

void keepDigits(DecimalDigits& d, qint64 keep, bool round) {
  if (keep >= qint64(d.digits.size())) return;
  // The cut lies at least one place left of the first digit, so even rounding up can't reach it.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = round && d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    qint64 i = keep - 1;
    // Nines carry leftwards: "996" with point 3, cut to 2 digits, becomes "1" with point 4, that
    // is 1000.
    for (; i >= 0 && d.digits[size_t(i)] == '9'; --i)
      d.digits[size_t(i)] = '0';
    if (i >= 0) {
      ++d.digits[size_t(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0')
    d.digits.pop_back();
}

DecimalDigits heldDigits(double v) {
  DecimalDigits d;
  char buf[64];
  const auto written =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const std::string text(buf, written.ptr);  // d[.ddd]e±x
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.negative = v < 0;
  // Scientific form has one digit before its point and DecimalDigits has none, hence the 1:
  // 3.45e+00 gives "345" with point 1.
  d.point = std::stoll(text.substr(e + 1)) + 1;
  keepDigits(d, 15, true);
  return d;
}

double toDouble(const DecimalDigits& d) {
  if (d.digits.empty()) return 0;
  // Parsing decimal text gives the nearest double, without the error that scaling by powers of ten
  // could add.
  const std::string out = (d.negative ? "-0." : "0.") + d.digits + 'e' + std::to_string(d.point);
  double r = 0;
  if (std::from_chars(out.data(), out.data() + out.size(), r).ec != std::errc())
    return d.negative ? -HUGE_VAL : HUGE_VAL;
  return r;
}

void resultNumber(sqlite3_context* ctx, double d) {
  // Below 9e15 a whole double is exact, so it goes out as an integer; infinity and NaN fail the
  // test.
  if (d == std::trunc(d) && std::fabs(d) < 9e15)
    sqlite3_result_int64(ctx, qint64(d));
  else
    sqlite3_result_double(ctx, d);
}

// NULL and blank text leave the kind untouched, so the caller must pass a fresh Operand. False
// means the error is already set on ctx and the caller just returns.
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
      // Integers are tried before parseNumber to keep digits a double can't hold, such as
      // 9007199254740993.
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
  // The fraction is dropped towards zero, -2.9 giving -2, and the clamp keeps the cast within
  // qint64. A Null operand comes out as 0.
  const double d = std::trunc(o.real());
  *out = o.kind == Operand::Int ? o.i : qint64(std::clamp(d, -1e15, 1e15));
  return true;
}

void resultTextOrNull(sqlite3_context* ctx, const QString& s) {
  // Empty text counts as NULL, as in Oracle.
  if (s.isEmpty()) return sqlite3_result_null(ctx);
  resultText(ctx, s);
}

}  // namespace zdb
