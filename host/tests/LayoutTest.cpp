// The host's windows and the freight-bill preview of the second plug-in, as the launcher opens
// them on a demo database, checked as a person sees them (testsupport/CheckWindow.h).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "Host.h"
#include "HostDialogService.h"
#include "Launcher.h"
#include "testsupport/CheckWindow.h"
#include "vcl/Buttons.h"
#include "vcl/Guard.h"

namespace {

using testsupport::LayoutRules;

class HostLayout;

using Window = testsupport::LayoutCase<HostLayout>;

class HostLayout : public ::testing::Test, public ::testing::WithParamInterface<Window> {
 public:
  static void SetUpTestSuite() {
    dialogs = new HostDialogService;
    dir = new QTemporaryDir;
    ErpSession::Options o;
    o.dir = dir->filePath(QStringLiteral("db"));
    o.demo = true;
    host = new Host(o);
    QString error;
    ASSERT_TRUE(host->load(QStringLiteral(NORVEX_2_LIBRARY), error)) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete host;
    delete dir;
    delete dialogs;
  }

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

  static inline QTemporaryDir* dir = nullptr;
  static inline Host* host = nullptr;
  static inline HostDialogService* dialogs = nullptr;
  std::unique_ptr<TF_Menu> menu;
};

const Window kWindows[] = {
    {"F_Menu",
     [](HostLayout& t) {
       t.menu = std::make_unique<TF_Menu>(nullptr, *HostLayout::host);
       t.menu->Show();
     }},
    {"F_Fretes_CTRC", [](HostLayout&) { HostLayout::host->openFretes(); }},
    {"RDprintPreview", [](HostLayout&) { HostLayout::printFreight("B_Miravelo"); }},
    {"RDprintPreview", [](HostLayout&) { HostLayout::printFreight("B_Veldano"); }},
};

TEST_P(HostLayout, WholeAndReadable) {
  const QStringList faults = testsupport::checkWindow(GetParam(), *this);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Host, HostLayout, ::testing::ValuesIn(kWindows),
                         testsupport::LayoutCaseName());

}  // namespace
