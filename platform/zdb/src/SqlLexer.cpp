#include "zdb/SqlLexer.h"

#include <QSet>

#include "ServerErrors.h"
#include "SqlNames.h"

namespace zdb {

namespace {

// Characters outside literals that SQLite reads with a meaning of its own.
bool foreign(char16_t u) {
  return u == 0 || u == u'`' || u == u'[' || u == u'?' || u == u'@' || u == u'$' || u == u'#';
}

// Reads a text token by token, one routine per kind of token. Without `lenient` an unterminated
// literal or comment throws; with it, it runs to the end.
class Scanner {
 public:
  Scanner(const QString& s, Lexed* lenient) : s_(s), sv_(s), n_(int(s.size())), lenient_(lenient) {}

  std::vector<Token> run() {
    // SQLite would end the text at a NUL, also one inside a literal or a comment.
    if (const qsizetype nul = s_.indexOf(QChar(0)); !lenient_ && nul >= 0)
      throw serverError(ServerError::InvalidCharacter,
                        QStringLiteral(" (NUL at position %1)").arg(nul + 1));
    out_.reserve(size_t(n_ / 4));
    while (i_ < n_ && !stopped_) {
      const QChar c = s_[i_];
      const char16_t u = c.unicode();
      if (u < 128 ? (u == u' ' || (u >= 9 && u <= 13)) : c.isSpace()) {
        space_ = true;
        ++i_;
      } else if (!(foreign(u) && foreignRun(c)) && !lineComment(c) && !blockComment(c) &&
                 !quoted(c) && !word(c) && !number(c) && !parameter(c) && !outerJoin(c)) {
        symbol(c);
      }
    }
    return std::move(out_);
  }

 private:
  void push(TokKind k, int b, int e, int rb, int re, bool escaped = false) {
    out_.push_back(Token{k, sv_.mid(b, e - b), sv_.mid(rb, re - rb), space_, escaped});
    space_ = false;
  }
  bool next(QChar c) const { return i_ + 1 < n_ && s_[i_ + 1] == c; }

  // SQLite would read back-ticks and brackets as quotes and the rest as its own parameters: the
  // server has none of them. False when the character is to be read as an ordinary one.
  bool foreignRun(QChar c) {
    const char16_t u = c.unicode();
    if (!lenient_)
      throw serverError(ServerError::InvalidCharacter,
                        QStringLiteral(" (%1 at position %2)").arg(c).arg(i_ + 1));
    if (lenient_->invalid < 0) lenient_->invalid = i_;
    if (u != u'`' && u != u'[') return false;
    // Lexed as SQLite reads them, so that what follows is read alike.
    const QChar close = u == u'`' ? QChar(u'`') : QChar(u']');
    const int start = i_++;
    bool escaped = false, closed = false;
    while (i_ < n_) {
      if (s_[i_] == close) {
        if (u == u'`' && i_ + 1 < n_ && s_[i_ + 1] == close) {
          escaped = true;
          i_ += 2;
          continue;
        }
        closed = true;
        break;
      }
      ++i_;
    }
    push(TokKind::QIdent, start + 1, i_, start, closed ? i_ + 1 : n_, escaped);
    if (!closed) {
      lenient_->open = OpenEnd::QIdent;
      stopped_ = true;
      return true;
    }
    ++i_;
    return true;
  }

  bool lineComment(QChar c) {
    if (c != u'-' || !next(u'-')) return false;
    if (lenient_) lenient_->comments.push_back(i_);
    while (i_ < n_ && s_[i_] != u'\n')
      ++i_;
    if (i_ == n_ && lenient_) lenient_->open = OpenEnd::LineComment;
    space_ = true;
    return true;
  }

  bool blockComment(QChar c) {
    if (c != u'/' || !next(u'*')) return false;
    if (lenient_) lenient_->comments.push_back(i_);
    const int end = int(s_.indexOf(QLatin1String("*/"), i_ + 2));
    if (end < 0) {
      if (!lenient_) throw serverError(ServerError::MissingCommentEnd);
      lenient_->open = OpenEnd::BlockComment;
      stopped_ = true;
      return true;
    }
    i_ = end + 2;
    space_ = true;
    return true;
  }

  // A text literal or a double-quoted name; a doubled quote stands for one.
  bool quoted(QChar c) {
    if (c != u'\'' && c != u'"') return false;
    const int start = i_++;
    bool closed = false, escaped = false;
    while (i_ < n_) {
      if (s_[i_] == c) {
        if (i_ + 1 < n_ && s_[i_ + 1] == c) {
          escaped = true;
          i_ += 2;
          continue;
        }
        ++i_;
        closed = true;
        break;
      }
      ++i_;
    }
    const TokKind kind = c == u'\'' ? TokKind::String : TokKind::QIdent;
    if (!closed) {
      if (!lenient_)
        throw serverError(c == u'\'' ? ServerError::StringNotTerminated
                                     : ServerError::IdentifierNotTerminated);
      lenient_->open = kind == TokKind::String ? OpenEnd::String : OpenEnd::QIdent;
      push(kind, start + 1, n_, start, n_, escaped);
      stopped_ = true;
      return true;
    }
    push(kind, start + 1, i_ - 1, start, i_, escaped);
    return true;
  }

  bool word(QChar c) {
    if (!sqlNames::start(c)) return false;
    const int start = i_;
    while (i_ < n_ && sqlNames::part(s_[i_]))
      ++i_;
    push(TokKind::Ident, start, i_, start, i_);
    return true;
  }

