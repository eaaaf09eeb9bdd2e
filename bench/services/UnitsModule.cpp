// A module carrying the contract units, as a plug-in does; the hook is what its load runs.
#include "services/ContractUnits.h"

extern "C" __attribute__((visibility("default"))) int nv_bench_load_hook() {
  soap::Registries& registries = soap::PluginRegistries();
  services::InitializeContractUnits(registries);
  return int(registries.journal.Entries().size());
}
