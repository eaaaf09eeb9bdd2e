// A database folder shared by processes: its files, and blocks that write several schemas.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

bool usable(const QString& dir) {
  auto c = zdb::Connection::open(dir);
  return c->scalar("select count(*) from zelta_ven.equipe_venda").toInt() == 0 &&
         c->scalar("select count(*) from zelta.erro_traducao").toInt() > 0;
}

// A creation stopped half-way (killed, out of disk) never leaves a folder that passes for a
// database: a second creation builds it again and it opens.
TEST(DatabaseFolder, AnInterruptedCreationIsBuiltAgain) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  const QString files[] = {"main.db",      "zelta.db",    "zelta_ven.db", "zelta_fin.db",
                           "zelta_fis.db", "zelta_rh.db", "zelta_mat.db"};

  // As an engine that built in place left it: every file there, none holding a table.
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const QString& f : files) {
    QFile file(QDir(dir).filePath(f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  try {
    zdb::Connection::open(dir);
    ADD_FAILURE() << "opened a database that was never completed";
  } catch (const zdb::Error& e) {
    EXPECT_TRUE(e.message().contains("never completed")) << e.message().toStdString();
  }
  zdb::erp::createDatabase(dir);
  EXPECT_TRUE(usable(dir));

  // Left half-built beside the folder.
  ASSERT_TRUE(QDir(dir).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(dir + ".zdb-creating"));
  QFile junk(QDir(dir + ".zdb-creating").filePath("main.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a database");
  junk.close();
  zdb::Connection::open(dir, true);
  EXPECT_TRUE(usable(dir));
  EXPECT_FALSE(QFileInfo::exists(dir + ".zdb-creating"));

  // The console killed at any moment of a creation: the folder is a whole database or none.
  for (int delay : {0, 30, 60, 120, 250, 500}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(QDir(dir).removeRecursively());
    QProcess p;
    p.start(QStringLiteral(ZDB_SQL), {dir, "--create"});
    ASSERT_TRUE(p.waitForStarted());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    p.kill();
    p.waitForFinished();
    if (QFileInfo::exists(QDir(dir).filePath("main.db"))) {
      EXPECT_TRUE(usable(dir));
    }
    zdb::Connection::open(dir, true);
    EXPECT_TRUE(usable(dir));
  }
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
          "BEGIN insert into zelta.zelta_session (name, n_value) values ('1', 1); "
          "insert into zelta_fin.cliente (codigo_cliente) values (1); END;");
    } catch (const zdb::Error& e) {
      blockError = e.message();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QString secondError;
  try {
    second->execute("insert into zelta.zelta_session (name, n_value) values ('2', 2)");
    second->commit();
  } catch (const zdb::Error& e) {
    secondError = e.message();
    second->rollback();
  }
  block.join();
  EXPECT_EQ(secondError, QString());
  EXPECT_EQ(blockError, QString());
  EXPECT_EQ(first->scalar("select count(*) from zelta.zelta_session").toInt(), 2);
  EXPECT_EQ(first->scalar("select count(*) from zelta_fin.cliente").toInt(), 2);
}

QStringList superJournals(const QString& dir) {
  return QDir(dir).entryList({"main.db-mj*"}, QDir::Files | QDir::Hidden);
}

// Reads every schema through a plain SQLite connection, which rolls back the journals a kill
// left hot and deletes the super-journals they name.
void readEverySchema(const QString& dir) {
  sqlite3* db = nullptr;
  sqlite3_open(QDir(dir).filePath("main.db").toUtf8().constData(), &db);
  for (const char* s : {"zelta", "zelta_ven", "zelta_fin", "zelta_fis", "zelta_rh", "zelta_mat"}) {
    const QByteArray attach =
        QStringLiteral("ATTACH '%1' AS %2").arg(QDir(dir).filePath(s) + ".db", s).toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, QByteArray("SELECT count(*) FROM ") + s + ".sqlite_schema", nullptr, nullptr,
                 nullptr);
  }
  sqlite3_exec(db, "SELECT count(*) FROM main.sqlite_schema", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Killed in a commit over several schemas, the console may leave a super-journal that no journal
// names; the next open removes it, unless someone is writing then.
TEST(DatabaseFolder, SuperJournalsLeftByAKillAreRemovedOnOpen) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::erp::createDatabase(dir);
  int left = 0;
  for (int run = 0; run < 150 && left == 0; ++run) {
    QByteArray blocks;
    for (int i = 0; i < 3000; ++i)
      blocks +=
          QStringLiteral(
              "BEGIN insert into zelta.zelta_session (name, n_value) values ('%1', 1); insert "
              "into zelta_fin.cliente (codigo_cliente) values (%1); END;\n")
              .arg(run * 10000 + i)
              .toUtf8();
    QFile input(tmp.filePath("blocks.sql"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(blocks);
    input.close();
    QProcess p;
    p.setStandardInputFile(input.fileName());
    p.start(QStringLiteral(ZDB_SQL), {dir});
    ASSERT_TRUE(p.waitForStarted());
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + run * 37 % 500));
    p.kill();
    p.waitForFinished();
    readEverySchema(dir);
    left = int(superJournals(dir).size());
  }
  ASSERT_GT(left, 0) << "no kill landed in a commit";

  // Kept while another connection writes: its commit may be under way.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QDir(dir).filePath("zelta.db").toUtf8().constData(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  zdb::Connection::open(dir);
  EXPECT_EQ(superJournals(dir).size(), left);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  auto c = zdb::Connection::open(dir);
  EXPECT_EQ(superJournals(dir), QStringList());
  EXPECT_GT(c->scalar("select count(*) from zelta.zelta_session").toInt(), 0);
}

// Made before the engine's own statics, the connection closes after them at exit (under the
// sanitizers a use of a freed registry stops the program).
TEST(DatabaseFolder, AConnectionHeldByAStaticClosesAtExit) {
  static std::unique_ptr<zdb::Connection> held;
  held = zdb::erp::openMemory("ana");
  EXPECT_EQ(zdb::Connection::fromHandle(held->handle()), held.get());
}

}  // namespace

// A transaction that locks schemas as it writes them holds only the one it wrote: another
// process writes a second schema meanwhile, and both writes are kept.
TEST(DatabaseFolder, TransactionLockingAsWrittenHoldsOnlyWhatItWrote) {
  QTemporaryDir dir;
  zdb::erp::createDatabase(dir.path());
  auto first = zdb::Connection::open(dir.path());
  auto second = zdb::Connection::open(dir.path());
  first->beginTransaction(zdb::Connection::Locks::AsWritten);
  first->execute("insert into zelta.zelta_session (name, n_value) values ('1', 1)");
  EXPECT_NO_THROW(second->execute("insert into zelta_fin.cliente (codigo_cliente) values (2)"));
  first->commit();
  EXPECT_EQ(second->scalar("select count(*) from zelta.zelta_session").toInt(), 1);
  EXPECT_EQ(second->scalar("select count(*) from zelta_fin.cliente").toInt(), 1);
}
