/*
 * Keeps the ordered list of service units and applies registration to the whole of it.
 * Initialization walks the list forwards and finalization backwards, both handing each unit to the
 * functions in Registration. Because shared XML types depend on the order, the array's sequence is
 * part of the behaviour.
 */
#include "services/ContractUnits.h"

#include "services/Registration.h"

#include "ApisulLog.h"
#include "InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include <iterator>

namespace services {

namespace {
// Load order of both plug-ins, every unit in its place.
// WSCargas runs before the fiscal units, so its classes answer for the XML types they share.
constexpr const UnitDescriptor* kUnits[] = {
    &WSIntegracaoRavex::unitDescriptor,
    &WSIntegracaoSafeTrace::unitDescriptor,
    &WS_CEP::unitDescriptor,
    &WSCargas::unitDescriptor,
    &WSNFe::unitDescriptor,
    &WSCTe::unitDescriptor,
    &WSMDFe::unitDescriptor,
    &InvoiceCareServices1::unitDescriptor,
    &WS_MDE::unitDescriptor,
    &U_RoterizacaoVisilogWS::unitDescriptor,
    &ApisulLog::unitDescriptor,
    &WS_PamCard::unitDescriptor,
    &U_AverbacaoSeguroATM::unitDescriptor,
};
}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const UnitDescriptor* const> ContractUnits() {
  return kUnits;
}

size_t ContractRegistrationCount() {
  size_t n = 0;
  for (const UnitDescriptor* unit : kUnits)
    n += RegistrationCount(*unit);
  return n;
}

void InitializeContractUnits(soap::Registries& registries) {
  // Sizes are summed first so that both registries can reserve room before the first registration.
  size_t interfaces = 0, types = 0;
  for (const UnitDescriptor* unit : kUnits) {
    interfaces += unit->interfaces.size();
    types += unit->types.size();
  }
  registries.invokable.Reserve(interfaces);
  registries.types.Reserve(types);
  for (const UnitDescriptor* unit : kUnits)
    InitializeUnit(*unit, registries);
}

void FinalizeContractUnits(soap::Registries& registries) {
  // Reverse order mirrors initialization: the unit loaded last is finalized first.
  for (auto it = std::rbegin(kUnits); it != std::rend(kUnits); ++it)
    FinalizeUnit(**it, registries);
}

}  // namespace services
