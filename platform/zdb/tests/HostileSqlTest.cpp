// Statements meant to break the engine get a server error, never a crash or a way around it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "ErrorCode.h"
#include "testsupport/CostlySql.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdb::Connection;
using zdbtest::errorCode;

TEST(HostileSql, MalformedOrHugeStatementsAreRefused) {
  const struct {
    QString sql;
    int code;
    int limitMs = 1000;
  } cases[] = {
      {"SELECT 1 FROM dual UNION", 936},
      {"SELECT 1 FROM dual UNION ALL", 936},
      {"SELECT 1 FROM dual MINUS", 936},
      {"SELECT 1 FROM dual INTERSECT", 936},
      {"SELECT 1 FROM dual UNION UNION SELECT 2 FROM dual", 936},
      {"SELECT (SELECT 1 FROM dual UNION) FROM dual", 936},
      {"SELECT " + QString(15000, '(') + "1" + QString(15000, ')') + " FROM dual", 3001},
      {"SELECT " + QString("CASE WHEN 1=1 THEN ").repeated(5000) + "1" +
           QString(" END").repeated(5000) + " FROM dual",
       3001},
      {"SELECT LPAD('x', 1e12) FROM dual", 1489},
      {"SELECT RPAD('x', 4001, 'y') FROM dual", 1489},
      {"SELECT LPAD('x', 1e300) FROM dual", 1489},
      {"SELECT " + QString("LPAD('x', 4000)").repeated(2).replace(")L", ") || L") + " FROM dual",
       1489},
      {"SELECT REPLACE(LPAD('x', 4000, 'x'), 'x', 'xx') FROM dual", 1489},
      // SQLite's own functions, with which gigabytes were made, are none of the server's.
      {"SELECT hex(zeroblob(400000000)) FROM dual", 904},
      // What SQLite reads as quotes, parameters or the end of the text.
      {"SELECT `a'` FROM dual", 911},
      {"SELECT [a'] FROM dual", 911},
      {"SELECT ?1 FROM dual", 911},
      {"SELECT @a(') FROM dual", 911},
      {"SELECT $a FROM dual", 911},
      {QStringLiteral("SELECT 1 FROM dual") + QChar(0) + " junk", 911},
      {QStringLiteral("SELECT 'a") + QChar(0) + "b' FROM dual", 911},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(80).toStdString());
    QString message;
    EXPECT_EQ(errorCode(*c, k.sql, &message), k.code) << message.toStdString();
  }
  EXPECT_EQ(c->scalar("SELECT LENGTH(LPAD('x', 4000)) FROM dual").toInt(), 4000);
  EXPECT_EQ(c->scalar("SELECT 1 FROM dual UNION SELECT 1 FROM dual").toInt(), 1);
}

TEST(HostileSql, WhatTheServerDoesNotHaveIsOutOfReach) {
  QTemporaryDir dir;
  const QString outside = dir.filePath("outra.db");
  const QString refused[] = {
      "ATTACH DATABASE '" + outside + "' AS outra",
      "DETACH DATABASE zelta",
      "VACUUM INTO '" + outside + "'",
      "PRAGMA writable_schema = ON",
      "SELECT * FROM pragma_table_info('CLAUSULA_IN')",
      "CREATE VIRTUAL TABLE zelta.busca USING fts4(texto)",
      "SELECT fts3_tokenizer('simple', x'0000000000000000') FROM dual",
      "SELECT fts3_tokenizer('simple') FROM dual",
      "SELECT * FROM dbstat",
      "SELECT load_extension('/tmp/x.so') FROM dual",
  };
  auto c = zdb::erp::openMemory("ana");
  for (const QString& sql : refused) {
    SCOPED_TRACE(sql.toStdString());
    QString message;
    const int code = errorCode(*c, sql, &message);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(message.startsWith("ORA-")) << message.toStdString();
  }
  EXPECT_FALSE(QFile::exists(outside));
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 0);
  // The schemas the engine attached stay reachable.
  c->execute("insert into zelta.clausula_in (chave, numero) values (1, 2)");
  EXPECT_EQ(c->scalar("select numero from zelta.clausula_in").toInt(), 2);
}

