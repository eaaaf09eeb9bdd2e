// Sorts, grouped rows and materialized sub-queries of a typed criterion are held in memory and
// count in its bound; the system's own statements sort through the temporary folder, whose full
// disk is told as the server tells a full temporary tablespace.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <csignal>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// Rows of a 4000-character text each (the longest the server's functions make), without end
// or up to `last`.
QString rows(const QString& last = QString()) {
  return "WITH R(N, B) AS (SELECT 1, RPAD('1', 4000, 'a') FROM dual UNION ALL SELECT N + 1, "
         "RPAD(N + 1, 4000, 'a') FROM R" +
         (last.isEmpty() ? QString() : " WHERE N < " + last) + ") ";
}

// The ways SQLite keeps rows aside: a sort of groups, a window's order, a materialized table.
const QString kKeptAside[] = {
    "SELECT COUNT(*) FROM (SELECT N, B FROM R GROUP BY B, N)",
    // The engine's own functions on the rows look at the budget too.
    "SELECT MAX(C) FROM (SELECT COUNT(*) OVER (ORDER BY B, NVL(N, 0)) C FROM R)",
    // M read twice: SQLite keeps its rows aside.
    "SELECT COUNT(*) FROM M, (SELECT COUNT(*) FROM M) K",
};

QString statement(int kind, const QString& last = QString()) {
  QString sql = rows(last);
  if (kind == 2) sql += ", M AS (SELECT N, B FROM R) ";
  return sql + kKeptAside[kind];
}

struct Outcome {
  int code = 0;
  QString message;
  QVariant value;
};

Outcome run(zdb::Connection& c, const QString& sql, zdb::StatementUse use) {
  Outcome o;
  try {
    zdb::Statement st = c.prepare(sql, use);
    if (st.step()) o.value = st.value(0);
    while (st.step()) {
    }
  } catch (const zdb::Error& e) {
    o.code = e.code();
    o.message = e.message();
  }
  return o;
}

// No file of the process grows past 4 MB while alive: a temporary file on disk would fail.
class SmallFiles {
 public:
  SmallFiles() {
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = 4 * 1024 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallFiles() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(TempStorage, ACriterionsSortsCountInItsMemoryBound) {
  auto c = zdb::erp::openMemory("ana");
  // Only the memory bound is to stop it, however slow or busy the machine: no time limit.
  c->setTimeLimit(zdb::StatementUse::Interactive, 0);
  const SmallFiles small;
  for (int kind = 0; kind < int(std::size(kKeptAside)); ++kind) {
    SCOPED_TRACE(kKeptAside[kind].toStdString());
    // 40 MB kept aside: within the bound, and none of it on disk.
    const Outcome within = run(*c, statement(kind, "10000"), zdb::StatementUse::Interactive);
    EXPECT_EQ(within.code, 0) << within.message.toStdString();
    EXPECT_EQ(within.value.toInt(), 10000);
    // Without end: its memory stops it.
    QElapsedTimer t;
    t.start();
    const Outcome endless = run(*c, statement(kind), zdb::StatementUse::Interactive);
    EXPECT_LT(t.elapsed(), 3 * 60000);
    ASSERT_EQ(endless.code, 1652) << endless.message.toStdString();
    EXPECT_TRUE(
        endless.message.contains("in tablespace TEMP (an interactive statement may use "
                                 "256 MB)"))
        << endless.message.toStdString();
    EXPECT_EQ(zdb::erp::inPortuguese(endless.message),
              "ORA-01652: não é possível estender o segmento temporário: a instrução ultrapassou o "
              "limite de 256 MB");
  }
  // The memory it held is given back: the connection sorts again.
  EXPECT_EQ(run(*c, statement(0, "10000"), zdb::StatementUse::Interactive).value.toInt(), 10000);
}

// The system's own statements keep sorting through the temporary folder, where a full disk is a
// full temporary tablespace, not an internal error.
TEST(TempStorage, AFullTemporaryFolderIsAFullTemporaryTablespace) {
  auto c = zdb::erp::openMemory("ana");
  {
    const SmallFiles small;
    for (int kind = 0; kind < int(std::size(kKeptAside)); ++kind) {
      SCOPED_TRACE(kKeptAside[kind].toStdString());
      // Past what the sorter keeps in the page cache (192 MB), so it must write to disk.
      const Outcome full = run(*c, statement(kind, "60000"), zdb::StatementUse::Ordinary);
      ASSERT_EQ(full.code, 1652) << full.message.toStdString();
      EXPECT_TRUE(full.message.contains(QRegularExpression(
          "^ORA-01652: unable to extend temp segment by \\d+ in tablespace TEMP$")))
          << full.message.toStdString();
      EXPECT_TRUE(zdb::erp::inPortuguese(full.message)
                      .contains(QRegularExpression("^ORA-01652: não é possível estender o segmento "
                                                   "temporário em \\d+ no tablespace TEMP$")))
          << zdb::erp::inPortuguese(full.message).toStdString();
    }
  }
  EXPECT_EQ(run(*c, statement(0, "40"), zdb::StatementUse::Ordinary).value.toInt(), 40);
}

}  // namespace
