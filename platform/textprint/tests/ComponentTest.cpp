#include "rtl/Exceptions.h"
#include "testsupport/FileBytes.h"
#include "testsupport/PrintDialogAnswer.h"
#include "testsupport/ToolOutput.h"
#include "textprint/DumpJob.h"
#include "textprint/Preview.h"
#include "textprint/RDprint.h"
#include "vcl/DialogRecorder.h"
#include "vcl/PreviewZoom.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace textprint;

namespace {

// A 36-line form of 140 columns at 17 cpi, as the freight-bill layouts set it.
void setUp(TRDprint& rd) {
  rd.SetTamanhoQteLPP(hostapi::Seis);
  rd.SetFonteTamanhoPadrao(hostapi::S17cpp);
  rd.SetTamanhoQteLinhas(36);
  rd.SetTamanhoQteColunas(140);
}

// Runs `step` on the modal preview once it is shown.
void onPreview(std::function<void(PreviewDialog&)> step) {
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    step(*static_cast<PreviewDialog*>(dialog));
  });
}

}  // namespace

TEST(TextPrintComponent, PositionsOutsideThePageGoToTheErrorEventAndAreSkipped) {
  TRDprint rd(nullptr);
  setUp(rd);
  QStringList events;
  rd.OnErro = [&](const QString& m) { events << m; };
  rd.Abrir();
  struct Case {
    int row, column;
    bool kept;
  };
  const Case cases[] = {{1, 1, true},      {999, 140, true}, {0, 10, false},
                        {1000, 10, false}, {5, 0, false},    {5, 141, false}};
  for (const Case& c : cases)
    rd.Imp(c.row, c.column, "T");
  rd.ImpD(-1, 5, "R");
  EXPECT_EQ(events.size(), 5);
  EXPECT_EQ(events.value(0), "Posição fora da página: linha 0, coluna 10 (\"T\")");
  EXPECT_EQ(rd.Erros(), events);
  const auto& runs = rd.Trabalho().pages.at(0).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].row, 1);
  EXPECT_EQ(runs[1].row, 999);
}

TEST(TextPrintComponent, AttributeSetsChooseThePitch) {
  TRDprint rd(nullptr);
  setUp(rd);
  rd.Abrir();
  rd.Imp(1, 1, "a");
  rd.Imp(1, 10, "b", hostapi::kNormal10cpp);
  rd.ImpD(1, 30, "c", hostapi::kComp17cpp);
  rd.Novapagina();
  rd.Imp(2, 1, "d");
  EXPECT_EQ(dumpJob(rd.Trabalho()).toStdString(),
            "job \"\": 36 lines, 140 columns, 6 lpi, default pitch 17\n"
            "page 1\n"
            "  1   1 L def |a|\n"
            "  1  10 L 10  |b|\n"
            "  1  30 R 17  |c|\n"
            "page 2\n"
            "  2   1 L def |d|\n");
}

TEST(TextPrintComponent, WithThePreviewOffTheJobPrintsAtOnceAndAnEmptyJobPrintsNothing) {
  QTemporaryDir dir;
  TRDprint rd(nullptr);
  setUp(rd);
  rd.SetPreview(false);
  rd.SetPerguntaImpressora(false);
  const QString file = dir.filePath("job.prn");
  rd.SetDestino(Destino::ArquivoImpressora, file);

  rd.Abrir();
  rd.Fechar();
  EXPECT_FALSE(QFile::exists(file));  // no blank form fed

  rd.Abrir();
  rd.Imp(1, 1, "A");
  rd.Fechar();
  EXPECT_FALSE(rd.Aberto());
  EXPECT_TRUE(testsupport::fileBytes(file).endsWith("A\r\x0c"));
  rd.Fechar();  // a second close does nothing
}

