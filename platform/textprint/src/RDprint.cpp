#include "textprint/RDprint.h"

#include "rtl/Exceptions.h"
#include "rtl/OutputFile.h"
#include "textprint/EscpStream.h"
#include "textprint/Preview.h"
#include "textprint/Printers.h"
#include "textprint/Render.h"
#include "vcl/Dialogs.h"
#include "vcl/PageRange.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace textprint {

namespace {

constexpr int kMaxRows = 999;

Pitch pitchOf(hostapi::TFonteAtributos atributos) {
  if (atributos & hostapi::kComp17cpp) return Pitch::Cpi17;
  if (atributos & hostapi::kNormal10cpp) return Pitch::Cpi10;
  return Pitch::Default;
}

bool isFormat(const QString& format, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (format.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TRDprint::TRDprint(QObject* owner, const QString& name) : QObject(owner) {
  setObjectName(name);
}

TRDprint::~TRDprint() = default;

void TRDprint::Abrir() {
  m_job = Job{};
  m_job.title = m_title;
  m_job.linesPerInch = m_lpp == hostapi::Oito ? 8 : 6;
  m_job.lines = m_lines;
  m_job.columns = m_columns;
  m_job.defaultPitch = m_fonte == hostapi::S17cpp ? Pitch::Cpi17 : Pitch::Cpi10;
  m_job.pages.emplace_back();
  m_erros.clear();
  m_sequence = 0;
  m_open = true;
}

void TRDprint::Novapagina() {
  if (!m_open) throw Exception(QStringLiteral("Nenhum trabalho de impressão aberto."));
  // A form's pages hold about as many runs each: room for them at once.
  const size_t runs = m_job.pages.back().runs.size();
  m_job.pages.emplace_back().runs.reserve(runs);
}

void TRDprint::Imp(int linha, int coluna, const QString& texto,
                   hostapi::TFonteAtributos atributos) {
  write(linha, coluna, texto, atributos, Align::Left);
}

void TRDprint::ImpD(int linha, int coluna, const QString& texto,
                    hostapi::TFonteAtributos atributos) {
  write(linha, coluna, texto, atributos, Align::Right);
}

void TRDprint::write(int linha, int coluna, const QString& texto,
                     hostapi::TFonteAtributos atributos, Align align) {
  if (!m_open) throw Exception(QStringLiteral("Nenhum trabalho de impressão aberto."));
  if (linha < 1 || linha > kMaxRows || coluna < 1 || coluna > m_job.columns) {
    const QString message = QStringLiteral("Posição fora da página: linha %1, coluna %2 (\"%3\")")
                                .arg(linha)
                                .arg(coluna)
                                .arg(texto);
    m_erros << message;
    if (OnErro) OnErro(message);
    return;
  }
  m_job.pages.back().runs.push_back(
      {linha, coluna, align, pitchOf(atributos), texto, m_sequence++});
}

void TRDprint::Fechar() {
  if (!m_open) return;
  m_open = false;
  // Nothing written: no blank form is fed.
  if (!m_job.hasText()) return;
  if (m_preview) {
    PreviewDialog dialog(*this, QApplication::activeWindow());
    dialog.exec();
  } else {
    Imprimir();
  }
}

bool TRDprint::Imprimir() {
  if (!m_job.hasText()) return false;
  if (!m_ask) {
    switch (m_destino) {
      case Destino::Impressora:
        ImprimirNaImpressora(m_nomeDestino);
        break;
      case Destino::ArquivoPdf:
        ImprimirEmArquivo(m_nomeDestino, kFormatoPdf);
        break;
      case Destino::ArquivoImpressora:
        ImprimirEmArquivo(m_nomeDestino, kFormatoEscp);
        break;
    }
    return true;
  }
  TPrintDialog dialog;
  dialog.MinPage = 1;
  dialog.MaxPage = int(m_job.pages.size());
  dialog.AllowPageRange = true;
  dialog.AllowPrintToFile = true;
  dialog.Printer = m_destino == Destino::Impressora ? m_nomeDestino : QString();
  dialog.FileName = m_destino == Destino::Impressora ? QString() : m_nomeDestino;
  dialog.FileFormat = m_destino == Destino::ArquivoImpressora ? kFormatoEscp : kFormatoPdf;
  dialog.FileFormats = {kFormatoPdf, kFormatoEscp};
  if (!dialog.Execute()) return false;
  const int from = dialog.AllPages ? 0 : dialog.FromPage;
  const int to = dialog.AllPages ? 0 : dialog.ToPage;
  if (dialog.PrintToFile)
    ImprimirEmArquivo(dialog.FileName, dialog.FileFormat, from, to);
  else
    ImprimirNaImpressora(dialog.Printer, from, to);
  return true;
}

const Job& TRDprint::paginas(int from, int to, Job& parte) const {
  if (from <= 0 && to <= 0) return m_job;
  // A form fed for a page that is not there, or every form again, would waste pre-printed
  // forms: the range is refused before anything prints.
  const auto [first, last] =
      vcl::pageRange(from, to, int(m_job.pages.size()), QStringLiteral("o trabalho"));
  parte = Job{m_job.title,
              m_job.linesPerInch,
              m_job.lines,
              m_job.columns,
              m_job.defaultPitch,
              std::vector<Page>(m_job.pages.begin() + (first - 1), m_job.pages.begin() + last)};
  return parte;
}

void TRDprint::ImprimirEmArquivo(const QString& fileName, const QString& format, int from, int to) {
  if (fileName.trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o nome do arquivo de impressão."));
  const bool pdf = isFormat(format, {"PDF"});
  if (!pdf && !isFormat(format, {"ESC/P", "ESCP", "RAW", "PRN"}))
    throw Exception(
        QStringLiteral("Formato de arquivo de impressão desconhecido: \"%1\"").arg(format));
  Job parte;
  const Job& job = paginas(from, to, parte);
  if (pdf)
    writePdf(job, fileName);
  else
    OutputFile::write(fileName, escpStream(job));
}

void TRDprint::ImprimirNaImpressora(const QString& printer, int from, int to) {
  const QString name = printer.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer;
  if (name.isEmpty()) throw Exception(QStringLiteral("Nenhuma impressora instalada."));
  Job parte;
  const Job& job = paginas(from, to, parte);
  if (isRawQueue(name)) {
    sendToRawQueue(name, escpStream(job), job.title);
    return;
  }
  // No raw queue: the pages are painted on the printer as the preview shows them.
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull())
    throw Exception(QStringLiteral("A impressora \"%1\" não está instalada.").arg(name));
  QPrinter qprinter(info, QPrinter::HighResolution);
  qprinter.setFullPage(true);
  qprinter.setDocName(job.title);
  qprinter.setPageLayout(QPageLayout(
      QPageSize(paperSizeInches(job), QPageSize::Inch, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&qprinter))
    throw Exception(QStringLiteral("Não foi possível imprimir em \"%1\".").arg(name));
  paintJob(qprinter, painter, job);
  painter.end();
}

}  // namespace textprint
