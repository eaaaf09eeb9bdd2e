// INITCAP, TRANSLATE and ASCII, character by character as the server has them.
#include <QHash>

#include "DialectFunction.h"

namespace zdb {

namespace {

// Each word's first letter in capitals, the others small; a word is a run of letters and digits.
void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  QString s = valueText(v[0], connectionOf(ctx)->format);
  bool inWord = false;
  for (QChar& c : s) {
    c = inWord ? c.toLower() : c.toUpper();
    inWord = c.isLetterOrNumber();
  }
  resultTextOrNull(ctx, s);
}

// TRANSLATE(s, from, to): each character of `from` becomes the one at its place in `to`, or goes
// when `to` is shorter; the first place of a repeated character counts. NULL in any gives NULL.
void fnTranslate(sqlite3_context* ctx, int, sqlite3_value** v) {
  for (int i = 0; i < 3; ++i)
    if (isNull(v[i])) return sqlite3_result_null(ctx);
  const SessionFormat& f = connectionOf(ctx)->format;
  const QString s = valueText(v[0], f), from = valueText(v[1], f), to = valueText(v[2], f);
  QHash<char16_t, int> place;  // the character's place in `from`
  for (qsizetype i = from.size(); i-- > 0;)
    place.insert(from[i].unicode(), int(i));
  QString out;
  out.reserve(s.size());
  for (const QChar c : s) {
    const auto it = place.constFind(c.unicode());
    if (it == place.constEnd())
      out += c;
    else if (*it < to.size())
      out += to[*it];
  }
  resultTextOrNull(ctx, out);
}

// The code of the first character (the engine's character set is Unicode: its code point).
void fnAscii(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const QString s = valueText(v[0], connectionOf(ctx)->format);
  if (s.isEmpty()) return sqlite3_result_null(ctx);
  const char32_t c = s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate()
                         ? QChar::surrogateToUcs4(s[0], s[1])
                         : s[0].unicode();
  sqlite3_result_int64(ctx, qint64(c));
}

const DialectFunction kCharacterFunctions[] = {
    {"initcap", fnInitcap},
    {"translate", fnTranslate},
    {"ascii", fnAscii},
};

}  // namespace

std::span<const DialectFunction> characterFunctions() {
  return kCharacterFunctions;
}

}  // namespace zdb
