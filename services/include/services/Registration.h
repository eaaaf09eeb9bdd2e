#pragma once

#include "services/Contract.h"
#include "soap/Registries.h"

// The generic driver: the registration calls that a unit's descriptors stand for.
namespace services {

// RegisterInterface, RegisterDefaultSOAPAction, RegisterInvokeOptions per interface, then per
// operation in slot order RegisterMethodInfo, the parameters' and the result's RegisterParamInfo.
void RegisterInterfaces(const UnitDescriptor& unit, TInvokableClassRegistry& registry);
// RegisterXSClass (followed by its RegisterExternalPropName calls) or RegisterXSInfo per type.
void RegisterTypes(std::span<const TypeDesc> types, TRemotableTypeRegistry& registry);
void RegisterBlock(const UnitDescriptor& unit, const BlockDesc& block,
                   TRemotableTypeRegistry& registry);

// How many registration calls the unit's initialization makes, read from its descriptors.
size_t RegistrationCount(const UnitDescriptor& unit);

// The unit's initialization with its counter guard: the counter passes from 0 to -1 and the
// unit registers; any later run within the same load only counts. True when it registered.
bool InitializeUnit(const UnitDescriptor& unit, soap::Registries& registries);
// The unit's finalization only counts; registrations are never withdrawn.
void FinalizeUnit(const UnitDescriptor& unit, soap::Registries& registries);

}  // namespace services
