#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/C_Print_Form5.h"
#include "core/U_Library.h"
#include "core/U_Preview.h"
#include "core/U_RelatorioExportar.h"
#include "db/TQuery.h"
#include "report/Elements.h"
#include "rtl/Exceptions.h"
#include "testsupport/ErpTestDatabase.h"
#include "testsupport/FileBytes.h"
#include "testsupport/FullDisk.h"
#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"
#include "vcl/DateEdit.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Guard.h"
#include "xlsx/Workbook.h"

namespace {

// A report base form whose two buttons share one handler, as the commission report's do.
class TF_Teste : public TF_Print_Form5 {
 public:
  explicit TF_Teste(QWidget* owner) : TF_Print_Form5(owner) {
    data = new TcxDateEdit(this, QStringLiteral("data"));
    data->SetBounds(10, 60, 100, 21);
    proximo = new TcxDateEdit(this, QStringLiteral("proximo"));
    proximo->SetBounds(10, 90, 100, 21);
    auto acao = [this](TObject* Sender) {
      remetentes.push_back(Sender);
      if (aoExecutar) aoExecutar();
    };
    B_Visualiza->OnClick = acao;
    B_Imprime->OnClick = acao;
  }
  TcxDateEdit* data;
  TcxDateEdit* proximo;
  std::vector<TObject*> remetentes;
  std::function<void()> aoExecutar;
};

void clica(TSpeedButton* b) {
  vcl::guarded(b, [b] { b->Click(); });
}

// Rows enough for several pages.
struct Relatorio {
  report::MemoryPipeline linhas{{"N"}};
  TppReport r{QStringLiteral("r")};
  explicit Relatorio(int n = 120) {
    for (int i = 1; i <= n; ++i)
      linhas.addRow({Variant(i)});
    r.setPipeline(&linhas);
    r.detail().setHeight(report::mm(8));
    auto& t = r.detail().add<report::DBText>("n");
    t.setPipeline(&linhas);
    t.setFieldName("N");
    t.setBounds(0, 0, 100, 20);
  }
};

}  // namespace

TEST(PrintForm, GuardWithASharedHandler) {
  vcl::ScopedDialogRecorder dialogs;
  auto* f = vcl::CreateForm<TF_Teste>(nullptr);
  f->Show();
  // The descendant's handler runs for both buttons, each under the guard.
  clica(f->B_Visualiza);
  clica(f->B_Imprime);
  ASSERT_EQ(f->remetentes.size(), 2u);
  EXPECT_EQ(f->remetentes[0], f->B_Visualiza);
  EXPECT_EQ(f->remetentes[1], f->B_Imprime);

  // A click on either button while one runs does nothing.
  f->aoExecutar = [f] {
    f->aoExecutar = nullptr;
    clica(f->B_Imprime);
    clica(f->B_Visualiza);
  };
  clica(f->B_Visualiza);
  EXPECT_EQ(f->remetentes.size(), 3u);

  // A failure clears the flag and goes on to the handler; the next click runs.
  f->aoExecutar = [] { throw Exception("falhou"); };
  clica(f->B_Imprime);
  EXPECT_FALSE(f->AcaoEmAndamento());
  f->aoExecutar = nullptr;
  clica(f->B_Imprime);
  EXPECT_EQ(f->remetentes.size(), 5u);

  // The focus leaves the active control first.
  f->data->SetFocus();
  clica(f->B_Visualiza);
  EXPECT_EQ(f->ActiveControl(), nullptr);
  vcl::Free(f);
}

TEST(PrintForm, EnterInTheDateGoesToTheNext) {
  auto* f = vcl::CreateForm<TF_Teste>(nullptr);
  f->Show();
  f->data->SetFocus();
  QChar enter(13);
  f->FormKeyPress(f, enter);
  EXPECT_TRUE(enter.isNull());
  EXPECT_EQ(f->ActiveControl(), f->proximo);
  EXPECT_EQ(f->B_Visualiza->Caption(), "&Visualiza");
  EXPECT_FALSE(f->B_Exportar->Visible());
  EXPECT_FALSE(f->B_Envia->Visible());
  vcl::Free(f);
}

