#include "ReportFixtures.h"
#include "report/Archive.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"
#include "testsupport/FileBytes.h"
#include "testsupport/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace reporttest;
using testsupport::toolOutput;

namespace {

QString pdfInfo(const QString& file) {
  return toolOutput("pdfinfo", {file});
}
QString pdfText(const QString& file) {
  return toolOutput("pdftotext", {"-layout", file, "-"});
}

int pdfPages(const QString& file) {
  for (const QString& line : pdfInfo(file).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// Twenty rows of 100 px: three pages.
struct ThreePages : GroupedReport {
  ThreePages() : GroupedReport(100) {
    agent->footer().setVisible(false);
    team->footer().setVisible(false);
    for (int r = 0; r < 20; ++r)
      add("T", QString("Agente %1").arg(r), r);
  }
};

// Answers the print dialog as a test wants and records what it was asked.
struct RecordingService : PrintDialogService {
  std::optional<PrintOptions> answer;
  PrintOptions asked;
  int previews = 0;
  bool execPrintDialog(PrintOptions& options) override {
    asked = options;
    if (!answer) return false;
    options = *answer;
    return true;
  }
  void showPreview(Report&) override { ++previews; }
  bool execSaveDialog(QString&) override { return false; }
};

struct ServiceGuard {
  explicit ServiceGuard(PrintDialogService* s) { setPrintDialogService(s); }
  ~ServiceGuard() { setPrintDialogService(nullptr); }
};

QImage blankPage(double dpi) {
  const QSizeF size = QSizeF(mm(210), mm(297)) * (dpi / kDesignDpi);
  QImage img(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  img.fill(Qt::white);
  return img;
}

// Bounding box of the non-white pixels.
QRect inkBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(Output, PdfHasOnePageOfA4PerReportPage) {
  QTemporaryDir dir;
  GroupedReport g(100);
  g.agent->footer().setVisible(false);
  g.team->footer().setVisible(false);
  for (int r = 0; r < 12; ++r)
    g.add("T", QString("Agente %1").arg(r), r);
  const QString file = dir.filePath("two.pdf");
  g.report.writePdf(file);
  ASSERT_EQ(g.report.pageCount(), 2);
  const QString info = pdfInfo(file);
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();
  const QString text = pdfText(file);
  for (const char* s : {"Grouped", "Agente 0", "Agente 11", "Página 1 de 2", "Página 2 de 2"})
    EXPECT_TRUE(text.contains(s)) << s;
  // Arial is drawn with Liberation Sans, embedded in the file.
  const QString fonts = toolOutput("pdffonts", {file});
  EXPECT_TRUE(fonts.contains(QRegularExpression("\\nLiberationSans +\\S.* yes ")))
      << fonts.toStdString();

  g.report.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
  g.report.reset();
  g.report.writePdf(file, 1, 1);
  EXPECT_TRUE(pdfInfo(file).contains("842 x 595 pts (A4)"));
  EXPECT_EQ(pdfPages(file), 1);
}

// A PDF replaces the file of that name whole; a file that cannot be written leaves the old one
// and no temporary file behind.
TEST(Output, PdfReplacesTheFileWhole) {
  QTemporaryDir dir;
  const QString file = dir.filePath("slip.pdf");
  ASSERT_TRUE(testsupport::writeFileBytes(file, "old contents"));
  ThreePages r;
  r.report.writePdf(file);
  EXPECT_EQ(pdfPages(file), 3);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"slip.pdf"});
  EXPECT_THROW(r.report.writePdf(dir.filePath("missing/slip.pdf")), Exception);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"slip.pdf"});
}

// Printing on a configured printer: page range and copies (made by hand on PDF output).
TEST(Output, PrinterGetsRangeAndCopies) {
  QTemporaryDir dir;
  ThreePages r;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  r.report.printOn(printer, 2, 3, 2);
  EXPECT_EQ(pdfPages(dir.filePath("printed.pdf")), 4);
  const QString text = pdfText(dir.filePath("printed.pdf"));
  EXPECT_FALSE(text.contains("Página 1 de 3"));
  EXPECT_EQ(text.count("Página 3 de 3"), 2);
}

