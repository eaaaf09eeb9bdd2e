// slip-tool: titles from JSON files through the bank-slip component (bar codes, remittances)
// and return files to JSON. `slip-tool --help` prints the usage.

#include "Argumentos.h"
#include "Boletos.h"
#include "Modos.h"

#include "bankslip/BankslipLoad.h"
#include "rtl/Exceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  std::unique_ptr<QCoreApplication> app;
  if (PedeBoletos(argc, argv)) {
    // Slips are drawn, never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  Argumentos a;
  try {
    a = LerArgumentos(app->arguments().mid(1));
  } catch (const Exception& e) {
    std::fprintf(stderr, "slip-tool: %s\n%s", qPrintable(e.Message), qPrintable(Uso()));
    return 2;
  }
  if (a.ajuda) {
    std::fputs(qPrintable(Uso()), stdout);
    return 0;
  }
  bankslip::BankslipLoad();
  try {
    switch (a.modo) {
      case Argumentos::Modo::Codigos:
        return Codigos(a);
      case Argumentos::Modo::Remessa:
        return Remessa(a);
      case Argumentos::Modo::Retorno:
        return Retorno(a);
    }
  } catch (const Exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "slip-tool: %s\n", qPrintable(e.Message));
  }
  // A file the bar-code run cannot read is a usage fault (2); a refused batch fails the run (1).
  return a.modo == Argumentos::Modo::Codigos ? 2 : 1;
}
