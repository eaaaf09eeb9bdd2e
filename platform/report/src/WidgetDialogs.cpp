#include "PreviewWindow.h"
#include "report/Output.h"
#include "report/PrintDialog.h"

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
};

}  // namespace

PrintDialogService& builtInPrintDialogService() {
  static WidgetDialogs service;
  return service;
}

}  // namespace report
