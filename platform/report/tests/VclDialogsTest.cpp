#include "ReportFixtures.h"
#include "rtl/Exceptions.h"
#include "vcl/DialogRecorder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

// Without a service of its own, the report asks the forms layer's print dialog.
TEST(VclDialogs, PrintDialogIsTheFormsLayers) {
  QTemporaryDir dir;
  GroupedReport g(100);
  for (int r = 0; r < 12; ++r)
    g.add("T", "A", r);
  g.report.setDeviceType(DeviceType::Printer);
  g.report.setAllowPrintToFile(true);
  g.report.setDefaultFileName(dir.filePath("Report.pdf"));

  vcl::ScopedDialogRecorder dialogs;
  EXPECT_FALSE(g.report.print());  // nothing queued: cancelled
  ASSERT_EQ(dialogs.asked().size(), 1u);
  const vcl::DialogRequest& asked = dialogs.last();
  EXPECT_EQ(asked.kind, vcl::DialogRequest::Print);
  EXPECT_EQ(asked.maxPage, g.report.pageCount());
  EXPECT_TRUE(asked.allowPrintToFile);
  EXPECT_EQ(asked.value, dir.filePath("Report.pdf"));
  EXPECT_EQ(asked.defaultFileFormat, "PDF");

  dialogs.answerPrintToFile(dir.filePath("out.pdf"));
  EXPECT_TRUE(g.report.print());
  QProcess info;
  info.start("pdfinfo", {dir.filePath("out.pdf")});
  info.waitForFinished();
  EXPECT_TRUE(info.readAllStandardOutput().contains(QByteArray("Pages:           ") +
                                                    QByteArray::number(g.report.pageCount())));

  dialogs.answerPrintToFile(dir.filePath("out.xls"), "XLS");
  EXPECT_THROW(g.report.print(), Exception);
  EXPECT_FALSE(QFile::exists(dir.filePath("out.xls")));

  // The archive is offered by the dialog itself once the report allows it.
  EXPECT_EQ(dialogs.last().fileFormats, QStringList{"PDF"});
  g.report.setAllowPrintToArchive(true);
  dialogs.answerPrintToFile(dir.filePath("out.raf"), "RAF");
  EXPECT_TRUE(g.report.print());
  EXPECT_EQ(dialogs.last().fileFormats, (QStringList{"PDF", "RAF"}));
  Report again("again");
  again.loadArchive(dir.filePath("out.raf"));
  EXPECT_EQ(again.pageCount(), g.report.pageCount());
}
