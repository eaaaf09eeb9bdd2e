// REGEXP_LIKE, REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE and REGEXP_COUNT as the server has
// them: positions in characters from 1, a NULL source or pattern gives NULL (REGEXP_REPLACE the
// source), the match parameter's letters i c n m x. A pattern is compiled once per statement and
// bounded: its backtracking stops with ORA-12722 instead of running for hours on a crafted text,
// and a long search looks at the statement's time limit between matches.
#include <QRegularExpression>
#include <memory>

#include "DialectFunction.h"

namespace zdb {

namespace {

// The steps one match may take: far beyond any ordinary pattern on a 2 MB text, a few
// milliseconds of a runaway one.
constexpr int kMatchSteps = 2'000'000;

struct Compiled {
  QString pattern;
  QString flags;
  QRegularExpression re;
};

// The match parameter: later letters win over earlier ones, as the server reads them.
bool regexpOptions(sqlite3_context* ctx, const QString& flags,
                   QRegularExpression::PatternOptions* out) {
  QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
  for (const QChar c : flags) {
    switch (c.unicode()) {
      case u'i':
        o |= QRegularExpression::CaseInsensitiveOption;
        break;
      case u'c':
        o &= ~QRegularExpression::PatternOptions(QRegularExpression::CaseInsensitiveOption);
        break;
      case u'n':
        o |= QRegularExpression::DotMatchesEverythingOption;
        break;
      case u'm':
        o |= QRegularExpression::MultilineOption;
        break;
      case u'x':
        o |= QRegularExpression::ExtendedPatternSyntaxOption;
        break;
      default:
        resultError(ctx, ServerError::IllegalArgument);
        return false;
    }
  }
  *out = o;
  return true;
}

// The server's $ is the end of the text, PCRE's also the place before a final newline: a $ that
// is neither escaped, quoted (\Q...\E) nor in a bracket expression becomes \z. With 'm' it is
// left alone: PCRE's lines are the server's.
QString endAnchored(const QString& p) {
  QString out;
  out.reserve(p.size() + 4);
  bool quoted = false, inBracket = false;
  qsizetype bracketStart = 0;  // where a ] would be the bracket's first character
  const qsizetype n = p.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = p[i];
    if (quoted) {
      if (c == u'\\' && i + 1 < n && p[i + 1] == u'E') quoted = false;
    } else if (c == u'\\' && i + 1 < n) {
      out += c;
      out += p[++i];
      if (p[i] == u'Q')
        quoted = true;
      else if (p[i] == u'c' && i + 1 < n)  // \c takes the next character, whatever it is
        out += p[++i];
      continue;
    } else if (inBracket) {
      if (c == u'[' && i + 1 < n && (p[i + 1] == u':' || p[i + 1] == u'.' || p[i + 1] == u'=')) {
        // [:alpha:] inside the bracket: its ] does not close the bracket.
        const qsizetype close = p.indexOf(QString(p[i + 1]) + u']', i + 2);
        const qsizetype bracketEnd = p.indexOf(u']', i + 2);
        if (close >= 0 && close < bracketEnd) {
          out += QStringView(p).mid(i, close + 2 - i);
          i = close + 1;
          continue;
        }
      } else if (c == u']' && i > bracketStart) {
        inBracket = false;
      }
    } else if (c == u'[') {
      inBracket = true;
      bracketStart = i + 1 < n && p[i + 1] == u'^' ? i + 2 : i + 1;
    } else if (c == u'$') {
      out += QLatin1String("\\z");
      continue;
    }
    out += c;
  }
  return out;
}

// The statement's compiled pattern (argument `at`), kept with the call's argument for the next
// row; nullptr with the error set.
class Pattern {
 public:
  Pattern(sqlite3_context* ctx, sqlite3_value* pattern, int at, const QString& flags)
      : ctx_(ctx), at_(at) {
    const QString text = argText(pattern);
    auto* kept = static_cast<Compiled*>(sqlite3_get_auxdata(ctx, at));
    if (kept && kept->pattern == text && kept->flags == flags) {
      re_ = &kept->re;
      return;
    }
    QRegularExpression::PatternOptions o;
    if (!regexpOptions(ctx, flags, &o)) return;
    owned_ = std::make_unique<Compiled>();
    owned_->pattern = text;
    owned_->flags = flags;
    const bool lines = o.testFlag(QRegularExpression::MultilineOption);
    owned_->re = QRegularExpression(
        QStringLiteral("(*LIMIT_MATCH=%1)").arg(kMatchSteps) + (lines ? text : endAnchored(text)),
        o);
    if (!owned_->re.isValid()) {
      const QString why = owned_->re.errorString();
      if (why.contains(QLatin1String("parenthes")))
        resultError(ctx, ServerError::RegexpParenthesis);
      else if (why.contains(QLatin1String("terminating ]")))
        resultError(ctx, ServerError::RegexpBracket);
      else
        resultError(ctx, ServerError::RegexpInternal, QStringLiteral(" (%1)").arg(why));
      owned_.reset();
      return;
    }
    re_ = &owned_->re;
  }
  ~Pattern() {
    if (owned_)
      sqlite3_set_auxdata(ctx_, at_, owned_.release(),
                          [](void* p) { delete static_cast<Compiled*>(p); });
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  const QRegularExpression* get() const { return re_; }

 private:
  sqlite3_context* ctx_;
  int at_;
  std::unique_ptr<Compiled> owned_;
  const QRegularExpression* re_ = nullptr;
};

// The matches of a pattern from a position on, one at a time, each bounded; false at the end,
// or with the error set (a runaway pattern, the statement's time limit).
class Matches {
 public:
  Matches(sqlite3_context* ctx, const QRegularExpression& re, const QString& s, qsizetype from)
      : ctx_(ctx), re_(re), s_(s), from_(from) {}
  // One match at a time (an iterator of Qt's would end at a runaway match as at the last one);
  // after an empty match the next search starts one character on.
  bool next(QRegularExpressionMatch* m) {
    if (failed_ || from_ > s_.size()) return false;
    *m = re_.match(s_, from_);
    if (m->isValid() && !m->hasMatch()) return false;
    if (m->isValid()) from_ = m->capturedEnd() + (m->capturedLength() == 0 ? 1 : 0);
    if (!m->isValid())
      return fail(ServerError::RegexpInternal,
                  QStringLiteral(" (the pattern backtracks past %1 steps on this "
                                 "text)")
                      .arg(kMatchSteps));
    if ((++count_ & 15) == 0 && connectionOf(ctx_)->pastDeadline()) {
      resultError(ctx_, kCancelled, connectionOf(ctx_)->refusal);
      failed_ = true;
      return false;
    }
    return true;
  }
  bool failed() const { return failed_; }

