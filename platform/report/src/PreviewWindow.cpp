#include "PreviewWindow.h"

#include "report/Report.h"
#include "report/Viewer.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

void showPreviewWindow(Report& report) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("PreviewWindow"));
  dialog.setWindowTitle(report.reportTitle().isEmpty() ? report.name() : report.reportTitle());
  auto* viewer = new Viewer(&dialog);
  auto* status = new QLabel(&dialog);
  status->setObjectName(QStringLiteral("lblStatus"));
  QObject::connect(viewer, &Viewer::statusChanged, status, &QLabel::setText);

  auto* tools = new QHBoxLayout;
  struct Action {
    const char* name;
    const char* text;
    void (Viewer::*slot)();
  };
  static constexpr Action kActions[] = {
      {"btnFirst", "|<", &Viewer::firstPage},   {"btnPrior", "<", &Viewer::priorPage},
      {"btnNext", ">", &Viewer::nextPage},      {"btnLast", ">|", &Viewer::lastPage},
      {"btnPrint", "Imprimir", &Viewer::print},
  };
  for (const Action& a : kActions) {
    auto* b = new QToolButton(&dialog);
    b->setObjectName(QLatin1String(a.name));
    b->setText(QString::fromUtf8(a.text));
    QObject::connect(b, &QToolButton::clicked, viewer, a.slot);
    tools->addWidget(b);
  }
  tools->addStretch();

  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(tools);
  layout->addWidget(viewer, 1);
  layout->addWidget(status);
  viewer->setZoomSetting(Viewer::ZoomSetting::WholePage);
  viewer->setReport(&report);
  dialog.setWindowState(Qt::WindowMaximized);
  dialog.exec();
}

}  // namespace report
