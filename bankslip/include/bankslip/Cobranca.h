#pragma once

#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaTypes.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"

#include <QObject>
#include <QString>

#include <memory>

// A batch of titles exchanged with a bank as a file: the remittance written for it and the
// return read from it. The record layouts belong to the bank classes; the batch finds the
// class by bank code, hands it the lines and saves or loads the file. An owner given at
// creation frees it, as the class library's components do.
class TfvlCobranca : public QObject {
 public:
  explicit TfvlCobranca(QObject* AOwner = nullptr);
  ~TfvlCobranca() override;

  // Writes the remittance of Titulos to NomeArquivo when the bank returns True; the file is
  // replaced whole or not at all.
  bool GerarRemessa();
  // Reads the return NomeArquivo. Titulos, NumeroArquivo and DataArquivo change only when the
  // bank's reader returns True; the result is the reader's.
  bool LerRetorno();
  // The text report of the batch and its titles; dates and amounts with `settings`.
  std::unique_ptr<TStringList> GerarRelatorio(
      const TFormatSettings& settings = FormatSettings()) const;
  std::unique_ptr<TStringList> Relatorio() const { return GerarRelatorio(); }

  TfvlTituloList& Titulos() { return *m_titulos; }
  const TfvlTituloList& Titulos() const { return *m_titulos; }

  QString NomeArquivo;
  int NumeroArquivo = 0;
  TDateTime DataArquivo;
  TLayoutArquivo LayoutArquivo = TLayoutArquivo::laCNAB400;
  TTipoMovimento TipoMovimento = TTipoMovimento::tmRetorno;

 private:
  std::unique_ptr<TfvlTituloList> m_titulos;
};

namespace bankslip {

// The return file's lines: a byte-order mark selects the encoding, otherwise Windows-1252;
// CR LF, LF or CR end a line. Raises when the file cannot be read.
void CarregarRetorno(const QString& arquivo, TStringList& linhas);
// Every line followed by CR LF; the file is replaced only once it is written whole.
void GravarRemessa(const QString& arquivo, const TStringList& linhas);

}  // namespace bankslip