// Runs `passos` inside the preview's modal loop, then closes it.
void naPrevia(TppReport& r, const std::function<void(TF_Preview&)>& passos) {
  auto* p = vcl::CreateForm<TF_Preview>(nullptr);
  F_Preview = p;
  QTimer::singleShot(0, [p, &passos] {
    passos(*p);
    p->Close();
  });
  p->Execute(&r);
  vcl::Free(p);
}

void tecla(TF_Preview& p, int key, TShiftState shift = {}) {
  p.NumEdit1KeyDown(p.NumEdit1, key, shift);
}

TEST(Preview, PagingKeys) {
  Relatorio rel;
  naPrevia(rel.r, [](TF_Preview& p) {
    // The window settings of this preview: maximized, at page width.
    EXPECT_TRUE(p.isMaximized());
    EXPECT_EQ(p.ppViewer1->zoomSetting(), report::Viewer::ZoomSetting::PageWidth);
    EXPECT_EQ(p.AdrockComboBox1->Text(), "Largura da Página");
    p.NumEdit1Enter(p.NumEdit1);
    ASSERT_TRUE(p.Executado());
    QScrollBar* v = p.ppViewer1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    ASSERT_GE(p.ppViewer1->pageCount(), 4);
    p.ppViewer1->gotoPage(2);
    v->setValue(v->maximum());
    tecla(p, VK_NEXT);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 3);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(p.NumEdit1->Value(), 3);
    tecla(p, VK_PRIOR);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 2);
    EXPECT_EQ(v->value(), v->maximum());
    v->setValue(0);
    tecla(p, VK_NEXT);  // not at the bottom: ten steps down
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 2);
    EXPECT_EQ(v->value(), std::min(v->maximum(), 10 * v->singleStep()));
    tecla(p, VK_END);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 2);
    EXPECT_EQ(v->value(), v->maximum());
    tecla(p, VK_END, ssCtrl);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), p.ppViewer1->pageCount());
    tecla(p, VK_HOME, ssCtrl | ssShift);  // not Ctrl alone: scrolls
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), p.ppViewer1->pageCount());
    EXPECT_EQ(v->value(), 0);
    tecla(p, VK_HOME, ssCtrl);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 1);
    p.NumEdit1->SetText("3");
    tecla(p, VK_RETURN);
    EXPECT_EQ(p.ppViewer1->absolutePageNo(), 3);
    p.B_Proxima->Click();
    EXPECT_EQ(p.NumEdit1->Value(), 4);
  });
}

