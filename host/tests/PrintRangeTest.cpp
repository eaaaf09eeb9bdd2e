// The freight bills printed from the host's list with a range of pages chosen in the host's
// print dialog, as a clerk reprints one bill: only the bills chosen reach the file.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QToolButton>

#include "DemoHost.h"
#include "testsupport/FileBytes.h"
#include "testsupport/PrintDialogAnswer.h"
#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"
#include "vcl/Buttons.h"
#include "vcl/Guard.h"

namespace {

using testsupport::WhenVisible;

class HostPrintRange : public ::testing::Test, public DemoHost {
 public:
  static void SetUpTestSuite() { start(); }
  static void TearDownTestSuite() { stop(); }

  // The list's first three bills printed in the Miravelo layout from its preview, to `file` in
  // `format`, pages `from`..`to` (0: all). What the dialog said, if anything.
  static QString print(const QString& file, const QString& format, int from, int to) {
    QWidget* list = host->openFretes();
    auto* grid = list->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    EXPECT_TRUE(grid && grid->model() && grid->model()->rowCount() >= 3);
    if (!grid || !grid->model() || grid->model()->rowCount() < 3) return {};
    grid->selectionModel()->clearSelection();
    for (int row = 0; row < 3; ++row)
      grid->selectionModel()->select(grid->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    testsupport::PrintDialogAnswer dialog(file, format, from, to);
    WhenVisible preview(QStringLiteral("RDprintPreview"), [](QWidget* w) {
      w->findChild<QToolButton*>(QStringLiteral("btnImprimir"))->click();
      w->findChild<QToolButton*>(QStringLiteral("btnFechar"))->click();
    });
    auto* b = list->findChild<TSpeedButton*>(QStringLiteral("B_Miravelo"));
    vcl::guarded(b, [b] { b->Click(); });
    EXPECT_TRUE(*preview);
    EXPECT_TRUE(*dialog);
    if (from > 0) {
      EXPECT_TRUE(dialog.pagesEnabled);
    }
    return dialog.told;
  }
};

// Each bill's form of the printer's stream, as all three print: what follows a form feed.
QList<QByteArray> forms(const QByteArray& stream) {
  QList<QByteArray> pages = stream.split('\x0c');
  pages.removeLast();
  return pages;
}

TEST_F(HostPrintRange, TheBillsChosenAreTheBillsPrinted) {
  ASSERT_TRUE(print(dir->filePath("todas.prn"), "ESC/P", 0, 0).isEmpty());
  const QList<QByteArray> all = forms(testsupport::fileBytes(dir->filePath("todas.prn")));
  ASSERT_EQ(all.size(), 3);
  ASSERT_NE(all[1], all[2]);

  // The second bill alone, on the raw stream: one form, the second.
  const QString second = dir->filePath("segunda.prn");
  EXPECT_TRUE(print(second, "ESC/P", 2, 2).isEmpty());
  const QByteArray one = testsupport::fileBytes(second);
  EXPECT_EQ(forms(one).size(), 1);
  EXPECT_TRUE(one.endsWith(all[1] + '\x0c'));

  // The second and third to PDF: two pages, those bills'.
  const QString last = dir->filePath("ultimas.pdf");
  EXPECT_TRUE(print(last, "PDF", 2, 3).isEmpty());
  const QString info = testsupport::toolOutput("pdfinfo", {last});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();

  // From the third to the first: refused in the dialog, nothing printed.
  const QString backwards = dir->filePath("invertido.prn");
  EXPECT_EQ(print(backwards, "ESC/P", 3, 1),
            "A página inicial (3) é maior que a final (1): informe as páginas em ordem.");
  EXPECT_FALSE(QFile::exists(backwards));
}

}  // namespace
