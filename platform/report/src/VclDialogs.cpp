#include "PreviewWindow.h"
#include "report/Output.h"
#include "vcl/Dialogs.h"

namespace report {

namespace {

// The print dialog is the forms layer's, so the host (or a test recorder) answers it.
class VclDialogs final : public PrintDialogService {
 public:
  bool execPrintDialog(PrintOptions& options) override {
    TPrintDialog dialog;
    dialog.MinPage = 1;
    dialog.MaxPage = options.pageCount;
    dialog.FromPage = options.fromPage;
    dialog.ToPage = options.toPage;
    dialog.AllPages = options.fromPage <= 0;
    dialog.AllowPrintToFile = options.allowPrintToFile;
    dialog.Printer = options.printerName;
    dialog.FileName = options.fileName;
    dialog.FileFormat = options.fileFormat;
    dialog.FileFormats = options.fileFormats;
    if (!dialog.Execute()) return false;
    if (!dialog.Printer.isEmpty()) options.printerName = dialog.Printer;
    options.fromPage = dialog.AllPages ? 0 : dialog.FromPage;
    options.toPage = dialog.AllPages ? 0 : dialog.ToPage;
    options.printToFile = dialog.PrintToFile;
    if (options.printToFile) {
      options.fileName = dialog.FileName;
      options.fileFormat = dialog.FileFormat;
    }
    return true;
  }
  void showPreview(Report& report) override { showPreviewWindow(report); }
  bool execSaveDialog(QString& fileName) override {
    TSaveDialog dialog;
    dialog.Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    dialog.DefaultExt = QStringLiteral("pdf");
    dialog.FileName = fileName;
    if (!dialog.Execute()) return false;
    fileName = dialog.FileName;
    return true;
  }
};

}  // namespace

PrintDialogService& builtInPrintDialogService() {
  static VclDialogs service;
  return service;
}

}  // namespace report
