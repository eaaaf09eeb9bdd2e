// A database folder shared by processes: its files, and blocks that write several schemas.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

TEST(DatabaseFolder, AMissingSchemaFileIsRefusedNotRecreated) {
  QTemporaryDir dir;
  zdb::erp::createDatabase(dir.path());
  {
    auto c = zdb::Connection::open(dir.path());
    c->execute("insert into zelta_fin.cliente (codigo_cliente) values (1)");
  }
  const QString fin = QDir(dir.path()).filePath("zelta_fin.db");
  ASSERT_TRUE(QFile::rename(fin, fin + ".bak"));
  try {
    zdb::Connection::open(dir.path());
    ADD_FAILURE() << "opened without zelta_fin.db";
  } catch (const zdb::Error& e) {
    EXPECT_TRUE(e.message().contains("ZELTA_FIN")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(fin));
  ASSERT_TRUE(QFile::rename(fin + ".bak", fin));
  auto c = zdb::Connection::open(dir.path());
  EXPECT_EQ(c->scalar("select count(*) from zelta_fin.cliente").toInt(), 1);
}

// One process holds schema B and then wants A; a block of the other writes A, then B. Taken
// as the block goes, each would hold one and wait 5 s for the other (ORA-00054); taken up
// front, the block waits for B before it holds A, and both finish.
TEST(DatabaseFolder, BlocksWritingTwoSchemasDoNotDeadlock) {
  QTemporaryDir dir;
  zdb::erp::createDatabase(dir.path());
  auto first = zdb::Connection::open(dir.path());
  auto second = zdb::Connection::open(dir.path());
  second->beginTransaction();
  second->execute("insert into zelta_fin.cliente (codigo_cliente) values (2)");

  QString blockError;
  std::thread block([&] {
    try {
      first->execute(
          "BEGIN insert into zelta.clausula_in (chave, numero) values (1, 1); "
          "insert into zelta_fin.cliente (codigo_cliente) values (1); END;");
    } catch (const zdb::Error& e) {
      blockError = e.message();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QString secondError;
  try {
    second->execute("insert into zelta.clausula_in (chave, numero) values (2, 2)");
    second->commit();
  } catch (const zdb::Error& e) {
    secondError = e.message();
    second->rollback();
  }
  block.join();
  EXPECT_EQ(secondError, QString());
  EXPECT_EQ(blockError, QString());
  EXPECT_EQ(first->scalar("select count(*) from zelta.clausula_in").toInt(), 2);
  EXPECT_EQ(first->scalar("select count(*) from zelta_fin.cliente").toInt(), 2);
}

// Made before the engine's own statics, the connection closes after them at exit (under the
// sanitizers a use of a freed registry stops the program).
TEST(DatabaseFolder, AConnectionHeldByAStaticClosesAtExit) {
  static std::unique_ptr<zdb::Connection> held;
  held = zdb::erp::openMemory("ana");
  EXPECT_EQ(zdb::Connection::fromHandle(held->handle()), held.get());
}

}  // namespace
