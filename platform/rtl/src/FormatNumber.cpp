#include "FormatDecimal.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>
#include <vector>

namespace rtl {

namespace {

// Significant digits the class library keeps from a double before it rounds for display.
constexpr int kFloatPrecision = 15;

enum class ItemKind { Digit, Literal };

struct Item {
  ItemKind kind;
  QString text;  // literal text
};

// One section of a number format, parsed once.
struct Section {
  std::vector<Item> intItems;   // before the decimal point
  std::vector<Item> fracItems;  // after it
  std::vector<Item> tailItems;  // after the exponent
  int intPlaceholders = 0;
  int minIntDigits = 0;  // placeholders from the first '0' to the point
  int minDecimals = 0;   // up to the last '0' after the point
  int maxDecimals = 0;
  bool hasPoint = false;
  bool thousands = false;
  bool scientific = false;
  bool expSignAlways = false;
  int expDigits = 0;
  bool empty = true;
};

struct ParsedFormat {
  std::vector<Section> sections;
};

void appendLiteral(std::vector<Item>& items, QChar c) {
  if (!items.empty() && items.back().kind == ItemKind::Literal) {
    items.back().text.append(c);
  } else {
    items.push_back({ItemKind::Literal, QString(c)});
  }
}

void appendLiteral(std::vector<Item>& items, const QString& s) {
  if (s.isEmpty()) return;
  if (!items.empty() && items.back().kind == ItemKind::Literal) {
    items.back().text.append(s);
  } else {
    items.push_back({ItemKind::Literal, s});
  }
}

Section parseSection(QStringView src) {
  Section sec;
  sec.empty = src.isEmpty();
  enum { IntPart, FracPart, Tail } part = IntPart;
  int firstZero = -1;
  int lastFracZero = -1;
  auto items = [&]() -> std::vector<Item>& {
    return part == IntPart ? sec.intItems : part == FracPart ? sec.fracItems : sec.tailItems;
  };
  for (qsizetype i = 0; i < src.size(); ++i) {
    const QChar c = src[i];
    if (part == Tail) {
      if (c == u'\'' || c == u'"') {
        const qsizetype close = src.indexOf(c, i + 1);
        const qsizetype stop = close < 0 ? src.size() : close;
        appendLiteral(items(), src.mid(i + 1, stop - i - 1).toString());
        i = stop;
      } else {
        appendLiteral(items(), c);
      }
      continue;
    }
    switch (c.unicode()) {
      case u'0':
      case u'#':
        if (part == IntPart) {
          if (c == u'0' && firstZero < 0) firstZero = sec.intPlaceholders;
          ++sec.intPlaceholders;
        } else {
          if (c == u'0') lastFracZero = sec.maxDecimals;
          ++sec.maxDecimals;
        }
        items().push_back({ItemKind::Digit, {}});
        break;
      case u'.':
        if (part == IntPart) {
          part = FracPart;
          sec.hasPoint = true;
        }
        break;
      case u',':
        sec.thousands = true;
        break;
      case u'E':
      case u'e':
        if (i + 1 < src.size() && (src[i + 1] == u'+' || src[i + 1] == u'-')) {
          sec.scientific = true;
          sec.expSignAlways = src[i + 1] == u'+';
          i += 2;
          while (i < src.size() && src[i] == u'0' && sec.expDigits < 4) {
            ++sec.expDigits;
            ++i;
          }
          --i;
          part = Tail;
        } else {
          appendLiteral(items(), c);
        }
        break;
      case u'\'':
      case u'"': {
        const qsizetype close = src.indexOf(c, i + 1);
        const qsizetype stop = close < 0 ? src.size() : close;
        appendLiteral(items(), src.mid(i + 1, stop - i - 1).toString());
        i = stop;
        break;
      }
      case u'\\':
        if (i + 1 < src.size()) appendLiteral(items(), src[++i]);
        break;
      default:
        appendLiteral(items(), c);
    }
  }
  sec.minIntDigits = firstZero < 0 ? 0 : sec.intPlaceholders - firstZero;
  sec.minDecimals = lastFracZero + 1;
  return sec;
}

ParsedFormat parseFormat(const QString& format) {
  ParsedFormat parsed;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= format.size(); ++i) {
    if (i == format.size() || format[i] == u';') {
      parsed.sections.push_back(parseSection(QStringView(format).mid(start, i - start)));
      start = i + 1;
      if (parsed.sections.size() == 3) break;
      continue;
    }
    const QChar c = format[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype close = format.indexOf(c, i + 1);
      i = close < 0 ? format.size() - 1 : close;
    }
  }
  return parsed;
}

// Formats are few and reused on every row of a report: parse each one once, and keep the
// last one at hand since a column formats many values in a row. The cache belongs to the
// thread the plug-in runs on; it is a plain static because a thread_local with a destructor
// pins the plug-in in memory and a later dlopen would get the released instance back.
// Other threads parse the format each time.
const ParsedFormat& cachedFormat(const QString& format, ParsedFormat& scratch) {
  static const std::thread::id owner = std::this_thread::get_id();
  if (std::this_thread::get_id() != owner) {
    scratch = parseFormat(format);
    return scratch;
  }
  static QHash<QString, ParsedFormat> cache;
  static QString lastKey;
  static const ParsedFormat* last = nullptr;
  if (last && lastKey.size() == format.size() &&
      (lastKey.constData() == format.constData() || lastKey == format)) {
    return *last;
  }
  auto it = cache.constFind(format);
  if (it == cache.constEnd()) {
    if (cache.size() > 512) cache.clear();
    it = cache.insert(format, parseFormat(format));
  }
  lastKey = format;
  last = &*it;
  return *last;
}

// Output is built in a stack buffer and copied into the QString once.
using Buffer = QVarLengthArray<char16_t, 128>;

void appendText(Buffer& out, const QString& text) {
  out.append(reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

QString render(const Section& sec, const Decimal& value, bool minus,
               const TFormatSettings& settings) {
  // Fixed sections come already rounded to their decimals; scientific ones round here.
  Decimal v = value;
  int exponent = 0;
  if (sec.scientific && !v.isZero()) {
    const int lead = std::max(1, sec.intPlaceholders);
    exponent = v.pointPos - lead;
    v.pointPos = lead;
    v.roundTo(sec.maxDecimals);
    if (v.pointPos > lead) {  // 9.99 -> 10.0: renormalise
      ++exponent;
      v.pointPos = lead;
    }
  }
  // Integer digits: the value's, padded with zeros to the format's minimum.
  const int valueInt = v.isZero() ? 0 : std::max(0, v.pointPos);
  const int leadZeros = std::max(0, sec.minIntDigits - valueInt);
  const int n = valueInt + leadZeros;
  auto intDigit = [&](int j) { return char16_t(j < leadZeros ? '0' : v.at(j - leadZeros)); };
  // Fraction digits: the value's, padded with zeros to the format's minimum.
  const int valueFrac = v.isZero() ? 0 : std::max(0, v.digits.size() - v.pointPos);
  const int fracCount = std::max(valueFrac, sec.minDecimals);
  auto fracDigit = [&](int k) { return char16_t(k < valueFrac ? v.at(v.pointPos + k) : '0'); };

  Buffer out;
  if (minus) out.append(u'-');

  const char16_t thousandSep = settings.ThousandSeparator.unicode();
  const bool group = sec.thousands && !sec.scientific && thousandSep != 0;
  // Placeholder i shows digit i - (placeholders - n); the first one also shows any excess.
  const int offset = sec.intPlaceholders - n;
  int next = 0;                                   // next integer digit to write
  int untilSeparator = group ? (n - 1) % 3 : -1;  // digits left before the next separator
  auto putDigitsUpTo = [&](int stop) {
    for (; next < stop; ++next) {
      out.append(intDigit(next));
      if (untilSeparator == 0) {
        if (next < n - 1) out.append(thousandSep);
        untilSeparator = 2;
      } else if (untilSeparator > 0) {
        --untilSeparator;
      }
    }
  };
  int placeholder = 0;
  for (const Item& item : sec.intItems) {
    if (item.kind == ItemKind::Literal) {
      appendText(out, item.text);
      continue;
    }
    putDigitsUpTo(std::max(0, placeholder - offset + 1));
    ++placeholder;
  }
  putDigitsUpTo(n);  // no placeholders at all: the integer part still shows

  if (fracCount > 0) out.append(settings.DecimalSeparator.unicode());
  int frac = 0;
  for (const Item& item : sec.fracItems) {
    if (item.kind == ItemKind::Literal) {
      appendText(out, item.text);
    } else if (frac < fracCount) {
      out.append(fracDigit(frac++));
    }
  }
  if (sec.scientific) {
    out.append(u'E');
    if (exponent < 0) {
      out.append(u'-');
    } else if (sec.expSignAlways) {
      out.append(u'+');
    }
    char e[12];
    const int len = int(std::to_chars(e, e + sizeof e, std::abs(exponent)).ptr - e);
    for (int i = len; i < sec.expDigits; ++i)
      out.append(u'0');
    for (int i = 0; i < len; ++i)
      out.append(char16_t(e[i]));
  }
  for (const Item& item : sec.tailItems)
    appendText(out, item.text);
  return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

}  // namespace

QString formatDecimal(const QString& format, Decimal value, const TFormatSettings& settings) {
  ParsedFormat scratch;
  const ParsedFormat& parsed = cachedFormat(format, scratch);
  if (format.isEmpty()) {
    value.roundToSignificant(kFloatPrecision);
    QString out;
    if (value.negative && !value.isZero()) out.append(u'-');
    appendFixed(out, value, 0, false, settings);
    return out;
  }
  const auto& secs = parsed.sections;
  auto usable = [&](size_t i) { return i < secs.size() && !secs[i].empty; };
  size_t index = 0;
  if (value.negative && usable(1)) index = 1;
  // The section's own rounding decides whether the value shows as zero.
  Decimal rounded = value;
  if (!secs[index].scientific) rounded.roundTo(secs[index].maxDecimals);
  if (rounded.isZero()) {
    return render(secs[usable(2) ? 2 : 0], Decimal{}, false, settings);
  }
  const bool minus = value.negative && index == 0;
  return render(secs[index], secs[index].scientific ? value : rounded, minus, settings);
}

void appendFixed(QString& out, const Decimal& value, int minDecimals, bool thousands,
                 const TFormatSettings& settings) {
  const int intCount = value.isZero() ? 0 : std::max(0, value.pointPos);
  const QChar sep = settings.ThousandSeparator;
  if (intCount == 0) out.append(u'0');
  for (int i = 0; i < intCount; ++i) {
    out.append(QChar(char16_t(value.at(i))));
    const int remaining = intCount - i - 1;
    if (thousands && remaining > 0 && remaining % 3 == 0 && !sep.isNull()) out.append(sep);
  }
  const int valueFrac = value.isZero() ? 0 : std::max(0, value.digits.size() - value.pointPos);
  const int fracCount = std::max(valueFrac, minDecimals);
  if (fracCount > 0) out.append(settings.DecimalSeparator);
  for (int k = 0; k < fracCount; ++k) {
    out.append(QChar(char16_t(k < valueFrac ? value.at(value.pointPos + k) : '0')));
  }
}

}  // namespace rtl

using rtl::Decimal;

namespace {

QString nonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

Decimal toDisplayDecimal(double value) {
  Decimal d = Decimal::fromDouble(value);
  d.roundToSignificant(rtl::kFloatPrecision);
  return d;
}

// "d,dddE+x" with `significant` digits and at least `expDigits` exponent digits.
QString scientificText(Decimal d, int significant, int expDigits, bool expSign,
                       const TFormatSettings& settings) {
  QString out;
  if (d.negative && !d.isZero()) out.append(u'-');
  int exponent = 0;
  if (!d.isZero()) {
    d.roundToSignificant(significant);
    exponent = d.pointPos - 1;
    d.pointPos = 1;
  }
  if (d.isZero()) {
    out.append(u'0');
  } else {
    out.append(QChar(char16_t(d.digits[0])));
    if (d.digits.size() > 1) {
      out.append(settings.DecimalSeparator);
      for (int i = 1; i < d.digits.size(); ++i)
        out.append(QChar(char16_t(d.digits[i])));
    }
  }
  out.append(u'E');
  if (exponent < 0) {
    out.append(u'-');
  } else if (expSign) {
    out.append(u'+');
  }
  QString e = QString::number(std::abs(exponent));
  if (e.size() < expDigits) out.append(QString(expDigits - e.size(), u'0'));
  out.append(e);
  return out;
}

QString currencyText(const QString& amount, bool negative, const TFormatSettings& s) {
  const QString& c = s.CurrencyString;
  if (!negative) {
    switch (s.CurrencyFormat) {
      case 0:
        return c + amount;
      case 1:
        return amount + c;
      case 3:
        return amount + u' ' + c;
      default:
        return c + u' ' + amount;
    }
  }
  switch (s.NegCurrFormat) {
    case 0:
      return u'(' + c + amount + u')';
    case 1:
      return u'-' + c + amount;
    case 2:
      return c + u'-' + amount;
    case 3:
      return c + amount + u'-';
    case 4:
      return u'(' + amount + c + u')';
    case 5:
      return u'-' + amount + c;
    case 6:
      return amount + u'-' + c;
    case 7:
      return amount + c + u'-';
    case 8:
      return u'-' + amount + u' ' + c;
    case 10:
      return amount + u' ' + c + u'-';
    case 11:
      return c + u' ' + amount + u'-';
    case 12:
      return c + u' ' + u'-' + amount;
    case 13:
      return amount + u'-' + u' ' + c;
    case 14:
      return u'(' + c + u' ' + amount + u')';
    case 15:
      return u'(' + amount + u' ' + c + u')';
    default:
      return u'-' + c + u' ' + amount;
  }
}

// The messages of the Brazilian edition of the class library.
void throwConvert(const QString& text, const char* kind) {
  throw EConvertError(QStringLiteral("'%1' não é um %2 válido").arg(text, QString::fromUtf8(kind)));
}

// Blanks around, sign, digits with the settings' decimal separator, exponent.
bool parseFloat(const QString& s, double& value, QChar decimalSeparator) {
  std::string text;
  text.reserve(size_t(s.size()));
  qsizetype i = 0, n = s.size();
  while (i < n && s[i].unicode() <= u' ')
    ++i;
  while (n > i && s[n - 1].unicode() <= u' ')
    --n;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') text.push_back('-');
    ++i;
  }
  int digits = 0;
  for (; i < n && s[i].isDigit() && s[i].unicode() < 128; ++i, ++digits) {
    text.push_back(char(s[i].unicode()));
  }
  if (i < n && s[i] == decimalSeparator) {
    text.push_back('.');
    for (++i; i < n && s[i].unicode() >= u'0' && s[i].unicode() <= u'9'; ++i, ++digits) {
      text.push_back(char(s[i].unicode()));
    }
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    text.push_back('e');
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) text.push_back(char(s[i++].unicode()));
    int expDigits = 0;
    for (; i < n && s[i].unicode() >= u'0' && s[i].unicode() <= u'9'; ++i, ++expDigits) {
      text.push_back(char(s[i].unicode()));
    }
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Leading blanks, sign, decimal digits or "$"/"0x" hex, as the class library's Val.
bool parseInt64(const QString& s, int64_t& value) {
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n && s[i] == u' ')
    ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  int base = 10;
  if (i < n && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return false;
  uint64_t magnitude = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (; i < n; ++i) {
    const char16_t c = s[i].unicode();
    int d;
    if (c >= u'0' && c <= u'9') {
      d = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      d = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      d = c - u'A' + 10;
    } else {
      return false;
    }
    if (magnitude > (limit - uint64_t(d)) / uint64_t(base)) return false;
    magnitude = magnitude * uint64_t(base) + uint64_t(d);
  }
  value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

}  // namespace

namespace {

// Zeros only, with at most one point between them ("0", "0.00", "000000"): the digits the
// pattern asks for, and nothing else to place.
bool zerosOnly(const QString& format, int& intZeros, int& decimals) {
  intZeros = decimals = 0;
  bool point = false;
  for (const QChar c : format) {
    if (c == u'0') {
      ++(point ? decimals : intZeros);
    } else if (c == u'.' && !point && intZeros > 0) {
      point = true;
    } else {
      return false;
    }
  }
  return intZeros > 0 && (!point || decimals > 0);
}

// The value in such a pattern, as the general path renders it: its length, then its
// characters at `at`. The value is rounded to the pattern's decimals first.
qsizetype zerosLength(const Decimal& d, int intZeros, int decimals) {
  const bool minus = d.negative && !d.isZero();
  const int valueInt = d.isZero() ? 0 : std::max(0, d.pointPos);
  return qsizetype(minus) + std::max(0, intZeros - valueInt) + valueInt +
         (decimals > 0 ? 1 + decimals : 0);
}

void writeZeros(QChar* at, const Decimal& d, int intZeros, int decimals,
                const TFormatSettings& settings) {
  const bool minus = d.negative && !d.isZero();
  const int valueInt = d.isZero() ? 0 : std::max(0, d.pointPos);
  const int leadZeros = std::max(0, intZeros - valueInt);
  if (minus) *at++ = u'-';
  for (int j = 0; j < leadZeros; ++j)
    *at++ = u'0';
  for (int j = 0; j < valueInt; ++j)
    *at++ = QChar(char16_t(d.at(j)));
  if (decimals > 0) {
    *at++ = settings.DecimalSeparator;
    const int point = d.isZero() ? 0 : d.pointPos;
    for (int k = 0; k < decimals; ++k)
      *at++ = QChar(char16_t(d.isZero() ? '0' : d.at(point + k)));
  }
}

QString formatZeros(Decimal d, int intZeros, int decimals, const TFormatSettings& settings) {
  d.roundTo(decimals);
  QString out(zerosLength(d, intZeros, decimals), Qt::Uninitialized);
  writeZeros(out.data(), d, intZeros, decimals, settings);
  return out;
}

}  // namespace

namespace {

// A zero pattern's text from the scaled value's nearest integer, where that integer is the one
// the display decimal rounds to: below 10^12 the 15 digits kept and the product's error move
// the scaled value by less than 10^-3, so unless it lies within 2 x 10^-3 of a half, both
// round alike. Elsewhere false, and the general path decides.
bool zerosFromScaled(QChar* out, qsizetype room, double value, int intZeros, int decimals,
                     const TFormatSettings& settings, qsizetype& length) {
  static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  static constexpr uint64_t kIntPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals >= int(std::size(kPow10))) return false;
  const double scaled = std::fabs(value) * kPow10[decimals];
  if (!(scaled < 1e12)) return false;
  const auto whole = uint64_t(scaled);  // its floor
  const double fraction = scaled - double(whole);
  if (std::fabs(fraction - 0.5) <= 2e-3) return false;
  const uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
  // How many digits the integer part has: none for a zero.
  int intDigits = 1;
  for (uint64_t p = kIntPow10[decimals] * 10; intDigits < 13 && n >= p; p *= 10)
    ++intDigits;
  if (n < kIntPow10[decimals]) intDigits = 0;
  const bool minus = value < 0 && n != 0;
  const int intWidth = std::max(intZeros, intDigits);
  length = qsizetype(minus) + intWidth + (decimals > 0 ? 1 + decimals : 0);
  if (length > room) return true;
  // Written from the last digit back: the decimals, the separator, the integer part, its zeros.
  QChar* at = out + length;
  uint64_t rest = n;
  for (int k = 0; k < decimals; ++k, rest /= 10)
    *--at = QChar(char16_t('0' + rest % 10));
  if (decimals > 0) *--at = settings.DecimalSeparator;
  for (int k = 0; k < intWidth; ++k, rest /= 10)
    *--at = QChar(char16_t('0' + rest % 10));
  if (minus) *--at = u'-';
  return true;
}

}  // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return nonFinite(value);
  // Amounts, rates and numbers of documents mostly take plain zero patterns: those skip the
  // pattern's parse and its general placement, and most the display decimal too.
  int intZeros = 0, decimals = 0;
  if (zerosOnly(format, intZeros, decimals)) {
    QChar room[32];
    if (qsizetype length = 0; zerosFromScaled(room, qsizetype(std::size(room)), value, intZeros,
                                              decimals, settings, length) &&
                              length <= qsizetype(std::size(room)))
      return QString(room, length);
    return formatZeros(toDisplayDecimal(value), intZeros, decimals, settings);
  }
  return rtl::formatDecimal(format, toDisplayDecimal(value), settings);
}

qsizetype FormatFloatTo(QChar* out, qsizetype room, const QString& format, double value,
                        const TFormatSettings& settings) {
  int intZeros = 0, decimals = 0;
  if (std::isfinite(value) && zerosOnly(format, intZeros, decimals)) {
    if (qsizetype length = 0;
        zerosFromScaled(out, room, value, intZeros, decimals, settings, length))
      return length > room ? -1 : length;
    Decimal d = toDisplayDecimal(value);
    d.roundTo(decimals);
    const qsizetype length = zerosLength(d, intZeros, decimals);
    if (length > room) return -1;
    writeZeros(out, d, intZeros, decimals, settings);
    return length;
  }
  const QString text = FormatFloat(format, value, settings);
  if (text.size() > room) return -1;
  std::copy(text.begin(), text.end(), out);
  return text.size();
}

QString FormatCurr(const QString& format, ::Currency value, const TFormatSettings& settings) {
  return rtl::formatDecimal(format, Decimal::fromScaled(value.Raw(), 4), settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings) {
  if (!std::isfinite(value)) return nonFinite(value);
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  Decimal d = Decimal::fromDouble(value);
  d.roundToSignificant(std::min(precision, 17));
  switch (format) {
    case TFloatFormat::ffExponent:
      return scientificText(d, precision, digits, true, settings);
    case TFloatFormat::ffGeneral: {
      if (!d.isZero() && (d.pointPos > precision || d.pointPos < -3)) {
        return scientificText(d, precision, digits, false, settings);
      }
      QString out;
      if (d.negative && !d.isZero()) out.append(u'-');
      rtl::appendFixed(out, d, 0, false, settings);
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      if (d.pointPos > precision) return scientificText(d, precision, 0, true, settings);
      d.roundTo(digits);
      QString amount;
      rtl::appendFixed(amount, d, digits, format != TFloatFormat::ffFixed, settings);
      const bool negative = d.negative && !d.isZero();
      if (format == TFloatFormat::ffCurrency) return currencyText(amount, negative, settings);
      return negative ? u'-' + amount : amount;
    }
  }
  return {};
}

QString FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, TFloatFormat::ffGeneral, rtl::kFloatPrecision, 0, settings);
}

