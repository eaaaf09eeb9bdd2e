/*
 * Registers service units from their descriptors and checks what the registries answer afterwards.
 * The first test compares the journal of registration calls for five units text by text; the
 * second loads those units into one Registries and queries actions, namespaces, styles and a
 * return name. The last two look at the types themselves: who frees the fields of a payment
 * request, and whether two interfaces declare the same seven leading operations. Addresses
 * returned by soap::TypeInfoOf serve as type identity in the comparisons.
 */
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "UnitCalls.h"
#include "WSIntegracaoSafeTrace.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include <gtest/gtest.h>

namespace {

// The lists follow the order in which RegisterInterfaces and RegisterTypes make their calls:
// interface, default action and invoke options, then an operation's method info, parameters and
// result entry, then the types. Moving a descriptor entry fails here even where lookups would give
// the same answers.
TEST(LogisticsUnits, ExactJournals) {
  // The quotes belong to the value because the journal prints text arguments quoted, so the string
  // can be spliced in between other arguments.
  const QString pamcard = "\"http://webservice.pamcard.com.br/\"";
  struct Case {
    const services::UnitDescriptor* unit;
    QStringList calls;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit->name));
    EXPECT_EQ(UnitCalls(*c.unit), c.calls);
  }
}

TEST(LogisticsUnits, SoapActionsNamespacesAndStyles) {
  // A fresh Registries has its unit counters at zero, so InitializeUnit really registers here,
  // whatever other tests have loaded.
  soap::Registries r;
  for (const auto* u : {&WS_PamCard::unitDescriptor, &WSIntegracaoSafeTrace::unitDescriptor,
                        &U_AverbacaoSeguroATM::unitDescriptor,
                        &U_RoterizacaoVisilogWS::unitDescriptor, &WS_CEP::unitDescriptor}) {
    services::InitializeUnit(*u, r);
  }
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
      {&soap::TypeInfoOf<WS_CEP::IKRVCep>(), "ConsultaEndereco",
       "urn:U_KRV-IKRVCep#ConsultaEndereco", "urn:U_KRV-IKRVCep", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // The operation name replaces the placeholder in the registered default:
    // "urn:ATMWebSvr#%operationName%" with averbaATM gives "urn:ATMWebSvr#averbaATM". An empty
    // default stays empty.
    EXPECT_EQ(r.invokable.GetSOAPAction(*c.intf, c.operation), c.action);
    EXPECT_EQ(r.invokable.GetNamespace(*c.intf), c.ns);
    // The options are flags, so the masked bit becomes a bool before the comparison.
    // ATMWebSvrPortType and IKRVCep have no RegisterInvokeOptions call in their journals and must
    // give false.
    EXPECT_EQ(bool(r.invokable.GetInvokeOptions(*c.intf) & ioDocument), c.document);
  }
  // Every operation of an interface gets its action from the same default.
  struct Prefix {
    const soap::TypeInfo* intf;
    QString prefix;  // empty: every action is empty
    size_t operations;
  };
  const Prefix prefixes[] = {
      {&soap::TypeInfoOf<WS_PamCard::WSTransacional>(), "", 1},
      {&soap::TypeInfoOf<WSIntegracaoSafeTrace::LeitorCarnesWS>(), "", 1},
      {&soap::TypeInfoOf<U_AverbacaoSeguroATM::ATMWebSvrPortType>(), "urn:ATMWebSvr#", 7},
      {&soap::TypeInfoOf<U_RoterizacaoVisilogWS::VisiLog_Rotas_PRO_WSSoap>(), "http://tempuri.org/",
       3},
  };
  for (const Prefix& p : prefixes) {
    // Without this count, an interface that had lost its operations would pass the loop below with
    // nothing checked.
    EXPECT_EQ(p.intf->methods.size(), p.operations);
    for (const soap::MethodInfo& m : p.intf->methods) {
      const QString name = QString::fromUtf8(m.name.data(), qsizetype(m.name.size()));
      // An empty default must give an empty action rather than the bare operation name, hence the
      // separate case.
      EXPECT_EQ(r.invokable.GetSOAPAction(*p.intf, name),
                p.prefix.isEmpty() ? "" : p.prefix + name);
    }
  }
  EXPECT_EQ(r.invokable.GetReturnName(soap::TypeInfoOf<WS_PamCard::WSTransacional>(), "execute"),
            "return");
  // Index 4 is the fifth declared operation, so reordering the interface breaks this check just as
  // a changed parameter list does.
  EXPECT_EQ(soap::TypeInfoOf<U_AverbacaoSeguroATM::ATMWebSvrPortType>().methods[4].params.size(),
            49u);
  // The record types live in their own namespace, apart from the interface's.
  EXPECT_EQ(r.types.URIToClass("urn:ActionWebService", "CepStruct"),
            &soap::TypeInfoOf<WS_CEP::CepStruct>());
}

