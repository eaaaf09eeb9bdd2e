// Two desktops on one database folder: another process reading never fails a save; two
// writers still meet ORA-00054.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "zdb/Connection.h"

namespace {

const QString kEndless =
    "(with recursive r(n) as (select 1 from dual union all select n + 1 from r) select n from r)";

// zdb-sql running one statement for `seconds`, cancelled then.
void startFor(QProcess& p, const QString& dir, int seconds, const QString& sql) {
  p.start(QStringLiteral(ZDB_SQL), {dir, "--timeout", QString::number(seconds), sql});
  ASSERT_TRUE(p.waitForStarted());
  QThread::msleep(1500);  // at work by now
  ASSERT_EQ(p.state(), QProcess::Running);
}

int rowsOf(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

TEST(LockWait, ASaveWaitsForAnotherProcesssReaderToEnd) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::Connection::open(dir, true);
  QProcess reader;
  startFor(reader, dir, 7, "select count(*) from zelta_ven.equipe_venda e, " + kEndless);
  auto c = zdb::Connection::open(dir);
  QElapsedTimer t;
  t.start();
  c->beginTransaction();
  c->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (900, '900', 'NOVA')");
  EXPECT_NO_THROW(c->commit());
  EXPECT_GT(t.elapsed(), 3000);  // the reader was there
  reader.waitForFinished(30000);
  EXPECT_TRUE(reader.readAllStandardError().startsWith("ORA-01013"));
  EXPECT_EQ(rowsOf(QDir(dir).filePath("zelta_ven.db"),
                   "select count(*) from equipe_venda where id_equipe_venda = 900"),
            1);
}

TEST(LockWait, TwoWritersStillMeetTheBusyError) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::Connection::open(dir, true);
  QProcess writer;
  startFor(writer, dir, 8,
           "insert into zelta.zelta_session (name, n_value) select 'x', n from " + kEndless);
  auto c = zdb::Connection::open(dir);
  QElapsedTimer t;
  t.start();
  try {
    c->beginTransaction();
    ADD_FAILURE() << "locked";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 54) << e.message().toStdString();
  }
  EXPECT_GE(t.elapsed(), zdb::kWriterLockWaitMs - 500);
  EXPECT_LT(t.elapsed(), zdb::kWriterLockWaitMs + 2500);
  EXPECT_FALSE(c->inTransaction());
  writer.waitForFinished(30000);
}

}  // namespace
