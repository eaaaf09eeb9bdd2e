// The dialect's SQL functions: Oracle's conversions and the session's USER and SYSDATE.
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Formats.h"
#include "Internal.h"

namespace zdb {

namespace {

ConnectionData* cdOf(sqlite3_context* ctx) {
  return connectionOf(ctx);
}

// The longest text the server's SQL functions return.
constexpr qint64 kMaxText = 4000;

QString argText(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                           sqlite3_value_bytes(v));
}

void resultError(sqlite3_context* ctx, int code, const QString& text) {
  const QByteArray b = Error(code, text).message().toUtf8();
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

bool isNull(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

bool looksLikeDate(sqlite3_value* v, QDateTime* dt) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  return parseDateText(argText(v), *dt);
}

// The parts of a date as the engine stores it ('YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'), the texts
// looksLikeDate takes, without building a local time.
bool dateParts(sqlite3_value* v, DateParts& p) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const QString text = argText(v);
  const qsizetype n = text.size();
  return (n == 10 || (n == 19 && text[10] == u' ' && text[16] == u':')) && parseDateText(text, p);
}

// Number as the server writes it without a format: no exponent for ordinary values, the
// session's decimal separator, no leading zero before it.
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

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, cdOf(ctx)->user);
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, dateText(cdOf(ctx)->now()));
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString name = argText(v[0]);
  ConnectionData* cd = cdOf(ctx);
  if (!SequenceStore::known(name))
    return resultError(ctx, kSequenceMissing, "sequence does not exist");
  try {
    sqlite3_result_int64(ctx, cd->sequences->next(name));
  } catch (const Error& e) {
    resultError(ctx, e.code(), e.text());
  }
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString name = argText(v[0]);
  if (!SequenceStore::known(name))
    return resultError(ctx, kSequenceMissing, "sequence does not exist");
  const qint64 c = cdOf(ctx)->sequences->current(name);
  if (c < 0)
    return resultError(
        ctx, 8002,
        QStringLiteral("sequence %1.CURRVAL is not yet defined in this session").arg(name));
  sqlite3_result_int64(ctx, c);
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const SessionFormat& f = cdOf(ctx)->format;
  QDateTime dt;
  const bool hasFmt = argc > 1 && !isNull(v[1]);
  if (looksLikeDate(v[0], &dt))
    return resultText(ctx,
                      formats::toCharDate(dt, hasFmt ? argText(v[1]) : formats::sessionMask(f)));
  const int type = sqlite3_value_type(v[0]);
  if (!hasFmt) return resultText(ctx, valueText(v[0], f));
  double d = 0;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    d = sqlite3_value_double(v[0]);
  else if (!parseNumber(argText(v[0]), f, &d))
    return resultError(ctx, kInvalidNumber, "invalid number");
  bool ok = true;
  const QString s = formats::toCharNumber(d, argText(v[1]), f, &ok);
  if (!ok) return resultError(ctx, 1481, "invalid number format model");
  resultText(ctx, s);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const QString text = argText(v[0]);
  if (text.trimmed().isEmpty()) return sqlite3_result_null(ctx);
  QDateTime dt;
  const bool hasFmt = argc > 1 && !isNull(v[1]);
  if (!hasFmt && parseDateText(text, dt)) return resultText(ctx, dateText(dt));
  formats::DateError err{0, ""};
  if (!formats::toDate(text, hasFmt ? argText(v[1]) : formats::sessionMask(cdOf(ctx)->format), &dt,
                       &err))
    return resultError(ctx, err.code, QString::fromLatin1(err.text));
  resultText(ctx, dateText(dt));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  const int type = sqlite3_value_type(v[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, v[0]);
  QString text = argText(v[0]).trimmed();
  if (text.isEmpty()) return sqlite3_result_null(ctx);
  SessionFormat f = cdOf(ctx)->format;
  if (argc > 1 && !isNull(v[1])) {
    const QString fmt = argText(v[1]).toUpper();
    if (fmt.contains(u'.')) f.decimalSeparator = QStringLiteral(".");
    if (fmt.contains(u',')) text.remove(u',');
    if (fmt.contains(u'G')) text.remove(f.thousandSeparator);
  }
  double d = 0;
  if (!parseNumber(text, f, &d)) return resultError(ctx, kInvalidNumber, "invalid number");
  resultNumber(ctx, d);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** v, bool left) {
  if (isNull(v[0]) || isNull(v[1]) || (argc > 2 && isNull(v[2]))) return sqlite3_result_null(ctx);
  const SessionFormat& f = cdOf(ctx)->format;
  const QString s = valueText(v[0], f);
  const double width = sqlite3_value_double(v[1]);
  if (!(width >= 1)) return sqlite3_result_null(ctx);
  if (width > kMaxText)
    return resultError(ctx, kTooLong, "result of string concatenation is too long");
  const qint64 n = qint64(width);
  const QString with = argc > 2 ? valueText(v[2], f) : QStringLiteral(" ");
  if (with.isEmpty()) return sqlite3_result_null(ctx);
  if (s.size() >= n) return resultText(ctx, s.left(n));
  QString fill;
  while (fill.size() < n - s.size())
    fill += with;
  fill.truncate(n - s.size());
  resultText(ctx, left ? fill + s : s + fill);
}
void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  pad(ctx, argc, v, true);
}
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  pad(ctx, argc, v, false);
}

