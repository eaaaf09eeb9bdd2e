// contract-journal [--summary] [--plugin Norvex|Norvex_2]
// Runs the plug-in's contract unit list on fresh registries and prints what it registered.
#include "JournalReport.h"
#include "services/ContractUnits.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool summary = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--summary") == 0) {
      summary = true;
    } else if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "Norvex") == 0 ||
                std::strcmp(argv[i + 1], "Norvex_2") == 0)) {
      ++i;  // both plug-ins run the same list
    } else {
      std::fprintf(stderr, "usage: contract-journal [--summary] [--plugin Norvex|Norvex_2]\n");
      return 2;
    }
  }
  soap::Registries registries;
  services::InitializeContractUnits(registries);
  QStringList units;
  for (const services::UnitDescriptor* u : services::ContractUnits()) {
    units << QString::fromUtf8(u->name.data(), qsizetype(u->name.size()));
  }
  const QString text = summary ? contractjournal::SummaryReport(registries.journal, units)
                               : contractjournal::FullReport(registries.journal);
  std::fputs(text.toUtf8().constData(), stdout);
  return 0;
}
