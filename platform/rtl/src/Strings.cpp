#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

inline char16_t asciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}
inline char16_t asciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

}  // namespace

QStringView Trim(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= u' ')
    ++b;
  while (e > b && s[e - 1].unicode() <= u' ')
    --e;
  return s.sliced(b, e - b);
}

QString Trim(const QString& s) {
  const QStringView t = Trim(QStringView(s));
  return t.size() == s.size() ? s : t.toString();
}

QString TrimLeft(const QString& s) {
  qsizetype b = 0;
  while (b < s.size() && s[b].unicode() <= u' ')
    ++b;
  return b == 0 ? s : s.mid(b);
}

QString TrimRight(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && s[e - 1].unicode() <= u' ')
    --e;
  return e == s.size() ? s : s.left(e);
}

QString UpperCase(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    c = QChar(asciiUpper(c.unicode()));
  return r;
}

QString LowerCase(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    c = QChar(asciiLower(c.unicode()));
  return r;
}

QString AnsiUpperCase(const QString& s) {
  return s.toUpper();
}
QString AnsiLowerCase(const QString& s) {
  return s.toLower();
}

int CompareText(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int d = int(asciiUpper(a[i].unicode())) - int(asciiUpper(b[i].unicode()));
    if (d != 0) return d;
  }
  return int(a.size() - b.size());
}

bool SameText(const QString& a, const QString& b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool AnsiSameText(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

int CompareStr(const QString& a, const QString& b) {
  return QString::compare(a, b);
}

QString StringOfChar(QChar c, int count) {
  return count > 0 ? QString(count, c) : QString();
}

QString QuotedStr(const QString& s, QChar quote) {
  QString r;
  r.reserve(s.size() + 2);
  r.append(quote);
  for (QChar c : s) {
    r.append(c);
    if (c == quote) r.append(c);
  }
  r.append(quote);
  return r;
}

QString AnsiDequotedStr(const QString& s, QChar quote) {
  if (s.isEmpty() || s[0] != quote) return s;
  QString r;
  qsizetype i = 1;
  for (; i < s.size(); ++i) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        r.append(quote);
        ++i;
      } else {
        break;
      }
    } else {
      r.append(s[i]);
    }
  }
  // Not properly closed: the class library hands the text back unchanged.
  return i < s.size() ? r : s;
}

QString Copy(const QString& s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0 || index > s.size()) return {};
  return s.mid(index - 1, count);
}

int Pos(const QString& sub, const QString& s) {
  if (sub.isEmpty()) return 0;
  return int(s.indexOf(sub)) + 1;
}

QString LeftStr(const QString& s, int count) {
  return count > 0 ? s.left(count) : QString();
}
QString RightStr(const QString& s, int count) {
  return count > 0 ? s.right(count) : QString();
}

QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern,
                      int flags) {
  if (oldPattern.isEmpty()) return s;
  const Qt::CaseSensitivity cs = flags & rfIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (flags & rfReplaceAll) return QString(s).replace(oldPattern, newPattern, cs);
  const qsizetype at = s.indexOf(oldPattern, 0, cs);
  if (at < 0) return s;
  return QString(s).replace(at, oldPattern.size(), newPattern);
}

QString VarToStr(const Variant& value) {
  return value.AsString();
}

QString VarToStrDef(const Variant& value, const QString& def) {
  return value.IsNull() || value.IsEmpty() ? def : value.AsString();
}
