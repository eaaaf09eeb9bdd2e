#pragma once

#include "report/Band.h"
#include "report/Output.h"
#include "report/PageSetup.h"
#include "report/PageStore.h"
#include "rtl/DateTime.h"
#include "rtl/OutputFile.h"

#include <QImage>
#include <QPicture>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace report {

// A banded report: page setup, page bands and a body section of rows; laid out into a page
// store, then drawn on the screen, a printer or a PDF file. A form builds one in code:
//
//   Report rep("ppRelatorio");
//   rep.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
//   rep.setPipeline(&pipeline);                      // a DbPipeline over the form's query
//   auto& t = rep.detail().add<DBText>("txtValor");  // elements by name
//   t.setPipeline(&pipeline), t.setFieldName("VALOR"), t.setDisplayFormat("#,0.00");
//   t.setBounds(mm(170.1), 0, mm(15.6), mm(3.2));
//   rep.detail().setBeforePrint([&](Band&, bool& print) { ... });
//   rep.preview();  /  rep.print();  /  rep.writePdf(path);
// How PDF files are written. Fonts always go in embedded, cut to the glyphs the pages use, and
// files are never encrypted; what a report chooses is how its pictures are kept.
struct PdfSettings {
  // 0 keeps pictures exact (deflate: bar codes, line art); above 0 they are stored as JPEG,
  // much smaller for photographs and logos.
  int imageCompressionLevel = 0;
};

class Report {
 public:
  explicit Report(QString name = {});
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const QString& name() const { return m_name; }
  // Title of the preview window and of print jobs.
  const QString& reportTitle() const { return m_title; }
  void setReportTitle(const QString& t) { m_title = t; }

  PageSetup& pageSetup() { return m_pageSetup; }
  const PageSetup& pageSetup() const { return m_pageSetup; }
  // Width of every band: the paper less the side margins (718 px on A4 portrait, 10 mm margins).
  double bandWidth() const { return m_pageSetup.printableWidth(); }

  // Body: title, groups, detail, sub-details, summary, on the report's pipeline.
  Section& body() { return m_body; }
  const Section& body() const { return m_body; }
  Pipeline* pipeline() const { return m_body.pipeline(); }
  void setPipeline(Pipeline* p) { m_body.setPipeline(p); }
  Band& title() { return m_body.title(); }
  Band& detail() { return m_body.detail(); }
  Band& summary() { return m_body.summary(); }
  Group& addGroup(const QString& name, const QString& breakField) {
    return m_body.addGroup(name, breakField);
  }
  Band& addSubDetail(const QString& name) { return m_body.addSubDetail(name); }
  Band& pageHeader();
  Band& columnHeader();
  Band& pageFooter();
  Band* pageHeaderBand() const { return m_pageHeader.get(); }
  Band* columnHeaderBand() const { return m_columnHeader.get(); }
  Band* pageFooterBand() const { return m_pageFooter.get(); }

  // Page header on the first page and page footer on the last (both on by default).
  void setPrintFirstPageHeader(bool v) { m_firstPageHeader = v; }
  void setPrintLastPageFooter(bool v) { m_lastPageFooter = v; }
  // Without rows, print the page frame (true) or no page at all (false).
  void setPrintIfEmpty(bool v) { m_body.setPrintIfEmpty(v); }
  bool printIfEmpty() const { return m_body.printIfEmpty(); }

  // Lookup by name over every band and element, sub-reports included.
  Band* band(const QString& name) const;
  Element* element(const QString& name) const;
  // The element of that name and type; raises Exception when there is none.
  template <class T>
  T& elementAs(const QString& name) const {
    auto* e = dynamic_cast<T*>(element(name));
    if (!e) throwMissing(name);
    return *e;
  }

  // Runs before the layout starts (each pass).
  void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
  // Runs after the last page was laid out.
  void setAfterPrint(std::function<void()> handler) { m_afterPrint = std::move(handler); }

  // "page X of Y" in the engine's words; %1 the page, %2 the page count.
  void setPageSetDescription(const QString& format) { m_pageSetDesc = format; }
  const QString& pageSetDescription() const { return m_pageSetDesc; }
  // Fixed print date and time (tests); by default the clock when the layout starts.
  void setPrintDateTime(std::optional<TDateTime> when) { m_printDateTime = when; }

