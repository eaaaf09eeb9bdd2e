#include "PreviewWindow.h"

#include "report/Report.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"
#include "vcl/PreviewZoom.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// The file the preview saved last since the program started: the next save proposes it.
QString& lastFileSaved() {
  static QString file;
  return file;
}

}  // namespace

void showPreviewWindow(Report& report) {
  // An empty report would show a blank grey window whose print does nothing and whose save
  // writes a blank file.
  if (report.pageCount() == 0) {
    MessageDlg(QStringLiteral("Não há dados para imprimir."), mtInformation, {mbOK});
    return;
  }
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("PreviewWindow"));
  dialog.setWindowTitle(report.reportTitle().isEmpty() ? report.name() : report.reportTitle());
  auto* viewer = new Viewer(&dialog);
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("lblStatus"));
  QObject::connect(viewer, &Viewer::statusChanged, status, &QLabel::setText);

  // No exception may cross the event loop: a failed print or save shows in the status line.
  const auto guarded = [status](auto&& action) {
    try {
      action();
    } catch (const Exception& e) {
      status->setText(e.Message);
    } catch (const std::exception& e) {
      status->setText(QString::fromLocal8Bit(e.what()));
    }
  };

  auto* tools = new QHBoxLayout;
  struct Action {
    const char* name;
    const char* text;
    void (Viewer::*slot)();
  };
  static constexpr Action kActions[] = {
      {"btnFirst", "|<", &Viewer::firstPage},    {"btnPrior", "<", &Viewer::priorPage},
      {"btnNext", ">", &Viewer::nextPage},       {"btnLast", ">|", &Viewer::lastPage},
      {"btnPrint", "&Imprimir", &Viewer::print},
  };
  for (const Action& a : kActions) {
    auto* b = new QToolButton(&dialog);
    b->setObjectName(QLatin1String(a.name));
    b->setText(QString::fromUtf8(a.text));
    QObject::connect(b, &QToolButton::clicked, viewer,
                     [=] { guarded([=] { (viewer->*a.slot)(); }); });
    tools->addWidget(b);
  }
  // Saving writes PDF, the only file type offered.
  auto* save = new QToolButton(&dialog);
  save->setObjectName(QStringLiteral("btnSave"));
  save->setText(QStringLiteral("&Salvar"));
  QObject::connect(save, &QToolButton::clicked, &dialog, [&report, guarded] {
    guarded([&report] {
      QString fileName = lastFileSaved();
      if (fileName.isEmpty())
        fileName = expandFileName(report.defaultFileName().isEmpty()
                                      ? QStringLiteral("($MyDocuments)/Report.pdf")
                                      : report.defaultFileName());
      if (!printDialogService().execSaveDialog(fileName)) return;
      report.writePdf(fileName);
      lastFileSaved() = fileName;
    });
  });
  tools->addWidget(save);
  auto* zoom = new vcl::PreviewZoom(&dialog, viewer->zoomTarget());
  tools->addSpacing(6);
  tools->addWidget(zoom);
  tools->addStretch();

  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(tools);
  layout->addWidget(viewer, 1);
  layout->addWidget(status);
  viewer->setReport(&report);
  if (report.previewWindowSize().isValid())
    dialog.resize(report.previewWindowSize());
  else
    dialog.setWindowState(Qt::WindowMaximized);
  zoom->openReadable();
  viewer->setFocus();
  dialog.exec();
}

}  // namespace report