enum class Cut { Round, Trunc };
void numberCut(sqlite3_context* ctx, int argc, sqlite3_value** v, Cut how);

// TRUNC(date) of a stored date text, read and written as bytes: a list by period cuts the
// date of every row. The day's part of such a text is what the cut date writes there, so it
// is kept as it is. Anything else is left to the general path.
bool truncToDay(sqlite3_context* ctx, sqlite3_value* v) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  if (n != 10 && n != 19) return false;
  const QByteArrayView text(bytes, n);
  DateParts p;
  if ((n == 19 && (text[10] != ' ' || text[16] != ':')) || !parseDateText(text, p)) return false;
  char out[] = "0000-00-00 00:00:00";
  std::copy_n(bytes, 10, out);
  resultUtf8(ctx, out, 19);
  return true;
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  if (argc == 1 && truncToDay(ctx, v[0])) return;
  // A date is cut on its parts: no local-time conversion for every row of a list.
  if (DateParts p; dateParts(v[0], p)) {
    const QString fmt = argc > 1 && !isNull(v[1]) ? argText(v[1]).toUpper() : QStringLiteral("DD");
    const DateParts whole = p;
    p.hour = p.minute = p.second = 0;
    p.msec = 0;
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") {
      p.day = 1;
    } else if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY" || fmt == "Y") {
      p.month = p.day = 1;
    } else if (fmt == "HH" || fmt == "HH24") {
      p.hour = whole.hour;
    } else if (fmt == "MI") {
      p.hour = whole.hour;
      p.minute = whole.minute;
    } else if (fmt != "DD" && fmt != "DDD" && fmt != "J") {
      return resultError(ctx, 1898, "too many precision specifiers");
    }
    return resultText(ctx, dateText(p));
  }
  numberCut(ctx, argc, v, Cut::Trunc);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  numberCut(ctx, argc, v, Cut::Round);
}

void caseFn(sqlite3_context* ctx, sqlite3_value** v, bool upper) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const QString s = valueText(v[0], cdOf(ctx)->format);
  resultText(ctx, upper ? s.toUpper() : s.toLower());
}
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** v) {
  caseFn(ctx, v, true);
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** v) {
  caseFn(ctx, v, false);
}

