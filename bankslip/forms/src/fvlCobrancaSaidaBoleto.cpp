#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/SlipOutput.h"
#include "bankslip/forms/AmbienteBoleto.h"
#include "bankslip/forms/fvlBoleto5.h"
#include "bankslip/forms/fvlCobrancaPrepararBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "report/Units.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/NativeFileName.h"
#include "rtl/OutputFile.h"

#include <QDir>
#include <QPainter>
#include <QtMath>

#include <sys/stat.h>

namespace bankslip::forms {

namespace {

QImage Monocromatica(const QImage& imagem) {
  return imagem.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}

class SaidaBoleto final : public SlipOutput {
 public:
  void Visualizar(TfvlTitulo& t) override { forms::Visualizar(t); }
  void Imprimir(TfvlTitulo& t) override { forms::Imprimir(t); }
  QString GerarPDF(TfvlTitulo& t, const QString& Operacao, const QString& OrigemGeracao,
                   TStringList& MensagemInstrucao) override {
    return forms::GerarPDF(t, Operacao, OrigemGeracao, MensagemInstrucao);
  }
  QImage ImagemBoleto(TfvlTitulo& t) override { return forms::ImagemBoleto(t); }
  QImage ImagemFichaCompensacao(TfvlTitulo& t) override { return forms::ImagemFichaCompensacao(t); }
};

SaidaBoleto g_saida;

}  // namespace

std::unique_ptr<TBoletoForm> CriarBoletoPreenchido(TfvlTitulo& titulo) {
  std::unique_ptr<TBoletoForm> form;
  switch (FaceDoBanco(CodigoBancoTitulo(titulo)).formulario) {
    case FormularioBoleto::TBoletoSemRegistro:
      if (titulo.CobrancaRegistrada != 0) break;
      form = std::make_unique<TBoletoSemRegistro>();
      PrepararBoletoSemRegistro(titulo, *form);
      return form;
    case FormularioBoleto::TBoleto104:
      form = std::make_unique<TBoleto104>();
      PrepararBoleto104(titulo, *form);
      return form;
    case FormularioBoleto::TBoleto021:
      form = std::make_unique<TBoleto021>();
      PrepararBoleto021(titulo, *form);
      return form;
    case FormularioBoleto::TBoleto:
      break;
  }
  form = std::make_unique<TBoleto>();
  PrepararBoleto(titulo, *form);
  return form;
}

QString NomeArquivoPDF(const TfvlTitulo& titulo, TDateTime quando) {
  QString digitos;
  for (const QChar c : DateTimeToStr(quando))
    if (c.isDigit()) digitos += c;
  QString nome = "Tit" + titulo.NossoNumero + titulo.NumeroDocumento + digitos + ".pdf";
  // Numbers come from the caller's data: a separator in them must not lead elsewhere.
  for (QChar& c : nome)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  return nome;
}

void SelecionarImpressoraPDF(TBoletoForm& form) {
  report::Report& r = form.Relatorio();
  for (const QString& impressora : Ambiente().impressoras()) {
    if (!impressora.toUpper().contains(QLatin1String("PDF"))) continue;
    if (r.printerName() != impressora) r.setPrinterName(impressora);
    return;
  }
}

void Visualizar(TfvlTitulo& titulo) {
  const auto form = CriarBoletoPreenchido(titulo);
  form->Relatorio().preview();
}

namespace {

// The report layer's own failure, told in the words of the slip's user.
void ImprimirBoleto(report::Report& r) {
  try {
    Ambiente().imprimir(r, r.printerName());
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Não foi possível imprimir o boleto: ") + e.Message);
  }
}

}  // namespace

void Imprimir(TfvlTitulo& titulo) {
  const auto form = CriarBoletoPreenchido(titulo);
  ImprimirBoleto(form->Relatorio());
}

namespace {

// Whether a file (or a link) already has the name: another run wrote it in the same second.
// A folder there is no slip: the write refuses it by name.
bool ArquivoExiste(const QString& caminho) {
  struct stat st {};
  return ::lstat(NativeFileName(caminho).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

QString GerarPDF(TfvlTitulo& titulo, const QString& Operacao, const QString& OrigemGeracao,
                 TStringList& MensagemInstrucao) {
  // The temporary folder is TMPDIR's, read as bytes: QDir::tempPath would lose a name that is
  // no UTF-8 and write somewhere else.
  const QByteArray tmpdir = qgetenv("TMPDIR");
  const QString pasta = tmpdir.isEmpty() ? QDir::tempPath() : FileNameFromNative(tmpdir);
  const QString nome = NomeArquivoPDF(titulo, Ambiente().agora());
  const auto form = CriarBoletoPreenchido(titulo);
  MensagemInstrucao.Clear();
  for (const QString& linha : form->Memo("txtInstrucoes").lines())
    MensagemInstrucao.Add(linha);
  report::Report& r = form->Relatorio();
  if (OrigemGeracao != QLatin1String("A")) SelecionarImpressoraPDF(*form);
  // A slip whose name comes out the same as a file's (the same numbers in the same second,
  // this run's or another's) is written as "-2", "-3"...: the file keeps the slip it has. The
  // check spares drawing the PDF for a name already taken; a run that takes the name while
  // this one writes is found by the write itself (created only).
  QString caminho;
  for (int n = 1; caminho.isEmpty(); ++n) {
    const QString nomeN = n == 1 ? nome : nome.chopped(4) + QStringLiteral("-%1.pdf").arg(n);
    const QString tentativa = QDir(pasta).filePath(nomeN);
    if (ArquivoExiste(tentativa)) continue;
    try {
      r.writePdf(tentativa, 0, 0, OutputFile::Mode::CreateOnly);
      caminho = tentativa;
    } catch (const EFileExists&) {
      // Another run took the name while this one wrote: the next one is tried.
    }
  }
  if (Operacao.startsWith(QLatin1Char('I')))
    ImprimirBoleto(r);
  else if (Operacao.startsWith(QLatin1Char('V')))
    r.preview();
  return caminho;
}

QImage ImagemBoleto(TfvlTitulo& titulo) {
  TBoleto form;
  PrepararBoleto(titulo, form);
  return Monocromatica(form.Relatorio().pageImage(1));
}

QImage ImagemFichaCompensacao(TfvlTitulo& titulo) {
  TBoleto form;
  PrepararBoleto(titulo, form);
  report::Report& r = form.Relatorio();
  if (r.pageCount() < 1) throw Exception(QStringLiteral("A página 1 não existe"));
  // The size the page picture would have (one pixel per design pixel): only the cut is drawn.
  const QSizeF pagina = r.pages().page(0).size;
  const int w = qCeil(pagina.width());
  const int h = qCeil(pagina.height());
  QImage ficha(w, h - 719, QImage::Format_RGB32);
  const int pontosPorMetro = qRound(report::kDesignDpi / 0.0254);
  ficha.setDotsPerMeterX(pontosPorMetro);
  ficha.setDotsPerMeterY(pontosPorMetro);
  ficha.fill(Qt::white);
  // The page picture's cut, (35, 720) to (762, H), stretched to the picture's width; drawn from
  // the page itself, so the bar code keeps whole-pixel modules instead of being resampled.
  QPainter p(&ficha);
  p.scale(double(w) / 727, double(h - 719) / (h - 720));
  p.translate(-35, -720);
  r.paintPage(1, p);
  p.end();
  return Monocromatica(ficha);
}

void InstalarSaidaBoleto() {
  SetSlipOutput(&g_saida);
}

void RemoverSaidaBoleto() {
  if (CurrentSlipOutput() == &g_saida) SetSlipOutput(nullptr);
}

}  // namespace bankslip::forms
