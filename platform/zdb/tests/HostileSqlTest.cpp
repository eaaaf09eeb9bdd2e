// Statements meant to break the engine get a server error, never a crash or a way around it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdb::Connection;

int errorCode(Connection& c, const QString& sql, QString* message = nullptr) {
  try {
    c.prepare(sql).execute();
  } catch (const zdb::Error& e) {
    if (message) *message = e.message();
    return e.code();
  }
  return 0;
}

TEST(HostileSql, MalformedOrHugeStatementsAreRefused) {
  const struct {
    QString sql;
    int code;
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
