// Title properties as the web API and slip-tool set them ("path=value" lines, a blank line
// between titles), then the bar code and typeable line of each title and the batch's
// remittance. A refusal is an Exception; anything else is a finding.
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "bankslip/BankslipLoad.h"
#include "bankslip/PropriedadeTitulo.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"

namespace {

struct Environment {
  Environment() { bankslip::BankslipLoad(); }
  QTemporaryDir dir;
  QString remittance = QDir(dir.path()).filePath(QStringLiteral("remessa.rem"));
};

// The titles of the input; a property that does not convert leaves its title out.
void LerTitulos(const QString& text, TfvlCobranca& c) {
  for (const QString& block : text.split(QStringLiteral("\n\n"))) {
    TfvlTitulo t;
    try {
      for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        bankslip::SetPropriedadeTitulo(t, line.left(equals), line.mid(equals + 1));
      }
    } catch (const Exception&) {
      continue;
    }
    try {
      const auto code = t.CodigoBarra();
      code->LinhaDigitavel();
      code->Imagem();
    } catch (const Exception&) {
    }
    c.Titulos().Add(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment env;
  if (size > 64 * 1024) return 0;
  TfvlCobranca c;
  c.NomeArquivo = env.remittance;
  c.NumeroArquivo = size > 0 ? data[0] : 0;
  try {
    LerTitulos(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), c);
    if (c.Titulos().Count() > 0) c.GerarRemessa();
  } catch (const Exception&) {
  }
  return 0;
}
