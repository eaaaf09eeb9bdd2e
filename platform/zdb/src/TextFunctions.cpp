// The text functions: ||, LPAD, RPAD, UPPER, LOWER, SUBSTR, TRIM, REPLACE, INSTR, HEX, LIKE.
#include <algorithm>
#include <cstring>
#include <vector>

#include "DialectFunction.h"
#include "InternalCodes.h"

namespace zdb {

namespace {

void pad(sqlite3_context* ctx, int argc, sqlite3_value** v, bool left) {
  if (isNull(v[0]) || isNull(v[1]) || (argc > 2 && isNull(v[2]))) return sqlite3_result_null(ctx);
  const SessionFormat& f = connectionOf(ctx)->format;
  const QString s = valueText(v[0], f);
  const double width = sqlite3_value_double(v[1]);
  if (!(width >= 1)) return sqlite3_result_null(ctx);
  if (width > kMaxText) return resultError(ctx, ServerError::ConcatenationTooLong);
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

// Letter by letter, as the server maps case: 'ß', which has no capital of one letter, stays as it
// is where QString's full mapping would write "SS".
QString letterCase(const QString& s, bool upper) {
  QString out;
  out.reserve(s.size());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = s[i].unicode();
    if (c < 128) {
      if (upper && c >= 'a' && c <= 'z') c -= 32;
      if (!upper && c >= 'A' && c <= 'Z') c += 32;
      out += QChar(char16_t(c));
      continue;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
    const char32_t m = upper ? QChar::toUpper(c) : QChar::toLower(c);
    if (QChar::requiresSurrogates(m)) {
      out += QChar(QChar::highSurrogate(m));
      out += QChar(QChar::lowSurrogate(m));
    } else {
      out += QChar(char16_t(m));
    }
  }
  return out;
}

void caseFn(sqlite3_context* ctx, sqlite3_value** v, bool upper) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  resultText(ctx, letterCase(valueText(v[0], connectionOf(ctx)->format), upper));
}
// CHR(n): the character of code n in the server's single-byte character set (Latin-1), which
// takes n modulo 256.
void fnChr(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  qint64 n = 0;
  if (!intArg(ctx, v[0], &n)) return;
  if (n < 0) return resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(n));
  resultText(ctx, QString(QChar(char16_t(n % 256))));
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** v) {
  caseFn(ctx, v, true);
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** v) {
  caseFn(ctx, v, false);
}

// a || b || ...: NULL counts as empty text; all NULL gives NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  QString out;
  bool any = false;
  const SessionFormat& f = connectionOf(ctx)->format;
  for (int i = 0; i < argc; ++i) {
    if (isNull(v[i])) continue;
    out += valueText(v[i], f);
    if (out.size() > kMaxText) return resultError(ctx, ServerError::ConcatenationTooLong);
    any = true;
  }
  if (!any || out.isEmpty()) return sqlite3_result_null(ctx);
  resultText(ctx, out);
}

// SUBSTR: position 0 counts as 1, a negative one from the end; nothing left is NULL.
void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  for (int i = 0; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  const QString s = valueText(v[0], connectionOf(ctx)->format);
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
  const SessionFormat& f = connectionOf(ctx)->format;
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
// TRIM([LEADING | TRAILING | BOTH] [c] FROM s), written zdb_trim_from(side, s, c): of one
// character only, as the server has it.
void fnTrimFrom(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[1]) || isNull(v[2])) return sqlite3_result_null(ctx);
  const QString set = valueText(v[2], connectionOf(ctx)->format);
  if (set.size() != 1 && !(set.size() == 2 && set[0].isHighSurrogate()))
    return resultError(ctx, ServerError::TrimSetNotOneCharacter);
  const QByteArrayView side(reinterpret_cast<const char*>(sqlite3_value_text(v[0])),
                            sqlite3_value_bytes(v[0]));
  trimSide(ctx, 2, v + 1, side != "TRAILING", side != "LEADING");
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
  const SessionFormat& f = connectionOf(ctx)->format;
  const QByteArray s = valueText(v[0], f).toUtf8();
  const QByteArray what = isNull(v[1]) ? QByteArray() : valueText(v[1], f).toUtf8();
  const QByteArray with = argc > 2 && !isNull(v[2]) ? valueText(v[2], f).toUtf8() : QByteArray();
  if (what.isEmpty()) return resultTextOrNull(ctx, QString::fromUtf8(s));
  qint64 matches = 0;
  for (qsizetype at = findBytes(s, 0, what); at >= 0; at = findBytes(s, at + what.size(), what))
    ++matches;
  const qint64 grows = matches * (charCount(with) - charCount(what));
  if (grows > 0 && charCount(s) + grows > kMaxText)
    return resultError(ctx, ServerError::ConcatenationTooLong);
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

