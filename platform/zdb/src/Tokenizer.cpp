#include "Tokenizer.h"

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

}  // namespace

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const int n = s.size();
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
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n')
        ++i;
      space = true;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) throw Error(kSyntax, "missing end of comment");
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
      if (!closed)
        throw Error(c == u'\'' ? 1756 : 1740, c == u'\'' ? "quoted string not properly terminated"
                                                         : "missing double quote in identifier");
      push(c == u'\'' ? TokKind::String : TokKind::QIdent, start + 1, i - 1, start, i, escaped);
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
    static const char* const two[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "**"};
    bool matched = false;
    if (i + 1 < n) {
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