// SQLite ends a text at a NUL: the rest would be dropped without a word.
TEST(HostileSql, ANulByteNeverEndsATextEarly) {
  auto c = zdb::erp::openMemory("ana");
  c->execute("insert into zelta.clausula_in (chave, numero) values (1, 1)");
  c->execute("insert into zelta.clausula_in (chave, numero) values (2, 2)");
  const QString nul(QChar(0));
  const std::function<void()> uses[] = {
      [&] { c->execute("DELETE FROM zelta.clausula_in WHERE chave >= 1" + nul + "AND chave = 2"); },
      [&] { c->execute("DELETE zelta.clausula_in WHERE chave = 1 -- x" + nul + " OR 1 = 1"); },
      [&] { c->executeScript("DELETE FROM clausula_in WHERE chave >= 1" + nul + "AND 0"); },
      [&] { c->savepoint("a" + nul + "b"); },
      [&] { zdb::Connection::open("/tmp/zdb" + nul + "x", true); },
  };
  for (const auto& use : uses) {
    try {
      use();
      ADD_FAILURE() << "accepted";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 911) << e.message().toStdString();
    }
  }
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 2);
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in where chave = 2").toInt(), 1);
}

// A text a user typed runs as an interactive statement: it reads, calls pure functions, and
// nothing else, whatever the name it reaches a server object by.
TEST(HostileSql, AnInteractiveStatementOnlyReads) {
  auto c = zdb::erp::openFixture({"teams"}, "ana");
  c->setCompany(1);
  c->executeScript("INSERT INTO INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, CHAVE) VALUES (1, 1)");
  const qint64 sequence = c->nextValue("ZELTA_VEN.SQ_EQUIPE_VENDA");
  // The engine's own names and SQLite's functions are no functions of the server's (ORA-00904);
  // the server's own that write are refused to a criterion.
  const struct {
    const char* sql;
    int code;
  } refused[] = {
      {"SELECT zelta_fis_pkg_inconsistencia_contabil_zera_inconsistencia() FROM dual", 904},
      {"SELECT ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA FROM dual", 1031},
      {"SELECT 1 FROM dual WHERE zelta_pkg_zelta_set_empresa(2) IS NULL", 904},
      {"SELECT Zdb_SetVal('ZELTA_VEN.SQ_EQUIPE_VENDA', 1) FROM dual", 904},
      {"SELECT ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL FROM dual", 1031},
      {"SELECT (SELECT zdb_nextval('ZELTA_VEN.SQ_EQUIPE_VENDA') FROM dual) FROM dual", 904},
      {"SELECT randomblob(8), last_insert_rowid() FROM dual", 904},
      {"SELECT SUBSTRING('abc', 2) FROM dual", 904},
      {"DELETE FROM zelta_fis.inconsistencia_pendente", 1031},
      {"DELETE zelta_fis.inconsistencia_pendente", 1031},
      {"UPDATE zelta_ven.equipe_venda SET descricao = 'x'", 1031},
      {"INSERT INTO zelta.clausula_in (chave, numero) SELECT 1, 1 FROM dual", 1031},
      {"CREATE TABLE zelta.t (a INTEGER)", 1031},
      {"BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(2); END;", 1031},
      {"COMMIT", 1031},
  };
  for (const auto& k : refused) {
    QString message;
    EXPECT_EQ(errorCode(*c, k.sql, &message, zdb::StatementUse::Interactive), k.code)
        << k.sql << ": " << message.toStdString();
  }
  EXPECT_EQ(c->scalar("select count(*) from zelta_fis.inconsistencia_pendente").toInt(), 1);
  EXPECT_EQ(c->company(), QVariant(1));
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in").toInt(), 0);
  EXPECT_EQ(c->nextValue("ZELTA_VEN.SQ_EQUIPE_VENDA"), sequence + 1);

  zdb::Statement reads = c->prepare(
      "SELECT UPPER(NVL(MAX(e.descricao), 'x')) || TO_CHAR(TRUNC(2.7) + ROUND(2.5), 'FM0') "
      "|| ZELTA.PKG_ZELTA.GET_EMPRESA || COUNT(*) FROM zelta_ven.equipe_venda e WHERE "
      "e.id_equipe_venda IN (SELECT m.id_equipe_venda FROM zelta_ven.equipe_venda_membro m) "
      "AND e.descricao LIKE '%' AND SUBSTR(USER, 1, 1) = 'A' AND SYSDATE > TO_DATE('01/01/2000')",
      zdb::StatementUse::Interactive);
  ASSERT_TRUE(reads.step());
  EXPECT_FALSE(reads.value(0).toString().isEmpty());
  // The same calls stay open to the system's own statements.
  c->execute("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(2); END;");
  EXPECT_EQ(c->company(), QVariant(2));
}

