#pragma once

#include "services/Contract.h"
#include "soap/Registries.h"

#include <span>

namespace services {

// The contract units of a plug-in in their order of initialization (the same for both).
std::span<const UnitDescriptor* const> ContractUnits();

// Runs every unit's initialization into the plug-in's registries, in list order; called once
// from the load hook. A second call within the same load only counts.
void InitializeContractUnits(soap::Registries& registries);
// The units' finalizations, in reverse order; they withdraw nothing.
void FinalizeContractUnits(soap::Registries& registries);

}  // namespace services