// The bytes a function reads of a value: a number as the session writes it, text and blobs as
// they are held. `hold` keeps a number's text.
QByteArrayView operandBytes(sqlite3_context* ctx, sqlite3_value* v, bool blob, QByteArray& hold) {
  if (!blob && sqlite3_value_type(v) == SQLITE_FLOAT) {
    hold = valueText(v, connectionOf(ctx)->format).toUtf8();
    return hold;
  }
  const void* p = blob ? sqlite3_value_blob(v) : sqlite3_value_text(v);
  return QByteArrayView(static_cast<const char*>(p), p ? sqlite3_value_bytes(v) : 0);
}

// Where the k-th `what` (k >= 1, overlapping ones counted) starts in `s`, read from its end
// when `backwards`, or -1; linear in their lengths (Knuth-Morris-Pratt).
qsizetype kthMatch(QByteArrayView s, QByteArrayView what, qint64 k, bool backwards) {
  const qsizetype n = s.size(), m = what.size();
  const auto text = [&](qsizetype i) { return backwards ? s[n - 1 - i] : s[i]; };
  const auto word = [&](qsizetype j) { return backwards ? what[m - 1 - j] : what[j]; };
  std::vector<qsizetype> fail(size_t(m), 0);
  for (qsizetype j = 1, f = 0; j < m; ++j) {
    while (f > 0 && word(j) != word(f))
      f = fail[size_t(f - 1)];
    if (word(j) == word(f)) ++f;
    fail[size_t(j)] = f;
  }
  for (qsizetype i = 0, j = 0; i < n; ++i) {
    while (j > 0 && text(i) != word(j))
      j = fail[size_t(j - 1)];
    if (text(i) == word(j)) ++j;
    if (j < m) continue;
    if (--k == 0) return backwards ? n - 1 - i : i - m + 1;
    j = fail[size_t(j - 1)];
  }
  return -1;
}

// The byte at which character `chars` (from 0) of a UTF-8 text starts.
qsizetype byteOffset(QByteArrayView utf8, qsizetype chars) {
  qsizetype i = 0;
  for (; i < utf8.size(); ++i)
    if ((utf8[i] & 0xc0) != 0x80 && chars-- == 0) break;
  return i;
}