// Text written into a number or date column is converted as the server converts it.
void fnNlsNumber(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, v[0]);
  double d = 0;
  const QString text = argText(v[0]);
  if (text.trimmed().isEmpty()) return sqlite3_result_null(ctx);
  if (!parseNumber(text, cdOf(ctx)->format, &d))
    return resultError(ctx, kInvalidNumber, "invalid number");
  resultNumber(ctx, d);
}

void fnNlsDate(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, v[0]);
  const QString text = argText(v[0]).trimmed();
  if (text.isEmpty()) return sqlite3_result_null(ctx);
  QDateTime dt;
  if (parseDateText(text, dt)) return resultText(ctx, dateText(dt));
  const QString mask = formats::sessionMask(cdOf(ctx)->format);
  formats::DateError err{0, ""};
  if (formats::toDate(text, mask, &dt, &err)) return resultText(ctx, dateText(dt));
  // With a time of day the text is read by the mask and the time; without one, the mask's
  // error is the one to tell.
  formats::DateError withTime{0, ""};
  if (text.contains(u' ')) {
    if (formats::toDate(text, mask + QStringLiteral(" HH24:MI:SS"), &dt, &withTime))
      return resultText(ctx, dateText(dt));
    err = withTime;
  }
  resultError(ctx, err.code, QString::fromLatin1(err.text));
}

// a || b || ...: NULL counts as empty text; all NULL gives NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  QString out;
  bool any = false;
  const SessionFormat& f = cdOf(ctx)->format;
  for (int i = 0; i < argc; ++i) {
    if (isNull(v[i])) continue;
    out += valueText(v[i], f);
    if (out.size() > kMaxText)
      return resultError(ctx, kTooLong, "result of string concatenation is too long");
    any = true;
  }
  if (!any || out.isEmpty()) return sqlite3_result_null(ctx);
  resultText(ctx, out);
}

// ---- arithmetic and text as the server computes them -------------------------------------

// An operand of + - * / and MOD: a number, a date (days count as numbers) or NULL. Text is read
// by the session's number format, as the server converts it.
struct Operand {
  enum Kind { Null, Int, Real, Date } kind = Null;
  qint64 i = 0;
  double d = 0;
  QDateTime dt;
  double real() const { return kind == Int ? double(i) : d; }
};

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
      if (parseNumber(text, cdOf(ctx)->format, &out->d)) {
        out->kind = Operand::Real;
        return true;
      }
      resultError(ctx, kInvalidNumber, "invalid number");
      return false;
    }
    default:
      resultError(ctx, 932, "inconsistent datatypes: expected NUMBER got BLOB");
      return false;
  }
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt, double days) {
  if (!std::isfinite(days) || std::fabs(days) > 4e6)
    return resultError(ctx, 1841, "(full) year must be between -4713 and +9999, and not be 0");
  const QDateTime r = dt.addSecs(qint64(std::llround(days * 86400)));
  if (!r.isValid() || r.date().year() < 1 || r.date().year() > 9999)
    return resultError(ctx, 1841, "(full) year must be between -4713 and +9999, and not be 0");
  resultText(ctx, dateText(r));
}

void resultReal(sqlite3_context* ctx, double d) {
  if (!std::isfinite(d)) return resultError(ctx, 1426, "numeric overflow");
  sqlite3_result_double(ctx, d);
}

enum class Op { Add, Sub, Mul, Div };

