// zdb-sql: the engine's console. Runs Oracle statements against an ERP database folder.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "rtl/NativeFileName.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/SqlLexer.h"

namespace {

const char* const kUsage =
    "usage: zdb-sql DIR [--create] [--user NAME] [--demo [--scale N]] [--timeout SECONDS]\n"
    "               [--script | STATEMENT...]\n"
    "  Runs each STATEMENT (or, without any, the statements on standard input, ended by ';'\n"
    "  or, for BEGIN ... END; blocks, by the block's END;) against the ERP database in DIR.\n"
    "  A statement running longer than --timeout (default 60 s, 0 for none) is cancelled.\n"
    "  --script runs standard input as the engine's own data script (the fixtures): SQLite's\n"
    "  text, as the seed is written, the tables named without their schemas.\n";

constexpr int kDefaultTimeoutSeconds = 60;

// Splits a script into statements: ';' ends one, except inside literals, comments and blocks.
QStringList splitScript(const QString& text) {
  QStringList out;
  const zdb::Lexed script = zdb::lex(text);
  int depth = 0;         // BEGIN/CASE ... END nesting
  qsizetype start = -1;  // where the statement being read begins
  bool block = false;
  for (const zdb::Token& t : script.tokens) {
    if (start < 0) {
      start = script.begin(t);
      block = t.is("BEGIN") || t.is("DECLARE");
    }
    if (t.is("BEGIN") || t.is("CASE")) {
      ++depth;
    } else if (t.is("END")) {
      if (depth > 0) --depth;
    } else if (t.punct(u';') && depth == 0) {
      // A block keeps its final ';' (END;), a plain statement drops it.
      const qsizetype end = block ? script.end(t) : script.begin(t);
      const QString stmt = text.mid(start, end - start).trimmed();
      if (!stmt.isEmpty()) out << stmt;
      start = -1;
    }
  }
  if (start >= 0) out << text.mid(start).trimmed();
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
  // The folder is the bytes given, a name that is no UTF-8 included (Qt's own list of the
  // arguments would turn such a byte into U+FFFD, another folder).
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << FileNameFromNative(argv[i]);
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (args.isEmpty() || args.first().startsWith(QLatin1String("-"))) {
    err << kUsage;
    return 2;
  }
  const QString dir = args.takeFirst();
  bool create = false, demo = false, script = false;
  int scale = 1;
  int timeout = kDefaultTimeoutSeconds;
  QString user;
  QStringList statements;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--create")) {
      create = true;
    } else if (a == QLatin1String("--script")) {
      script = true;
    } else if (a == QLatin1String("--demo")) {
      demo = true;
    } else if (a == QLatin1String("--scale") && i + 1 < args.size()) {
      bool ok = false;
      scale = args[++i].toInt(&ok);
      if (!ok || scale < 1) {
        err << "zdb-sql: --scale takes a whole number of 1 or more\n";
        return 2;
      }
    } else if (a == QLatin1String("--timeout") && i + 1 < args.size()) {
      bool ok = false;
      timeout = args[++i].toInt(&ok);
      if (!ok || timeout < 0 || timeout > 24 * 3600) {
        err << "zdb-sql: --timeout takes whole seconds, 0 for none\n";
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
    conn->setTimeLimit(zdb::StatementUse::Ordinary, timeout * 1000);
    if (demo) {
      zdb::erp::fillDemo(*conn, scale);
      out << "demo data written (scale " << scale << ")\n";
    }
    if (script) {
      conn->executeScript(QTextStream(stdin).readAll());
      return 0;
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