// An interactive statement comes back within its limit, whatever it asks for; the system's own
// statements have none unless the connection sets one (the console does).
TEST(HostileSql, StatementsAreCancelledPastTheTimeLimitOfTheirUse) {
  const QString endless =
      "WITH r(n) AS (SELECT 1 FROM dual UNION ALL SELECT n + 1 FROM r) "
      "SELECT max(n) FROM r";
  const QString long_ =
      "WITH r(n) AS (SELECT 1 FROM dual UNION ALL SELECT n + 1 FROM r WHERE n < "
      "300000) SELECT max(n) FROM r";
  const struct {
    zdb::StatementUse use;
    int ordinaryMs, interactiveMs;
    QString sql;
    int code;
  } cases[] = {
      {zdb::StatementUse::Interactive, 0, 300, endless, 1013},
      {zdb::StatementUse::Ordinary, 300, 0, endless, 1013},
      {zdb::StatementUse::Ordinary, 0, 1, long_, 0},
      {zdb::StatementUse::Interactive, 1, 0, long_, 0},
  };
  auto c = zdb::erp::openMemory("ana");
  EXPECT_EQ(c->timeLimit(zdb::StatementUse::Ordinary), 0);
  EXPECT_EQ(c->timeLimit(zdb::StatementUse::Interactive), zdb::kInteractiveTimeLimitMs);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(100).toStdString());
    c->setTimeLimit(zdb::StatementUse::Ordinary, k.ordinaryMs);
    c->setTimeLimit(zdb::StatementUse::Interactive, k.interactiveMs);
    QElapsedTimer t;
    t.start();
    int code = 0;
    QString message;
    try {
      zdb::Statement st = c->prepare(k.sql, k.use);
      st.step();
    } catch (const zdb::Error& e) {
      code = e.code();
      message = e.message();
    }
    EXPECT_EQ(code, k.code) << message.toStdString();
    if (k.code) {
      EXPECT_LT(t.elapsed(), 20000);  // a hang guard only
      EXPECT_TRUE(message.startsWith("ORA-01013: user requested cancel of current operation"))
          << message.toStdString();
    }
  }
  // The connection stays usable, with no limit left behind.
  c->setTimeLimit(zdb::StatementUse::Ordinary, 0);
  EXPECT_EQ(c->scalar(long_).toInt(), 300000);
}

using testsupport::costlySql::kLargeValues;
using testsupport::costlySql::manyCalls;

// Rows without end, or many of them, each calling costly functions on the large text.
QString endless(const QString& where) {
  return "(WITH R(N) AS (SELECT 1 FROM dual UNION ALL SELECT N + 1 FROM R) SELECT N FROM "
         "R, zelta.grande G WHERE " +
         where + ")";
}

// The large text as X of one row.
const QString kLetters = "(SELECT A X, ROWNUM R FROM zelta.grande), dual";

