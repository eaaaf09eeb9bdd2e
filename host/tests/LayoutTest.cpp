// The host's windows, the common dialogs it shows for the plug-ins and the freight-bill preview
// of the second plug-in, as the launcher opens them on a demo database, checked as a person sees
// them (testsupport/CheckWindow.h).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

#include "DemoHost.h"
#include "Launcher.h"
#include "testsupport/CheckWindow.h"
#include "testsupport/WhenVisible.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/Guard.h"
#include "vcl/Translation.h"

namespace {

using testsupport::LayoutRules;

class HostLayout;

using Window = testsupport::LayoutCase<HostLayout>;

class HostLayout : public ::testing::Test,
                   public ::testing::WithParamInterface<Window>,
                   public DemoHost {
 public:
  static void SetUpTestSuite() {
    // As the host starts: Qt's own dialogs in the session's language.
    ASSERT_TRUE(vcl::loadQtTranslations(1)) << "Qt's Portuguese translation is not installed";
    start();
  }
  static void TearDownTestSuite() { stop(); }

  // The freight list with its first bills selected, printed in a layout with the preview on.
  static void printFreight(const char* button) {
    QWidget* list = host->openFretes();
    auto* grid = list->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid && grid->model() && grid->model()->rowCount() > 0);
    grid->selectionModel()->setCurrentIndex(
        grid->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    auto* b = list->findChild<TSpeedButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b);
    vcl::guarded(b, [b] { b->Click(); });
  }

  // The print dialog as a plug-in opens it, proposing `file`; `onShow`, if any, is run on it
  // once it shows, printing to the file, and the dialog is then cancelled.
  static void printDialog(const QString& file, const std::function<void(QDialog*)>& onShow) {
    std::optional<testsupport::WhenVisible> shown;
    if (onShow)
      shown.emplace(QStringLiteral("PrintDialog"), [&](QWidget* w) {
        w->findChild<QCheckBox*>(QStringLiteral("chkPrintToFile"))->setChecked(true);
        onShow(static_cast<QDialog*>(w));
        if (w->isVisible()) static_cast<QDialog*>(w)->reject();
      });
    TPrintDialog print;
    print.FileName = file;
    print.Execute();
  }

  std::unique_ptr<TF_Menu> menu;
};

const Window kWindows[] = {
    {"F_Menu",
     [](HostLayout& t) {
       t.menu = std::make_unique<TF_Menu>(nullptr, *HostLayout::host);
       t.menu->Show();
     }},
    {"F_Fretes_CTRC", [](HostLayout&) { HostLayout::host->openFretes(); }},
    // The list's filter: the bills' longest field names whole on both pages.
    {"F_FiltroGlobal",
     [](HostLayout&) {
       auto* b = HostLayout::host->openFretes()->findChild<TSpeedButton*>("B_Filtro");
       vcl::guarded(b, [b] { b->Click(); });
     }},
    // The bill's lines, read on the screen as the preview opens.
    {"RDprintPreview",
     [](HostLayout&) { HostLayout::printFreight("B_Miravelo"); },
     {},
     {"PECUARISTA 1", "RUA DAS PALMEIRAS"}},
    {"RDprintPreview",
     [](HostLayout&) { HostLayout::printFreight("B_Veldano"); },
     {},
     {"PECUARISTA 1", "RUA DAS PALMEIRAS"}},
    // The common dialogs the host shows for the plug-ins, Qt's own parts translated.
    {"PrintDialog",
     [](HostLayout&) { HostLayout::printDialog(HostLayout::dir->filePath("Report.pdf"), {}); },
     {},
     {"Imprimir em arquivo", "Cancelar"}},
    {"FileDialog",
     [](HostLayout&) {
       HostLayout::printDialog(HostLayout::dir->filePath("Report.pdf"), [](QDialog* d) {
         d->findChild<QToolButton*>(QStringLiteral("B_Procurar"))->click();
       });
     },
     {},
     {"Nome do arquivo:", "Tamanho", "Data de modificação", "Pasta", "Cancelar"}},
    // Printing over a file printed before: asked first.
    {"MessageDlg",
     [](HostLayout&) {
       const QString file = HostLayout::dir->filePath("Relatorio.pdf");
       QFile(file).open(QIODevice::WriteOnly);
       HostLayout::printDialog(file, [](QDialog* d) { d->accept(); });
     },
     {},
     {"já existe", "Deseja substituí-lo?", "Não"}},
};

TEST_P(HostLayout, WholeAndReadable) {
  const QStringList faults = testsupport::checkWindow(GetParam(), *this);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Host, HostLayout, ::testing::ValuesIn(kWindows),
                         testsupport::LayoutCaseName());

}  // namespace
