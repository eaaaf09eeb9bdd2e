#include "PreviewWindow.h"
#include "report/Output.h"
#include "report/PrintDialog.h"

#include <QFileDialog>

namespace report {

namespace {

// Without a forms layer: the layer's own print dialog and preview window.
class WidgetDialogs final : public PrintDialogService {
 public:
  bool execPrintDialog(PrintOptions& options) override {
    PrintDialog dialog(options, nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
  }
  void showPreview(Report& report) override { showPreviewWindow(report); }
  bool execSaveDialog(QString& fileName) override {
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString(), fileName, QStringLiteral("PDF (*.pdf)"));
    if (chosen.isEmpty()) return false;
    fileName = chosen;
    return true;
  }
};

}  // namespace

PrintDialogService& builtInPrintDialogService() {
  static WidgetDialogs service;
  return service;
}

}  // namespace report
