/*
 * Checks object creation without a suite, the path from new workbook to saved and opened file, and
 * file URLs. The environment variable decides which suite the code sees, so the first two tests do
 * not depend on what the machine has installed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "automation/OleObject.h"
#include "rtl/Exceptions.h"
#include "xlsx/Workbook.h"

namespace {

// Sets the suite for one scope; the destructor leaves the variable unset, so the next test starts
// without it.
struct Suite {
  explicit Suite(const char* programa) { qputenv("NV_OFFICE_SUITE", programa); }
  ~Suite() { qunsetenv("NV_OFFICE_SUITE"); }
};

}  // namespace

TEST(OleObject, WithoutASuiteNotInstalled) {
  Suite s("");
  for (const char* progId :
       {"Excel.Application", "com.sun.star.ServiceManager", "com.sun.star.frame.Desktop"}) {
    try {
      CreateOleObject(progId);
      // Reached only when creation did not raise; FAIL then returns from the test at once.
      FAIL() << progId;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message.contains("não está instalado")) << e.Message.toStdString();
    }
  }
  EXPECT_THROW(CreateOleObject("Word.Application"), Exception);
  EXPECT_THROW(GetActiveOleObject("Excel.Application"), Exception);
}

TEST(OleObject, WithSuiteSavesAndOpens) {
  // A program that exits at once and ignores its arguments, so opening succeeds without showing
  // anything.
  Suite s("/bin/true");
  QTemporaryDir dir;
  OleObject excel = CreateOleObject("Excel.Application");
  EXPECT_EQ(excel.WorkbooksCount(), 0);
  excel.WorkbooksAdd().sheet(0).writeText(0, 0, "x");
  excel.SaveAs(1, dir.filePath("a.xlsx"));
  EXPECT_TRUE(QFile::exists(dir.filePath("a.xlsx")));
  excel.WorkbooksOpen(dir.filePath("a.xlsx"));
  excel.Quit();
  EXPECT_EQ(excel.WorkbooksCount(), 0);

  OleObject desktop =
      CreateOleObject("com.sun.star.ServiceManager").createInstance("com.sun.star.frame.Desktop");
  const QString url = automation::fileUrl(dir.filePath("a.xlsx"));
  EXPECT_EQ(desktop.LoadComponentFromURL(url, "_blank", 0).Url(), url);
  // The added letter makes the name "a.xlsxx", which does not exist, so the call raises before
  // starting the suite.
  EXPECT_THROW(desktop.LoadComponentFromURL(url + "x", "_blank", 0), Exception);
}

// Proper file URLs: backslashes become slashes, blanks and accents are escaped.
TEST(OleObject, FileUrl) {
  EXPECT_EQ(automation::fileUrl("/tmp/Relatório de vendas.xlsx"),
            "file:///tmp/Relat%C3%B3rio%20de%20vendas.xlsx");
  EXPECT_EQ(automation::fileUrl("/tmp\\a\\b.xlsx"), "file:///tmp/a/b.xlsx");
}
