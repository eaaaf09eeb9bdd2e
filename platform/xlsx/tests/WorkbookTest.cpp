/*
 * Saves workbooks into a temporary directory and inspects the files from outside, through the ZIP
 * signature and the XML parts that unzip extracts. The second test covers saves that fail: the
 * message must give the reason, and a file saved earlier must stay as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "rtl/Exceptions.h"
#include "testsupport/ToolOutput.h"
#include "xlsx/Workbook.h"

namespace {

// One part of the saved package, through unzip.
QString part(const QString& file, const QString& name) {
  // With -p the part goes to standard output, so nothing is unpacked to disk.
  return testsupport::toolOutput("unzip", {"-p", file, name});
}

}  // namespace

TEST(Workbook, WritesTextNumberAndDate) {
  QTemporaryDir dir;
  xlsx::Workbook wb;
  xlsx::Worksheet& s = wb.sheet(0);
  s.setName("Relatório");
  s.writeText(0, 0, "CODIGO");
  s.writeText(1, 0, "00123");
  s.writeNumber(1, 1, 12.5);
  s.writeDateTime(1, 2, TDateTime(43862));  // 01/02/2020
  s.setColumnWidth(0, 9);
  // The reference s may no longer be valid after this call, so the first sheet is filled before
  // it.
  wb.addSheet("Relatório");  // a repeated name is numbered, not refused
  const QString file = dir.filePath("r.xlsx");
  wb.save(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(2), "PK");
  if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "no unzip";
  // The zeros survive because the cell was written as text; as a number it would be 123.
  EXPECT_TRUE(part(file, "xl/sharedStrings.xml").contains("<t>00123</t>"));
  const QString sheet = part(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains("<v>12.5</v>"));
  EXPECT_TRUE(sheet.contains("<v>43862</v>"));
  const QString book = part(file, "xl/workbook.xml");
  EXPECT_TRUE(book.contains("name=\"Relatório\""));
  EXPECT_TRUE(book.contains("name=\"Relatório 2\""));
}

TEST(Workbook, WriteErrorSaysWhy) {
  xlsx::Workbook wb;
  wb.sheet(0).writeText(0, 0, "x");
  try {
    wb.save("/nao/existe/r.xlsx");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message,
              "Não foi possível gravar o arquivo \"/nao/existe/r.xlsx\": a pasta não "
              "existe.");
  }
  // A new workbook has one sheet, so only index 0 exists.
  EXPECT_THROW(wb.sheet(3), Exception);

  // A text longer than a cell holds is refused at the write; the earlier file stays whole.
  QTemporaryDir dir;
  const QString file = dir.filePath("r.xlsx");
  // A good save first, to have a file that the failing one could damage.
  wb.save(file);
  const QString before = part(file, "xl/sharedStrings.xml");
  // 40000 characters against a limit of 32,767: the library refuses the cell and save() gives up
  // before the target is written.
  wb.sheet(0).writeText(1, 0, QString(40000, u'a'));
  try {
    wb.save(file);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message.endsWith("um texto passa do limite de 32.767 caracteres de uma célula."))
        << e.Message.toStdString();
  }
  EXPECT_EQ(part(file, "xl/sharedStrings.xml"), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.xlsx"}) << "no leftovers";
}