void arithmetic(sqlite3_context* ctx, sqlite3_value** v, Op op) {
  Operand a, b;
  if (!readOperand(ctx, v[0], &a) || !readOperand(ctx, v[1], &b)) return;
  if (a.kind == Operand::Null || b.kind == Operand::Null) return sqlite3_result_null(ctx);
  const bool da = a.kind == Operand::Date, db = b.kind == Operand::Date;
  if (da || db) {
    if (op == Op::Add && da && db) return resultError(ctx, 975, "date + date not allowed");
    if (op == Op::Add)
      return da ? resultDate(ctx, a.dt, b.real()) : resultDate(ctx, b.dt, a.real());
    if (op == Op::Sub && da && db) return resultNumber(ctx, b.dt.secsTo(a.dt) / 86400.0);
    if (op == Op::Sub && da) return resultDate(ctx, a.dt, -b.real());
    return resultError(ctx, 932, "inconsistent datatypes: expected NUMBER got DATE");
  }
  if (op == Op::Div) {
    if (b.real() == 0) return resultError(ctx, kDivisorZero, "divisor is equal to zero");
    return resultReal(ctx, a.real() / b.real());
  }
  if (a.kind == Operand::Int && b.kind == Operand::Int) {
    qint64 r = 0;
    const bool overflow = op == Op::Add   ? __builtin_add_overflow(a.i, b.i, &r)
                          : op == Op::Sub ? __builtin_sub_overflow(a.i, b.i, &r)
                                          : __builtin_mul_overflow(a.i, b.i, &r);
    if (!overflow) return sqlite3_result_int64(ctx, r);
  }
  const double x = a.real(), y = b.real();
  resultReal(ctx, op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
}

// A number as decimal digits: 0.d1d2d3... x 10^point, no trailing zeros.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  qint64 point = 0;
};

DecimalDigits exactDigits(qint64 i) {
  DecimalDigits d;
  d.negative = i < 0;
  d.digits = std::to_string(i < 0 ? 0 - quint64(i) : quint64(i));
  d.point = qint64(d.digits.size());
  while (!d.digits.empty() && d.digits.back() == '0')
    d.digits.pop_back();
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one when asked.
void keepDigits(DecimalDigits& d, qint64 keep, bool round) {
  if (keep >= qint64(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = round && d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    qint64 i = keep - 1;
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

// The decimal a double stands for: the server computes in decimal and the double carries that
// number to about 15 significant digits, so its shortest form is cut there (as the display
// does); 3.4499999999999997 from 1.15 * 3 is the server's 3.45.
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
  d.point = std::stoll(text.substr(e + 1)) + 1;
  keepDigits(d, 15, true);
  return d;
}

double toDouble(const DecimalDigits& d) {
  if (d.digits.empty()) return 0;
  const std::string out = (d.negative ? "-0." : "0.") + d.digits + 'e' + std::to_string(d.point);
  double r = 0;
  if (std::from_chars(out.data(), out.data() + out.size(), r).ec != std::errc())
    return d.negative ? -HUGE_VAL : HUGE_VAL;
  return r;
}

// The number cut after `places` decimal places (before the point when negative).
double decimalCut(DecimalDigits d, qint64 places, Cut how) {
  keepDigits(d, d.point + places, how == Cut::Round);
  return toDouble(d);
}

// ROUND and TRUNC of a number: the precision is truncated to a whole number and may be
// negative or as large as any number; NULL in either gives NULL.
void numberCut(sqlite3_context* ctx, int argc, sqlite3_value** v, Cut how) {
  Operand n, p;
  if (!readOperand(ctx, v[0], &n) || (argc > 1 && !readOperand(ctx, v[1], &p))) return;
  if (n.kind == Operand::Null || (argc > 1 && p.kind == Operand::Null))
    return sqlite3_result_null(ctx);
  if (n.kind == Operand::Date || p.kind == Operand::Date)
    return resultError(ctx, 932, "inconsistent datatypes: expected NUMBER got DATE");
  // Beyond 400 places either way every double is kept whole or becomes 0.
  const qint64 places = argc < 2 ? 0
                        : p.kind == Operand::Int
                            ? std::clamp<qint64>(p.i, -400, 400)
                            : qint64(std::clamp(std::trunc(p.d), -400.0, 400.0));
  if (n.kind == Operand::Int) {
    if (places >= 0) return sqlite3_result_int64(ctx, n.i);
    if (places >= -18) {
      qint64 unit = 1;
      for (qint64 k = 0; k < -places; ++k)
        unit *= 10;
      qint64 q = n.i / unit;
      const qint64 rest = n.i % unit;
      if (how == Cut::Round && (rest >= unit - rest || -rest >= unit + rest)) q += n.i < 0 ? -1 : 1;
      qint64 r = 0;
      if (!__builtin_mul_overflow(q, unit, &r)) return sqlite3_result_int64(ctx, r);
    }
  }
  if (n.kind == Operand::Real && !std::isfinite(n.d))
    return resultError(ctx, 1426, "numeric overflow");
  const DecimalDigits held = n.kind == Operand::Int ? exactDigits(n.i) : heldDigits(n.d);
  double r = decimalCut(held, places, how) + 0.0;  // no negative zero
  // The largest doubles carry more than the server's digits: one kept whole stays as it was.
  if (!std::isfinite(r) && held.point + places >= qint64(held.digits.size())) r = n.real();
  if (!std::isfinite(r)) return resultError(ctx, 1426, "numeric overflow");
  if (places <= 0) return resultNumber(ctx, r);
  sqlite3_result_double(ctx, r);
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Add);
}
void fnSub(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Sub);
}
void fnMul(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Mul);
}
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** v) {
  arithmetic(ctx, v, Op::Div);
}