// However costly each step of an interactive statement, it comes back soon after its limit:
// its values are kept small while it runs and the engine's functions look at the clock too. An
// ordinary statement keeps the engine's own limits. Each case can meet one bound only: a case of
// the time limit has no memory bound and work far past its limit on any machine; the others
// have no time limit, so that no machine's speed decides which bound they meet.
TEST(HostileSql, AnInteractiveStatementsLimitHoldsWhateverOneStepCosts) {
  const QString lower = "LENGTH(LOWER(A))";
  const QString sub = "LENGTH(SUBSTR(UPPER(G.A), 2))";
  const QString like =
      "CASE WHEN X LIKE '%" + QString(96, 'a') + "b' || LENGTH(DUMMY) THEN 1 ELSE 0 END";
  QString lengths;
  for (int i = 0; i < 20000; ++i)
    lengths += QStringLiteral("WHEN LENGTH(X) = %1 THEN 1 ").arg(i);
  // A row of 300 large values, all held at once.
  const QString held = "SELECT " + QStringList(300, "UPPER(A)").join(", ") + " FROM zelta.grande";
  constexpr int kHangGuard = 60000;  // no case's work comes near it
  const qint64 kMemory = zdb::kInteractiveMaxMemoryBytes;
  const struct {
    QString sql;
    int code;
    int limitMs = 0;
    qint64 memoryBytes = zdb::kInteractiveMaxMemoryBytes;
  } cases[] = {
      {"SELECT " + manyCalls(lower, 2000) + " FROM zelta.grande", 1013, 200, 0},
      {"SELECT MAX(N) FROM " + endless(sub + " >= 0"), 1013, 1000, 0},
      {"SELECT MAX(N) FROM (SELECT N FROM (SELECT N FROM " + endless(sub + " >= 0") +
           " ORDER BY N DESC) WHERE ROWNUM <= 3)",
       1013, 1000, 0},
      {"SELECT MAX(C) FROM (SELECT COUNT(*) OVER (ORDER BY N DESC) C FROM " +
           endless(sub + " >= 0") + ")",
       1013, 1000, 0},
      {"SELECT " + manyCalls(like, 200) + " FROM " + kLetters, 1013, 200, 0},
      // Values over the interactive limit are refused as they would be read.
      {"SELECT LENGTH(F) FROM zelta.grande", 1706},
      {"SELECT COUNT(*) FROM dual WHERE 'x' LIKE '" + QString(101, '%') + "'", 1706},
      // Many large values in a row, no loop between them: held apart, LENGTH counting the
      // letters every time.
      {held, 4030, 0, kMemory},
      {"SELECT CASE " + lengths + " END FROM " + kLetters, 1013, 200, 0},
      // Nothing times SQLite's own functions the engine writes the server's with: a row holds
      // only so many calls of them.
      {"SELECT CASE " + QStringList(201, "WHEN NULLIF(X, 'b') IS NULL THEN 1").join(' ') +
           " END FROM " + kLetters,
       3001},
      // A search for a long text in a long one costs their lengths, not their product (which
      // would take hours).
      {"SELECT " + manyCalls("INSTR(X, RPAD('a', 3990, 'a') || 'b' || LENGTH(DUMMY))", 100) +
           " FROM " + kLetters,
       0},
  };
  auto c = zdb::erp::openMemory("ana");
  c->executeScript(kLargeValues);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(160).toStdString());
    c->setTimeLimit(zdb::StatementUse::Interactive, k.limitMs);
    c->setInteractiveMemoryLimit(k.memoryBytes);
    QElapsedTimer t;
    int code = 0;
    QString message;
    try {
      zdb::Statement st = c->prepare(k.sql, zdb::StatementUse::Interactive);
      t.start();  // the limit counts from the first step
      while (st.step()) {
      }
    } catch (const zdb::Error& e) {
      code = e.code();
      message = e.message();
    }
    EXPECT_EQ(code, k.code) << message.toStdString();
    if (t.isValid()) {
      EXPECT_LT(t.elapsed(), 3 * (k.limitMs ? k.limitMs : kHangGuard) + 10000);
    }
    if (k.code == 1013) {
      const QString limit = QString::number(k.limitMs / 1000.0);
      EXPECT_TRUE(message.contains("(the statement ran longer than " + limit + " s)"))
          << message.toStdString();
    }
    if (k.code == 3001) {
      EXPECT_TRUE(
          message.contains("(an interactive statement calls SQLite's own functions 200 "
                           "times at most)"))
          << message.toStdString();
    }
    if (k.code == 4030) {
      EXPECT_TRUE(message.contains("(an interactive statement may use 256 MB)"))
          << message.toStdString();
      EXPECT_EQ(zdb::erp::inPortuguese(message),
                "ORA-04030: memória insuficiente no processo: a instrução ultrapassou o limite de "
                "256 MB");
    }
    if (k.code == 1706) {
      EXPECT_TRUE(message.contains("over 2 MB") || message.contains("LIKE pattern over 100 bytes"))
          << message.toStdString();
    }
  }
  // No case held gigabytes on the way.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 1024 * 1024) << "kB";
  // The system's own statements still make values up to the engine's limit, and look at no
  // clock.
  EXPECT_EQ(c->scalar("SELECT LENGTH(F) FROM zelta.grande").toInt(), 3000000);
  EXPECT_EQ(
      c->scalar("SELECT COUNT(*) FROM dual WHERE 'x' LIKE '" + QString(200, '%') + "'").toInt(), 1);
  EXPECT_EQ(c->scalar("SELECT " + manyCalls(lower, 30) + " FROM zelta.grande").toInt(), 1310720);
  EXPECT_EQ(c->scalar("SELECT LENGTH('ação') || LENGTH(12.5) FROM dual"), "44");
}