 private:
  bool fail(ServerError e, const QString& detail) {
    resultError(ctx_, e, detail);
    failed_ = true;
    return false;
  }
  sqlite3_context* ctx_;
  const QRegularExpression& re_;
  const QString& s_;
  qsizetype from_;
  qint64 count_ = 0;
  bool failed_ = false;
};

// Optional whole-number arguments: absent ones keep their default; false with the error set.
bool regexpWholeArg(sqlite3_context* ctx, int argc, sqlite3_value** v, int at, qint64 least,
                    qint64* out) {
  if (at >= argc || isNull(v[at])) return true;
  if (!intArg(ctx, v[at], out)) return false;
  if (*out < least) {
    resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(*out));
    return false;
  }
  return true;
}

QString regexpFlags(sqlite3_value** v, int argc, int at) {
  return at < argc && !isNull(v[at]) ? argText(v[at]) : QString();
}

// The occurrence-th match from position on (1-based); false when there is none or on an error
// (then `failed`).
bool nthMatch(sqlite3_context* ctx, const QRegularExpression& re, const QString& s, qint64 position,
              qint64 occurrence, QRegularExpressionMatch* m, bool* failed) {
  *failed = false;
  if (position > s.size()) return false;
  Matches all(ctx, re, s, qsizetype(position - 1));
  for (qint64 k = 0; k < occurrence; ++k) {
    if (!all.next(m)) {
      *failed = all.failed();
      return false;
    }
  }
  return true;
}

// REGEXP_LIKE(s, pattern[, flags])
void fnRegexpLike(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
  Pattern p(ctx, v[1], 1, regexpFlags(v, argc, 2));
  if (!p.get()) return;
  QRegularExpressionMatch m;
  bool failed = false;
  const bool found =
      nthMatch(ctx, *p.get(), valueText(v[0], connectionOf(ctx)->format), 1, 1, &m, &failed);
  if (!failed) sqlite3_result_int(ctx, found);
}

// REGEXP_SUBSTR(s, pattern[, position[, occurrence[, flags[, group]]]])
void fnRegexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
  qint64 position = 1, occurrence = 1, group = 0;
  if (!regexpWholeArg(ctx, argc, v, 2, 1, &position) ||
      !regexpWholeArg(ctx, argc, v, 3, 1, &occurrence) ||
      !regexpWholeArg(ctx, argc, v, 5, 0, &group))
    return;
  if (group > 9) return resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(group));
  Pattern p(ctx, v[1], 1, regexpFlags(v, argc, 4));
  if (!p.get()) return;
  QRegularExpressionMatch m;
  bool failed = false;
  const QString s = valueText(v[0], connectionOf(ctx)->format);
  if (!nthMatch(ctx, *p.get(), s, position, occurrence, &m, &failed))
    return failed ? void() : sqlite3_result_null(ctx);
  resultTextOrNull(ctx, m.captured(int(group)));
}

