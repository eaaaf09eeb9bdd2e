#include "services/ContractUnits.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(UnitList, LoadOrderAndOnceOnly) {
  QStringList names;
  for (const auto* u : services::ContractUnits())
    names << QString::fromUtf8(u->name.data());
  EXPECT_EQ(names, (QStringList{"WSIntegracaoSafeTrace", "WS_CEP", "WSNFe", "WSCTe",
                                "InvoiceCareServices1", "WS_MDE", "U_RoterizacaoVisilogWS",
                                "WS_PamCard", "U_AverbacaoSeguroATM"}));
  soap::Registries r;
  services::InitializeContractUnits(r);
  EXPECT_EQ(r.journal.Entries().size(), 3u + 4 + 405 + 557 + 5 + 4 + 3 + 10 + 2);
  QStringList order;
  for (const auto& e : r.journal.Entries()) {
    if (order.isEmpty() || order.back() != e.unit) order << e.unit;
  }
  EXPECT_EQ(order, names);
  services::InitializeContractUnits(r);
  EXPECT_EQ(r.journal.Entries().size(), 993u);
  services::FinalizeContractUnits(r);
  services::FinalizeContractUnits(r);
  for (const auto& [unit, counter] : r.unitCounters)
    EXPECT_EQ(counter, 0);
}

TEST(UnitList, PluginRegistriesFilledOnce) {
  services::InitializeContractUnits();
  services::InitializeContractUnits();
  EXPECT_EQ(soap::PluginRegistries().journal.Entries().size(), 993u);
  EXPECT_EQ(&InvRegistry(), &soap::PluginRegistries().invokable);
  EXPECT_EQ(&RemClassRegistry(), &soap::PluginRegistries().types);
  services::FinalizeContractUnits();
}

}  // namespace