  bool number(QChar c) {
    if (!c.isDigit() && !(c == u'.' && i_ + 1 < n_ && s_[i_ + 1].isDigit())) return false;
    const int start = i_;
    while (i_ < n_ && s_[i_].isDigit())
      ++i_;
    if (i_ < n_ && s_[i_] == u'.') {
      ++i_;
      while (i_ < n_ && s_[i_].isDigit())
        ++i_;
    }
    if (i_ < n_ && (s_[i_] == u'e' || s_[i_] == u'E')) {
      int j = i_ + 1;
      if (j < n_ && (s_[j] == u'+' || s_[j] == u'-')) ++j;
      if (j < n_ && s_[j].isDigit()) {
        i_ = j;
        while (i_ < n_ && s_[i_].isDigit())
          ++i_;
      }
    }
    push(TokKind::Number, start, i_, start, i_);
    return true;
  }

  bool parameter(QChar c) {
    if (c != u':' || i_ + 1 >= n_ || !sqlNames::part(s_[i_ + 1])) return false;
    const int start = i_++;
    while (i_ < n_ && sqlNames::part(s_[i_]))
      ++i_;
    push(TokKind::Param, start + 1, i_, start, i_);
    return true;
  }

  // "(+)", blanks allowed inside, is the old outer-join mark.
  bool outerJoin(QChar c) {
    if (c != u'(') return false;
    int j = i_ + 1;
    while (j < n_ && s_[j].isSpace())
      ++j;
    if (j >= n_ || s_[j] != u'+') return false;
    int k = j + 1;
    while (k < n_ && s_[k].isSpace())
      ++k;
    if (k >= n_ || s_[k] != u')') return false;
    push(TokKind::OuterJoin, i_, k + 1, i_, k + 1);
    i_ = k + 1;
    return true;
  }

  // "::" is one symbol so that its second ':' starts no parameter; in "::=" the ":=" wins.
  void symbol(QChar c) {
    static const char* const two[] = {"||", "<=", ">=", "<>", "!=", ":=", "::", "=>", "**"};
    if (i_ + 1 < n_ && !(c == u':' && s_[i_ + 1] == u':' && i_ + 2 < n_ && s_[i_ + 2] == u'=')) {
      for (const char* t : two) {
        if (s_[i_] == QLatin1Char(t[0]) && s_[i_ + 1] == QLatin1Char(t[1])) {
          push(TokKind::Punct, i_, i_ + 2, i_, i_ + 2);
          i_ += 2;
          return;
        }
      }
    }
    push(TokKind::Punct, i_, i_ + 1, i_, i_ + 1);
    ++i_;
  }

  const QString& s_;
  const QStringView sv_;
  const int n_;
  Lexed* lenient_;
  std::vector<Token> out_;
  int i_ = 0;
  bool space_ = false;
  bool stopped_ = false;  // an open literal, name or comment runs to the end
};

std::vector<Token> scan(const QString& s, Lexed* lenient) {
  return Scanner(s, lenient).run();
}

}  // namespace

std::vector<Token> tokenize(const QString& sql) {
  return scan(sql, nullptr);
}

Lexed lex(const QString& sql) {
  Lexed out;
  out.sql = sql;
  out.tokens = scan(sql, &out);
  return out;
}

QStringList parameterNames(const QString& sql) {
  const Lexed l = lex(sql);
  QStringList names;
  QSet<QString> folded;  // one entry per name, whatever its case
  const size_t n = l.tokens.size();
  for (size_t i = 0; i < n; ++i) {
    const Token& t = l.tokens[i];
    QString name;
    if (t.kind == TokKind::Param)
      name = t.text.toString();
    else if (t.punct(u':') && i + 1 < n && l.tokens[i + 1].kind == TokKind::QIdent &&
             !l.tokens[i + 1].spaceBefore && !(i + 2 == n && l.open == OpenEnd::QIdent))
      name = l.tokens[++i].value();
    if (name.isEmpty()) continue;
    if (!folded.contains(name.toCaseFolded())) {
      folded.insert(name.toCaseFolded());
      names.push_back(name);
    }
  }
  return names;
}

std::vector<Span> topLevel(const Lexed& text, std::initializer_list<const char*> words) {
  std::vector<Span> found;
  const std::vector<Token>& t = text.tokens;
  const size_t k = words.size();
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].punct(u'('))
      ++depth;
    else if (t[i].punct(u')'))
      --depth;
    if (depth != 0 || i + k > t.size()) continue;
    size_t j = 0;
    for (const char* w : words) {
      if (!t[i + j].is(w)) break;
      ++j;
    }
    if (j == k) found.push_back({text.begin(t[i]), text.end(t[i + k - 1])});
  }
  return found;
}

std::vector<int> matchParens(const std::vector<Token>& toks) {
  std::vector<int> match(toks.size(), -1);
  std::vector<int> stack;
  for (int i = 0; i < int(toks.size()); ++i) {
    if (toks[i].punct(u'(')) {
      // The translator descends once per level; far deeper than any statement of the ERP.
      if (stack.size() >= kMaxNesting)
        throw serverError(ServerError::Unimplemented,
                          QStringLiteral(": parentheses nested deeper than %1").arg(kMaxNesting));
      stack.push_back(i);
    } else if (toks[i].punct(u')')) {
      if (stack.empty()) throw serverError(ServerError::MissingLeftParenthesis);
      match[stack.back()] = i;
      match[i] = stack.back();
      stack.pop_back();
    }
  }
  if (!stack.empty()) throw serverError(ServerError::MissingRightParenthesis);
  return match;
}

QString Token::value() const {
  if (!escaped) return text.toString();
  const QChar q = raw[0];
  return text.toString().replace(QString(2, q), QString(q));
}

}  // namespace zdb