// REGEXP_INSTR(s, pattern[, position[, occurrence[, after[, flags[, group]]]]]): where the match
// (or its group) starts, or the character after it ends with `after` 1; 0 when there is none.
void fnRegexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
  qint64 position = 1, occurrence = 1, after = 0, group = 0;
  if (!regexpWholeArg(ctx, argc, v, 2, 1, &position) ||
      !regexpWholeArg(ctx, argc, v, 3, 1, &occurrence) ||
      !regexpWholeArg(ctx, argc, v, 4, 0, &after) || !regexpWholeArg(ctx, argc, v, 6, 0, &group))
    return;
  if (after > 1) return resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(after));
  if (group > 9) return resultError(ctx, ServerError::ArgumentOutOfRange, QString::number(group));
  Pattern p(ctx, v[1], 1, regexpFlags(v, argc, 5));
  if (!p.get()) return;
  QRegularExpressionMatch m;
  bool failed = false;
  const QString s = valueText(v[0], connectionOf(ctx)->format);
  if (!nthMatch(ctx, *p.get(), s, position, occurrence, &m, &failed))
    return failed ? void() : sqlite3_result_int(ctx, 0);
  const int g = int(group);
  if (m.capturedStart(g) < 0) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int64(ctx, 1 + (after ? m.capturedEnd(g) : m.capturedStart(g)));
}

// The replacement of one match: \1 to \9 are its groups, \\ a backslash.
void appendReplacement(QString& out, const QString& with, const QRegularExpressionMatch& m) {
  for (qsizetype i = 0; i < with.size(); ++i) {
    const QChar c = with[i];
    if (c == u'\\' && i + 1 < with.size()) {
      const QChar d = with[i + 1];
      if (d >= u'1' && d <= u'9') {
        out += m.captured(d.unicode() - u'0');
        ++i;
        continue;
      }
      if (d == u'\\') {
        out += d;
        ++i;
        continue;
      }
    }
    out += c;
  }
}

// REGEXP_REPLACE(s, pattern[, with[, position[, occurrence[, flags]]]]): occurrence 0 replaces
// every match.
void fnRegexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0])) return sqlite3_result_null(ctx);
  const SessionFormat& f = connectionOf(ctx)->format;
  const QString s = valueText(v[0], f);
  if (isNull(v[1])) return resultTextOrNull(ctx, s);
  qint64 position = 1, occurrence = 0;
  if (!regexpWholeArg(ctx, argc, v, 3, 1, &position) ||
      !regexpWholeArg(ctx, argc, v, 4, 0, &occurrence))
    return;
  const QString with = argc > 2 && !isNull(v[2]) ? valueText(v[2], f) : QString();
  Pattern p(ctx, v[1], 1, regexpFlags(v, argc, 5));
  if (!p.get()) return;
  if (position > s.size()) return resultTextOrNull(ctx, s);
  Matches all(ctx, *p.get(), s, qsizetype(position - 1));
  QString out;
  qsizetype from = 0;
  QRegularExpressionMatch m;
  for (qint64 k = 1; all.next(&m); ++k) {
    if (occurrence != 0 && k < occurrence) continue;
    out += QStringView(s).mid(from, m.capturedStart() - from);
    appendReplacement(out, with, m);
    from = m.capturedEnd();
    if (out.size() > kMaxText && out.size() > s.size())
      return resultError(ctx, ServerError::ConcatenationTooLong);
    if (occurrence != 0) break;
  }
  if (all.failed()) return;
  out += QStringView(s).mid(from);
  if (out.size() > kMaxText && out.size() > s.size())
    return resultError(ctx, ServerError::ConcatenationTooLong);
  resultTextOrNull(ctx, out);
}

// REGEXP_COUNT(s, pattern[, position[, flags]])
void fnRegexpCount(sqlite3_context* ctx, int argc, sqlite3_value** v) {
  if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
  qint64 position = 1;
  if (!regexpWholeArg(ctx, argc, v, 2, 1, &position)) return;
  Pattern p(ctx, v[1], 1, regexpFlags(v, argc, 3));
  if (!p.get()) return;
  const QString s = valueText(v[0], connectionOf(ctx)->format);
  if (position > s.size()) return sqlite3_result_int(ctx, 0);
  Matches all(ctx, *p.get(), s, qsizetype(position - 1));
  QRegularExpressionMatch m;
  qint64 n = 0;
  while (all.next(&m))
    ++n;
  if (!all.failed()) sqlite3_result_int64(ctx, n);
}

const DialectFunction kRegexpFunctions[] = {
    {"regexp_like", fnRegexpLike},   {"regexp_substr", fnRegexpSubstr},
    {"regexp_instr", fnRegexpInstr}, {"regexp_replace", fnRegexpReplace},
    {"regexp_count", fnRegexpCount},
};

}  // namespace

std::span<const DialectFunction> regexpFunctions() {
  return kRegexpFunctions;
}

}  // namespace zdb