QString CurrToStr(::Currency value, const TFormatSettings& settings) {
  Decimal d = Decimal::fromScaled(value.Raw(), 4);
  QString out;
  if (d.negative && !d.isZero()) out.append(u'-');
  rtl::appendFixed(out, d, 0, false, settings);
  return out;
}

QString IntToStr(int64_t value) {
  return QString::number(value);
}

QString IntToHex(int64_t value, int digits) {
  QString hex = QString::number(uint64_t(value), 16).toUpper();
  if (hex.size() < digits) hex.prepend(QString(digits - hex.size(), u'0'));
  return hex;
}

double RoundHalfAway(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  Decimal d = toDisplayDecimal(value);
  d.roundTo(decimals);
  return d.toDouble();
}

double StrToFloat(const QString& s, const TFormatSettings& settings) {
  double v = 0;
  if (!parseFloat(s, v, settings.DecimalSeparator)) throwConvert(s, "valor de ponto flutuante");
  return v;
}

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& settings) {
  return parseFloat(s, value, settings.DecimalSeparator);
}

double StrToFloatDef(const QString& s, double def, const TFormatSettings& settings) {
  double v = 0;
  return parseFloat(s, v, settings.DecimalSeparator) ? v : def;
}

bool TryStrToCurr(const QString& s, ::Currency& value, const TFormatSettings& settings) {
  double v = 0;
  if (!parseFloat(s, v, settings.DecimalSeparator) || std::fabs(v) > 922337203685477.0) {
    return false;
  }
  value = ::Currency(v);
  return true;
}

::Currency StrToCurr(const QString& s, const TFormatSettings& settings) {
  ::Currency c;
  if (!TryStrToCurr(s, c, settings)) throwConvert(s, "valor de ponto flutuante");
  return c;
}

bool TryStrToInt64(const QString& s, int64_t& value) {
  return parseInt64(s, value);
}

int64_t StrToInt64(const QString& s) {
  int64_t v = 0;
  if (!parseInt64(s, v)) throwConvert(s, "valor inteiro");
  return v;
}

int64_t StrToInt64Def(const QString& s, int64_t def) {
  int64_t v = 0;
  return parseInt64(s, v) ? v : def;
}

bool TryStrToInt(const QString& s, int& value) {
  int64_t v = 0;
  if (!parseInt64(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
  value = int(v);
  return true;
}

int StrToInt(const QString& s) {
  int v = 0;
  if (!TryStrToInt(s, v)) throwConvert(s, "valor inteiro");
  return v;
}

int StrToIntDef(const QString& s, int def) {
  int v = 0;
  return TryStrToInt(s, v) ? v : def;
}
