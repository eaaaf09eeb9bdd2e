#pragma once

#include "soap/InvokableClassRegistry.h"
#include "soap/Journal.h"
#include "soap/RemotableTypeRegistry.h"

#include <unordered_map>

namespace soap {

// The two registries of one plug-in load, sharing one journal.
struct Registries {
  Registries() = default;
  Registries(const Registries&) = delete;
  Registries& operator=(const Registries&) = delete;

  Journal journal;
  TInvokableClassRegistry invokable{&journal};
  TRemotableTypeRegistry types{&journal};
  // Initialization counters of the contract units for this load, by unit.
  std::unordered_map<const void*, int> unitCounters;
};

// This plug-in's registries, created at first use (each plug-in links its own copy).
Registries& PluginRegistries();

}  // namespace soap

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();
