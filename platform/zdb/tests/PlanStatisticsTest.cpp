// The plans of the commission report's statements rest on the engine's fixed statistics: the
// same on a new database, after ANALYZE (refused through the engine) and after statistics
// collected by an outside tool, which the next open replaces.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "StatementFile.h"
#include "testsupport/Golden.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Error.h"

namespace {

QString detailStatement() {
  return zdbtest::statementFile("Q_Relatorio");
}

// The plan of the text the engine prepares for the statement.
QStringList planOf(zdb::Connection& c, const QString& oracleSql) {
  const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN ") + c.translate(oracleSql)).toUtf8();
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(c.sqliteHandle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
  QStringList steps;
  while (sqlite3_step(st) == SQLITE_ROW)
    steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  return steps;
}

QString sqlite3Cli(const QString& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {file, sql});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PlanStatistics, DetailPlanStaysPinnedWhateverStatisticsAreCollected) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString detail = detailStatement();
  QStringList pinned;
  {
    auto c = zdb::Connection::open(dir.path(), true);
    zdb::erp::fillDemo(*c, 1);
    c->setUser("ZELTA");
    pinned = planOf(*c, detail);
    // The user's team rows are looked up per order, before the order's invoice and items.
    const QString steps = pinned.join(QLatin1Char('\n'));
    ASSERT_LT(steps.indexOf(QLatin1String("SEARCH evu")), steps.indexOf(QLatin1String("SEARCH ns")))
        << qPrintable(steps);
    try {
      c->execute(QStringLiteral("ANALYZE"));
      ADD_FAILURE() << "ANALYZE ran through the engine";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(e.code(), 1031) << qPrintable(e.message());
    }
    EXPECT_EQ(planOf(*c, detail), pinned);
  }
  const QString ven = QDir(dir.path()).filePath(QStringLiteral("main.db"));
  const QString stored =
      sqlite3Cli(ven, QStringLiteral("SELECT * FROM sqlite_stat1 ORDER BY 1, 2"));
  EXPECT_TRUE(stored.contains(QLatin1String("PEDIDO|PEDIDO_FATURAMENTO|1000000 500000 100")))
      << qPrintable(stored);

  // Collected statistics (a small company's) would start the plan from the user's rows.
  sqlite3Cli(ven, QStringLiteral("ANALYZE"));
  ASSERT_NE(sqlite3Cli(ven, QStringLiteral("SELECT * FROM sqlite_stat1 ORDER BY 1, 2")), stored);
  {
    auto c = zdb::Connection::open(dir.path(), false);
    c->setUser("ZELTA");
    EXPECT_EQ(planOf(*c, detail), pinned);
  }
  EXPECT_EQ(sqlite3Cli(ven, QStringLiteral("SELECT * FROM sqlite_stat1 ORDER BY 1, 2")), stored);
  EXPECT_EQ(
      sqlite3Cli(ven, QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'CLIENTE'")),
      QStringLiteral("0\n"));
}

}  // namespace
