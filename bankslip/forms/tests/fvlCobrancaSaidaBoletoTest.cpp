#include "SlipFixture.h"

#include "bankslip/SlipOutput.h"
#include "bankslip/forms/fvlBoleto5.h"
#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "bankslip/fvlCobCodBar.h"
#include "report/Output.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "testsupport/FileBytes.h"
#include "testsupport/ToolOutput.h"
#include "testsupport/WhenVisible.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace bankslip::forms;
using namespace bankslip::forms::tests;
using testsupport::toolOutput;

namespace {

// The bar codes zbarimg reads in a picture file, one per line.
QStringList CodigosLidos(const QString& arquivo) {
  return toolOutput("zbarimg", {"--raw", "-q", arquivo}).split('\n', Qt::SkipEmptyParts);
}

// Page `pagina` of a PDF rasterised at 150 dpi, as a PNG beside it.
QString PaginaPng(const QString& pdf, int pagina) {
  const QString base = pdf + QString("-p%1").arg(pagina);
  toolOutput("pdftoppm", {"-r", "150", "-f", QString::number(pagina), "-l", QString::number(pagina),
                          "-singlefile", "-png", pdf, base});
  return base + ".png";
}

int Paginas(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)").match(toolOutput("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Writes the PDF into a temporary folder of the test's own through TMPDIR.
class PdfFixture : public SlipFixture {
 protected:
  void SetUp() override {
    SlipFixture::SetUp();
    anterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    InstalarSaidaBoleto();
  }
  void TearDown() override {
    RemoverSaidaBoleto();
    qputenv("TMPDIR", anterior);
    SlipFixture::TearDown();
  }
  QTemporaryDir pasta;
  QByteArray anterior;
};

struct CasoBarras {
  const char* nome;
  const char* banco;
  Propriedades propriedades;
};

class ReadableBars : public PdfFixture, public testing::WithParamInterface<CasoBarras> {};

// The bar code of the PDF page (150 dpi) and of the compensation picture decodes to the
// title's code; the page's text holds the typeable line, the amount and the due date.
TEST_P(ReadableBars, PdfAndCompensationPicture) {
  auto t = Titulo(GetParam().banco, GetParam().propriedades);
  t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
  TStringList mensagem;
  const QString pdf = t->GerarPDF("", "A", mensagem);
  ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
  EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(pasta.path()).absoluteFilePath());
  const auto codigo = t->CodigoBarra();
  const int paginas = Paginas(pdf);
  ASSERT_GE(paginas, 1);
  EXPECT_TRUE(toolOutput("pdfinfo", {pdf}).contains("595 x 842 pts (A4)"));
  EXPECT_EQ(CodigosLidos(PaginaPng(pdf, paginas)), QStringList{codigo->Codigo});
  const QString texto = toolOutput("pdftotext", {pdf, "-"});
  for (const QString& s : {codigo->LinhaDigitavel(), QString("1.234,56"), QString("20/12/2026")})
    EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
  EXPECT_TRUE(impressos.isEmpty());

  const QString png = pasta.filePath("ficha.png");
  ASSERT_TRUE(t->ImagemFichaCompensacao().save(png));
  EXPECT_EQ(CodigosLidos(png), QStringList{codigo->Codigo});
}