// INSTR(s, what[, position[, occurrence]]): where the occurrence-th `what` starts in `s`
// (characters, or bytes of two blobs), 0 when there is none. The search starts at position; a
// negative one counts from the end and searches backwards from there. Found in linear time.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  for (int i = 0; i < argc; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  qint64 position = 1, occurrence = 1;
  if ((argc > 2 && !intArg(ctx, v[2], &position)) || (argc > 3 && !intArg(ctx, v[3], &occurrence)))
    return;
  if (occurrence < 1)
    return resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(occurrence));
  if (position == 0) return sqlite3_result_int64(ctx, 0);
  const bool blobs =
      sqlite3_value_type(v[0]) == SQLITE_BLOB && sqlite3_value_type(v[1]) == SQLITE_BLOB;
  QByteArray holdS, holdWhat;
  const QByteArrayView s = operandBytes(ctx, v[0], blobs, holdS);
  const QByteArrayView what = operandBytes(ctx, v[1], blobs, holdWhat);
  if (what.isEmpty()) return sqlite3_result_int64(ctx, 1);
  if (s.size() < what.size()) return sqlite3_result_int64(ctx, 0);
  const qsizetype length = blobs ? s.size() : charCount(s);
  const auto offset = [&](qint64 chars) { return blobs ? qsizetype(chars) : byteOffset(s, chars); };
  qsizetype at = -1;
  if (position > 0) {
    if (position > length) return sqlite3_result_int64(ctx, 0);
    const qsizetype from = offset(position - 1);
    at = occurrence == 1 ? findBytes(s, from, what)
                         : kthMatch(s.sliced(from), what, occurrence, false);
    if (at >= 0 && occurrence != 1) at += from;
  } else {
    // The last character a match may start at.
    const qint64 last = length + position;
    if (last < 0) return sqlite3_result_int64(ctx, 0);
    const qsizetype end = std::min(s.size(), offset(last) + what.size());
    at = kthMatch(s.first(end), what, occurrence, true);
  }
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
  QByteArray holdPattern, holdText;
  const QByteArrayView pattern = operandBytes(ctx, v[0], false, holdPattern);
  const auto* pat = reinterpret_cast<const unsigned char*>(pattern.data());
  const int np = int(pattern.size());
  const int limit =
      sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
  if (np > limit)
    return resultError(ctx, ServerError::ValueTooLarge,
                       QStringLiteral(" (a LIKE pattern over %1 bytes)").arg(limit));
  QByteArrayView escape;
  if (argc > 2) {
    escape = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v[2])),
                            sqlite3_value_bytes(v[2]));
    if (escape.isEmpty() || utf8Length(uchar(escape[0])) != escape.size())
      return resultError(ctx, ServerError::EscapeNotOneCharacter);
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
      // Only '%', '_' and the escape itself may follow it.
      if (i >= np ||
          (pat[i] != '%' && pat[i] != '_' && !QByteArrayView(pat + i, np - i).startsWith(escape)))
        return resultError(ctx, ServerError::EscapeNotFollowed);
      size = std::min(utf8Length(pat[i]), np - i);
      tokens.push_back({Token::Char, i, size});
    } else if (pat[i] == '%') {
      if (tokens.empty() || tokens.back().kind != Token::Any) tokens.push_back({Token::Any});
    } else {
      tokens.push_back({pat[i] == '_' ? Token::One : Token::Char, i, size});
    }
    i += size;
  }
  const QByteArrayView textBytes = operandBytes(ctx, v[1], false, holdText);
  const auto* text = reinterpret_cast<const unsigned char*>(textBytes.data());
  const size_t nt = size_t(textBytes.size());
  const auto next = [&](size_t i) { return std::min(nt, i + size_t(utf8Length(text[i]))); };
  // Left to right; on a mismatch the last '%' takes one character more.
  size_t t = 0, p = 0, afterAny = SIZE_MAX, anyFrom = 0;
  unsigned restarts = 0;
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
      // Each restart may cost the pattern's length: on a long text the clock is looked at
      // here, not only after the call.
      if ((++restarts & 0xFFFF) == 0 && connectionOf(ctx)->pastDeadline())
        return resultError(ctx, kCancelled, connectionOf(ctx)->refusal);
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

const DialectFunction kFunctions[] = {
    {"lpad", fnLpad},     {"rpad", fnRpad},   {"chr", fnChr},
    {"upper", fnUpper},   {"lower", fnLower}, {"zdb_concat", fnConcat},
    {"substr", fnSubstr}, {"trim", fnTrim},   {"zdb_trim_from", fnTrimFrom},
    {"ltrim", fnLtrim},   {"rtrim", fnRtrim}, {"replace", fnReplace},
    {"instr", fnInstr},   {"hex", fnHex},     {"like", fnLike},
};

}  // namespace

std::span<const DialectFunction> textFunctions() {
  return kFunctions;
}

}  // namespace zdb
