// The report's own preview window as the user meets it: its zoom controls and keys, and what
// its "Salvar" proposes.
#include "ReportFixtures.h"
#include "report/Viewer.h"
#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

struct PreviewWindow : testing::Test {
  GroupedReport g{100};

  void SetUp() override {
    g.agent->footer().setVisible(false);
    g.team->footer().setVisible(false);
    for (int r = 0; r < 20; ++r)
      g.add("T", QString("Agente %1").arg(r), r);
  }

  // Runs `steps` in the preview once it shows, then closes it.
  void inPreview(const std::function<void(QWidget*, Viewer*)>& steps) {
    testsupport::WhenVisible shown("PreviewWindow", [&](QWidget* w) {
      steps(w, w->findChild<Viewer*>());
      w->close();
    });
    g.report.preview();
    ASSERT_TRUE(*shown);
  }

  static void click(QWidget* w, const char* button) { w->findChild<QToolButton*>(button)->click(); }
};

// It opens at the page's width, or at the paper's own size where the window is narrower, the
// page in the keys' reach; + and - step the zoom, the two fits come back, and Page Down reads a
// page to its foot before it turns to the next.
TEST_F(PreviewWindow, OpensAtThePagesWidthAndZoomsByButtonAndKey) {
  inPreview([](QWidget* w, Viewer* v) {
    ASSERT_NE(v, nullptr);
    const auto shown = [w] { return w->findChild<QLabel*>("lblZoom")->text(); };
    EXPECT_EQ(shown(), QString("%1%").arg(v->zoomPercentage()));
    EXPECT_EQ(w->focusWidget(), v);
    const Viewer::ZoomSetting opened = v->zoomSetting();
    EXPECT_GE(v->zoomPercentage(), vcl::PreviewZoom::kReadable);
    v->setZoomSetting(Viewer::ZoomSetting::PageWidth);
    EXPECT_EQ(opened, v->zoomPercentage() >= vcl::PreviewZoom::kReadable
                          ? Viewer::ZoomSetting::PageWidth
                          : Viewer::ZoomSetting::Percentage);

    v->setZoomPercentage(100);
    QTest::keyClick(v, Qt::Key_Plus);
    EXPECT_EQ(v->zoomPercentage(), 125);
    QTest::keyClick(v, Qt::Key_Minus);
    QTest::keyClick(v, Qt::Key_Minus);
    EXPECT_EQ(v->zoomPercentage(), 75);
    EXPECT_EQ(shown(), "75%");
    click(w, "btnZoomMais");
    EXPECT_EQ(v->zoomPercentage(), 100);
    click(w, "btnPaginaInteira");
    EXPECT_EQ(v->zoomSetting(), Viewer::ZoomSetting::WholePage);
    click(w, "btnLargura");
    EXPECT_EQ(v->zoomSetting(), Viewer::ZoomSetting::PageWidth);

    QScrollBar* s = v->verticalScrollBar();
    ASSERT_GT(s->maximum(), 0);
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->absolutePageNo(), 1);
    EXPECT_EQ(s->value(), std::min(s->maximum(), s->pageStep()));
    s->setValue(s->maximum());
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->absolutePageNo(), 2);
    EXPECT_EQ(s->value(), 0);
    QTest::keyClick(v, Qt::Key_PageUp);
    EXPECT_EQ(v->absolutePageNo(), 1);
    EXPECT_EQ(s->value(), s->maximum());
  });
}

// The first save proposes the report's name in the user's documents, every later one the file
// saved last.
TEST_F(PreviewWindow, SaveProposesTheFileSavedLast) {
  QTemporaryDir dir;
  const QString saved = dir.filePath("equipes.pdf");
  QStringList proposed;
  // The built-in file dialog, as the user sees it: the folder shown and the name in its box.
  const auto answer = [&](const QString& file) {
    return [&, file](QWidget* w) {
      auto* dialog = static_cast<QFileDialog*>(w);
      auto* name = w->findChild<QLineEdit*>("fileNameEdit");
      proposed << dialog->directory().filePath(name->text());
      if (file.isEmpty()) return dialog->reject();
      name->setText(file);
      QTest::keyClick(name, Qt::Key_Return);
    };
  };
  for (const QString& file : {saved, QString()}) {
    inPreview([&](QWidget* w, Viewer*) {
      testsupport::WhenVisible chosen("FileDialog", answer(file));
      click(w, "btnSave");
      EXPECT_TRUE(*chosen);
    });
  }
  ASSERT_EQ(proposed.size(), 2);
  EXPECT_TRUE(proposed[0].endsWith("/Report.pdf")) << proposed[0].toStdString();
  EXPECT_EQ(proposed[1], saved);
  EXPECT_TRUE(testsupport::toolOutput("pdftotext", {saved, "-"}).contains("Agente 19"));
}

}  // namespace