TEST(Preview, ZoomAndGenerationPerShowing) {
  Relatorio rel;
  int passagens = 0;
  rel.r.setBeforePrint([&] { ++passagens; });
  naPrevia(rel.r, [](TF_Preview& p) {
    p.AdrockComboBox1->SetItemIndex(p.AdrockComboBox1->Items().indexOf("Tamanho Normal"));
    p.AdrockComboBox1Change(p.AdrockComboBox1);
    const int normal = p.ppViewer1->zoomPercentage();
    p.AdrockComboBox1->SetItemIndex(p.AdrockComboBox1->Items().indexOf("100%"));
    p.AdrockComboBox1Change(p.AdrockComboBox1);
    EXPECT_EQ(p.ppViewer1->zoomPercentage(), normal);
    EXPECT_EQ(p.ppViewer1->zoomSetting(), report::Viewer::ZoomSetting::Percentage);
    EXPECT_EQ(p.ActiveControl(), p.NumEdit1);
    EXPECT_TRUE(p.Executado());
    // The previews' zoom controls beside the list: the list shows what they chose.
    const auto clica = [&p](const char* nome) { p.findChild<QToolButton*>(nome)->click(); };
    clica("btnZoomMais");
    EXPECT_EQ(p.ppViewer1->zoomPercentage(), 125);
    EXPECT_EQ(p.AdrockComboBox1->Text(), "");
    QTest::keyClick(p.ppViewer1, Qt::Key_Plus);
    EXPECT_EQ(p.AdrockComboBox1->Text(), "150%");
    // From the page box, where the preview opens with the focus: the same keys, no sign typed.
    QTest::keyClick(p.NumEdit1, Qt::Key_Plus);
    EXPECT_EQ(p.ppViewer1->zoomPercentage(), 200);
    QTest::keyClick(p.NumEdit1, Qt::Key_Minus);
    EXPECT_EQ(p.AdrockComboBox1->Text(), "150%");
    QTest::keyClick(p.NumEdit1, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(p.ppViewer1->zoomPercentage(), 125);
    EXPECT_EQ(p.NumEdit1->Text(), "1");
    clica("btnPaginaInteira");
    EXPECT_EQ(p.AdrockComboBox1->Text(), "Página Inteira");
    clica("btnLargura");
    EXPECT_EQ(p.AdrockComboBox1->Text(), "Largura da Página");
  });
  // A new showing generates again on the first focus of the page box.
  const int antes = passagens;
  naPrevia(rel.r, [](TF_Preview& p) { p.NumEdit1Enter(p.NumEdit1); });
  EXPECT_GT(passagens, antes);
}

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    q.SetDatabase(&db.database());
    q.SQL().Add(
        "select '00123' codigo, 12.5 valor, to_date('01/02/2020','dd/mm/yyyy') data from dual");
    q.Open();
    form = vcl::CreateForm<TF_Print_Form5>(nullptr);
  }
  void TearDown() override { vcl::Free(form); }
  testsupport::ErpTestDatabase db;
  TQuery q;
  TF_Print_Form5* form = nullptr;
  vcl::ScopedDialogRecorder dialogs;
  QTemporaryDir dir;
};