TEST(LogisticsUnits, FreightPaymentTypes) {
  soap::Registries r;
  services::InitializeUnit(WS_PamCard::unitDescriptor, r);
  const QString ns = "http://webservice.pamcard.com.br/";
  EXPECT_EQ(r.types.XSDToTypeInfo(ns, "responseTO"), &soap::TypeInfoOf<WS_PamCard::responseTO>());
  EXPECT_EQ(r.types.URIToClass(ns, "requestTO"), &soap::TypeInfoOf<WS_PamCard::requestTO>());
  EXPECT_EQ(r.types.URIToClass(ns, "fieldTO"), &soap::TypeInfoOf<WS_PamCard::fieldTO>());

  std::vector<const void*> freed;
  // The hook writes into the local vector, so the previous hook has to be put back before that
  // vector goes out of scope.
  const auto previous = soap::SetDestroyHook([&](const TRemotable* t) { freed.push_back(t); });
  auto* request = new WS_PamCard::requestTO;
  EXPECT_FALSE(request->fields_Specified());
  // Calling the setter is what marks the property as specified; an empty array counts as much as a
  // filled one.
  request->Setfields({});
  EXPECT_TRUE(request->fields_Specified());
  auto* a = new WS_PamCard::fieldTO;
  auto* b = new WS_PamCard::fieldTO;
  // From here the request owns a and b: deleting it frees both, so the test must not delete them
  // itself.
  request->Setfields(WS_PamCard::responseTO{a, b});
  // Created while the other objects are still alive, so its address cannot be a reused one and the
  // four logged addresses stay distinct.
  auto* lone = new WS_PamCard::fieldTO;
  // Array elements go first, in array order, and their owner after them. The list is built before
  // the deletes, while the pointers are still valid.
  const std::vector<const void*> expected{a, b, request, lone};
  delete request;
  delete lone;  // holds texts only
  soap::SetDestroyHook(previous);
  EXPECT_EQ(freed, expected);
}

TEST(LogisticsUnits, PostcodeInterfaceSharesTheProviderOperations) {
  const soap::TypeInfo& ikrv = soap::TypeInfoOf<WS_MDE::IKRV>();
  const soap::TypeInfo& cep = soap::TypeInfoOf<WS_CEP::IKRVCep>();
  // Guards the fixed indices 7 and 8 used after the loop.
  ASSERT_EQ(cep.methods.size(), 9u);
  // Sharing operations does not make them one interface: each keeps its own identifier.
  EXPECT_NE(ikrv.guid, cep.guid);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ikrv.methods[i].name, cep.methods[i].name);
    // Has to stop the test on a mismatch, because k indexes both parameter lists. Only names and
    // directions are compared below, not parameter types.
    ASSERT_EQ(ikrv.methods[i].params.size(), cep.methods[i].params.size());
    for (size_t k = 0; k < ikrv.methods[i].params.size(); ++k) {
      EXPECT_EQ(ikrv.methods[i].params[k].name, cep.methods[i].params[k].name);
      EXPECT_EQ(ikrv.methods[i].params[k].direction, cep.methods[i].params[k].direction);
    }
  }
  EXPECT_EQ(cep.methods[7].name, "ConsultaCep");
  EXPECT_EQ(cep.methods[8].name, "ConsultaEndereco");
  EXPECT_EQ(cep.methods[8].result, &soap::TypeInfoOf<WS_CEP::CepStructArray>());
  EXPECT_EQ(cep.methods[8].params[5].type, &soap::XsInt);  // limit
}

}  // namespace