  // Phase one: lay every page out (two passes when a page count is printed).
  const PageStore& layout();
  bool laidOut() const { return m_laidOut; }
  // Forgets the pages, so the next use lays the report out again.
  void reset();
  const PageStore& pages() const { return m_store; }
  int pageCount();
  // Phase two: draws page `n` (1-based) on the painter's device, through the one transform.
  void paintPage(int n, QPainter& painter);
  QPicture pagePicture(int n);
  // Page `n` drawn on a white image of the given resolution (96: one pixel per design pixel).
  QImage pageImage(int n, double dpi = kDesignDpi);
  QString dump();

  // Output settings.
  DeviceType deviceType() const { return m_device; }
  void setDeviceType(DeviceType d) { m_device = d; }
  void setDeviceType(const QString& name) { m_device = deviceTypeFromName(name); }
  bool showPrintDialog() const { return m_showPrintDialog; }
  void setShowPrintDialog(bool v) { m_showPrintDialog = v; }
  bool allowPrintToFile() const { return m_allowPrintToFile; }
  void setAllowPrintToFile(bool v) { m_allowPrintToFile = v; }
  // The print dialog's file choice offers a report archive beside PDF.
  bool allowPrintToArchive() const { return m_allowPrintToArchive; }
  void setAllowPrintToArchive(bool v) { m_allowPrintToArchive = v; }
  // File of the print-to-file choice; may hold "($MyDocuments)".
  const QString& defaultFileName() const { return m_defaultFileName; }
  void setDefaultFileName(const QString& f) { m_defaultFileName = f; }
  // File written by the PDF file device.
  const QString& outputFileName() const { return m_outputFileName; }
  void setOutputFileName(const QString& f) { m_outputFileName = f; }
  const QString& printerName() const { return m_printerName; }
  void setPrinterName(const QString& n) { m_printerName = n; }
  int copies() const { return m_copies; }
  void setCopies(int n) { m_copies = n; }
  // The preview opens maximized unless it is given a window size.
  QSize previewWindowSize() const { return m_previewSize; }
  void setPreviewWindowSize(QSize size) { m_previewSize = size; }
  PdfSettings& pdfSettings() { return m_pdfSettings; }

  // Sends the report to its device: the screen previews it; the printer asks the print dialog
  // first when it is on (the user may choose a file instead); the PDF device writes
  // `outputFileName`. False when the user cancelled or there was nothing to print.
  bool print();
  void preview();
  // Pages `from`..`to` (1-based, 0 for all) into a PDF file, one page per report page. A range
  // from a later page to an earlier one, or past the last page, raises Exception and writes
  // nothing; so do the archive and the printers. Created only, a file of that name raises
  // EFileExists and stays.
  void writePdf(const QString& fileName, int from = 0, int to = 0,
                OutputFile::Mode mode = OutputFile::Mode::Replace);
  // The same pages into a report archive.
  void writeArchive(const QString& fileName, int from = 0, int to = 0);
  // Takes the pages of an archive as this report's laid-out pages, to be previewed and
  // printed again; the report's own bands are not used while it holds them.
  void loadArchive(const QString& fileName);
  bool fromArchive() const { return m_fromArchive; }
  // Pages on a configured printer (any QPrinter, PDF output included), `copies` times.
  void printOn(QPrinter& printer, int from = 0, int to = 0, int copies = 1);
  // Prints on the installed printer of that name; raises Exception when there is none.
  void printToPrinter(const QString& printerName, int from = 0, int to = 0, int copies = 1);

 private:
  [[noreturn]] static void throwMissing(const QString& name);
  // The pages from..to (0: the first, the last); a range of pages the report lacks raises.
  std::pair<int, int> pageRange(int from, int to);

  QString m_name;
  QString m_title;
  PageSetup m_pageSetup;
  Section m_body;
  std::unique_ptr<Band> m_pageHeader;
  std::unique_ptr<Band> m_columnHeader;
  std::unique_ptr<Band> m_pageFooter;
  bool m_firstPageHeader = true;
  bool m_lastPageFooter = true;
  std::function<void()> m_beforePrint;
  std::function<void()> m_afterPrint;
  QString m_pageSetDesc = QStringLiteral("Página %1 de %2");
  std::optional<TDateTime> m_printDateTime;

  PageStore m_store;
  bool m_laidOut = false;
  bool m_fromArchive = false;

  DeviceType m_device = DeviceType::Screen;
  bool m_showPrintDialog = true;
  bool m_allowPrintToFile = false;
  bool m_allowPrintToArchive = false;
  QString m_defaultFileName;
  QString m_outputFileName;
  QString m_printerName;
  int m_copies = 1;
  QSize m_previewSize;
  PdfSettings m_pdfSettings;

  friend class LayoutEngine;
};

}  // namespace report

// The banded report as the report forms name its type.
using TppReport = report::Report;