// Text stays text (leading zeros), numbers and dates keep their kinds.
TEST_F(Export, DirectSpreadsheetKeepsTexts) {
  const QString arquivo = dir.filePath("r.xlsx");
  dialogs.answer(mrNo);
  form->exportar_excel2(&q, arquivo);
  ASSERT_TRUE(QFile::exists(arquivo));
  EXPECT_TRUE(q.Eof());
  const xlsx::Worksheet& s = form->XLS().sheet(0);
  EXPECT_EQ(form->XLS().sheetCount(), 1);
  EXPECT_EQ(s.name(), "Relatório");
  EXPECT_EQ(s.cell(0, 0).text, "CODIGO");
  EXPECT_EQ(s.cell(1, 0).kind, xlsx::Cell::Kind::Text);
  EXPECT_EQ(s.cell(1, 0).text, "00123");
  EXPECT_EQ(s.cell(1, 1).kind, xlsx::Cell::Kind::Number);
  EXPECT_EQ(s.cell(1, 1).number, 12.5);
  EXPECT_EQ(s.cell(1, 2).kind, xlsx::Cell::Kind::DateTime);
  EXPECT_EQ(dialogs.last().caption, ".:: Processo Concluído ::.");
  // The file exists now: No keeps it; Yes writes it again, still one sheet.
  const auto antes = dialogs.asked().size();
  dialogs.answer(mrNo);
  form->exportar_excel2(&q, arquivo);
  EXPECT_EQ(dialogs.asked().size(), antes + 1);
  EXPECT_EQ(dialogs.last().text,
            "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
  EXPECT_EQ(dialogs.last().type, mtWarning);
  EXPECT_EQ(dialogs.last().caption, "Aviso");
  dialogs.answer(mrYes);
  dialogs.answer(mrNo);
  form->exportar_excel2(&q, arquivo);
  EXPECT_EQ(dialogs.last().caption, ".:: Processo Concluído ::.");
  EXPECT_EQ(form->XLS().sheetCount(), 1);
}

TEST_F(Export, AnErrorShowsTheCause) {
  dialogs.answer(mrOk);
  form->exportar_excel2(&q, dir.filePath("nao/existe/r.xlsx"));
  EXPECT_TRUE(
      dialogs.last().text.startsWith("Erro ao Gerar Arquivo! Por favor verifique se esta "
                                     "instalado o programa: Office ou OpenOffice."));
  EXPECT_GT(dialogs.last().text.size(), 90);
}

// A small spreadsheet over one already there on a full disk: the old one stays, and the clerk
// reads the disk's reason.
TEST_F(Export, AFullDiskKeepsTheOldSpreadsheetAndSaysSo) {
  testsupport::FullDisk disk;
  if (!disk.available()) GTEST_SKIP() << "a full disk needs root to mount a tmpfs";
  const QString arquivo = disk.filePath("r.xlsx");
  ASSERT_TRUE(testsupport::writeFileBytes(arquivo, "antiga"));
  disk.fill();
  dialogs.answer(mrYes);
  dialogs.answer(mrOk);
  form->exportar_excel2(&q, arquivo);
  EXPECT_TRUE(dialogs.last().text.endsWith("Não foi possível gravar o arquivo \"" + arquivo +
                                           "\": o disco está cheio."))
      << dialogs.last().text.toStdString();
  EXPECT_EQ(testsupport::fileBytes(arquivo), "antiga");
}

TEST_F(Export, OverwriteNoWritesNothing) {
  Relatorio rel(3);
  const QString arquivo = dir.filePath("r.pdf");
  ASSERT_TRUE(testsupport::writeFileBytes(arquivo, "antigo"));
  dialogs.answer(mrNo);
  form->exportar_pdf(&rel.r, arquivo);
  EXPECT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(QFileInfo(arquivo).size(), 6);
  dialogs.answer(mrYes);
  dialogs.answer(mrOk);
  form->exportar_pdf(&rel.r, arquivo);
  EXPECT_GT(QFileInfo(arquivo).size(), 500);
  EXPECT_EQ(dialogs.last().text, "Relatório exportado com sucesso");
}

// The question as the clerk sees it, in the built-in box: a warning in the export's own words;
// "Não" keeps the file.
TEST(ExportQuestion, AWarningInTheExportsWords) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("r.pdf");
  ASSERT_TRUE(testsupport::writeFileBytes(arquivo, "antigo"));
  auto* form = vcl::CreateForm<TF_Print_Form5>(nullptr);
  Relatorio rel(3);
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QString texto;
  {
    testsupport::WhenVisible caixa("MessageDlg", [&](QWidget* w) {
      auto* box = static_cast<QMessageBox*>(w);
      icone = box->icon();
      texto = box->text();
      for (QAbstractButton* b : box->buttons())
        if (b->property(vcl::kModalResultProperty).toInt() == mrNo) b->click();
    });
    form->exportar_pdf(&rel.r, arquivo);
    EXPECT_TRUE(*caixa);
  }
  vcl::Free(form);
  EXPECT_EQ(icone, QMessageBox::Warning);
  EXPECT_TRUE(texto.startsWith("O Arquivo informado já existe.")) << texto.toStdString();
  EXPECT_TRUE(texto.endsWith("Deseja sobrescrever o arquivo existente?")) << texto.toStdString();
  EXPECT_EQ(testsupport::fileBytes(arquivo), "antigo");
}

// Without an office suite the spreadsheet program is "not installed": the error reaches the
// caller, and opening a file warns with the real cause.
TEST_F(Export, WithoutAnOfficeSuite) {
  qputenv("NV_OFFICE_SUITE", "");
  EXPECT_THROW(form->exportar_excel(&q, dir.filePath("e.xlsx"), 0), Exception);
  dialogs.answer(mrOk);
  form->AbrePlanilha(dir.filePath("e.xlsx"));
  EXPECT_EQ(dialogs.last().caption, ".:: Advertência ::.");
  EXPECT_TRUE(dialogs.last().text.contains("não está instalado"));
  qunsetenv("NV_OFFICE_SUITE");
}

