#include "WSCargas.h"
#include "services/ContractUnits.h"
#include "services/Registration.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <numeric>
#include <vector>

namespace {

// The units register in list order, each unit's calls together and as its descriptors
// describe them (each unit's own test holds its counts), and only once per registries.
TEST(UnitList, LoadOrderAndOnceOnly) {
  QStringList names;
  std::vector<size_t> described;
  for (const auto* u : services::ContractUnits()) {
    names << QString::fromUtf8(u->name.data());
    described.push_back(services::RegistrationCount(*u));
  }
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  // WSCargas answers for the XML types it shares with the fiscal units.
  for (const char* fiscal : {"WSNFe", "WSCTe", "WSMDFe"})
    EXPECT_LT(names.indexOf("WSCargas"), names.indexOf(fiscal)) << fiscal;
  soap::Registries r;
  services::InitializeContractUnits(r);
  std::vector<size_t> journaled;
  QStringList order;
  for (const auto& e : r.journal.Entries()) {
    if (order.isEmpty() || order.back() != e.unit) {
      order << e.unit;
      journaled.push_back(0);
    }
    ++journaled.back();
  }
  EXPECT_EQ(order, names);
  EXPECT_EQ(journaled, described);
  const size_t total = std::accumulate(described.begin(), described.end(), size_t(0));
  EXPECT_EQ(services::ContractRegistrationCount(), total);
  services::InitializeContractUnits(r);
  EXPECT_EQ(r.journal.Entries().size(), total);
  services::FinalizeContractUnits(r);
  services::FinalizeContractUnits(r);
  for (const auto& [unit, counter] : r.unitCounters)
    EXPECT_EQ(counter, 0);
}

// The plug-in's own registries, which keep no journal unless NV_CONTRACT_JOURNAL asks.
TEST(UnitList, PluginRegistriesFilledOnce) {
  ASSERT_FALSE(qEnvironmentVariableIsSet("NV_CONTRACT_JOURNAL"));
  const soap::Registries& r = soap::PluginRegistries();
  services::InitializeContractUnits();
  const size_t types = r.types.Entries().size(), interfaces = r.invokable.Entries().size();
  EXPECT_GT(types, size_t(r.types.BuiltInCount()));
  services::InitializeContractUnits();
  EXPECT_EQ(r.types.Entries().size(), types);
  EXPECT_EQ(r.invokable.Entries().size(), interfaces);
  EXPECT_TRUE(r.journal.Entries().empty());
  EXPECT_EQ(&InvRegistry(), &soap::PluginRegistries().invokable);
  EXPECT_EQ(&RemClassRegistry(), &soap::PluginRegistries().types);
  services::FinalizeContractUnits();
}

// XML types that the cargo, NF-e, CT-e and MDF-e contracts all declare answer with the class of
// the unit that runs first.
TEST(UnitList, SharedXmlTypesResolveToTheCargoContract) {
  soap::Registries r;
  services::InitializeContractUnits(r);
  const QString dc = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Davodeduri.";
  struct Case {
    QString ns, xml;
    const soap::TypeInfo* cargo;
  };
  const Case cases[] = {
      {dc + "Localidade", "Endereco", &soap::TypeInfoOf<WSCargas::Endereco2>()},
      {dc + "CTe", "ModalAereo", &soap::TypeInfoOf<WSCargas::ModalAereo2>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml.toStdString());
    EXPECT_EQ(r.types.URIToClass(c.ns, c.xml), c.cargo);
    // The fiscal units declare classes of their own for it.
    int others = 0;
    for (const auto& e : r.types.Entries())
      others += e.isClass && e.uri == c.ns && e.XmlName() == c.xml && e.type != c.cargo &&
                e.type->base != c.cargo;
    EXPECT_GE(others, 2);
  }
}

}  // namespace
