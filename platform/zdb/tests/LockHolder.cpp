// zdb-lock-holder DIR read|write [MS]: another desktop on the ERP database in DIR, holding a
// reader's lock (a query half read) or a writer's (a transaction with a write pending) through
// the engine. It says "held" once it holds it and "released" just before it lets go: at the end
// of its standard input, or after MS milliseconds.
#include <QCoreApplication>
#include <QThread>

#include <cstdio>

#include "zdb/Connection.h"

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void holdUntilAsked(int ms) {
  if (ms > 0) {
    QThread::msleep(ms);
    return;
  }
  while (std::getchar() != EOF) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2 || (args[1] != "read" && args[1] != "write")) {
    std::fprintf(stderr, "usage: zdb-lock-holder DIR read|write [MS]\n");
    return 2;
  }
  const int ms = args.value(2).toInt();
  try {
    auto c = zdb::Connection::open(args[0]);
    if (args[1] == "read") {
      // A statement not read to its end keeps its schemas' read locks.
      zdb::Statement st = c->prepare(
          "select (select count(*) from zelta_ven.equipe_venda) from dual union all "
          "select 2 from dual");
      st.step();
      say("held");
      holdUntilAsked(ms);
      say("released");
    } else {
      c->beginTransaction();
      c->execute("insert into zelta.zelta_session (name, n_value) values ('x', 1)");
      say("held");
      holdUntilAsked(ms);
      say("released");
      c->rollback();
    }
  } catch (const zdb::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
