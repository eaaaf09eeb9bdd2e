#include "report/Report.h"

#include "LayoutEngine.h"
#include "report/Archive.h"
#include "rtl/Exceptions.h"
#include "rtl/OutputFile.h"
#include "vcl/PageRange.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

Band* findBand(const Section& section, const QString& name);

Band* findInBand(Band* band, const QString& name) {
  if (!band) return nullptr;
  if (band->name().compare(name, Qt::CaseInsensitive) == 0) return band;
  for (const auto& e : band->elements())
    if (auto* s = dynamic_cast<SubReport*>(e.get()))
      if (Band* b = findBand(s->section(), name)) return b;
  return nullptr;
}

Band* findBand(const Section& section, const QString& name) {
  for (Band* b : section.bands())
    if (Band* found = findInBand(b, name)) return found;
  return nullptr;
}

Element* findElement(const Section& section, const QString& name);

Element* findInBand2(const Band* band, const QString& name) {
  if (!band) return nullptr;
  if (Element* e = band->find(name)) return e;
  for (const auto& e : band->elements())
    if (auto* s = dynamic_cast<SubReport*>(e.get()))
      if (Element* found = findElement(s->section(), name)) return found;
  return nullptr;
}

Element* findElement(const Section& section, const QString& name) {
  for (Band* b : section.bands())
    if (Element* e = findInBand2(b, name)) return e;
  return nullptr;
}

}  // namespace

Report::Report(QString name) : m_name(std::move(name)) {}
Report::~Report() = default;

Band& Report::pageHeader() {
  if (!m_pageHeader)
    m_pageHeader = std::make_unique<Band>(BandKind::PageHeader, QStringLiteral("PageHeader"));
  return *m_pageHeader;
}

Band& Report::columnHeader() {
  if (!m_columnHeader)
    m_columnHeader = std::make_unique<Band>(BandKind::ColumnHeader, QStringLiteral("ColumnHeader"));
  return *m_columnHeader;
}

Band& Report::pageFooter() {
  if (!m_pageFooter)
    m_pageFooter = std::make_unique<Band>(BandKind::PageFooter, QStringLiteral("PageFooter"));
  return *m_pageFooter;
}

Band* Report::band(const QString& name) const {
  for (Band* b : {m_pageHeader.get(), m_columnHeader.get(), m_pageFooter.get()})
    if (Band* found = findInBand(b, name)) return found;
  return findBand(m_body, name);
}

Element* Report::element(const QString& name) const {
  for (Band* b : {m_pageHeader.get(), m_columnHeader.get(), m_pageFooter.get()})
    if (Element* e = findInBand2(b, name)) return e;
  return findElement(m_body, name);
}

void Report::throwMissing(const QString& name) {
  throw Exception(QStringLiteral("Elemento '%1' não encontrado no relatório").arg(name));
}

const PageStore& Report::layout() {
  if (m_fromArchive) return m_store;
  const TDateTime when = m_printDateTime.value_or(Now());
  m_laidOut = false;
  try {
    int count = 0;
    if (printsPageCount(*this)) {
      // The first pass only counts the pages, for "page X of Y".
      if (m_beforePrint) m_beforePrint();
      LayoutEngine pass(*this, m_store, 0, when);
      pass.run();
      count = m_store.count();
    }
    if (m_beforePrint) m_beforePrint();
    LayoutEngine engine(*this, m_store, count, when);
    engine.run();
  } catch (...) {
    // A failing event leaves no half-made pages behind.
    m_store.clear();
    throw;
  }
  m_laidOut = true;
  if (m_afterPrint) m_afterPrint();
  return m_store;
}

void Report::reset() {
  if (m_fromArchive) return;  // the archive is all there is
  m_store.clear();
  m_laidOut = false;
}

int Report::pageCount() {
  if (!m_laidOut) layout();
  return m_store.count();
}

void Report::paintPage(int n, QPainter& painter) {
  if (!m_laidOut) layout();
  if (n < 1 || n > m_store.count()) return;
  painter.save();
  if (painter.device()) painter.setWorldTransform(designToDevice(*painter.device()), true);
  m_store.paint(n - 1, painter);
  painter.restore();
}

QPicture Report::pagePicture(int n) {
  if (!m_laidOut) layout();
  if (n < 1 || n > m_store.count())
    throw Exception(QStringLiteral("A página %1 não existe").arg(n));
  return m_store.picture(n - 1);
}

QImage Report::pageImage(int n, double dpi) {
  if (!m_laidOut) layout();
  if (n < 1 || n > m_store.count())
    throw Exception(QStringLiteral("A página %1 não existe").arg(n));
  const QSizeF size = m_store.page(n - 1).size * (dpi / kDesignDpi);
  QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(n, painter);
  return image;
}

QString Report::dump() {
  if (!m_laidOut) layout();
  return m_store.dump();
}

std::pair<int, int> Report::pageRange(int from, int to) {
  return vcl::pageRange(from, to, pageCount(), QStringLiteral("o relatório"));
}