TEST_F(Export, WithAnOfficeSuiteOpensTheFile) {
  qputenv("NV_OFFICE_SUITE", "/bin/true");
  dialogs.answer(mrOk);
  form->exportar_excel(&q, dir.filePath("e.xlsx"), 0);
  EXPECT_TRUE(QFile::exists(dir.filePath("e.xlsx")));
  form->AbrePlanilha(dir.filePath("e.xlsx"));
  EXPECT_TRUE(form->ExcelApp.Visible());
  qunsetenv("NV_OFFICE_SUITE");
}

// The cell as the file holds it, read by an outside unzip: its attributes and its value.
QString celulaNoArquivo(const QString& arquivo, const QString& ref) {
  const QString xml = testsupport::toolOutput(
      QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, "xl/worksheets/sheet1.xml"});
  const QRegularExpression c(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(ref));
  const QRegularExpressionMatch m = c.match(xml);
  return m.hasMatch() ? m.captured(1).trimmed() + u'|' + m.captured(2) : QString();
}

// Through the spreadsheet program, what reads as a number or a date becomes one.
TEST_F(Export, ProgramsSpreadsheetReadsNumbersAndDates) {
  q.Close();
  q.SQL().Clear();
  q.SQL().Add(
      "select '00123' codigo, '1,5' fracao, '01/02/2020' quando, 'ABC' nome, '12.5' ponto, 7 n, "
      "to_date('01/02/2020 10:30','dd/mm/yyyy hh24:mi') hora from dual");
  q.Open();
  qputenv("NV_OFFICE_SUITE", "/bin/true");
  dialogs.answer(mrOk);
  const QString arquivo = dir.filePath("e.xlsx");
  form->exportar_excel(&q, arquivo, 0);
  qunsetenv("NV_OFFICE_SUITE");
  // A shared text is t="s"; a number has no type; a date is a number with a date style.
  const struct {
    const char* ref;
    const char* tipo;
    const char* valor;  // numbers and dates
  } casos[] = {
      {"A2", "numero", "123"},      {"B2", "numero", "1.5"},  {"C2", "data", "43862"},
      {"D2", "texto", nullptr},     {"E2", "texto", nullptr}, {"F2", "numero", "7"},
      {"G2", "data", "43862.4375"},
  };
  for (const auto& caso : casos) {
    const QString lido = celulaNoArquivo(arquivo, caso.ref);
    const QString atributos = lido.section(u'|', 0, 0);
    const QString tipo = atributos.contains("t=\"s\"") ? "texto"
                         : atributos.contains("s=\"")  ? "data"
                                                       : "numero";
    EXPECT_EQ(tipo, caso.tipo) << caso.ref << " " << lido.toStdString();
    if (caso.valor) {
      EXPECT_EQ(lido.section(u'|', 1), QStringLiteral("<v>%1</v>").arg(caso.valor)) << caso.ref;
    }
  }
  EXPECT_TRUE(celulaNoArquivo(arquivo, "A1").startsWith("t=\"s\"|")) << "the header is text";
}

TEST_F(Export, ExportDialog) {
  Relatorio rel(3);
  auto* d = vcl::CreateForm<TF_RelatorioExportar>(nullptr);
  d->Q_Registro = &q;
  d->ppRelatorio = &rel.r;
  d->Show();
  EXPECT_EQ(d->cxComboFormaExportar->Text(), "Excel");
  EXPECT_FALSE(d->b_detalhe->Visible());
  EXPECT_EQ(d->B_Localiza->Caption(), "Sa&lvar");
  dialogs.answer(mrOk);
  clica(d->B_Localiza);
  EXPECT_EQ(dialogs.last().text,
            "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
  EXPECT_EQ(d->ActiveControl(), d->caminho);
  // The save dialog's name keeps its .xlsx, so the PDF gets both extensions.
  dialogs.answerFile(dir.filePath("rel.xlsx"));
  clica(d->b_arquivo);
  d->cxComboFormaExportar->SetItemIndex(1);
  dialogs.answer(mrOk);
  clica(d->B_Localiza);
  EXPECT_TRUE(QFile::exists(dir.filePath("rel.xlsx.pdf")));
  vcl::Free(d);
}