TEST(TextPrintComponent, ThePrintDialogChoosesPdfOrThePrinterStream) {
  QTemporaryDir dir;
  vcl::ScopedDialogRecorder dialogs;
  TRDprint rd(nullptr);
  setUp(rd);
  rd.SetPreview(false);
  rd.Abrir();
  rd.Imp(5, 11, "FRETE");

  dialogs.answerPrintToFile(dir.filePath("a.pdf"), "PDF");
  EXPECT_TRUE(rd.Imprimir());
  EXPECT_TRUE(testsupport::fileBytes(dir.filePath("a.pdf")).startsWith("%PDF"));
  dialogs.answerPrintToFile(dir.filePath("a.prn"), "ESC/P");
  EXPECT_TRUE(rd.Imprimir());
  EXPECT_TRUE(testsupport::fileBytes(dir.filePath("a.prn")).contains("FRETE\r\x0c"));
  // Cancelled: nothing printed.
  EXPECT_FALSE(rd.Imprimir());
  dialogs.answerPrintToFile(dir.filePath("a.xls"), "XLS");
  EXPECT_THROW(rd.Imprimir(), Exception);
  EXPECT_EQ(dialogs.asked().size(), 4u);
  EXPECT_EQ(dialogs.last().maxPage, 1);
  EXPECT_EQ(dialogs.last().fileFormats, QStringList({"PDF", "ESC/P"}));
}

TEST(TextPrintComponent, PreviewPagesZoomsAndPrints) {
  QTemporaryDir dir;
  vcl::ScopedDialogRecorder dialogs;
  TRDprint rd(nullptr);
  setUp(rd);
  rd.SetTitulo("Fretes");
  rd.Abrir();
  for (int p = 0; p < 3; ++p) {
    if (p) rd.Novapagina();
    rd.Imp(1, 1, QString("PAGINA %1").arg(p + 1));
  }
  dialogs.answerPrintToFile(dir.filePath("p.prn"), "ESC/P");
  QStringList seen;
  int opened = 0;
  QList<int> zooms;
  onPreview([&](PreviewDialog& d) {
    const auto status = [&] { return d.findChild<QLabel*>("lblPagina")->text(); };
    const auto click = [&](const char* b) { d.findChild<QToolButton*>(b)->click(); };
    auto* page = d.findChild<QScrollArea*>("scrPagina");
    // It opens with the page's width in view, the keys on the page.
    opened = d.view()->zoom();
    EXPECT_LE(d.view()->width(), page->viewport()->width());
    EXPECT_GT(d.view()->width(), page->viewport()->width() * 0.98);
    EXPECT_EQ(d.focusWidget(), page);
    seen << d.windowTitle() << status();
    click("btnUltima");
    seen << status();
    click("btnProxima");  // stays on the last page
    click("btnAnterior");
    seen << status();
    QTest::keyClick(page, Qt::Key_PageUp);  // the whole page in view: the page before
    seen << status();
    d.view()->setZoom(100);
    click("btnZoomMais");
    zooms << d.view()->zoom();
    QTest::keyClick(page, Qt::Key_Minus);
    QTest::keyClick(page, Qt::Key_Minus);
    zooms << d.view()->zoom();
    QTest::keyClick(page, Qt::Key_Plus);
    zooms << d.view()->zoom();
    click("btnPaginaInteira");
    EXPECT_LE(d.view()->height(), page->viewport()->height());
    click("btnImprimir");
    click("btnFechar");
  });
  rd.Fechar();
  EXPECT_GE(opened, vcl::PreviewZoom::kReadable);
  EXPECT_EQ(seen, QStringList({"Fretes", "Página 1 de 3", "Página 3 de 3", "Página 2 de 3",
                               "Página 1 de 3"}));
  EXPECT_EQ(zooms, QList<int>({125, 75, 100}));
  EXPECT_EQ(testsupport::fileBytes(dir.filePath("p.prn")).count('\x0c'), 3);
}

