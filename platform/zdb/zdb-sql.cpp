// zdb-sql: the engine's console. Runs Oracle statements against an ERP database folder.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

const char* const kUsage =
    "usage: zdb-sql DIR [--create] [--user NAME] [--demo [--scale N]] [STATEMENT...]\n"
    "  Runs each STATEMENT (or, without any, the statements on standard input, ended by ';'\n"
    "  or, for BEGIN ... END; blocks, by the block's END;) against the ERP database in DIR.\n";

// Splits a script into statements: ';' ends one, except inside literals, comments and blocks.
QStringList splitScript(const QString& text) {
  QStringList out;
  QString cur;
  int depth = 0;  // BEGIN/CASE ... END nesting
  QString word;
  auto flushWord = [&]() {
    const QString w = word.toUpper();
    if (w == "BEGIN" || w == "CASE") ++depth;
    if (w == "END" && depth > 0) --depth;
    word.clear();
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      flushWord();
      const int end = int(text.indexOf(c, i + 1));
      const int stop = end < 0 ? int(text.size()) - 1 : end;
      cur += text.mid(i, stop - i + 1);
      i = stop;
      continue;
    }
    if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
      flushWord();
      const int end = int(text.indexOf(u'\n', i));
      i = end < 0 ? int(text.size()) : end;
      cur += u'\n';
      continue;
    }
    if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      flushWord();
      const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
      const int stop = end < 0 ? int(text.size()) - 1 : end + 1;
      cur += text.mid(i, stop - i + 1);
      i = stop;
      continue;
    }
    if (c.isLetterOrNumber() || c == u'_') {
      word += c;
      cur += c;
      continue;
    }
    flushWord();
    cur += c;
    if (c == u';' && depth == 0) {
      // A block keeps its final ';' (END;), a plain statement drops it.
      const QString t = cur.trimmed();
      const bool block = t.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive) ||
                         t.startsWith(QLatin1String("DECLARE"), Qt::CaseInsensitive);
      const QString stmt = block ? t : t.chopped(1).trimmed();
      if (!stmt.isEmpty()) out << stmt;
      cur.clear();
    }
  }
  flushWord();
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

QString trimEnd(QString s) {
  while (!s.isEmpty() && s.back() == u' ')
    s.chop(1);
  return s;
}

QString cell(const zdb::Statement& st, int i) {
  switch (st.storageType(i)) {
    case zdb::StorageType::Null:
      return {};
    case zdb::StorageType::Integer:
      return QString::number(st.asInt64(i));
    case zdb::StorageType::Float:
      return QString::number(st.asDouble(i), 'g', 15);
    case zdb::StorageType::Text:
      return st.asText(i);
    case zdb::StorageType::Blob:
      return QStringLiteral("<blob %1 bytes>").arg(st.asBlob(i).size());
  }
  return {};
}

void run(zdb::Connection& conn, const QString& sql, QTextStream& out) {
  zdb::Statement st = conn.prepare(sql);
  const int n = st.columnCount();
  if (n == 0) {
    const qint64 rows = st.execute();
    out << (rows == 1 ? QStringLiteral("1 row processed.")
                      : QStringLiteral("%1 rows processed.").arg(rows))
        << "\n";
    return;
  }
  std::vector<QStringList> rows;
  std::vector<bool> numeric(n, true);
  std::vector<int> width(n, 0);
  for (int i = 0; i < n; ++i)
    width[i] = int(st.columnName(i).size());
  while (st.step()) {
    QStringList r;
    for (int i = 0; i < n; ++i) {
      r << cell(st, i);
      const auto t = st.storageType(i);
      if (t == zdb::StorageType::Text || t == zdb::StorageType::Blob) numeric[i] = false;
      width[i] = std::max(width[i], int(r.last().size()));
    }
    rows.push_back(r);
  }
  QStringList head, rule;
  for (int i = 0; i < n; ++i) {
    head << st.columnName(i).leftJustified(width[i]);
    rule << QString(width[i], u'-');
  }
  out << trimEnd(head.join(u' ')) << "\n" << rule.join(u' ') << "\n";
  for (const QStringList& r : rows) {
    QStringList line;
    for (int i = 0; i < n; ++i)
      line << (numeric[i] ? r[i].rightJustified(width[i]) : r[i].leftJustified(width[i]));
    out << trimEnd(line.join(u' ')) << "\n";
  }
  out << "\n"
      << (rows.size() == 1 ? QStringLiteral("1 row selected.")
                           : QStringLiteral("%1 rows selected.").arg(rows.size()))
      << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (args.isEmpty() || args.first().startsWith(QLatin1String("-"))) {
    err << kUsage;
    return 2;
  }
  const QString dir = args.takeFirst();
  bool create = false, demo = false;
  int scale = 1;
  QString user;
  QStringList statements;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--create")) {
      create = true;
    } else if (a == QLatin1String("--demo")) {
      demo = true;
    } else if (a == QLatin1String("--scale") && i + 1 < args.size()) {
      bool ok = false;
      scale = args[++i].toInt(&ok);
      if (!ok || scale < 1) {
        err << "zdb-sql: --scale takes a whole number of 1 or more\n";
        return 2;
      }
    } else if (a == QLatin1String("--user") && i + 1 < args.size()) {
      user = args[++i];
    } else if (a.startsWith(QLatin1String("--"))) {
      err << "zdb-sql: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      statements << a;
    }
  }
  try {
    std::unique_ptr<zdb::Connection> conn = zdb::Connection::open(dir, create);
    if (!user.isEmpty()) conn->setUser(user);
    if (demo) {
      zdb::erp::fillDemo(*conn, scale);
      out << "demo data written (scale " << scale << ")\n";
    }
    if (statements.isEmpty() && !create && !demo)
      statements = splitScript(QTextStream(stdin).readAll());
    for (const QString& s : statements) {
      run(*conn, s, out);
      out.flush();
    }
  } catch (const zdb::Error& e) {
    out.flush();
    err << e.message() << "\n";
    return 1;
  }
  return 0;
}
