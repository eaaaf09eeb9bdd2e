// A database folder shared by processes: its files, and blocks that write several schemas.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "testsupport/FullDisk.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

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

// A folder as an earlier version made it: main.db beside a file per schema, attached, the
// seed's tables in their schemas' files (each section of the seed, under its schema's heading,
// made in that schema's file), the key lists a table of ZELTA's file.
void makeEarlierLayout(const QString& dir, const QString& more = QString()) {
  ASSERT_TRUE(QDir().mkpath(dir));
  QFile seedFile(QStringLiteral(ZDB_SEED_SQL));
  ASSERT_TRUE(seedFile.open(QIODevice::ReadOnly));
  const QString seed = QString::fromUtf8(seedFile.readAll());
  static const QRegularExpression heading(QStringLiteral("^-- (ZELTA\\w*) -{3,}$"),
                                          QRegularExpression::MultilineOption);
  qsizetype from = 0;
  QString file = QStringLiteral("main");
  for (auto it = heading.globalMatch(seed);;) {
    const QRegularExpressionMatch m = it.hasNext() ? it.next() : QRegularExpressionMatch();
    const qsizetype to = m.hasMatch() ? m.capturedStart() : seed.size();
    sqlite3* section = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir).filePath(file + ".db").toUtf8().constData(), &section),
              SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(section, seed.mid(from, to - from).toUtf8().constData(), nullptr,
                           nullptr, &err),
              SQLITE_OK)
        << file.toStdString() << ": " << err;
    sqlite3_free(err);
    sqlite3_close(section);
    if (!m.hasMatch()) break;
    from = m.capturedStart();
    file = m.captured(1).toLower();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QDir(dir).filePath("main.db").toUtf8().constData(), &db), SQLITE_OK);
  for (const char* s : {"zelta", "zelta_ven", "zelta_fin", "zelta_fis", "zelta_rh", "zelta_mat"})
    ASSERT_EQ(sqlite3_exec(db,
                           QStringLiteral("ATTACH '%1' AS %2")
                               .arg(QDir(dir).filePath(s) + ".db", s)
                               .toUtf8()
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  const QByteArray script =
      "CREATE TABLE zelta.CLAUSULA_IN (CHAVE INTEGER NOT NULL, NUMERO REAL, DATA DATE, "
      "CARACTER VARCHAR2(4000));\n"
      "INSERT INTO zelta.CLAUSULA_IN (CHAVE, CARACTER) VALUES (10, '10');\n"
      "INSERT INTO zelta_ven.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) "
      "VALUES (1, 10, 'EQUIPE SUL');\n"
      "INSERT INTO zelta_ven.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA_MEMBRO, ID_EQUIPE_VENDA, "
      "CODIGO_REPRESENTANTE) VALUES (1, 1, 101);\n"
      "INSERT INTO zelta_fin.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (7, 'AÇOUGUE');\n" +
      more.toUtf8();
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, &err), SQLITE_OK) << err;
  sqlite3_free(err);
  sqlite3_close(db);
}

QString sqlite3Shell(const QString& file, const QString& sql) {
  QProcess p;
  p.start("sqlite3", {"-batch", file, sql});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Opened by this version, the folder becomes one file holding every row a clerk stored; the
// earlier files are kept aside as they were, and a session's key lists are its own.
TEST(DatabaseFolder, AFolderOfTheEarlierLayoutIsConvertedWhole) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  makeEarlierLayout(dir);
  {
    auto c = zdb::Connection::open(dir);
    EXPECT_EQ(c->scalar("select descricao from zelta_ven.equipe_venda where "
                        "codigo_equipe_venda = 10"),
              QVariant("EQUIPE SUL"));
    EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda_membro").toInt(), 1);
    EXPECT_EQ(c->scalar("select razao_social from zelta_fin.cliente where codigo_cliente = 7"),
              QVariant("AÇOUGUE"));
    EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 0);
    // The seed's keys hold in the new file too.
    EXPECT_THROW(c->execute("insert into zelta_ven.equipe_venda_membro (id_equipe_venda_membro, "
                            "id_equipe_venda, codigo_representante) values (2, 99, 101)"),
                 zdb::Error);
  }
  const QString main = QDir(dir).filePath("main.db");
  EXPECT_EQ(sqlite3Shell(main, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(sqlite3Shell(main, "select count(*) from equipe_venda"), "1");
  const QString kept = QDir(dir).filePath("attached-files-layout");
  for (const char* s : {"zelta", "zelta_ven", "zelta_fin", "zelta_fis", "zelta_rh", "zelta_mat"}) {
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(s) + ".db")) << s;
    EXPECT_TRUE(QFileInfo::exists(QDir(kept).filePath(s) + ".db")) << s;
  }
  EXPECT_EQ(sqlite3Shell(QDir(kept).filePath("zelta_ven.db"), "select count(*) from equipe_venda"),
            "1");

  // Stopped after its rename, a schema file still in the folder: the next open sets it aside.
  ASSERT_TRUE(QFile::copy(QDir(kept).filePath("zelta_fin.db"), QDir(dir).filePath("zelta_fin.db")));
  auto c = zdb::Connection::open(dir);
  EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath("zelta_fin.db")));
  EXPECT_EQ(c->scalar("select count(*) from zelta_fin.cliente").toInt(), 1);
}