// MOD(m, 0) is m; the result has the sign of m.
void fnMod(sqlite3_context* ctx, int, sqlite3_value** v) {
  Operand a, b;
  if (!readOperand(ctx, v[0], &a) || !readOperand(ctx, v[1], &b)) return;
  if (a.kind == Operand::Null || b.kind == Operand::Null) return sqlite3_result_null(ctx);
  if (a.kind == Operand::Date || b.kind == Operand::Date)
    return resultError(ctx, 932, "inconsistent datatypes: expected NUMBER got DATE");
  if (b.real() == 0) return sqlite3_result_value(ctx, v[0]);
  if (a.kind == Operand::Int && b.kind == Operand::Int)
    return sqlite3_result_int64(ctx, b.i == -1 ? 0 : a.i % b.i);
  resultNumber(ctx, std::fmod(a.real(), b.real()));
}

// A text literal compared with a value: read by the session's date format when the value is a
// date; unchanged otherwise.
void fnDateLiteral(sqlite3_context* ctx, int, sqlite3_value** v) {
  QDateTime dt;
  if (!looksLikeDate(v[0], &dt) || sqlite3_value_type(v[1]) != SQLITE_TEXT)
    return sqlite3_result_value(ctx, v[1]);
  fnNlsDate(ctx, 1, v + 1);
}

// A position or length argument, truncated as the server does.
bool intArg(sqlite3_context* ctx, sqlite3_value* v, qint64* out) {
  Operand o;
  if (!readOperand(ctx, v, &o)) return false;
  if (o.kind == Operand::Date) {
    resultError(ctx, 932, "inconsistent datatypes: expected NUMBER got DATE");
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

// SUBSTR: position 0 counts as 1, a negative one from the end; nothing left is NULL.
void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  for (int i = 0; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  const QString s = valueText(v[0], cdOf(ctx)->format);
  qint64 pos = 0, len = 0;
  if (!intArg(ctx, v[1], &pos) || (argc > 2 && !intArg(ctx, v[2], &len))) return;
  const qint64 n = s.size();
  const qint64 from = pos > 0 ? pos - 1 : pos == 0 ? 0 : n + pos;
  if (from < 0 || from >= n) return sqlite3_result_null(ctx);
  const qint64 count = argc > 2 ? len : n - from;
  if (count < 1) return sqlite3_result_null(ctx);
  resultTextOrNull(ctx, s.mid(from, std::min(count, n - from)));
}

void trimSide(sqlite3_context* ctx, int argc, sqlite3_value** v, bool left, bool right) {
  if (isNull(v[0]) || (argc > 1 && isNull(v[1]))) return sqlite3_result_null(ctx);
  const SessionFormat& f = cdOf(ctx)->format;
  const QString s = valueText(v[0], f);
  const QString set = argc > 1 ? valueText(v[1], f) : QStringLiteral(" ");
  // A long set is looked up sorted, so that the cut costs the text's length, not times the set's.
  std::vector<char16_t> sorted;
  if (set.size() > 16) {
    sorted.assign(set.utf16(), set.utf16() + set.size());
    std::sort(sorted.begin(), sorted.end());
  }
  const auto inSet = [&](QChar c) {
    return sorted.empty() ? set.contains(c)
                          : std::binary_search(sorted.begin(), sorted.end(), c.unicode());
  };
  qsizetype b = 0, e = s.size();
  while (left && b < e && inSet(s[b]))
    ++b;
  while (right && e > b && inSet(s[e - 1]))
    --e;
  resultTextOrNull(ctx, s.mid(b, e - b));
}
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  trimSide(ctx, argc, v, true, true);
}
void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  trimSide(ctx, argc, v, true, false);
}
void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  trimSide(ctx, argc, v, false, true);
}