TEST(Output, MissingPrinterIsAClearError) {
  ThreePages r;
  try {
    r.report.printToPrinter("No Such Printer 42");
    FAIL() << "printed on a printer that does not exist";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "A impressora 'No Such Printer 42' não está instalada.");
  }
}

// The printer device asks the dialog; the user may take a file (PDF) instead of a printer.
TEST(Output, PrintDialogChoosesFileOrCancels) {
  QTemporaryDir dir;
  ThreePages r;
  RecordingService service;
  ServiceGuard guard(&service);
  r.report.setDeviceType("Printer");
  r.report.setAllowPrintToFile(true);
  r.report.setDefaultFileName("($MyDocuments)\\Report.pdf");

  EXPECT_FALSE(r.report.print());  // cancelled
  EXPECT_EQ(service.asked.pageCount, 3);
  EXPECT_TRUE(service.asked.allowPrintToFile);
  EXPECT_EQ(service.asked.fileFormat, "PDF");
  // The Documents folder, or the home where the account has none yet.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(service.asked.fileName,
            (QDir(documents).exists() ? documents : QDir::homePath()) + "/Report.pdf");

  PrintOptions toFile = service.asked;
  toFile.printToFile = true;
  toFile.fileName = dir.filePath("chosen.pdf");
  toFile.fromPage = 2;
  toFile.toPage = 2;
  service.answer = toFile;
  EXPECT_TRUE(r.report.print());
  EXPECT_EQ(pdfPages(dir.filePath("chosen.pdf")), 1);
  EXPECT_TRUE(pdfText(dir.filePath("chosen.pdf")).contains("Página 2 de 3"));

  // A file is not offered unless the report allows it: the answer goes to a printer.
  r.report.setAllowPrintToFile(false);
  toFile.printerName = "No Such Printer 42";
  toFile.fileName = dir.filePath("refused.pdf");
  service.answer = toFile;
  EXPECT_THROW(r.report.print(), Exception);
  EXPECT_FALSE(QFile::exists(dir.filePath("refused.pdf")));
}

