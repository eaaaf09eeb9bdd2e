#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace report {

class Report;

enum class DeviceType { Screen, Printer, PdfFile, ArchiveFile };
// "Screen", "Printer", "PDFFile", "ArchiveFile" (case ignored); unknown names raise Exception.
DeviceType deviceTypeFromName(const QString& name);
QString deviceTypeName(DeviceType type);

// What the print dialog asks and answers.
struct PrintOptions {
  QStringList printers;  // to choose from
  QString printerName;   // chosen printer
  int fromPage = 0;      // 0: all pages
  int toPage = 0;
  int pageCount = 0;  // pages the report has
  int copies = 1;
  bool allowPrintToFile = false;
  bool printToFile = false;
  QString fileName;                            // for printing to a file
  QString fileFormat = QStringLiteral("PDF");  // the chosen one of `fileFormats`
  QStringList fileFormats{QStringLiteral("PDF")};
};

// Answers the print dialog. The forms layer installs its own (and tests a recorder); without
// one the layer's own widget dialog asks.
class PrintDialogService {
 public:
  virtual ~PrintDialogService() = default;
  // False when the user cancelled.
  virtual bool execPrintDialog(PrintOptions& options) = 0;
  // Shows the report on screen until the user closes it.
  virtual void showPreview(Report& report) = 0;
  // Asks where to save the report as PDF (the preview's save); false when cancelled.
  virtual bool execSaveDialog(QString& fileName) = 0;
};
// Installs `service` (not owned; nullptr restores the built-in dialog).
void setPrintDialogService(PrintDialogService* service);
PrintDialogService& printDialogService();

// Replaces "($MyDocuments)" with the user's documents folder and turns backslashes into the
// platform's separator.
QString expandFileName(const QString& fileName);

// Names of the installed printers.
QStringList installedPrinters();

}  // namespace report