// SQLite gives up the whole transaction when an allocation fails: a statement over its memory
// while writes are pending is interrupted instead, and the writes stay for the commit.
TEST(HostileSql, AnInteractiveStatementOverItsMemoryKeepsThePendingWrites) {
  auto c = zdb::erp::openMemory("ana");
  c->setTimeLimit(zdb::StatementUse::Interactive, 0);  // its memory alone stops it
  c->executeScript(kLargeValues);
  c->beginTransaction();
  c->execute("insert into zelta.clausula_in (chave, numero) values (7, 1)");
  try {
    zdb::Statement st =
        c->prepare("SELECT " + QStringList(300, "UPPER(A)").join(", ") + " FROM zelta.grande",
                   zdb::StatementUse::Interactive);
    st.step();
    ADD_FAILURE() << "ran";
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), 4030) << e.message().toStdString();
  }
  EXPECT_TRUE(c->inTransaction());
  c->commit();
  EXPECT_EQ(c->scalar("select count(*) from zelta.clausula_in where chave = 7").toInt(), 1);
}

TEST(HostileSql, RolePasswordIsMaskedWhateverItsSpelling) {
  const char* const statements[] = {
      "SET ROLE ZELTA_USER IDENTIFIED /* c */ BY S3cr3tW0rd",
      "SET ROLE ZELTA_USER IDENTIFIED -- c\n BY S3cr3tW0rd",
      "SET ROLE ZELTA_USER IDENTIFIED BY \"S3cr3t W0rd\"",
      "SET ROLE ZELTA_USER IDENTIFIED BY S3cr3t W0rd",
      "SET ROLE ZELTA_USER IDENTIFIED\tBY\nS3cr3tW0rd;",
      "set role zelta_user identified by \"S3cr3t W0rd",
  };
  auto c = zdb::erp::openMemory("ana");
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    try {
      c->execute(sql);
      ADD_FAILURE() << "accepted";
    } catch (const zdb::Error& e) {
      EXPECT_FALSE(e.statement().contains("S3cr3t")) << e.statement().toStdString();
      EXPECT_FALSE(e.statement().contains("W0rd")) << e.statement().toStdString();
      EXPECT_FALSE(QString(e.what()).contains("S3cr3t"));
    }
  }
  const QString log = c->statementLog().join('\n');
  EXPECT_FALSE(log.contains("S3cr3t")) << log.toStdString();
  EXPECT_FALSE(log.contains("W0rd")) << log.toStdString();
  EXPECT_TRUE(log.contains("IDENTIFIED /* c */ BY ********")) << log.toStdString();
}

}  // namespace
