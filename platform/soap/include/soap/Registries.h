#pragma once

#include "soap/InvokableClassRegistry.h"
#include "soap/Journal.h"
#include "soap/RemotableTypeRegistry.h"

#include <unordered_map>

namespace soap {

// The two registries of one plug-in load, sharing one journal. Without `recordJournal` the
// journal stays empty: building its lines is most of a registration's cost, and only the tests
// and contract-journal read them.
struct Registries {
  explicit Registries(bool recordJournal = true)
      : invokable(recordJournal ? &journal : nullptr), types(recordJournal ? &journal : nullptr) {}
  Registries(const Registries&) = delete;
  Registries& operator=(const Registries&) = delete;

  Journal journal;
  TInvokableClassRegistry invokable;
  TRemotableTypeRegistry types;
  // Initialization counters of the contract units for this load, by unit.
  std::unordered_map<const void*, int> unitCounters;
};

// This plug-in's registries, created at first use (each plug-in links its own copy). They keep
// a journal only when the environment variable NV_CONTRACT_JOURNAL is set.
Registries& PluginRegistries();

}  // namespace soap

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();
