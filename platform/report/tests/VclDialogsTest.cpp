#include "ReportFixtures.h"
#include "rtl/Exceptions.h"
#include "testsupport/PrintDialogAnswer.h"
#include "testsupport/ToolOutput.h"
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

// The pages chosen in the print dialog are the pages written, to PDF and to the archive; a
// range from a later page to an earlier one is refused in the dialog, which stays open.
TEST(VclDialogs, ThePagesChosenInThePrintDialogAreThePagesPrinted) {
  QTemporaryDir dir;
  GroupedReport g(100);
  g.agent->footer().setVisible(false);
  g.team->footer().setVisible(false);
  for (int r = 0; r < 40; ++r)
    g.add("T", QString("Agente %1").arg(r), r);
  g.report.setDeviceType(DeviceType::Printer);
  g.report.setAllowPrintToFile(true);
  g.report.setAllowPrintToArchive(true);
  const int count = g.report.pageCount();
  ASSERT_GE(count, 5);
  const struct {
    const char* file;
    const char* format;
    int from, to;
  } cases[] = {{"p.pdf", "PDF", 2, 3}, {"a.raf", "RAF", 2, 2}, {"v.pdf", "PDF", 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString file = dir.filePath(c.file);
    testsupport::PrintDialogAnswer shown(file, c.format, c.from, c.to);
    const bool printed = g.report.print();
    ASSERT_TRUE(*shown);
    const QString& told = shown.told;
    if (c.from > c.to) {
      EXPECT_FALSE(printed);
      EXPECT_EQ(told, "A página inicial (5) é maior que a final (2): informe as páginas em ordem.");
      EXPECT_FALSE(QFile::exists(file));
      continue;
    }
    EXPECT_TRUE(printed);
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    if (QString(c.format) == "RAF") {
      Report again("again");
      again.loadArchive(file);
      ASSERT_EQ(again.pageCount(), 1);
      again.writePdf(dir.filePath("raf.pdf"));
    }
    const QString pdf = QString(c.format) == "RAF" ? dir.filePath("raf.pdf") : file;
    const QString text = testsupport::toolOutput("pdftotext", {"-layout", pdf, "-"});
    for (int p = 1; p <= count; ++p)
      EXPECT_EQ(text.contains(QString("Página %1 de %2").arg(p).arg(count)),
                p >= c.from && p <= c.to)
          << p << "\n"
          << text.toStdString();
  }
}

// Pages asked of the report that it lacks are refused, and no file is written.
TEST(VclDialogs, APageRangeTheReportLacksIsRefusedAndWritesNothing) {
  QTemporaryDir dir;
  GroupedReport g(100);
  for (int r = 0; r < 12; ++r)
    g.add("T", "A", r);
  const int count = g.report.pageCount();
  const QString file = dir.filePath("x.pdf");
  const struct {
    int from, to;
    QString message;
  } cases[] = {
      {3, 2, "A página inicial (3) é maior que a final (2)."},
      {1, count + 1,
       QString("A página %1 não existe: o relatório tem %2 páginas.").arg(count + 1).arg(count)},
      {count + 1, 0,
       QString("A página inicial (%1) é maior que a final (%2).").arg(count + 1).arg(count)},
  };
  for (const auto& c : cases) {
    for (const bool archive : {false, true}) {
      try {
        if (archive)
          g.report.writeArchive(file, c.from, c.to);
        else
          g.report.writePdf(file, c.from, c.to);
        ADD_FAILURE() << c.from << ".." << c.to << " written";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message, c.message);
      }
      EXPECT_FALSE(QFile::exists(file));
    }
  }
}
