#include "rtl/Exceptions.h"
#include "testsupport/FileBytes.h"
#include "textprint/DumpJob.h"
#include "textprint/Preview.h"
#include "textprint/RDprint.h"
#include "vcl/DialogRecorder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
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
  onPreview([&](PreviewDialog& d) {
    const auto status = [&] { return d.findChild<QLabel*>("lblPagina")->text(); };
    const auto click = [&](const char* b) { d.findChild<QToolButton*>(b)->click(); };
    seen << d.windowTitle() << status();
    click("btnUltima");
    seen << status();
    click("btnProxima");  // stays on the last page
    click("btnAnterior");
    seen << status();
    click("btnZoomMais");
    seen << status();
    click("btnZoomMenos");
    click("btnZoomMenos");
    seen << status();
    click("btnImprimir");
    click("btnFechar");
  });
  rd.Fechar();
  EXPECT_EQ(seen, QStringList({"Fretes", "Página 1 de 3  (100%)", "Página 3 de 3  (100%)",
                               "Página 2 de 3  (100%)", "Página 2 de 3  (125%)",
                               "Página 2 de 3  (75%)"}));
  EXPECT_EQ(testsupport::fileBytes(dir.filePath("p.prn")).count('\x0c'), 3);
}