// What the conversion cannot carry whole is refused by name, the folder left as it was.
TEST(DatabaseFolder, AnEarlierFolderThatCannotBeConvertedIsLeftAsItWas) {
  struct Case {
    const char* what;
    const char* more;
    const char* removed;  // a schema file taken away
    const char* says;
  };
  const Case cases[] = {
      {"a schema file missing", "", "zelta_fin.db", "ZELTA_FIN"},
      {"a column this version does not have", "ALTER TABLE zelta_fin.CLIENTE ADD COLUMN APELIDO;",
       nullptr, "APELIDO"},
      {"a table in two schemas", "CREATE TABLE zelta_mat.CLIENTE (X);", nullptr, "CLIENTE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("erp");
    makeEarlierLayout(dir, QString::fromUtf8(k.more));
    if (k.removed) {
      ASSERT_TRUE(QFile::remove(QDir(dir).filePath(k.removed)));
    }
    try {
      zdb::Connection::open(dir);
      ADD_FAILURE() << "opened";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 3114);
      EXPECT_TRUE(e.message().contains(k.says)) << e.message().toStdString();
    }
    EXPECT_EQ(sqlite3Shell(QDir(dir).filePath("main.db"), "PRAGMA user_version"), "0");
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath("attached-files-layout")));
    if (!k.removed) {
      EXPECT_EQ(sqlite3Shell(QDir(dir).filePath("zelta_fin.db"), "select count(*) from cliente"),
                "1");
    }
  }
}

// Killed at any moment of a run of commits over two schemas, every commit is whole: each
// block's two rows are both there or neither, and the file checks whole.
TEST(DatabaseFolder, AKillDuringCommitsLeavesEveryCommitWhole) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  zdb::erp::createDatabase(dir);
  auto watcher = zdb::Connection::open(dir);
  const auto blocks = [&] {
    return watcher->scalar("select count(*) from zelta_fin.cliente").toInt();
  };
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
      text += QStringLiteral(
                  "BEGIN insert into zelta.zelta_session (name, n_value) values ('b', %1); "
                  "insert into zelta_fin.cliente (codigo_cliente) values (%1); END;\n")
                  .arg(run * 10000 + i)
                  .toUtf8();
    QFile input(tmp.filePath("blocks.sql"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(text);
    input.close();
    const int before = blocks();
    QProcess p;
    p.setStandardInputFile(input.fileName());
    p.start(QStringLiteral(ZDB_SQL), {dir});
    ASSERT_TRUE(p.waitForStarted());
    // Killed once it commits: a few blocks in, at a different one each run.
    while (blocks() < before + 1 + run * 7 && p.state() == QProcess::Running)
      p.waitForFinished(1);
    p.kill();
    p.waitForFinished();
    EXPECT_EQ(sqlite3Shell(QDir(dir).filePath("main.db"), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(watcher->scalar("select count(*) from zelta.zelta_session where name = 'b'").toInt(),
              blocks());
  }
  EXPECT_GT(blocks(), 0);
}

// A disk that fills under an open database is told as the server tells a write it could not
// make, naming the file: a sequence's next value as well as a save, never as a missing
// sequence or an internal error; the save refused is not in the file, and the session goes on.
TEST(DatabaseFolder, AFullDiskIsToldAsAFailedWrite) {
  testsupport::FullDisk disk(2048);
  if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const QString dir = disk.filePath("erp");
  zdb::erp::createDatabase(dir);
  auto c = zdb::Connection::open(dir);
  c->scalar("select zelta_ven.sq_equipe_venda_usuario.nextval from dual");
  disk.fill();
  const auto failure = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const zdb::Error& e) {
      return e.message();
    }
    return QString();
  };
  const QString sequence =
      failure([&] { c->scalar("select zelta_ven.sq_equipe_venda_usuario.nextval from dual"); });
  EXPECT_EQ(sequence,
            "ORA-01114: IO error writing block to file sequences.db (no space left on "
            "device)");
  EXPECT_EQ(zdb::erp::inPortuguese(sequence),
            "ORA-01114: erro de E/S ao gravar o bloco no arquivo sequences.db (não há espaço livre "
            "no disco)");
  const QString save = failure([&] {
    c->beginTransaction();
    c->execute(
        "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, "
        "descricao) values (1, 1, 'EQUIPE CHEIA')");
    c->commit();
  });
  EXPECT_EQ(save, "ORA-01114: IO error writing block to file main.db (no space left on device)");
  if (c->inTransaction()) c->rollback();
  EXPECT_EQ(sqlite3Shell(QDir(dir).filePath("main.db"), "select count(*) from equipe_venda"), "0");
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda").toInt(), 0);
}

