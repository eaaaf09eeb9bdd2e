#include "bankslip/forms/AmbienteBoleto.h"

#include "report/Output.h"
#include "report/Report.h"

#include <QtGlobal>

namespace bankslip::forms {

AmbienteBoleto AmbientePadrao() {
  AmbienteBoleto a;
  a.agora = [] { return Now(); };
  a.impressoras = [] { return report::installedPrinters(); };
  a.imprimir = [](report::Report& r, const QString& impressora) { r.printToPrinter(impressora); };
  a.aviso = [](const QString& texto) { qWarning("%s", qUtf8Printable(texto)); };
  return a;
}

AmbienteBoleto& Ambiente() {
  static AmbienteBoleto ambiente = AmbientePadrao();
  return ambiente;
}

AmbienteTemporario::AmbienteTemporario(AmbienteBoleto ambiente) : m_anterior(Ambiente()) {
  Ambiente() = std::move(ambiente);
}

AmbienteTemporario::~AmbienteTemporario() {
  Ambiente() = std::move(m_anterior);
}

}  // namespace bankslip::forms
