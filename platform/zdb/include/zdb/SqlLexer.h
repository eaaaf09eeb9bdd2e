#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "zdb/Export.h"

// The one reader of Oracle SQL text: the engine translates from its tokens, the dataset layer
// takes its parameter names and the look-up forms its top-level clauses.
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
  ZDB_EXPORT QString value() const;
};

// Splits Oracle SQL into tokens; comments vanish, literals and quoted identifiers stay whole.
// Throws zdb::Error on an unterminated literal or comment, and ORA-00911 on a character the
// server does not read outside a literal (NUL, back-tick, bracket, '?', '@', '$', '#').
ZDB_EXPORT std::vector<Token> tokenize(const QString& sql);

// What the text ends inside of, when it is not complete.
enum class OpenEnd { None, String, QIdent, BlockComment, LineComment };

// A text read without complaint: an unterminated literal, quoted name or comment runs to the
// end (a "--" comment without its line break is open too: text appended would join it).
struct Lexed {
  QStringView sql;
  std::vector<Token> tokens;
  OpenEnd open = OpenEnd::None;
  std::vector<qsizetype> comments;  // where each comment begins
  // Where the first character stands that tokenize refuses (-1: none). Back-ticked and
  // bracketed runs are read as quoted names, as SQLite would read them.
  qsizetype invalid = -1;

  qsizetype begin(const Token& t) const { return t.raw.data() - sql.data(); }
  qsizetype end(const Token& t) const { return begin(t) + t.raw.size(); }
};
ZDB_EXPORT Lexed lex(const QString& sql);

// Parameter names (":name", or a quoted name after ':') in order of first appearance, each
// name once whatever its case; "::" and ":=" are no parameters.
ZDB_EXPORT QStringList parameterNames(const QString& sql);

// A run of words as it stands in the text: from its first character to just after its last.
struct Span {
  qsizetype begin = -1;
  qsizetype end = -1;
};

// Every place where the words follow each other outside parentheses (e.g. {"ORDER", "BY"}),
// in text order; words are upper-case ASCII keywords.
ZDB_EXPORT std::vector<Span> topLevel(const Lexed& text, std::initializer_list<const char*> words);

constexpr size_t kMaxNesting = 200;

// Index of the matching ')' for every '(' (and -1 elsewhere); throws on unbalanced text or on
// parentheses nested deeper than kMaxNesting.
ZDB_EXPORT std::vector<int> matchParens(const std::vector<Token>& toks);

}  // namespace zdb