// Made before the engine's own statics, the connection closes after them at exit (under the
// sanitizers a use of a freed registry stops the program).
TEST(DatabaseFolder, AConnectionHeldByAStaticClosesAtExit) {
  static std::unique_ptr<zdb::Connection> held;
  held = zdb::erp::openMemory("ana");
  EXPECT_EQ(zdb::Connection::fromHandle(held->handle()), held.get());
}

// A folder of one file made by an earlier build, the seed's table or column missing from it:
// opened, it gains them (a table with the seed's rows) and keeps its own rows; one it cannot
// bring up to date is refused naming what differs, all of it left as it was.
TEST(DatabaseFolder, AnOlderFolderGainsWhatTheSeedHas) {
  const struct {
    const char* what;
    const char* older;    // what the earlier build's folder lacked or held
    const char* refused;  // what the refusal names; nullptr: it opens
  } cases[] = {
      {"columns",
       "ALTER TABLE equipe_venda DROP COLUMN id_grupo_regiao_venda; ALTER TABLE frete_ctrc DROP "
       "COLUMN codigo_natureza_operacao;",
       nullptr},
      {"a table and its rows", "DROP TABLE dual;", nullptr},
      // The folder's own choice, left as it is.
      {"a view in a table's place",
       "DROP TABLE conta_corrente_agente; CREATE VIEW conta_corrente_agente AS SELECT 1 AS x;",
       nullptr},
      {"a unique index its rows break",
       "DROP INDEX uk_equipe_venda_codigo; INSERT INTO equipe_venda (id_equipe_venda, "
       "codigo_equipe_venda, descricao) VALUES (2, 10, 'EQUIPE NORTE');",
       "UK_EQUIPE_VENDA_CODIGO"},
      {"a key column",
       "DROP TABLE dual; DROP TABLE pkg_zelta_parametro; CREATE TABLE pkg_zelta_parametro "
       "(valor REAL);",
       "NOME of ZELTA.PKG_ZELTA_PARAMETRO"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("erp");
    zdb::erp::createDatabase(dir);
    const QString main = QDir(dir).filePath("main.db");
    const QString schema = "select count(*) from sqlite_schema";
    // An earlier build left no seed's fingerprint in the header.
    sqlite3Shell(main,
                 QStringLiteral("INSERT INTO equipe_venda (id_equipe_venda, codigo_equipe_venda, "
                                "descricao) VALUES (1, 10, 'EQUIPE SUL'); PRAGMA application_id "
                                "= 0; %1")
                     .arg(QLatin1String(k.older)));
    const QString before = sqlite3Shell(main, schema);
    try {
      auto c = zdb::Connection::open(dir);
      if (k.refused) ADD_FAILURE() << "opened";
      EXPECT_EQ(c->scalar("select descricao from zelta_ven.equipe_venda where "
                          "codigo_equipe_venda = 10"),
                QVariant("EQUIPE SUL"));
      EXPECT_EQ(c->scalar("select dummy from dual"), QVariant("X"));
      c->execute(
          "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, "
          "id_grupo_regiao_venda) values (2, 20, 'EQUIPE NORTE', 3)");
      EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda").toInt(), 2);
      // Declared as the seed declares it (the line before it ends in a comment).
      EXPECT_EQ(sqlite3Shell(main,
                             "select type from pragma_table_info('frete_ctrc') where name = "
                             "'CODIGO_NATUREZA_OPERACAO'"),
                "VARCHAR2(10)");
    } catch (const zdb::Error& e) {
      if (!k.refused) {
        ADD_FAILURE() << e.message().toStdString();
        continue;
      }
      EXPECT_EQ(e.code(), 3114);
      EXPECT_TRUE(e.message().contains(k.refused)) << e.message().toStdString();
      EXPECT_EQ(sqlite3Shell(main, schema), before);
    }
  }
}

// The immutable flag of a file (chattr +i) while it lives.
class Immutable {
 public:
  explicit Immutable(const QString& file) : file_(QFile::encodeName(file)) {}
  ~Immutable() {
    if (set_) flag(false);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  // False, errno set, where the file system or the user cannot set it.
  bool set() { return set_ = flag(true); }

 private:
  bool flag(bool on) {
    const int fd = ::open(file_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
  }
  QByteArray file_;
  bool set_ = false;
};

// A database file the system will not have written (immutable; for a user other than root,
// read-only) is told as a write the disk refused, naming the file and why: a sequence's next
// value as well as a save, never an internal error or a missing sequence.
TEST(DatabaseFolder, AFileThatMayNotBeWrittenIsToldByItsReason) {
  const bool root = ::geteuid() == 0;
  const QString why = root ? "the file is immutable" : "permission denied";
  for (const char* file : {"sequences.db", "main.db"}) {
    SCOPED_TRACE(file);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("erp");
    zdb::erp::createDatabase(dir);
    const QString path = QDir(dir).filePath(file);
    Immutable immutable(path);
    if (root && !immutable.set())
      GTEST_SKIP() << "the immutable flag cannot be set here: " << std::strerror(errno);
    if (!root) {
      ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    }
    const auto failure = [](const std::function<void()>& f) {
      try {
        f();
      } catch (const zdb::Error& e) {
        return e.message();
      }
      return QString();
    };
    std::unique_ptr<zdb::Connection> c;
    const QString opened = failure([&] { c = zdb::Connection::open(dir); });
    const QString expected =
        QStringLiteral("ORA-01114: IO error writing block to file %1 (%2)").arg(file, why);
    if (!c) {
      // main.db may not even be opened for writing: the open says so.
      EXPECT_EQ(opened, expected);
      continue;
    }
    EXPECT_EQ(opened, QString());
    const QString sequence =
        failure([&] { c->scalar("select zelta_ven.sq_equipe_venda_usuario.nextval from dual"); });
    const QString save = failure([&] {
      c->execute(
          "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, "
          "descricao) values (1, 1, 'EQUIPE')");
    });
    EXPECT_EQ(QString(file) == "sequences.db" ? sequence : save, expected);
    EXPECT_EQ(QString(file) == "sequences.db" ? save : sequence, QString());
    EXPECT_TRUE(zdb::erp::inPortuguese(expected).startsWith(
        QStringLiteral("ORA-01114: erro de E/S ao gravar o bloco no arquivo %1 (").arg(file)));
    if (!root) {
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
  }
}

// A disk with no more than a few kilobytes left: the database opens and reads, or the open
// says the disk is full, never an internal error.
TEST(DatabaseFolder, AFewKilobytesLeftAreToldAsAFullDisk) {
  for (int left : {0, 4, 8}) {
    SCOPED_TRACE(left);
    testsupport::FullDisk disk(2048);
    if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString dir = disk.filePath("erp");
    zdb::erp::createDatabase(dir);
    disk.fill(left);
    try {
      auto c = zdb::Connection::open(dir);
      EXPECT_EQ(c->scalar("select count(*) from zelta.zelta_session").toInt(), 0);
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 1114) << e.message().toStdString();
      EXPECT_TRUE(e.message().endsWith("(no space left on device)")) << e.message().toStdString();
    }
  }
}

}  // namespace