// Where `what` first occurs in `s` from `from` on, or -1; linear in their lengths (memmem), where
// a plain search can cost their product.
qsizetype findBytes(QByteArrayView s, qsizetype from, QByteArrayView what) {
  const void* at =
      memmem(s.data() + from, size_t(s.size() - from), what.data(), size_t(what.size()));
  return at ? static_cast<const char*>(at) - s.data() : -1;
}

qsizetype charCount(QByteArrayView utf8) {
  qsizetype n = 0;
  for (const char c : utf8)
    n += (c & 0xc0) != 0x80;
  return n;
}

// REPLACE(s, what[, with]): without "with" (or with NULL) the matches are removed.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const SessionFormat& f = cdOf(ctx)->format;
  const QByteArray s = valueText(v[0], f).toUtf8();
  const QByteArray what = isNull(v[1]) ? QByteArray() : valueText(v[1], f).toUtf8();
  const QByteArray with = argc > 2 && !isNull(v[2]) ? valueText(v[2], f).toUtf8() : QByteArray();
  if (what.isEmpty()) return resultTextOrNull(ctx, QString::fromUtf8(s));
  qint64 matches = 0;
  for (qsizetype at = findBytes(s, 0, what); at >= 0; at = findBytes(s, at + what.size(), what))
    ++matches;
  const qint64 grows = matches * (charCount(with) - charCount(what));
  if (grows > 0 && charCount(s) + grows > kMaxText)
    return resultError(ctx, kTooLong, "result of string concatenation is too long");
  QByteArray out;
  out.reserve(s.size() + matches * (with.size() - what.size()));
  qsizetype from = 0;
  for (qsizetype at = findBytes(s, 0, what); at >= 0; at = findBytes(s, from, what)) {
    out.append(s.constData() + from, at - from).append(with);
    from = at + what.size();
  }
  out.append(s.constData() + from, s.size() - from);
  resultTextOrNull(ctx, QString::fromUtf8(out));
}

// INSTR(s, what): the position of the first `what` in `s` (characters, or bytes of two blobs),
// 0 when there is none; found in linear time.
void fnInstr(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
  const bool blobs =
      sqlite3_value_type(v[0]) == SQLITE_BLOB && sqlite3_value_type(v[1]) == SQLITE_BLOB;
  const auto bytesOf = [blobs](sqlite3_value* x) {
    const void* p = blobs ? sqlite3_value_blob(x) : sqlite3_value_text(x);
    return QByteArrayView(static_cast<const char*>(p), p ? sqlite3_value_bytes(x) : 0);
  };
  const QByteArrayView s = bytesOf(v[0]), what = bytesOf(v[1]);
  if (what.isEmpty()) return sqlite3_result_int64(ctx, 1);
  if (s.size() < what.size()) return sqlite3_result_int64(ctx, 0);
  const qsizetype at = findBytes(s, 0, what);
  if (at < 0) return sqlite3_result_int64(ctx, 0);
  sqlite3_result_int64(ctx, 1 + (blobs ? at : charCount(s.first(at))));
}