// Pages chosen in the print dialog are the pages printed, to PDF and to the printer's stream:
// a range from a later page to an earlier one is refused in the dialog and prints nothing.
TEST(TextPrintComponent, ThePagesChosenInThePrintDialogAreThePagesPrinted) {
  const struct {
    const char* file;
    const char* format;
    int from, to;
    QStringList printed;  // empty: refused
  } cases[] = {
      {"p.pdf", "PDF", 2, 2, {"PAGINA 2"}},
      {"p.prn", "ESC/P", 2, 2, {"PAGINA 2"}},
      {"q.prn", "ESC/P", 2, 3, {"PAGINA 2", "PAGINA 3"}},
      {"r.prn", "ESC/P", 3, 1, {}},
      {"r.pdf", "PDF", 3, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QTemporaryDir dir;
    const QString file = dir.filePath(c.file);
    TRDprint rd(nullptr);
    setUp(rd);
    rd.SetPreview(false);
    rd.Abrir();
    for (int p = 1; p <= 3; ++p) {
      if (p > 1) rd.Novapagina();
      rd.Imp(1, 1, QString("PAGINA %1").arg(p));
    }
    testsupport::PrintDialogAnswer shown(file, c.format, c.from, c.to);
    rd.Fechar();
    ASSERT_TRUE(*shown);
    EXPECT_TRUE(shown.pagesEnabled);
    const QString& told = shown.told;
    const bool stayedOpen = shown.stayedOpen;
    if (c.printed.isEmpty()) {
      EXPECT_TRUE(stayedOpen);
      EXPECT_TRUE(told.startsWith("A página inicial (3) é maior que a final (1)"))
          << told.toStdString();
      EXPECT_FALSE(QFile::exists(file));
      continue;
    }
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    const bool pdf = QString(c.format) == "PDF";
    const QString text = pdf ? testsupport::toolOutput("pdftotext", {"-layout", file, "-"})
                             : QString::fromLatin1(testsupport::fileBytes(file));
    const int pages = pdf ? testsupport::toolOutput("pdfinfo", {file})
                                .section("Pages:", 1)
                                .section('\n', 0, 0)
                                .trimmed()
                                .toInt()
                          : int(testsupport::fileBytes(file).count('\x0c'));
    EXPECT_EQ(pages, c.printed.size());
    for (int p = 1; p <= 3; ++p)
      EXPECT_EQ(text.contains(QString("PAGINA %1").arg(p)),
                c.printed.contains(QString("PAGINA %1").arg(p)))
          << p << "\n"
          << text.toStdString();
  }
}

// Pages asked of the component itself that the job lacks are refused, and nothing is written.
TEST(TextPrintComponent, APageRangeTheJobLacksIsRefusedAndWritesNothing) {
  QTemporaryDir dir;
  TRDprint rd(nullptr);
  setUp(rd);
  rd.Abrir();
  rd.Imp(1, 1, "A");
  rd.Novapagina();
  rd.Imp(1, 1, "B");
  const struct {
    int from, to;
    const char* message;
  } cases[] = {
      {2, 1, "A página inicial (2) é maior que a final (1)."},
      {2, 3, "A página 3 não existe: o trabalho tem 2 páginas."},
      {3, 0, "A página inicial (3) é maior que a final (2)."},
  };
  for (const auto& c : cases) {
    const QString file = dir.filePath("x.prn");
    try {
      rd.ImprimirEmArquivo(file, kFormatoEscp, c.from, c.to);
      ADD_FAILURE() << c.from << ".." << c.to << " printed";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, QString::fromUtf8(c.message));
    }
    EXPECT_FALSE(QFile::exists(file));
  }
  rd.ImprimirEmArquivo(dir.filePath("b.prn"), kFormatoEscp, 2, 0);
  const QByteArray b = testsupport::fileBytes(dir.filePath("b.prn"));
  EXPECT_EQ(b.count('\x0c'), 1);
  EXPECT_TRUE(b.contains("B\r\x0c"));
  EXPECT_FALSE(b.contains("A\r"));
}
