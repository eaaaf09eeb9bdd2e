#pragma once

#include <QString>
#include <vector>

namespace zdb {

enum class TokKind { Ident, QIdent, String, Number, Param, Punct, OuterJoin };

// Views into the statement's text, which must outlive its tokens.
struct Token {
  TokKind kind;
  QStringView text;  // identifier, number, punctuation, parameter name; literal body as written
  QStringView raw;   // the token as written (literals with their quotes)
  bool spaceBefore = false;  // whitespace or a comment stood before it
  bool escaped = false;      // a literal with doubled quotes inside

  // word: an upper-case ASCII keyword.
  bool is(const char* word) const {
    if (kind != TokKind::Ident) return false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      char16_t c = text[i].unicode();
      if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
      if (word[i] == 0 || c != char16_t(word[i])) return false;
    }
    return word[n] == 0;
  }
  bool punct(const char* p) const {
    if (kind != TokKind::Punct) return false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
      if (p[i] == 0 || text[i].unicode() != char16_t(p[i])) return false;
    return p[n] == 0;
  }
  bool punct(char16_t c) const {
    return kind == TokKind::Punct && text.size() == 1 && text[0] == c;
  }
  // Literal or quoted identifier without its quotes; anything else as written.
  QString value() const;
};

// Splits Oracle SQL into tokens; comments vanish, literals and quoted identifiers stay whole.
// Throws zdb::Error on an unterminated literal or comment.
std::vector<Token> tokenize(const QString& sql);

constexpr size_t kMaxNesting = 200;

// Index of the matching ')' for every '(' (and -1 elsewhere); throws on unbalanced text or on
// parentheses nested deeper than kMaxNesting.
std::vector<int> matchParens(const std::vector<Token>& toks);

// The token as it stands in SQL text.
inline QStringView tokenText(const Token& t) {
  return t.raw;
}

}  // namespace zdb
