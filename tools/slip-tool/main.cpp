// slip-tool: titles from JSON files through the bank-slip component (bar codes, remittances)
// and return files to JSON. `slip-tool --help` prints the usage.

#include "Arguments.h"
#include "Modes.h"
#include "WriteSlips.h"

#include "bankslip/BankslipLoad.h"
#include "rtl/Exceptions.h"
#include "rtl/KeepFreedMemory.h"
#include "rtl/NativeFileName.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  // Each slip's PDF pages reuse the buffers the last one freed.
  rtl::KeepFreedMemory();
  std::unique_ptr<QCoreApplication> app;
  if (WantsSlips(argc, argv)) {
    // Slips are drawn, never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  // The arguments as bytes: a file name that is no UTF-8 is written under those same bytes.
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << FileNameFromNative(argv[i]);
  Arguments a;
  try {
    a = ReadArguments(args);
  } catch (const Exception& e) {
    std::fprintf(stderr, "slip-tool: %s\n%s", qPrintable(e.Message), qPrintable(Usage()));
    return 2;
  }
  int rc = 0;
  if (a.help) {
    std::fputs(qPrintable(Usage()), stdout);
  } else {
    bankslip::BankslipLoad();
    try {
      switch (a.mode) {
        case Arguments::Mode::BarCodes:
          rc = RunBarCodes(a);
          break;
        case Arguments::Mode::Remittance:
          rc = RunRemittance(a);
          break;
        case Arguments::Mode::Return:
          rc = RunReturn(a);
          break;
      }
    } catch (const Exception& e) {
      std::fflush(stdout);
      // A file's name that is no UTF-8 shows its bytes as \xNN.
      std::fprintf(stderr, "slip-tool: %s\n", qPrintable(FileNameForDisplay(e.Message)));
      // A file the bar-code run cannot read is a usage fault (2); a refused batch fails the
      // run (1).
      return a.mode == Arguments::Mode::BarCodes ? 2 : 1;
    }
  }
  // The standard output is the record of the run (the bar codes and which file is whose
  // title, the return's titles, the usage): a run that could not write it all fails.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "slip-tool: não foi possível escrever a saída\n");
    return 1;
  }
  return rc;
}
