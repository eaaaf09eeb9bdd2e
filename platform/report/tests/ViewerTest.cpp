#include "ReportFixtures.h"
#include "report/Viewer.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

struct ViewerFixture : testing::Test {
  GroupedReport g{100};
  QWidget host;
  Viewer* viewer = new Viewer(&host);
  std::vector<int> pages;
  QStringList statuses;

  void SetUp() override {
    g.agent->footer().setVisible(false);
    g.team->footer().setVisible(false);
    for (int r = 0; r < 20; ++r)
      g.add("T", QString("Agente %1").arg(r), r);
    viewer->resize(600, 800);
    QObject::connect(viewer, &Viewer::pageChanged, [this](int p) { pages.push_back(p); });
    QObject::connect(viewer, &Viewer::statusChanged, [this](const QString& s) { statuses << s; });
    host.show();
    viewer->setReport(&g.report);
  }
};

}  // namespace

TEST_F(ViewerFixture, Navigation) {
  EXPECT_EQ(viewer->pageCount(), 3);
  EXPECT_EQ(viewer->absolutePageNo(), 1);
  viewer->nextPage();
  viewer->nextPage();
  viewer->nextPage();  // past the end: stays
  viewer->priorPage();
  viewer->gotoPage(7);  // outside the report: stays
  viewer->lastPage();
  viewer->firstPage();
  EXPECT_EQ(pages, std::vector<int>({1, 2, 3, 2, 3, 1}));
  EXPECT_EQ(viewer->status(), "Página 1 de 3");
  EXPECT_EQ(statuses.last(), "Página 1 de 3");
  EXPECT_TRUE(statuses.contains("Página 3 de 3"));
}

TEST_F(ViewerFixture, ZoomAndScrollBars) {
  viewer->setZoomPercentage(100);
  EXPECT_EQ(viewer->zoomPercentage(), 100);
  QScrollBar* v = viewer->verticalScrollBar();
  const QSize view = viewer->viewport()->size();
  const double s = viewer->logicalDpiY() / kDesignDpi;
  EXPECT_NEAR(v->maximum(), qCeil(mm(297) * s) + 2 * viewer->pageGap() - view.height(), 1);
  EXPECT_GT(v->singleStep(), 0);
  EXPECT_EQ(v->pageStep(), view.height());

  viewer->setZoomSetting(Viewer::ZoomSetting::PageWidth);
  const double widthScale = (view.width() - 2.0 * viewer->pageGap()) / mm(210);
  EXPECT_EQ(viewer->zoomPercentage(), qRound(widthScale / s * 100));
  EXPECT_EQ(viewer->horizontalScrollBar()->maximum(), 0);

  viewer->setZoomSetting(Viewer::ZoomSetting::WholePage);
  EXPECT_EQ(v->maximum(), 0);
  EXPECT_EQ(viewer->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ViewerFixture, PaintsThePageAndRegenerates) {
  viewer->setZoomSetting(Viewer::ZoomSetting::WholePage);
  const QImage shot = viewer->viewport()->grab().toImage();
  const int g0 = viewer->pageGap();
  EXPECT_EQ(shot.pixelColor(g0 / 2, g0 / 2), viewer->backgroundColor());
  EXPECT_EQ(shot.pixelColor(g0 + 5, g0 + 5), viewer->pageColor());
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      ink += qGray(shot.pixel(x, y)) < 60;
  EXPECT_GT(ink, 50);

  int passes = 0;
  g.report.setBeforePrint([&] { ++passes; });
  viewer->gotoPage(3);
  for (int r = 0; r < 10; ++r)
    g.add("T", "Mais", r);
  viewer->generateAll();
  EXPECT_EQ(passes, 2);  // page count printed: two passes
  EXPECT_EQ(viewer->pageCount(), 4);
  EXPECT_EQ(viewer->absolutePageNo(), 3);
  EXPECT_EQ(viewer->status(), "Página 3 de 4");
}

// Printing from the viewer goes to the printer device with the report's dialog, whatever device
// the report was set to.
TEST_F(ViewerFixture, PrintsThroughTheReportsDialog) {
  struct Cancel : PrintDialogService {
    int asked = 0;
    bool execPrintDialog(PrintOptions&) override { return ++asked, false; }
    void showPreview(Report&) override {}
    bool execSaveDialog(QString&) override { return false; }
  } service;
  setPrintDialogService(&service);
  g.report.setDeviceType(DeviceType::Screen);
  viewer->print();
  setPrintDialogService(nullptr);
  EXPECT_EQ(service.asked, 1);
  EXPECT_EQ(g.report.deviceType(), DeviceType::Screen);
}