INSTANTIATE_TEST_SUITE_P(
    Banks, ReadableBars,
    testing::Values(CasoBarras{"itau", "341", {{"Carteira", "109"}}},
                    CasoBarras{"caixa",
                               "104",
                               {{"NossoNumero", "14000000000000123"},
                                {"Cedente.CodigoCedente", "123456"}}},
                    CasoBarras{"banestes",
                               "021",
                               {{"Cedente.ContaBancaria.NumeroConta", "123"},
                                {"Cedente.ContaBancaria.DigitoConta", "8"}}},
                    CasoBarras{"hsbc_unregistered", "399", {{"CobrancaRegistrada", "0"}}},
                    CasoBarras{"sicoob", "756", {{"Carteira", "1"}, {"Parcela", "1"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Every part on: the compensation slip moves to a second A4 page; without the delivery
// receipt the slip is one page. The page picture shows page 1 only.
TEST_F(PdfFixture, PartsThatDoNotFitGoToTheNextPage) {
  auto t = Titulo("341", {{"ImprimeComprovanteEntrega", "aSim"}, {"ImprimeFichaRegistro", "tSim"}});
  TStringList mensagem;
  EXPECT_EQ(Paginas(t->GerarPDF("X", "A", mensagem)), 2);
  const QImage pagina = t->ImagemBoleto();
  EXPECT_EQ(pagina.size(), QSize(794, 1123));
  EXPECT_EQ(pagina.format(), QImage::Format_Mono);
  t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aNao;
  EXPECT_EQ(Paginas(t->GerarPDF("X", "A", mensagem)), 1);
  EXPECT_TRUE(impressos.isEmpty());
}

// The cut of the compensation picture: x 35 to 762 and y 720 to the foot of the page picture,
// stretched to the page's width: its full-width rules and the bar code's first bar stand where
// the page's do, scaled.
TEST_F(PdfFixture, CompensationPictureCut) {
  auto t = Titulo("341", {{"ImprimeFichaRegistro", "tSim"}});
  const QImage pagina = t->ImagemBoleto().convertToFormat(QImage::Format_RGB32);
  const QImage ficha = t->ImagemFichaCompensacao().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(ficha.size(), QSize(pagina.width(), pagina.height() - 719));
  const double sx = double(ficha.width()) / 727;
  const double sy = double(ficha.height()) / (pagina.height() - 720);
  const auto escuros = [](const QImage& img, int y) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
      n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  const auto regua = [&](const QImage& img, int y) { return escuros(img, y) > 600; };
  std::vector<int> reguas;
  for (int y = 720; y < pagina.height(); ++y)
    if (regua(pagina, y)) reguas.push_back(y);
  ASSERT_GE(reguas.size(), 4u);
  for (int y : reguas) {
    const int alvo = int((y - 720 + 0.5) * sy);
    EXPECT_TRUE(regua(ficha, alvo) || regua(ficha, alvo - 1) || regua(ficha, alvo + 1)) << y;
  }
  const int linhaBarras = 725 + 340;  // inside the bars of the compensation slip
  const auto primeiroEscuro = [](const QImage& img, int y) {
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) return x;
    return -1;
  };
  const int barraPagina = primeiroEscuro(pagina, linhaBarras);
  EXPECT_NEAR(primeiroEscuro(ficha, int((linhaBarras - 720) * sy)), (barraPagina - 35) * sx, 1.5);
}

// Operations after writing: "I" prints (on the PDF printer unless the origin is "A"), "V"
// previews, anything else, an empty text included, does neither.
TEST_F(PdfFixture, OperationAfterThePdf) {
  struct Previa : report::PrintDialogService {
    int vezes = 0;
    QString titulo;
    bool execPrintDialog(report::PrintOptions&) override { return false; }
    void showPreview(report::Report& r) override {
      ++vezes;
      titulo = r.reportTitle();
    }
    bool execSaveDialog(QString&) override { return false; }
  } previa;
  report::setPrintDialogService(&previa);
  impressoras = {"HP LaserJet", "Microsoft Print to PDF", "Outra PDF"};
  auto t = Titulo("341");
  TStringList mensagem;
  for (const char* operacao : {"", "X"})
    t->GerarPDF(operacao, "B", mensagem);
  EXPECT_TRUE(impressos.isEmpty());
  EXPECT_EQ(previa.vezes, 0);
  t->GerarPDF("I", "B", mensagem);
  t->GerarPDF("I", "A", mensagem);
  EXPECT_EQ(impressos, (QStringList{"Microsoft Print to PDF", ""}));
  t->GerarPDF("V", "A", mensagem);
  EXPECT_EQ(previa.vezes, 1);
  t->Visualizar();
  EXPECT_EQ(previa.vezes, 2);
  EXPECT_EQ(previa.titulo, " Cobrança - NF1001  Banco Itaú S.A. - Sacado: Açougue São João");
  report::setPrintDialogService(nullptr);

  impressoras = {"HP LaserJet"};
  TBoleto form;
  form.Relatorio().setPrinterName("Minha");
  SelecionarImpressoraPDF(form);
  EXPECT_EQ(form.Relatorio().printerName(), "Minha");
}

// The file name: nosso número, document number and the clock's digits; unsafe characters
// replaced. A path returned once is never written again: a later slip of the same name (the
// same title again, or another with its numbers, in the same second) gets "-2", "-3", and each
// path keeps its own slip. A name whose file could not be written is free again; a name a
// file already has (another run's, in the same second) is not taken.
TEST_F(PdfFixture, FileName) {
  const Propriedades numeros = {{"NossoNumero", "123"}, {"NumeroDocumento", "NF/9:1"}};
  auto t = Titulo("341", numeros);
  const QString nome = "Tit123NF_9_116122026010203";
  EXPECT_EQ(NomeArquivoPDF(*t, EncodeDateTime(2026, 12, 16, 1, 2, 3)), nome + ".pdf");
  TStringList mensagem;
  ASSERT_TRUE(QDir(pasta.path()).mkdir(nome + ".pdf"));
  EXPECT_THROW(t->GerarPDF("", "A", mensagem), Exception);
  ASSERT_TRUE(QDir(pasta.path()).rmdir(nome + ".pdf"));

  mensagem.Add("antiga");
  const QString primeiro = t->GerarPDF("", "A", mensagem);
  EXPECT_EQ(primeiro, pasta.filePath(nome + ".pdf"));
  EXPECT_EQ(mensagem.Lines(), QStringList{});
  t->Instrucoes.SetText("Não receber após o vencimento");
  const QString segundo = t->GerarPDF("", "A", mensagem);
  EXPECT_EQ(segundo, pasta.filePath(nome + "-2.pdf"));
  EXPECT_EQ(mensagem.Lines(), QStringList{"Não receber após o vencimento"});
  Propriedades outroPagador = numeros;
  outroPagador.push_back({"Sacado.Nome", "Casa de Carnes Boa Vista"});
  const QString terceiro = Titulo("341", outroPagador)->GerarPDF("", "A", mensagem);
  EXPECT_EQ(terceiro, pasta.filePath(nome + "-3.pdf"));

  const auto texto = [](const QString& pdf) { return toolOutput("pdftotext", {pdf, "-"}); };
  EXPECT_FALSE(texto(primeiro).contains("Não receber após o vencimento"));
  EXPECT_TRUE(texto(segundo).contains("Não receber após o vencimento"));
  EXPECT_TRUE(texto(segundo).contains("AÇOUGUE SÃO JOÃO"));
  EXPECT_TRUE(texto(terceiro).contains("CASA DE CARNES BOA VISTA"));
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 3);

  // The next name is a file another run wrote in that second: kept, and this slip goes on.
  const QString outraExecucao = pasta.filePath(nome + "-4.pdf");
  QFile outra(outraExecucao);
  ASSERT_TRUE(outra.open(QIODevice::WriteOnly) && outra.write("outra execução") > 0);
  outra.close();
  EXPECT_EQ(t->GerarPDF("", "A", mensagem), pasta.filePath(nome + "-5.pdf"));
  EXPECT_EQ(testsupport::fileBytes(outraExecucao), QByteArray("outra execução"));
}

// The delivery receipt's titles, read from the top of the PDF's first page: the unregistered
// form's older wording ("Cedente", "Sacado") there as in its other parts.
TEST_F(PdfFixture, DeliveryReceiptTitles) {
  struct Caso {
    Propriedades propriedades;
    QStringList tem;
    QStringList naoTem;
  };
  const Caso casos[] = {
      {{{"Cedente.ContaBancaria.Banco.Codigo", "399"}, {"CobrancaRegistrada", "0"}},
       {"Cedente", "Agência/Código Cedente", "Sacado"},
       {"Beneficiário", "Pagador"}},
      {{}, {"Beneficiário", "Agência/Código Beneficiário", "Pagador"}, {"Cedente", "Sacado"}},
  };
  for (const Caso& c : casos) {
    auto t = Titulo("341", c.propriedades);
    t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
    TStringList mensagem;
    const QString pdf = t->GerarPDF("", "A", mensagem);
    // The delivery receipt: design pixels 19 to 206, 0.75 points each.
    const QString entrega = toolOutput("pdftotext", {"-f", "1", "-l", "1", "-x", "0", "-y", "0",
                                                     "-W", "595", "-H", "150", pdf, "-"});
    ASSERT_TRUE(entrega.contains("Comprovante de Entrega")) << entrega.toStdString();
    for (const QString& s : c.tem)
      EXPECT_TRUE(entrega.contains(s)) << s.toStdString() << "\n" << entrega.toStdString();
    for (const QString& s : c.naoTem)
      EXPECT_FALSE(entrega.contains(s)) << s.toStdString() << "\n" << entrega.toStdString();
  }
}

// The real preview window: the general and the two bank forms open in a normal 500 x 500
// window, the unregistered form in the engine's own window, maximized; each titled with the
// report title and opening at a zoom a clerk reads, the page's top left in view.
TEST_F(PdfFixture, PreviewWindow) {
  struct Caso {
    const char* banco;
    Propriedades propriedades;
    bool janela500;
  };
  const Caso casos[] = {
      {"341", {}, true},
      {"104", {{"NossoNumero", "14000000000000123"}}, true},
      {"021", {}, true},
      {"399", {{"CobrancaRegistrada", "0"}}, false},
  };
  for (const Caso& c : casos) {
    auto t = Titulo(c.banco, c.propriedades);
    QSize tamanho;
    bool maximizada = false;
    bool legivel = false;
    QString titulo;
    testsupport::WhenVisible olha("PreviewWindow", [&](QWidget* w) {
      tamanho = w->size();
      maximizada = w->windowState().testFlag(Qt::WindowMaximized);
      const auto* v = w->findChild<report::Viewer*>();
      legivel = v && v->zoomPercentage() >= vcl::PreviewZoom::kReadable &&
                v->horizontalScrollBar()->value() == 0 && v->verticalScrollBar()->value() == 0;
      titulo = w->windowTitle();
      w->close();
    });
    t->Visualizar();
    ASSERT_TRUE(*olha) << c.banco;
    EXPECT_EQ(maximizada, !c.janela500) << c.banco;
    if (c.janela500) {
      EXPECT_EQ(tamanho, QSize(500, 500)) << c.banco;
    }
    EXPECT_TRUE(legivel) << c.banco;
    EXPECT_TRUE(titulo.contains("Cobrança - NF1001")) << titulo.toStdString();
  }
}

// The form by bank; the page picture always uses the general form.
TEST_F(PdfFixture, FormByBank) {
  const std::pair<Propriedades, const char*> casos[] = {
      {{{"Cedente.ContaBancaria.Banco.Codigo", "399"}, {"CobrancaRegistrada", "1"}}, "TBoleto"},
      {{{"Cedente.ContaBancaria.Banco.Codigo", "399"}, {"CobrancaRegistrada", "0"}},
       "TBoletoSemRegistro"},
      {{{"Cedente.ContaBancaria.Banco.Codigo", "104"}, {"NossoNumero", "14000000000000123"}},
       "TBoleto104"},
      {{{"Cedente.ContaBancaria.Banco.Codigo", "021"}}, "TBoleto021"},
  };
  for (const auto& [propriedades, classe] : casos) {
    auto t = Titulo("341", propriedades);
    EXPECT_EQ(CriarBoletoPreenchido(*t)->ClassName(), classe);
    EXPECT_EQ(t->ImagemBoleto().size(), QSize(794, 1123)) << classe;
  }
}

TEST_F(SlipFixture, ModuloHsbcAddsTheThreeNumbers) {
  TfvlTitulo t;
  EXPECT_EQ(t.ModuloHsbc("1,5", "2", "3,25"), "6,75");
  EXPECT_EQ(t.ModuloHsbc("0", "0", "0"), "0");
  EXPECT_THROW(t.ModuloHsbc("1", "x", "2"), EConvertError);
}

TEST_F(SlipFixture, WithoutTheFormsOutputRaises) {
  RemoverSaidaBoleto();
  auto t = Titulo("341");
  EXPECT_THROW(t->ImagemBoleto(), Exception);
}

}  // namespace

namespace {

struct CasoPaginas {
  const char* nome;
  Propriedades propriedades;
  std::vector<const char*> bandas;  // page:band@top, in design pixels
};

class SlipPages : public SlipFixture, public testing::WithParamInterface<CasoPaginas> {};

// Where each part lands: a part that does not fit what is left of the page starts the next.
TEST_P(SlipPages, PartsPerPage) {
  auto t = Titulo("341", GetParam().propriedades);
  const auto form = CriarBoletoPreenchido(*t);
  const report::PageStore& paginas = form->Relatorio().layout();
  QStringList colocadas;
  for (int p = 0; p < paginas.count(); ++p)
    for (const report::BandPlacement& b : paginas.page(p).bands)
      colocadas << QString("%1:%2@%3").arg(p + 1).arg(b.name).arg(qRound(b.top));
  QStringList esperadas;
  for (const char* b : GetParam().bandas)
    esperadas << b;
  EXPECT_EQ(colocadas, esperadas);
}

const CasoPaginas kPaginas[] = {
    {"general_four_parts",
     {{"ImprimeComprovanteEntrega", "aSim"}, {"ImprimeFichaRegistro", "tSim"}},
     {"1:QRBandComprovanteEntrega@19", "1:QRSubDetail1@206", "1:QRFichaRegistro@573",
      "2:bandDetalhe@19"}},
    {"general_without_delivery_receipt",
     {{"ImprimeFichaRegistro", "tSim"}},
     {"1:QRSubDetail1@19", "1:QRFichaRegistro@386", "1:bandDetalhe@725"}},
    {"general_without_registration_slip",
     {{"ImprimeComprovanteEntrega", "aSim"}},
     {"1:QRBandComprovanteEntrega@19", "1:QRSubDetail1@206", "1:bandDetalhe@573"}},
    {"hsbc_unregistered_four_parts",
     {{"Cedente.ContaBancaria.Banco.Codigo", "399"},
      {"CobrancaRegistrada", "0"},
      {"ImprimeComprovanteEntrega", "aSim"},
      {"ImprimeFichaRegistro", "tSim"}},
     {"1:QRBandComprovanteEntrega@19", "1:QRSubDetail1@206", "1:QRFichaRegistro@594",
      "2:bandDetalhe@19"}},
    // 102.7 + 89.7 + 100.0 mm do not fit the 292 mm below the top margin.
    {"hsbc_unregistered_without_delivery_receipt",
     {{"Cedente.ContaBancaria.Banco.Codigo", "399"},
      {"CobrancaRegistrada", "0"},
      {"ImprimeFichaRegistro", "tSim"}},
     {"1:QRSubDetail1@19", "1:QRFichaRegistro@407", "2:bandDetalhe@19"}},
    {"caixa_four_parts",
     {{"Cedente.ContaBancaria.Banco.Codigo", "104"},
      {"NossoNumero", "14000000000000123"},
      {"ImprimeComprovanteEntrega", "aSim"},
      {"ImprimeFichaRegistro", "tSim"}},
     {"1:QRBandComprovanteEntrega@19", "1:QRSubDetail1@206", "1:QRFichaRegistro@596",
      "2:bandDetalhe@19"}},
    {"caixa_receipt_only",
     {{"Cedente.ContaBancaria.Banco.Codigo", "104"}, {"NossoNumero", "14000000000000123"}},
     {"1:QRSubDetail1@19", "1:bandDetalhe@409"}},
};

INSTANTIATE_TEST_SUITE_P(Slips, SlipPages, testing::ValuesIn(kPaginas),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
