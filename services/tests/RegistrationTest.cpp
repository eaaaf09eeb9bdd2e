/*
 * Checks what the small contract units put into the registries, first one unit at a time and then
 * as the whole list. The exact journals come from a helper that runs a single unit against new
 * registries and returns its calls as text. Later tests query the registries for actions,
 * namespaces and types, or read the type information directly. The totals in the last test are the
 * lengths of the journals in the first, so a change to a unit's calls has to be made in both
 * places.
 */
#include "InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSIntegracaoSafeTrace.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"
#include "services/ContractUnits.h"
#include "services/Registration.h"

#include <gtest/gtest.h>

namespace {

// Works on registries of its own, so a call that changes nothing is a repetition within this unit
// and not a clash with another. Each entry must also carry the unit's name, which the load order
// test relies on to group entries.
QStringList callsOf(const services::UnitDescriptor& unit) {
  soap::Registries r;
  services::InitializeUnit(unit, r);
  QStringList calls;
  for (const auto& e : r.journal.Entries()) {
    EXPECT_TRUE(e.changed) << e.Text().toStdString();
    EXPECT_EQ(e.unit.toStdString(), std::string(unit.name));
    calls << e.Call();
  }
  return calls;
}

TEST(SmallUnits, ExactJournals) {
  const QString pamcard = "\"http://webservice.pamcard.com.br/\"";
  struct Case {
    const services::UnitDescriptor* unit;
    QStringList calls;
  };
  // Each list runs from the interface through its default action and options to the types. The
  // units for ATMWebSvrPortType, IKRVCep and IKRV have no RegisterInvokeOptions line, and these
  // are the ones the next test expects not to be document style.
  const Case cases[] = {
      {&WS_PamCard::unitDescriptor,
       {"RegisterInterface(WSTransacional, " + pamcard + ", \"\", \"\", \"\")",
        "RegisterDefaultSOAPAction(WSTransacional, \"\")",
        "RegisterInvokeOptions(WSTransacional, ioDocument)",
        R"(RegisterMethodInfo(WSTransacional, "execute", "", "[ReturnName=\"return\"]", [oq]))",
        R"(RegisterParamInfo(WSTransacional, "execute", "arg0", "", "", [q]))",
        R"(RegisterParamInfo(WSTransacional, "execute", "return", "", "[ArrayItemName=\"fields\"]", [q]))",
        "RegisterXSInfo(responseTO, " + pamcard + ", \"responseTO\", \"\")",
        "RegisterXSClass(requestTO, " + pamcard + ", \"requestTO\", \"\", False, Default)",
        R"(RegisterExternalPropName(requestTO, "fields", "[ArrayItemName=\"fields\"]"))",
        "RegisterXSClass(fieldTO, " + pamcard + ", \"fieldTO\", \"\", False, Default)"}},
      {&WSIntegracaoSafeTrace::unitDescriptor,
       {R"(RegisterInterface(LeitorCarnesWS, "http://ws.safetrace.com.br/", "UTF-8", "", ""))",
        R"(RegisterDefaultSOAPAction(LeitorCarnesWS, ""))",
        "RegisterInvokeOptions(LeitorCarnesWS, ioDocument)"}},
      {&U_AverbacaoSeguroATM::unitDescriptor,
       {R"(RegisterInterface(ATMWebSvrPortType, "urn:ATMWebSvr", "ISO-8859-1", "", ""))",
        R"(RegisterDefaultSOAPAction(ATMWebSvrPortType, "urn:ATMWebSvr#%operationName%"))"}},
      {&U_RoterizacaoVisilogWS::unitDescriptor,
       {R"(RegisterInterface(VisiLog_Rotas_PRO_WSSoap, "http://tempuri.org/", "utf-8", "", ""))",
        R"(RegisterDefaultSOAPAction(VisiLog_Rotas_PRO_WSSoap, "http://tempuri.org/%operationName%"))",
        "RegisterInvokeOptions(VisiLog_Rotas_PRO_WSSoap, ioDocument)"}},
      {&WS_CEP::unitDescriptor,
       {R"(RegisterInterface(IKRVCep, "urn:U_KRV-IKRVCep", "utf-8", "", ""))",
        R"(RegisterDefaultSOAPAction(IKRVCep, "urn:U_KRV-IKRVCep#%operationName%"))",
        R"(RegisterXSClass(CepStruct, "urn:ActionWebService", "CepStruct", "", False, Default))",
        R"(RegisterXSInfo(CepStructArray, "urn:ActionWebService", "CepStructArray", ""))"}},
      {&InvoiceCareServices1::unitDescriptor,
       {R"(RegisterInterface(InvoiceCareServicesSoap, "http://tempuri.org/", "utf-8", "", ""))",
        R"(RegisterDefaultSOAPAction(InvoiceCareServicesSoap, "http://tempuri.org/%operationName%"))",
        "RegisterInvokeOptions(InvoiceCareServicesSoap, ioDocument)",
        R"(RegisterXSInfo(ObterDadosNFeResult, "http://tempuri.org/", "ObterDadosNFeResult", ""))",
        R"(RegisterXSInfo(ObterListagemNFeResult, "http://tempuri.org/", "ObterListagemNFeResult", ""))"}},
      {&WS_MDE::unitDescriptor,
       {R"(RegisterInterface(IKRV, "urn:U_KRV-IKRV", "utf-8", "", ""))",
        R"(RegisterDefaultSOAPAction(IKRV, "urn:U_KRV-IKRV#%operationName%"))",
        R"(RegisterXSClass(NFeStruct, "urn:U_KRV", "NFeStruct", "", False, Default))",
        R"(RegisterXSInfo(NFeStructArray, "urn:U_KRV", "NFeStructArray", ""))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit->name));
    EXPECT_EQ(callsOf(*c.unit), c.calls);
  }
}

TEST(SmallUnits, SoapActionsNamespacesAndStyles) {
  soap::Registries r;
  // All units share one set of registries here, so the lookups also show that no unit overwrites
  // the answers of another.
  services::InitializeContractUnits(r);
  struct Case {
    const soap::TypeInfo* intf;
    const char* operation;
    QString action;
    QString ns;
    bool document;
  };
  const Case cases[] = {
      {&soap::TypeInfoOf<WS_PamCard::WSTransacional>(), "execute", "",
       "http://webservice.pamcard.com.br/", true},
      {&soap::TypeInfoOf<WSIntegracaoSafeTrace::LeitorCarnesWS>(), "xml", "",
       "http://ws.safetrace.com.br/", true},
      {&soap::TypeInfoOf<U_AverbacaoSeguroATM::ATMWebSvrPortType>(), "averbaATM",
       "urn:ATMWebSvr#averbaATM", "urn:ATMWebSvr", false},
      {&soap::TypeInfoOf<U_RoterizacaoVisilogWS::VisiLog_Rotas_PRO_WSSoap>(), "getRotas",
       "http://tempuri.org/getRotas", "http://tempuri.org/", true},
      {&soap::TypeInfoOf<InvoiceCareServices1::InvoiceCareServicesSoap>(), "ObterDadosNFe",
       "http://tempuri.org/ObterDadosNFe", "http://tempuri.org/", true},
      {&soap::TypeInfoOf<WS_MDE::IKRV>(), "ConsultaNotasDestinadas",
       "urn:U_KRV-IKRV#ConsultaNotasDestinadas", "urn:U_KRV-IKRV", false},
      {&soap::TypeInfoOf<WS_CEP::IKRVCep>(), "AS_GetRecords", "urn:U_KRV-IKRVCep#AS_GetRecords",
       "urn:U_KRV-IKRVCep", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // The operation's name replaces %operationName% in the default action, so #%operationName%
    // becomes #averbaATM for ATMWebSvrPortType. An action registered as empty stays empty.
    EXPECT_EQ(r.invokable.GetSOAPAction(*c.intf, c.operation), c.action);
    EXPECT_EQ(r.invokable.GetNamespace(*c.intf), c.ns);
    // The options are a set of bits, so the one for document style is masked out and the others
    // are left unchecked.
    EXPECT_EQ(bool(r.invokable.GetInvokeOptions(*c.intf) & ioDocument), c.document);
    // Method details are registered just for WSTransacional, the one interface whose journal has a
    // RegisterMethodInfo call; for the others the list must be empty. The second condition exempts
    // WSTransacional instead of checking its methods.
    EXPECT_TRUE(r.invokable.GetInterface(*c.intf)->methods.empty() ||
                c.intf == &soap::TypeInfoOf<WS_PamCard::WSTransacional>());
  }
  EXPECT_EQ(r.invokable.GetReturnName(soap::TypeInfoOf<WS_PamCard::WSTransacional>(), "execute"),
            "return");
}

TEST(SmallUnits, FreightPaymentTypes) {
  soap::Registries r;
  services::InitializeUnit(WS_PamCard::unitDescriptor, r);
  const QString ns = "http://webservice.pamcard.com.br/";
  // responseTO is an array type registered through RegisterXSInfo, so it is looked up as type
  // information, while the two classes below are found by URIToClass.
  EXPECT_EQ(r.types.XSDToTypeInfo(ns, "responseTO"), &soap::TypeInfoOf<WS_PamCard::responseTO>());
  EXPECT_EQ(r.types.URIToClass(ns, "requestTO"), &soap::TypeInfoOf<WS_PamCard::requestTO>());
  EXPECT_EQ(r.types.URIToClass(ns, "fieldTO"), &soap::TypeInfoOf<WS_PamCard::fieldTO>());

  std::vector<const void*> freed;
  // The hook writes to freed by reference, so it has to be taken out again before freed goes out
  // of scope. The checks in between are EXPECT and not ASSERT, because an early return would skip
  // the line that restores the previous hook.
  const auto previous = soap::SetDestroyHook([&](const TRemotable* t) { freed.push_back(t); });
  auto* request = new WS_PamCard::requestTO;
  EXPECT_FALSE(request->fields_Specified());
  // An empty array still marks the property as specified, as an empty value does in the pattern
  // tests.
  request->Setfields({});
  EXPECT_TRUE(request->fields_Specified());
  auto* a = new WS_PamCard::fieldTO;
  auto* b = new WS_PamCard::fieldTO;
  // The request now owns a and b through the array, so deleting it frees both in index order and
  // then logs the request itself. Deleting them here as well would free them twice.
  request->Setfields(WS_PamCard::responseTO{a, b});
  delete request;
  soap::SetDestroyHook(previous);
  EXPECT_EQ(freed, (std::vector<const void*>{a, b, request}));
}

TEST(SmallUnits, ProviderOperationsSharedByTheApplicationServerInterfaces) {
  const soap::TypeInfo& ikrv = soap::TypeInfoOf<WS_MDE::IKRV>();
  const soap::TypeInfo& cep = soap::TypeInfoOf<WS_CEP::IKRVCep>();
  // Both sizes are asserted first, because the code below indexes up to entry 8 of each list.
  // Entries 0 to 6 are the shared operations, and 7 and 8 belong to each interface alone.
  ASSERT_EQ(ikrv.methods.size(), 9u);
  ASSERT_EQ(cep.methods.size(), 9u);
  EXPECT_NE(ikrv.guid, cep.guid);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ikrv.methods[i].name, cep.methods[i].name);
    // Compares names and the number of parameters; the directions below are read from IKRV alone.
    EXPECT_EQ(ikrv.methods[i].params.size(), cep.methods[i].params.size());
    for (const soap::ParamInfo& p : ikrv.methods[i].params) {
      if (p.name == "OwnerData") {
        EXPECT_EQ(p.direction, soap::ParamDirection::InOut);
      }
      if (p.name == "ErrorCount" || p.name == "RecsOut") {
        EXPECT_EQ(p.direction, soap::ParamDirection::Out);
      }
    }
  }
  EXPECT_EQ(ikrv.methods[3].name, "AS_GetProviderNames");
  EXPECT_TRUE(ikrv.methods[3].params.empty());
  EXPECT_EQ(ikrv.methods[6].name, "AS_Execute");
  EXPECT_EQ(ikrv.methods[6].result, nullptr);  // the only procedure
  EXPECT_EQ(ikrv.methods[7].name, "XmlArmazenado");
  EXPECT_EQ(ikrv.methods[7].result, &soap::XsUnsignedByte);
  EXPECT_EQ(cep.methods[8].name, "ConsultaEndereco");
  EXPECT_EQ(cep.methods[8].result, &soap::TypeInfoOf<WS_CEP::CepStructArray>());

  // Every NFeStruct property is plain: always written, no Specified flag.
  const soap::TypeInfo& nfe = soap::TypeInfoOf<WS_MDE::NFeStruct>();
  ASSERT_EQ(nfe.props.size(), 14u);
  for (const soap::PropInfo& p : nfe.props)
    EXPECT_FALSE(p.hasFlagWord);
  // The fixed index pins the declaration order as well as the type.
  EXPECT_EQ(nfe.props[9].name, "nnf");
  EXPECT_EQ(nfe.props[9].type, &soap::XsInt);

  const soap::TypeInfo& result = soap::TypeInfoOf<InvoiceCareServices1::ObterDadosNFeResult>();
  // A named type is its own description on top of string, so it has its own entry in the registry
  // although its base is XsString.
  EXPECT_EQ(result.kind, soap::TypeKind::Named);
  EXPECT_EQ(result.base, &soap::XsString);
}

TEST(UnitList, LoadOrderAndOnceOnly) {
  QStringList names;
  for (const auto* u : services::ContractUnits())
    names << QString::fromUtf8(u->name.data());
  EXPECT_EQ(names, (QStringList{"WSIntegracaoSafeTrace", "WS_CEP", "InvoiceCareServices1", "WS_MDE",
                                "U_RoterizacaoVisilogWS", "WS_PamCard", "U_AverbacaoSeguroATM"}));
  soap::Registries r;
  services::InitializeContractUnits(r);
  // One term per unit in load order, each the length of that unit's journal in ExactJournals, 31
  // in all. Loading the list again must leave this total as it is.
  EXPECT_EQ(r.journal.Entries().size(), 3u + 4 + 5 + 4 + 3 + 10 + 2);
  QStringList order;
  for (const auto& e : r.journal.Entries()) {
    // Adds a name whenever the unit changes from one entry to the next. If the calls of two units
    // were interleaved, a name would appear twice and the comparison would fail.
    if (order.isEmpty() || order.back() != e.unit) order << e.unit;
  }
  EXPECT_EQ(order, names);
  services::InitializeContractUnits(r);
  EXPECT_EQ(r.journal.Entries().size(), 31u);
  // Two initialisations took each counter to -2, so it takes two finalisations to bring it back to
  // 0.
  services::FinalizeContractUnits(r);
  services::FinalizeContractUnits(r);
  for (const auto& [unit, counter] : r.unitCounters)
    EXPECT_EQ(counter, 0);
}

}  // namespace
