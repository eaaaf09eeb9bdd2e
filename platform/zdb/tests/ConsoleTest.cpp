// zdb-sql as the host drives it: --create, then --demo, then statements.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "testsupport/CostlySql.h"
#include "testsupport/FullDisk.h"

namespace {

struct Result {
  int code;
  QString out;
  QString err;
};

Result zdbSql(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(QStringLiteral(ZDB_SQL), args);
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// Chains of one operator, queries that each read the one before and deep CASEs nest without
// parentheses: past the engine's depth they are refused at once, never a crash; a long list of
// IN is read in time in proportion to it.
TEST(Console, LongChainsAreRefusedOrReadNeverACrash) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  ASSERT_EQ(zdbSql({dir, "--create"}).code, 0);
  QStringList terms;
  for (int i = 0; i < 50000; ++i)
    terms << QStringLiteral("dummy = 'x%1'").arg(i);
  const QString chains[] = {
      "select count(*) from dual where " + terms.join(" or "),
      testsupport::costlySql::chainedQueries(50000),
      "select count(*) from dual where " + QStringList(100000, "1 = 1").join(" and "),
      "select " + QStringList(100000, "1").join(" + ") + " from dual",
      "select " + testsupport::costlySql::nestedCase(5000) + " from dual",
  };
  for (const QString& sql : chains) {
    SCOPED_TRACE(sql.left(60).toStdString());
    const Result r = zdbSql({dir}, (sql + ";\n").toUtf8());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("ORA-03001: ")) << r.err.left(200).toStdString();
  }
  const Result in = zdbSql({dir}, ("select count(*) from dual where 999999 in (" +
                                   testsupport::costlySql::numberList(1000000) + ");\n")
                                      .toUtf8());
  // A list of a million is read whole and refused as the server refuses a list over 1000.
  EXPECT_EQ(in.code, 1);
  EXPECT_TRUE(in.err.startsWith("ORA-01795: ")) << in.err.left(200).toStdString();
}

TEST(Console, CreatesFillsAndQueriesADatabase) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  EXPECT_EQ(zdbSql({dir, "select 1 from dual"}).code, 1);  // no database yet
  ASSERT_EQ(zdbSql({dir, "--create"}).code, 0);
  const Result demo = zdbSql({dir, "--demo"});
  ASSERT_EQ(demo.code, 0) << demo.err.toStdString();

  const Result q = zdbSql(
      {dir, "--user", "ana",
       "select user, count(*) equipes from zelta_ven.equipe_venda_usuario where username = user"});
  EXPECT_EQ(q.code, 0);
  EXPECT_EQ(q.out, "USER EQUIPES\n---- -------\nANA        2\n\n1 row selected.\n");

  // Statements on standard input: ';' ends one, a block keeps its END;
  const Result s = zdbSql({dir},
                          "select 'a;b' x from dual;\nBEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(2); END;\n"
                          "delete zelta.clausula_in where chave = 99;\n"
                          "-- a note; no statement\n"
                          "select case when 1 = 1 then 'c;' end y from dual /* ; */;\n");
  EXPECT_EQ(s.code, 0) << s.err.toStdString();
  EXPECT_EQ(s.out,
            "X\n---\na;b\n\n1 row selected.\n0 rows processed.\n0 rows processed.\n"
            "Y\n--\nc;\n\n1 row selected.\n");

  // A statement that never ends is cancelled after --timeout seconds.
  const Result endless = zdbSql({dir, "--timeout", "1",
                                 "with r(n) as (select 1 from dual union all select n + 1 "
                                 "from r) select max(n) from r"});
  EXPECT_EQ(endless.code, 1);
  EXPECT_TRUE(endless.err.startsWith("ORA-01013: ")) << endless.err.toStdString();

  const Result bad = zdbSql({dir, "select * from zelta.nao_existe"});
  EXPECT_NE(bad.code, 0);
  EXPECT_TRUE(bad.err.startsWith("ORA-00942: ")) << bad.err.toStdString();
}

// What the server refuses is refused by its code on the console too, and a refusal quotes one
// line of what it names: an IN list past the server's thousand values, a model of a megabyte.
TEST(Console, RefusesAsTheServerAndQuotesALine) {
  QTemporaryDir tmp;
  const QString dir = tmp.filePath("erp");
  ASSERT_EQ(zdbSql({dir, "--create"}).code, 0);
  QStringList values;
  for (int i = 1; i <= 1001; ++i)
    values << QString::number(i);
  const Result list =
      zdbSql({dir, "select count(*) from zelta_ven.equipe_venda where codigo_equipe_venda in (" +
                       values.join(", ") + ")"});
  EXPECT_EQ(list.code, 1);
  EXPECT_EQ(list.err, "ORA-01795: maximum number of expressions in a list is 1000\n");
  const Result model = zdbSql(
      {dir}, "select to_date('01/01/2026', '" + QByteArray(1'000'000, '0') + "') from dual;\n");
  EXPECT_EQ(model.code, 1);
  EXPECT_EQ(model.err,
            "ORA-01821: date format not recognized (" + QString(78, u'0') + QChar(0x2026) + ")\n");
}

// A folder on a read-only mount: the warning and the refusal say why, not "not an error".
TEST(Console, AReadOnlyMountIsToldByItsReason) {
  testsupport::FullDisk disk(2048);
  if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const QString dir = disk.filePath("erp");
  ASSERT_EQ(zdbSql({dir, "--create"}).code, 0);
  ASSERT_TRUE(disk.makeReadOnly());
  const Result r = zdbSql({dir, "select 1 from dual"});
  EXPECT_TRUE(
      r.err.contains("cannot pin the planner statistics: main.db cannot be written (Read-only "
                     "file system)"))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("not an error")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("cannot be opened: main.db cannot be written (Read-only file system)"))
      << r.err.toStdString();
}

}  // namespace
