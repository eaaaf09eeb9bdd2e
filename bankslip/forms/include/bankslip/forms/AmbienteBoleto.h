#pragma once

#include "rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace report {
class Report;
}

namespace bankslip::forms {

// What the slip output takes from the machine: the clock, the installed printers, the
// printer itself and where warnings go. Tests replace them for a while.
struct AmbienteBoleto {
  std::function<TDateTime()> agora;
  std::function<QStringList()> impressoras;
  // Prints the report on the printer of that name (empty: the default printer).
  std::function<void(report::Report&, const QString& impressora)> imprimir;
  std::function<void(const QString&)> aviso;
};

// The machine's own: local clock, the print service's printers, qWarning.
AmbienteBoleto AmbientePadrao();
AmbienteBoleto& Ambiente();

// Replaces the environment while it lives.
class AmbienteTemporario {
 public:
  explicit AmbienteTemporario(AmbienteBoleto ambiente);
  ~AmbienteTemporario();
  AmbienteTemporario(const AmbienteTemporario&) = delete;
  AmbienteTemporario& operator=(const AmbienteTemporario&) = delete;

 private:
  AmbienteBoleto m_anterior;
};

}  // namespace bankslip::forms
