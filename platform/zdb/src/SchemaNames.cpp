// Every schema's tables live in one file under their own names, so the schema the ERP's SQL
// writes before a table (ZELTA_VEN.EQUIPE_VENDA) is left out where SQLite reads the text:
// outside literals, quoted names and comments, and only before a dot and a name. A server
// object's name (ZELTA.PKG_ZELTA.SET_EMPRESA) is the translator's before this.
#include "Internal.h"
#include "SqlNames.h"

namespace zdb {

namespace {

bool schemaName(QStringView word, bool orMain) {
  // Most words are told apart by their length before they are compared.
  for (const char* s : kSchemas)
    if (word.size() == qsizetype(qstrlen(s)) &&
        word.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
      return true;
  return orMain && word.size() == 4 &&
         word.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0;
}

// The end of the literal, quoted name or comment that starts at i, else i.
qsizetype skipQuoted(const QString& s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  if (c == u'\'' || c == u'"' || c == u'`') {
    for (qsizetype k = i + 1; k < n; ++k)
      if (s[k] == c) {
        if (k + 1 < n && s[k + 1] == c) {
          ++k;
          continue;
        }
        return k + 1;
      }
    return n;
  }
  if (c == u'[') {
    const qsizetype k = s.indexOf(u']', i);
    return k < 0 ? n : k + 1;
  }
  if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
    const qsizetype k = s.indexOf(u'\n', i);
    return k < 0 ? n : k;
  }
  if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
    const qsizetype k = s.indexOf(QLatin1String("*/"), i + 2);
    return k < 0 ? n : k + 2;
  }
  return i;
}

}  // namespace

QString withoutSchemas(const QString& sql, const QString& into) {
  QString out;
  const qsizetype n = sql.size();
  qsizetype copied = 0;
  for (qsizetype i = 0; i < n;) {
    if (const qsizetype end = skipQuoted(sql, i); end != i) {
      i = end;
      continue;
    }
    if (!sqlNames::start(sql[i]) || (i > 0 && (sqlNames::part(sql[i - 1]) || sql[i - 1] == u'.'))) {
      ++i;
      continue;
    }
    qsizetype e = i;
    while (e < n && sqlNames::part(sql[e]))
      ++e;
    if (e + 1 < n && sql[e] == u'.' && (sqlNames::start(sql[e + 1]) || sql[e + 1] == u'"') &&
        schemaName(QStringView(sql).mid(i, e - i), !into.isEmpty())) {
      out += QStringView(sql).mid(copied, i - copied);
      if (!into.isEmpty()) out += into + u'.';
      copied = e + 1;
    }
    i = e;
  }
  if (copied == 0) return sql;  // most texts name no schema
  out += QStringView(sql).mid(copied);
  return out;
}

}  // namespace zdb
