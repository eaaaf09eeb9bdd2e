#pragma once

#include <QString>
#include <vector>

namespace zdb {

enum class TokKind { Ident, QIdent, String, Number, Param, Punct, OuterJoin };

struct Token {
  TokKind kind;
  QString text;  // identifier or literal body (without quotes), punctuation, parameter name
  int pos = 0;
  bool spaceBefore = false;  // whitespace or a comment stood before it

  bool is(const char* word) const {
    return kind == TokKind::Ident && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool punct(const char* p) const { return kind == TokKind::Punct && text == QLatin1String(p); }
};

// Splits Oracle SQL into tokens; comments vanish, literals and quoted identifiers stay whole.
// Throws zdb::Error on an unterminated literal or comment.
std::vector<Token> tokenize(const QString& sql);

// Index of the matching ')' for every '(' (and -1 elsewhere); throws on unbalanced text.
std::vector<int> matchParens(const std::vector<Token>& toks);

// The token as it stands in SQL text.
QString tokenText(const Token& t);

}  // namespace zdb
