#include "zdb/SqlLexer.h"

#include <QSet>

#include "InternalCodes.h"
#include "zdb/Error.h"

namespace zdb {

namespace {

bool identStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool identPart(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
// Characters outside literals that SQLite reads with a meaning of its own.
bool foreign(char16_t u) {
  return u == 0 || u == u'`' || u == u'[' || u == u'?' || u == u'@' || u == u'$' || u == u'#';
}

// Without `lenient` an unterminated literal or comment throws; with it, it runs to the end.
std::vector<Token> scan(const QString& s, Lexed* lenient) {
  std::vector<Token> out;
  const int n = s.size();
  // SQLite would end the text at a NUL, also one inside a literal or a comment.
  if (const qsizetype nul = s.indexOf(QChar(0)); !lenient && nul >= 0)
    throw Error(kInvalidCharacter,
                QStringLiteral("invalid character (NUL at position %1)").arg(nul + 1));
  int i = 0;
  bool space = false;
  out.reserve(size_t(n / 4));
  const QStringView sv(s);
  auto push = [&](TokKind k, int b, int e, int rb, int re, bool escaped = false) {
    out.push_back(Token{k, sv.mid(b, e - b), sv.mid(rb, re - rb), space, escaped});
    space = false;
  };
  while (i < n) {
    const QChar c = s[i];
    const char16_t u = c.unicode();
    if (u < 128 ? (u == u' ' || (u >= 9 && u <= 13)) : c.isSpace()) {
      space = true;
      ++i;
      continue;
    }
    if (foreign(u)) {
      // SQLite would read back-ticks and brackets as quotes and the rest as its own
      // parameters: the server has none of them.
      if (!lenient)
        throw Error(kInvalidCharacter,
                    QStringLiteral("invalid character (%1 at position %2)").arg(c).arg(i + 1));
      if (lenient->invalid < 0) lenient->invalid = i;
      if (u == u'`' || u == u'[') {
        // Lexed as SQLite reads them, so that what follows is read alike.
        const QChar close = u == u'`' ? QChar(u'`') : QChar(u']');
        const int start = i++;
        bool escaped = false, closed = false;
        while (i < n) {
          if (s[i] == close) {
            if (u == u'`' && i + 1 < n && s[i + 1] == close) {
              escaped = true;
              i += 2;
              continue;
            }
            closed = true;
            break;
          }
          ++i;
        }
        push(TokKind::QIdent, start + 1, i, start, closed ? i + 1 : n, escaped);
        if (!closed) {
          lenient->open = OpenEnd::QIdent;
          break;
        }
        ++i;
        continue;
      }
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      if (lenient) lenient->comments.push_back(i);
      while (i < n && s[i] != u'\n')
        ++i;
      if (i == n && lenient) lenient->open = OpenEnd::LineComment;
      space = true;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      if (lenient) lenient->comments.push_back(i);
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) {
        if (!lenient) throw Error(kSyntax, "missing end of comment");
        lenient->open = OpenEnd::BlockComment;
        break;
      }
      i = end + 2;
      space = true;
      continue;
    }
    const int start = i;
    if (c == u'\'' || c == u'"') {
      ++i;
      bool closed = false, escaped = false;
      while (i < n) {
        if (s[i] == c) {
          if (i + 1 < n && s[i + 1] == c) {
            escaped = true;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        ++i;
      }
      const TokKind kind = c == u'\'' ? TokKind::String : TokKind::QIdent;
      if (!closed) {
        if (!lenient)
          throw Error(c == u'\'' ? 1756 : 1740, c == u'\'' ? "quoted string not properly terminated"
                                                           : "missing double quote in identifier");
        lenient->open = kind == TokKind::String ? OpenEnd::String : OpenEnd::QIdent;
        push(kind, start + 1, n, start, n, escaped);
        break;
      }
      push(kind, start + 1, i - 1, start, i, escaped);
      continue;
    }
    if (identStart(c)) {
      while (i < n && identPart(s[i]))
        ++i;
      push(TokKind::Ident, start, i, start, i);
      continue;
    }
    if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      while (i < n && s[i].isDigit())
        ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit())
          ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && s[j].isDigit()) {
          i = j;
          while (i < n && s[i].isDigit())
            ++i;
        }
      }
      push(TokKind::Number, start, i, start, i);
      continue;
    }
    if (c == u':' && i + 1 < n && (identPart(s[i + 1]))) {
      ++i;
      while (i < n && identPart(s[i]))
        ++i;
      push(TokKind::Param, start + 1, i, start, i);
      continue;
    }
    if (c == u'(') {
      // "(+)", blanks allowed inside, is the old outer-join mark.
      int j = i + 1;
      while (j < n && s[j].isSpace())
        ++j;
      if (j < n && s[j] == u'+') {
        int k = j + 1;
        while (k < n && s[k].isSpace())
          ++k;
        if (k < n && s[k] == u')') {
          push(TokKind::OuterJoin, start, k + 1, start, k + 1);
          i = k + 1;
          continue;
        }
      }
    }
    // "::" is one symbol so that its second ':' starts no parameter; in "::=" the ":=" wins.
    static const char* const two[] = {"||", "<=", ">=", "<>", "!=", ":=", "::", "=>", "**"};
    bool matched = false;
    if (i + 1 < n && !(c == u':' && s[i + 1] == u':' && i + 2 < n && s[i + 2] == u'=')) {
      for (const char* t : two) {
        if (s[i] == QLatin1Char(t[0]) && s[i + 1] == QLatin1Char(t[1])) {
          push(TokKind::Punct, i, i + 2, i, i + 2);
          i += 2;
          matched = true;
          break;
        }
      }
    }
    if (matched) continue;
    push(TokKind::Punct, i, i + 1, i, i + 1);
    ++i;
  }
  return out;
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
        throw Error(kUnimplemented,
                    QStringLiteral("unimplemented feature: parentheses nested deeper than %1")
                        .arg(kMaxNesting));
      stack.push_back(i);
    } else if (toks[i].punct(u')')) {
      if (stack.empty()) throw Error(907, "missing left parenthesis");
      match[stack.back()] = i;
      match[i] = stack.back();
      stack.pop_back();
    }
  }
  if (!stack.empty()) throw Error(907, "missing right parenthesis");
  return match;
}

QString Token::value() const {
  if (!escaped) return text.toString();
  const QChar q = raw[0];
  return text.toString().replace(QString(2, q), QString(q));
}

}  // namespace zdb
