#pragma once

#include "hostapi/RDprint.h"
#include "textprint/Job.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace textprint {

// Where a job goes when it prints without asking.
enum class Destino { Impressora, ArquivoPdf, ArquivoImpressora };

// File formats offered by the print dialog: a PDF, or the printer's own stream.
inline const QString kFormatoPdf = QStringLiteral("PDF");
inline const QString kFormatoEscp = QStringLiteral("ESC/P");

// The dot-matrix text-report component: a job of pages of text runs placed by row and column,
// shown in its preview or printed on close.
class TRDprint : public QObject {
 public:
  explicit TRDprint(QObject* owner, const QString& name = QStringLiteral("RDprint1"));
  ~TRDprint() override;

  // Settings, taken by the job when it opens.
  void SetTamanhoQteLPP(hostapi::TTamanhoLPP value) { m_lpp = value; }
  hostapi::TTamanhoLPP TamanhoQteLPP() const { return m_lpp; }
  void SetFonteTamanhoPadrao(hostapi::TFonteTamanho value) { m_fonte = value; }
  hostapi::TFonteTamanho FonteTamanhoPadrao() const { return m_fonte; }
  void SetTamanhoQteLinhas(int lines) { m_lines = lines; }
  int TamanhoQteLinhas() const { return m_lines; }
  void SetTamanhoQteColunas(int columns) { m_columns = columns; }
  int TamanhoQteColunas() const { return m_columns; }
  void SetTitulo(const QString& title) { m_title = title; }
  QString Titulo() const { return m_title; }
  // Close shows the preview (from which the user prints) instead of printing at once.
  void SetPreview(bool on) { m_preview = on; }
  bool Preview() const { return m_preview; }
  // Printing asks the print dialog (printer, or a file as PDF or ESC/P; all pages or a range);
  // without it the whole job goes to the destination below.
  void SetPerguntaImpressora(bool on) { m_ask = on; }
  bool PerguntaImpressora() const { return m_ask; }
  void SetDestino(Destino destino, const QString& nome) {
    m_destino = destino;
    m_nomeDestino = nome;
  }

  // Raised for a text placed outside the page; the text is skipped.
  std::function<void(const QString& mensagem)> OnErro;

  void Abrir();
  void Novapagina();
  void Imp(int linha, int coluna, const QString& texto,
           hostapi::TFonteAtributos atributos = hostapi::kAtributosPadrao);
  void ImpD(int linha, int coluna, const QString& texto,
            hostapi::TFonteAtributos atributos = hostapi::kAtributosPadrao);
  // Ends the job and shows or prints it. A job without any text prints nothing. Does nothing
  // when no job is open.
  void Fechar();

  bool Aberto() const { return m_open; }
  // The job being written, or the last one closed.
  const Job& Trabalho() const { return m_job; }
  const QStringList& Erros() const { return m_erros; }

  // Prints the current job: through the print dialog or to the destination. False when the
  // user cancelled. Raises Exception when the output fails.
  bool Imprimir();
  // Prints the current job, or its pages from..to (1-based; 0: the first, the last), to a
  // printer (a raw queue takes the ESC/P stream) or to a file. A range from a later page to an
  // earlier one, or past the last page, raises Exception and prints nothing.
  void ImprimirNaImpressora(const QString& printer, int from = 0, int to = 0);
  void ImprimirEmArquivo(const QString& fileName, const QString& format, int from = 0, int to = 0);

 private:
  // The job, or its pages from..to copied into `parte`.
  const Job& paginas(int from, int to, Job& parte) const;
  void write(int linha, int coluna, const QString& texto, hostapi::TFonteAtributos atributos,
             Align align);

  hostapi::TTamanhoLPP m_lpp = hostapi::Seis;
  hostapi::TFonteTamanho m_fonte = hostapi::S10cpp;
  int m_lines = 66;
  int m_columns = 80;
  QString m_title;
  bool m_preview = true;
  bool m_ask = true;
  Destino m_destino = Destino::Impressora;
  QString m_nomeDestino;
  bool m_open = false;
  int m_sequence = 0;
  Job m_job;
  QStringList m_erros;
};

}  // namespace textprint

using TRDprint = textprint::TRDprint;
