#pragma once

#include "services/Contract.h"
#include "soap/Registries.h"

#include <span>

namespace services {

// The contract units of a plug-in in their order of initialization (the same for both).
std::span<const UnitDescriptor* const> ContractUnits();

// The registration calls of the whole list, from the units' descriptors.
size_t ContractRegistrationCount();

// Runs every unit's initialization into the plug-in's registries, in list order; called once
// from the load hook. A second call within the same load only counts.
void InitializeContractUnits(soap::Registries& registries);
// The units' finalizations, in reverse order; they withdraw nothing.
void FinalizeContractUnits(soap::Registries& registries);

// The same on this plug-in's own registries (soap::PluginRegistries()).
inline void InitializeContractUnits() {
  InitializeContractUnits(soap::PluginRegistries());
}
inline void FinalizeContractUnits() {
  FinalizeContractUnits(soap::PluginRegistries());
}

}  // namespace services
