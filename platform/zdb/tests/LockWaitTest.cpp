// Two desktops on one database folder: another process reading never keeps a save waiting;
// two writers still meet ORA-00054.
#include <gtest/gtest.h>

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

// A reader in another process holding its snapshot (sqlite3's shell inside a transaction, which
// says when it holds it): a save over two schemas commits at once, the reader still reads what
// it began with and, once it reads anew, the whole commit.
TEST(LockWait, ASaveBesideAnotherProcesssReaderCommitsAtOnce) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::Connection::open(dir, true);
  QProcess reader;
  reader.start("sqlite3", {"-batch", QDir(dir).filePath("main.db")});
  ASSERT_TRUE(reader.waitForStarted());
  reader.write("BEGIN; SELECT count(*) FROM equipe_venda; SELECT 'holding';\n");
  QByteArray said;
  while (!said.contains("holding")) {
    ASSERT_TRUE(reader.waitForReadyRead(30000)) << said.toStdString();
    said += reader.readAllStandardOutput();
  }
  auto c = zdb::Connection::open(dir);
  c->beginTransaction();
  c->execute(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (900, '900', 'NOVA')");
  c->execute("insert into zelta_fin.cliente (codigo_cliente) values (900)");
  EXPECT_NO_THROW(c->commit());
  reader.write(
      "SELECT 'before', (SELECT count(*) FROM equipe_venda WHERE id_equipe_venda = 900) + "
      "(SELECT count(*) FROM cliente WHERE codigo_cliente = 900);\n"
      "COMMIT;\n"
      "SELECT 'after', (SELECT count(*) FROM equipe_venda WHERE id_equipe_venda = 900) + "
      "(SELECT count(*) FROM cliente WHERE codigo_cliente = 900);\n");
  reader.closeWriteChannel();
  ASSERT_TRUE(reader.waitForFinished(30000));
  said += reader.readAllStandardOutput();
  EXPECT_TRUE(said.contains("before|0")) << said.toStdString();
  EXPECT_TRUE(said.contains("after|2")) << said.toStdString();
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
