// Two desktops on one database folder: another process reading never fails a save; two
// writers still meet ORA-00054.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "zdb/Connection.h"

namespace {

// Another desktop holding a reader's or a writer's lock (zdb-lock-holder), for `ms`
// milliseconds or until its standard input is closed; back once it says it holds it.
void startHolding(QProcess& p, const QString& dir, const char* lock, int ms = 0) {
  p.start(QStringLiteral(ZDB_LOCK_HOLDER), {dir, lock, QString::number(ms)});
  ASSERT_TRUE(p.waitForStarted());
  while (!p.canReadLine() && p.waitForReadyRead(30000)) {
  }
  ASSERT_EQ(p.readLine(), "held\n") << p.readAllStandardError().toStdString();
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
  startHolding(reader, dir, "read", 3000);
  auto c = zdb::Connection::open(dir);
  c->beginTransaction();
  c->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (900, '900', 'NOVA')");
  EXPECT_NO_THROW(c->commit());
  // The reader said it let go before the save went through.
  reader.waitForReadyRead(0);
  EXPECT_EQ(reader.readLine(), "released\n");
  EXPECT_TRUE(reader.waitForFinished(30000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  EXPECT_EQ(rowsOf(QDir(dir).filePath("zelta_ven.db"),
                   "select count(*) from equipe_venda where id_equipe_venda = 900"),
            1);
}

TEST(LockWait, TwoWritersStillMeetTheBusyError) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::Connection::open(dir, true);
  QProcess writer;
  startHolding(writer, dir, "write");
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
  EXPECT_LT(t.elapsed(), 3 * zdb::kWriterLockWaitMs);  // a hang guard
  EXPECT_FALSE(c->inTransaction());
  writer.closeWriteChannel();
  EXPECT_TRUE(writer.waitForFinished(30000));
  EXPECT_EQ(writer.readAll(), "released\n");
  // Once the other writer is gone, the lock is this one's.
  EXPECT_NO_THROW(c->beginTransaction());
  c->rollback();
}

}  // namespace