void Report::writePdf(const QString& fileName, int from, int to, OutputFile::Mode mode) {
  if (fileName.isEmpty()) throw Exception(QStringLiteral("Informe o nome do arquivo PDF."));
  const auto [first, last] = pageRange(from, to);
  OutputFile file(fileName, mode);
  {
    QPdfWriter writer(&file.device());
    writer.setTitle(m_title.isEmpty() ? m_name : m_title);
    writer.setCreator(QStringLiteral("Norvex"));
    writer.setPageLayout(m_pageSetup.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer)) file.fail();
    painter.setRenderHint(QPainter::LosslessImageRendering,
                          m_pdfSettings.imageCompressionLevel <= 0);
    for (int n = first; n <= last; ++n) {
      if (n > first) writer.newPage();
      paintPage(n, painter);
    }
    painter.end();
  }
  file.commit();
}

void Report::printOn(QPrinter& printer, int from, int to, int copies) {
  const auto [first, last] = pageRange(from, to);
  printer.setFullPage(true);
  printer.setPageLayout(m_pageSetup.pageLayout());
  printer.setDocName(m_title.isEmpty() ? m_name : m_title);
  // Devices that cannot make copies themselves get the pages again.
  int rounds = 1;
  if (printer.supportsMultipleCopies())
    printer.setCopyCount(std::max(1, copies));
  else
    rounds = std::max(1, copies);
  QPainter painter;
  if (!painter.begin(&printer))
    throw Exception(QStringLiteral("Não foi possível iniciar a impressão."));
  bool firstPage = true;
  for (int round = 0; round < rounds; ++round)
    for (int n = first; n <= last; ++n) {
      if (!firstPage) printer.newPage();
      firstPage = false;
      paintPage(n, painter);
    }
  painter.end();
}

void Report::writeArchive(const QString& fileName, int from, int to) {
  if (!m_laidOut) layout();
  const auto [first, last] = pageRange(from, to);
  report::writeArchive(m_store, fileName, first, last);
}

void Report::loadArchive(const QString& fileName) {
  PageStore pages = readArchive(fileName);
  m_store = std::move(pages);
  m_fromArchive = true;
  m_laidOut = true;
  // Printed again on the paper it was laid out for.
  if (!m_store.isEmpty()) {
    const QSizeF size = m_store.page(0).size;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = (landscape ? size.transposed() : size) * (72.0 / kDesignDpi);
    m_pageSetup.setPaper(QPageSize::id(portrait, QPageSize::Point, QPageSize::FuzzyMatch));
    m_pageSetup.setOrientation(landscape ? PageSetup::Orientation::Landscape
                                         : PageSetup::Orientation::Portrait);
  }
}

void Report::printToPrinter(const QString& printerName, int from, int to, int copies) {
  const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(printerName);
  if (info.isNull())
    throw Exception(printerName.isEmpty()
                        ? QStringLiteral("Nenhuma impressora instalada.")
                        : QStringLiteral("A impressora '%1' não está instalada.").arg(printerName));
  QPrinter printer(info, QPrinter::HighResolution);
  printOn(printer, from, to, copies);
}

void Report::preview() {
  printDialogService().showPreview(*this);
}

bool Report::print() {
  switch (m_device) {
    case DeviceType::Screen:
      preview();
      return true;
    case DeviceType::PdfFile:
      writePdf(expandFileName(m_outputFileName));
      return true;
    case DeviceType::ArchiveFile:
      writeArchive(expandFileName(m_outputFileName));
      return true;
    case DeviceType::Printer:
      break;
  }
  if (pageCount() == 0) return false;
  PrintOptions options;
  options.printers = installedPrinters();
  options.printerName = m_printerName.isEmpty() && !options.printers.isEmpty()
                            ? QPrinterInfo::defaultPrinterName()
                            : m_printerName;
  options.pageCount = pageCount();
  options.copies = m_copies;
  options.allowPrintToFile = m_allowPrintToFile;
  if (m_allowPrintToArchive) options.fileFormats << QLatin1String(kArchiveFormat);
  options.fileName = expandFileName(m_defaultFileName);
  if (m_showPrintDialog && !printDialogService().execPrintDialog(options)) return false;
  if (options.printToFile && m_allowPrintToFile) {
    const QString fileName = expandFileName(options.fileName);
    if (m_allowPrintToArchive &&
        options.fileFormat.compare(QLatin1String(kArchiveFormat), Qt::CaseInsensitive) == 0) {
      writeArchive(fileName, options.fromPage, options.toPage);
      return true;
    }
    if (!options.fileFormat.isEmpty() &&
        options.fileFormat.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
      throw Exception(
          QStringLiteral("O formato de arquivo '%1' não é suportado.").arg(options.fileFormat));
    writePdf(fileName, options.fromPage, options.toPage);
    return true;
  }
  printToPrinter(options.printerName, options.fromPage, options.toPage, options.copies);
  return true;
}

}  // namespace report
