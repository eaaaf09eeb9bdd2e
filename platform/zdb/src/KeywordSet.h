#pragma once

#include <initializer_list>
#include <vector>

#include <QString>

#include "zdb/SqlLexer.h"

namespace zdb {

// Words looked up by their first letter: the translator asks of most tokens whether they are
// one of a few dozen keywords.
class KeywordSet {
 public:
  KeywordSet(std::initializer_list<const char*> words) {
    for (const char* w : words)
      byLetter_[(w[0] - 'A') & 31].push_back(w);
  }
  bool contains(const Token& t) const {
    if (t.kind != TokKind::Ident || t.text.isEmpty()) return false;
    const char16_t c = t.text[0].unicode() & ~char16_t(0x20);
    if (c < u'A' || c > u'Z') return false;
    for (const char* w : byLetter_[c - u'A'])
      if (t.is(w)) return true;
    return false;
  }

 private:
  std::vector<const char*> byLetter_[32];
};

// An unquoted name in upper case, as the server reads it: ASCII letters mapped directly, the
// rest by Unicode's rule (names are mostly ASCII, and QString::toUpper looks up every char).
inline QString upperName(QStringView name) {
  QString out(name.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    d[i] = c >= u'a' && c <= u'z' ? QChar(char16_t(c - 32))
           : c < 0x80             ? QChar(c)
                                  : name[i].toUpper();
  }
  return out;
}

}  // namespace zdb