// HEX of a value's bytes, upper case.
void fnHex(sqlite3_context* ctx, int, sqlite3_value** v) {
  const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v[0]));
  const qsizetype n = p ? sqlite3_value_bytes(v[0]) : 0;
  static const char kDigits[] = "0123456789ABCDEF";
  QByteArray out(2 * n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) {
    out[2 * i] = kDigits[p[i] >> 4];
    out[2 * i + 1] = kDigits[p[i] & 15];
  }
  resultUtf8(ctx, out.constData(), int(out.size()));
}

// The length in bytes of the UTF-8 character that starts with `lead`.
int utf8Length(unsigned char lead) {
  return lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

// text LIKE pattern [ESCAPE e] as the server has it: case-sensitive, '%' any run, '_' one
// character. Done here rather than by SQLite so that its time counts against the statement's
// limit; a match costs at most the text's length times the pattern's.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  for (int i = 0; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  const auto* pat = sqlite3_value_text(v[0]);
  const int np = sqlite3_value_bytes(v[0]);
  const int limit =
      sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
  if (np > limit)
    return resultError(
        ctx, kValueTooLarge,
        QStringLiteral("user function result value was too large (a LIKE pattern over %1 bytes)")
            .arg(limit));
  QByteArrayView escape;
  if (argc > 2) {
    escape = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v[2])),
                            sqlite3_value_bytes(v[2]));
    if (escape.isEmpty() || utf8Length(uchar(escape[0])) != escape.size())
      return resultError(ctx, 1425, "escape character must be character string of length 1");
  }
  struct Token {
    enum Kind { Any, One, Char } kind;
    int at = 0, size = 0;
  };
  std::vector<Token> tokens;
  for (int i = 0; i < np;) {
    int size = std::min(utf8Length(pat[i]), np - i);
    if (!escape.isEmpty() && QByteArrayView(pat + i, size) == escape) {
      i += size;
      if (i >= np) return sqlite3_result_int(ctx, 0);  // an escape at the end matches nothing
      size = std::min(utf8Length(pat[i]), np - i);
      tokens.push_back({Token::Char, i, size});
    } else if (pat[i] == '%') {
      if (tokens.empty() || tokens.back().kind != Token::Any) tokens.push_back({Token::Any});
    } else {
      tokens.push_back({pat[i] == '_' ? Token::One : Token::Char, i, size});
    }
    i += size;
  }
  const auto* text = sqlite3_value_text(v[1]);
  const size_t nt = size_t(sqlite3_value_bytes(v[1]));
  const auto next = [&](size_t i) { return std::min(nt, i + size_t(utf8Length(text[i]))); };
  // Left to right; on a mismatch the last '%' takes one character more.
  size_t t = 0, p = 0, afterAny = SIZE_MAX, anyFrom = 0;
  while (t < nt) {
    const Token* k = p < tokens.size() ? &tokens[p] : nullptr;
    if (k && k->kind == Token::Any) {
      afterAny = ++p;
      anyFrom = t;
    } else if (k && k->kind == Token::One) {
      t = next(t);
      ++p;
    } else if (k && t + size_t(k->size) <= nt &&
               std::memcmp(text + t, pat + k->at, size_t(k->size)) == 0) {
      t += size_t(k->size);
      ++p;
    } else if (afterAny != SIZE_MAX) {
      p = afterAny;
      anyFrom = next(anyFrom);
      t = anyFrom;
    } else {
      return sqlite3_result_int(ctx, 0);
    }
  }
  while (p < tokens.size() && tokens[p].kind == Token::Any)
    ++p;
  sqlite3_result_int(ctx, p == tokens.size());
}

struct FnDef {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool pure;  // no side effect: deterministic within a statement, allowed in interactive ones
};

