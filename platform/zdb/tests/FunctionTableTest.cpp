// The table of the server's functions is the one list of them: the README's list is the table's,
// and what the tree reads of a call (its type, its arguments) comes from its row.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "zdb/Connection.h"
#include "zdb/Erp.h"
#include "zdb/Error.h"
#include "zdb/FunctionNames.h"

#include "ErrorCode.h"

namespace {

// The names between the README's markers, as written there.
QStringList readmeFunctions() {
  QFile f(QStringLiteral(ZDB_README));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(f.readAll());
  const qsizetype b = text.indexOf(QLatin1String("<!-- functions -->"));
  const qsizetype e = text.indexOf(QLatin1String("<!-- /functions -->"));
  if (b < 0 || e < b) return {};
  QStringList out;
  static const QRegularExpression name(QStringLiteral("`([A-Z_0-9]+)`"));
  for (const auto& m : name.globalMatch(text.mid(b, e - b)))
    out << m.captured(1);
  return out;
}

TEST(FunctionTable, TheReadmeListsEveryFunctionOfTheTable) {
  QStringList table = zdb::functionNames(), readme = readmeFunctions();
  ASSERT_FALSE(readme.isEmpty()) << "README.md has no list of functions";
  QStringList sorted = table;
  sorted.sort();
  EXPECT_EQ(sorted, table) << "the table is kept in the order of the names";
  readme.sort();
  EXPECT_EQ(readme.join(u' ').toStdString(), table.join(u' ').toStdString());
}

// The README's table of sources names every file of src/, and none that is gone.
TEST(FunctionTable, TheReadmeNamesEverySource) {
  QFile f(QStringLiteral(ZDB_README));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  const qsizetype b = text.indexOf(QLatin1String("## Sources"));
  const qsizetype e = text.indexOf(QLatin1String("\n## "), b + 1);
  ASSERT_GE(b, 0);
  QStringList named;
  static const QRegularExpression file(QStringLiteral("`([A-Za-z]+\\.(?:cpp|h))`"));
  for (const auto& m : file.globalMatch(text.mid(b, e - b)))
    named << m.captured(1);
  named.sort();
  named.removeDuplicates();
  QStringList files =
      QDir(QFileInfo(QStringLiteral(ZDB_README)).absolutePath() + QStringLiteral("/src"))
          .entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name);
  files.sort();
  EXPECT_EQ(named.join(u' ').toStdString(), files.join(u' ').toStdString());
}

// The server's aggregates that the engine does not compute are refused by their name, not taken
// for a name the server does not know.
TEST(FunctionTable, AnAggregateTheEngineLacksIsRefusedByItsName) {
  auto c = zdb::erp::openMemory("ana");
  for (const char* f : {"STDDEV", "median", "Var_Pop"}) {
    QString message;
    EXPECT_EQ(zdbtest::errorCode(*c, QStringLiteral("select %1(1) from dual").arg(f), &message),
              3001)
        << f;
    EXPECT_TRUE(message.contains(QString::fromLatin1(f).toUpper())) << message.toStdString();
  }
}

}  // namespace