// The dialog offers an archive where the report allows it; the viewer shows the archive's
// pages later as they were printed, without the rows they came from.
TEST(Output, ArchiveWrittenFromTheDialogOpensAgainInTheViewer) {
  QTemporaryDir dir;
  ThreePages r;
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  r.report.pageHeader().add<Image>("imgLogo").setPicture(logo);
  r.report.pageHeader().elements().back()->setBounds(600, 0, 40, 20);
  RecordingService service;
  ServiceGuard guard(&service);
  r.report.setDeviceType("Printer");
  r.report.setAllowPrintToFile(true);
  EXPECT_FALSE(r.report.print());
  EXPECT_EQ(service.asked.fileFormats, QStringList{"PDF"}) << "no archive unless allowed";

  r.report.setAllowPrintToArchive(true);
  PrintOptions answer;
  EXPECT_FALSE(r.report.print());
  EXPECT_EQ(service.asked.fileFormats, (QStringList{"PDF", "RAF"}));
  answer = service.asked;
  answer.printToFile = true;
  answer.fileFormat = "RAF";
  answer.fileName = dir.filePath("inconsistencias.raf");
  service.answer = answer;
  ASSERT_TRUE(r.report.print());

  Report again;
  again.loadArchive(dir.filePath("inconsistencias.raf"));
  Viewer viewer(nullptr);
  viewer.setReport(&again);
  ASSERT_EQ(viewer.pageCount(), 3);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(again.pageImage(n), r.report.pageImage(n)) << "page " << n;
  again.reset();
  EXPECT_EQ(again.pageCount(), 3) << "the archive is all the report has";
  again.writePdf(dir.filePath("again.pdf"));
  EXPECT_TRUE(pdfText(dir.filePath("again.pdf")).contains("Página 3 de 3"));
  EXPECT_TRUE(pdfInfo(dir.filePath("again.pdf")).contains("595 x 842 pts (A4)"));

  // Anything but a whole archive is refused with the reason, never shown half.
  QFile whole(dir.filePath("inconsistencias.raf"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  for (const QByteArray& bad : {bytes.left(bytes.size() / 2), QByteArray("%PDF-1.4 x")}) {
    ASSERT_TRUE(testsupport::writeFileBytes(dir.filePath("bad.raf"), bad));
    Report broken;
    EXPECT_THROW(broken.loadArchive(dir.filePath("bad.raf")), Exception);
    EXPECT_FALSE(broken.fromArchive());
  }
}

// A file that cannot be written or read says why in Portuguese, never in the system's English.
TEST(Output, FileFailuresSayWhyInPortuguese) {
  QTemporaryDir dir;
  ThreePages r;
  const QString noDir = dir.filePath("nao/existe/r.pdf");
  const struct {
    const char* caso;
    std::function<void()> action;
    QString esperada;
  } casos[] = {
      {"pdf", [&] { r.report.writePdf(noDir); },
       "Não foi possível gravar o arquivo \"" + noDir + "\": a pasta não existe."},
      {"archive", [&] { r.report.writeArchive(noDir); },
       "Não foi possível gravar o arquivo \"" + noDir + "\": a pasta não existe."},
      {"a folder", [&] { r.report.writePdf(dir.path()); },
       "Não foi possível gravar o arquivo \"" + dir.path() +
           "\": já existe uma pasta com esse nome."},
      {"reading", [&] { Report().loadArchive(noDir); },
       "Não foi possível abrir o arquivo \"" + noDir + "\": o arquivo não existe."},
  };
  for (const auto& c : casos) {
    try {
      c.action();
      ADD_FAILURE() << c.caso;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, c.esperada) << c.caso;
    }
  }
}

// Pictures as the report's PDF settings say: exact by default (bar codes), JPEG when the report
// asks for compression; fonts always embedded, never encrypted.
TEST(Output, PdfSettingsDecideHowPicturesAreKept) {
  QTemporaryDir dir;
  for (int level : {0, 25}) {
    SCOPED_TRACE(level);
    ThreePages r;
    QImage logo(120, 60, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
      for (int x = 0; x < logo.width(); ++x)
        logo.setPixel(x, y, qRgb(x * 2, y * 4, (x * y) % 256));
    r.report.pageHeader().add<Image>("imgLogo").setPicture(logo);
    r.report.pageHeader().elements().back()->setBounds(600, 0, 120, 60);
    r.report.pdfSettings().imageCompressionLevel = level;
    const QString file = dir.filePath(QString("logo%1.pdf").arg(level));
    r.report.writePdf(file, 1, 1);
    const QStringList images =
        toolOutput("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(images.size(), 3) << images.join('\n').toStdString();
    const QStringList columns = images[2].simplified().split(' ');
    EXPECT_EQ(columns.value(8), level == 0 ? "image" : "jpeg") << images[2].toStdString();
    EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression("Encrypted:\\s+no")));
    const QString fonts = toolOutput("pdffonts", {file});
    EXPECT_TRUE(
        fonts.contains(QRegularExpression("\\nLiberationSans +CID TrueType +Identity-H +yes ")))
        << fonts.toStdString();
  }
}

TEST(Output, DevicesByName) {
  QTemporaryDir dir;
  ThreePages r;
  RecordingService service;
  ServiceGuard guard(&service);
  r.report.setDeviceType("PDFFile");
  r.report.setOutputFileName(dir.filePath("direct.pdf"));
  r.report.setShowPrintDialog(false);
  EXPECT_TRUE(r.report.print());
  EXPECT_EQ(pdfPages(dir.filePath("direct.pdf")), 3);
  r.report.setDeviceType("screen");
  r.report.print();
  EXPECT_EQ(service.previews, 1);
  EXPECT_THROW(r.report.setDeviceType("Fax"), Exception);
  EXPECT_EQ(expandFileName("C:\\tmp\\rel.pdf"), "C:/tmp/rel.pdf");
}

// "($MyDocuments)" on an account without a Documents folder is its home: the proposed file can
// be written where it is proposed.
TEST(Output, MyDocumentsWithoutTheFolderIsTheHome) {
  const QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
  const QString proposed = QStringLiteral("($MyDocuments)\\Report.pdf");
  EXPECT_EQ(expandFileName(proposed), home.filePath("Report.pdf"));
  QDir(home.path()).mkdir("Documents");
  EXPECT_EQ(expandFileName(proposed), home.filePath("Documents/Report.pdf"));
  qputenv("HOME", oldHome);
  if (oldConfig.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The page picture plays back like the page, and fonts keep their size on any device.
TEST(Output, PagePictureAndDeviceScale) {
  ThreePages r;
  const QPicture pic = r.report.pagePicture(1);
  EXPECT_EQ(pic.boundingRect(), QRect(0, 0, 794, 1123));
  EXPECT_THROW(r.report.pagePicture(4), Exception);

  const QImage direct = r.report.pageImage(1);
  EXPECT_EQ(direct.size(), QSize(794, 1123));
  QImage played = blankPage(96), fine = blankPage(288);
  {
    QPainter p(&played);
    drawPicture(p, pic);
  }
  {
    QPainter p(&fine);
    r.report.paintPage(1, p);
  }
  // Played back within a pixel of the page itself (text positions are rounded in the picture).
  const QRect a = inkBox(direct), b = inkBox(played);
  EXPECT_LE(std::abs(a.left() - b.left()) + std::abs(a.right() - b.right()), 1);
  EXPECT_LE(std::abs(a.top() - b.top()) + std::abs(a.bottom() - b.bottom()), 1);
  const QRect coarse = inkBox(direct), sharp = inkBox(fine);
  ASSERT_FALSE(coarse.isEmpty());
  EXPECT_NEAR(sharp.width() / 3.0, coarse.width(), 3);
  EXPECT_NEAR(sharp.top() / 3.0, coarse.top(), 2);
  EXPECT_NEAR(sharp.bottom() / 3.0, coarse.bottom(), 2);
}

TEST(Output, ArialIsLiberationSans) {
  EXPECT_EQ(QFontInfo(fontFor(FontSpec{})).family(), "Liberation Sans");
}

// A stretching memo breaks a word longer than its line at the box's edge and prints all of it;
// words that fit still wrap at blanks, whole, whatever the memo's alignment.
TEST(Output, AStretchingMemoPrintsAWordLongerThanItsLineWhole) {
  QTemporaryDir dir;
  MemoryPipeline rows({"TEXT"});
  const QString xs = QString(540, 'x');
  const QString words = QString("palavra ").repeated(40).trimmed();
  for (const QString& text : {"LONGO " + xs, words, QString(540, 'y') + " fim"})
    rows.addRow({text});
  const struct {
    Qt::Alignment align;
    const char* name;
  } alignments[] = {{Qt::AlignLeft, "left"}, {Qt::AlignRight, "right"}};
  for (const auto& a : alignments) {
    SCOPED_TRACE(a.name);
    Report r;
    r.setPipeline(&rows);
    Band& d = r.detail();
    d.setHeight(mm(4));
    d.setStretch(true);
    auto& memo = d.add<Memo>("mmDescricao");
    memo.setField(&rows, "TEXT");
    memo.setStretch(true);
    memo.setAlignment(a.align | Qt::AlignTop);
    memo.font().size = 8;
    memo.setBounds(mm(108), 0, mm(85.4), mm(4));
    const QString file = dir.filePath(QString("%1.pdf").arg(a.name));
    r.writePdf(file);
    const QString text = pdfText(file);
    EXPECT_EQ(text.count('x'), 540) << text.toStdString();
    EXPECT_EQ(text.count('y'), 540);
    EXPECT_EQ(text.count("LONGO"), 1);
    EXPECT_EQ(text.count(QRegularExpression("\\bpalavra\\b")), 40) << "no word that fits is cut";
    EXPECT_EQ(text.count("fim"), 1);
    // Each row below the one before.
    EXPECT_LT(text.lastIndexOf('x'), text.indexOf("palavra"));
    EXPECT_LT(text.lastIndexOf("palavra"), text.indexOf('y'));
  }
}