const FnDef kFunctions[] = {
    {"zdb_user", 0, fnUser, true},
    {"zdb_sysdate", 0, fnSysdate, true},
    {"zdb_nextval", 1, fnNextval, false},
    {"zdb_currval", 1, fnCurrval, false},
    {"to_char", 1, fnToChar, true},
    {"to_char", 2, fnToChar, true},
    {"to_date", 1, fnToDate, true},
    {"to_date", 2, fnToDate, true},
    {"to_number", 1, fnToNumber, true},
    {"to_number", 2, fnToNumber, true},
    {"lpad", 2, fnLpad, true},
    {"lpad", 3, fnLpad, true},
    {"rpad", 2, fnRpad, true},
    {"rpad", 3, fnRpad, true},
    {"trunc", 1, fnTrunc, true},
    {"trunc", 2, fnTrunc, true},
    {"round", 1, fnRound, true},
    {"round", 2, fnRound, true},
    {"upper", 1, fnUpper, true},
    {"lower", 1, fnLower, true},
    {"zdb_nls_number", 1, fnNlsNumber, true},
    {"zdb_nls_date", 1, fnNlsDate, true},
    {"zdb_concat", -1, fnConcat, true},
    {"zdb_add", 2, fnAdd, true},
    {"zdb_sub", 2, fnSub, true},
    {"zdb_mul", 2, fnMul, true},
    {"zdb_div", 2, fnDiv, true},
    {"zdb_date_literal", 2, fnDateLiteral, true},
    {"mod", 2, fnMod, true},
    {"substr", 2, fnSubstr, true},
    {"substr", 3, fnSubstr, true},
    {"trim", 1, fnTrim, true},
    {"ltrim", 1, fnLtrim, true},
    {"ltrim", 2, fnLtrim, true},
    {"rtrim", 1, fnRtrim, true},
    {"rtrim", 2, fnRtrim, true},
    {"replace", 2, fnReplace, true},
    {"replace", 3, fnReplace, true},
    {"instr", 2, fnInstr, true},
    {"hex", 1, fnHex, true},
    {"like", 2, fnLike, true},
    {"like", 3, fnLike, true},
};

}  // namespace

namespace {

struct FunctionSlot {
  SqlFunction fn;
  ConnectionData* cd;
};

// A statement's time limit is looked at after every call: SQLite looks only where its loops go
// round, and one row may call many costly functions.
void guardedCall(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(ctx));
  try {
    slot->fn(ctx, argc, v);
    if (slot->cd->pastDeadline()) resultError(ctx, kCancelled, slot->cd->refusal);
  } catch (const Error& e) {
    resultError(ctx, e.code(), e.text());
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  } catch (const std::exception& e) {
    resultError(ctx, 600, QString::fromUtf8(e.what()));
  }
}

}  // namespace

void createFunction(sqlite3* db, const char* name, int args, int flags, ConnectionData* cd,
                    SqlFunction fn, bool pure) {
  if (pure)
    cd->pureFunctions.insert(QByteArray(name).toLower());
  else
    flags |= SQLITE_DIRECTONLY;
  sqlite3_create_function_v2(db, name, args, flags, new FunctionSlot{fn, cd}, guardedCall, nullptr,
                             nullptr, [](void* p) { delete static_cast<FunctionSlot*>(p); });
}

ConnectionData* connectionOf(sqlite3_context* ctx) {
  return static_cast<FunctionSlot*>(sqlite3_user_data(ctx))->cd;
}

void registerDialectFunctions(sqlite3* db, ConnectionData* cd) {
  for (const FnDef& f : kFunctions) {
    // USER and SYSDATE are constant within a statement, as on the server.
    const int flags = SQLITE_UTF8 | (f.pure ? SQLITE_DETERMINISTIC : 0);
    createFunction(db, f.name, f.args, flags, cd, f.fn, f.pure);
  }
}

}  // namespace zdb
