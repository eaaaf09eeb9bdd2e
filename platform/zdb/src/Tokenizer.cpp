#include "Tokenizer.h"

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
  auto push = [&](TokKind k, QString text, int pos) {
    out.push_back(Token{k, std::move(text), pos, space});
    space = false;
  };
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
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
      QString body;
      ++i;
      bool closed = false;
      while (i < n) {
        if (s[i] == c) {
          if (i + 1 < n && s[i + 1] == c) {
            body += c;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        body += s[i++];
      }
      if (!closed)
        throw Error(c == u'\'' ? 1756 : 1740, c == u'\'' ? "quoted string not properly terminated"
                                                         : "missing double quote in identifier");
      push(c == u'\'' ? TokKind::String : TokKind::QIdent, body, start);
      continue;
    }
    if (identStart(c)) {
      while (i < n && identPart(s[i]))
        ++i;
      push(TokKind::Ident, s.mid(start, i - start), start);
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
      push(TokKind::Number, s.mid(start, i - start), start);
      continue;
    }
    if (c == u':' && i + 1 < n && (identPart(s[i + 1]))) {
      ++i;
      while (i < n && identPart(s[i]))
        ++i;
      push(TokKind::Param, s.mid(start + 1, i - start - 1), start);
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
          push(TokKind::OuterJoin, QStringLiteral("(+)"), start);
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
          push(TokKind::Punct, QString::fromLatin1(t), start);
          i += 2;
          matched = true;
          break;
        }
      }
    }
    if (matched) continue;
    push(TokKind::Punct, QString(c), start);
    ++i;
  }
  return out;
}

std::vector<int> matchParens(const std::vector<Token>& toks) {
  std::vector<int> match(toks.size(), -1);
  std::vector<int> stack;
  for (int i = 0; i < int(toks.size()); ++i) {
    if (toks[i].punct("(")) {
      stack.push_back(i);
    } else if (toks[i].punct(")")) {
      if (stack.empty()) throw Error(907, "missing left parenthesis");
      match[stack.back()] = i;
      match[i] = stack.back();
      stack.pop_back();
    }
  }
  if (!stack.empty()) throw Error(907, "missing right parenthesis");
  return match;
}

QString tokenText(const Token& t) {
  switch (t.kind) {
    case TokKind::String:
      return QLatin1Char('\'') + QString(t.text).replace(u'\'', QLatin1String("''")) +
             QLatin1Char('\'');
    case TokKind::QIdent:
      return QLatin1Char('"') + QString(t.text).replace(u'"', QLatin1String("\"\"")) +
             QLatin1Char('"');
    case TokKind::Param:
      return QLatin1Char(':') + t.text;
    default:
      return t.text;
  }
}

}  // namespace zdb
