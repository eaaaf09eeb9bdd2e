// Title properties as the web API and slip-tool set them ("path=value" lines, a blank line
// between titles), then the bar code and typeable line of each title and the batch's
// remittance. A refusal is an Exception; anything else is a finding.
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "bankslip/BankslipLoad.h"
#include "bankslip/TitleProperties.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"

namespace {

struct Ambiente {
  Ambiente() { bankslip::BankslipLoad(); }
  QTemporaryDir pasta;
  QString remessa = QDir(pasta.path()).filePath(QStringLiteral("remessa.rem"));
};

// The titles of the input; a property that does not convert leaves its title out.
void LerTitulos(const QString& texto, TfvlCobranca& c) {
  for (const QString& bloco : texto.split(QStringLiteral("\n\n"))) {
    TfvlTitulo t;
    try {
      for (const QString& linha : bloco.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0) continue;
        bankslip::SetPropriedadeTitulo(t, linha.left(igual), linha.mid(igual + 1));
      }
    } catch (const Exception&) {
      continue;
    }
    try {
      const auto codigo = t.CodigoBarra();
      codigo->LinhaDigitavel();
      codigo->Imagem();
    } catch (const Exception&) {
    }
    c.Titulos().Add(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Ambiente ambiente;
  if (size > 64 * 1024) return 0;
  TfvlCobranca c;
  c.NomeArquivo = ambiente.remessa;
  c.NumeroArquivo = size > 0 ? data[0] : 0;
  try {
    LerTitulos(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), c);
    if (c.Titulos().Count() > 0) c.GerarRemessa();
  } catch (const Exception&) {
  }
  return 0;
}
