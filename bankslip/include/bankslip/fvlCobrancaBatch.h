#pragma once

#include "bankslip/LinhasRetorno.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaTypes.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/OutputFile.h"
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
  // Reads the return NomeArquivo. Titulos is emptied first and holds the file's titles only
  // when the bank's reader returns True (False, or an exception, leaves it empty);
  // NumeroArquivo and DataArquivo change only then. The result is the reader's.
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

// Where a remittance's records go while a bank writes them: each record is written at the end
// of Bytes() in the file's code page (Latin-1, '?' for a character it lacks) and closed with
// Fechar, so one buffer serves every record.
class SaidaRemessa {
 public:
  virtual ~SaidaRemessa() = default;
  QByteArray& Bytes() { return m_bytes; }
  // The record from `inicio` to the end of Bytes() is complete.
  virtual void Fechar(qsizetype inicio) = 0;
  // A whole record made as text.
  void Add(const QString& linha);
  // Forgets every record so far.
  virtual void Clear() = 0;

 protected:
  QByteArray m_bytes;
};

// The records as the lines of a list (the bank classes' published operation).
class LinhasRemessa final : public SaidaRemessa {
 public:
  explicit LinhasRemessa(TStringList& linhas) : m_linhas(linhas) {}
  void Fechar(qsizetype inicio) override;
  void Clear() override;

 private:
  TStringList& m_linhas;
};

// The records streamed to a file, each followed by CR LF; the file is replaced only when
// Gravar has written it whole and synced it to disk (a device or pipe gets it in one go then).
class ArquivoRemessa final : public SaidaRemessa {
 public:
  explicit ArquivoRemessa(const QString& arquivo);
  ~ArquivoRemessa() override;
  void Fechar(qsizetype inicio) override;
  void Clear() override;
  void Gravar();

 private:
  void Escrever();

  OutputFile m_arquivo;
};

}  // namespace bankslip
