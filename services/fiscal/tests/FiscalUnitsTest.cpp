/*
 * Checks two small units whose journals are short enough to compare in full. One test compares the
 * exact registration calls, and another puts both units into one set of registries and reads back
 * what those calls lead to: SOAP actions, invoke options and class lookups. The last test reads
 * the static type information directly and needs no registries.
 */
#include "InvoiceCareServices1.h"
#include "UnitCalls.h"
#include "WS_MDE.h"

#include <gtest/gtest.h>

namespace {

// The lists pin the order of the calls as well as their text. WS_MDE has no RegisterInvokeOptions
// call, and that absence is part of the expectation.
TEST(FiscalUnits, ExactJournals) {
  EXPECT_EQ(
      UnitCalls(InvoiceCareServices1::unitDescriptor),
      (QStringList{
          R"(RegisterInterface(InvoiceCareServicesSoap, "http://tempuri.org/", "utf-8", "", ""))",
          R"(RegisterDefaultSOAPAction(InvoiceCareServicesSoap, "http://tempuri.org/%operationName%"))",
          "RegisterInvokeOptions(InvoiceCareServicesSoap, ioDocument)",
          R"(RegisterXSInfo(ObterDadosNFeResult, "http://tempuri.org/", "ObterDadosNFeResult", ""))",
          R"(RegisterXSInfo(ObterListagemNFeResult, "http://tempuri.org/", "ObterListagemNFeResult", ""))"}));
  EXPECT_EQ(
      UnitCalls(WS_MDE::unitDescriptor),
      (QStringList{R"(RegisterInterface(IKRV, "urn:U_KRV-IKRV", "utf-8", "", ""))",
                   R"(RegisterDefaultSOAPAction(IKRV, "urn:U_KRV-IKRV#%operationName%"))",
                   R"(RegisterXSClass(NFeStruct, "urn:U_KRV", "NFeStruct", "", False, Default))",
                   R"(RegisterXSInfo(NFeStructArray, "urn:U_KRV", "NFeStructArray", ""))"}));
}

TEST(FiscalUnits, SoapActionsAndStyles) {
  // Both units share these registries, so each lookup must find its own interface's data.
  soap::Registries r;
  services::InitializeUnit(InvoiceCareServices1::unitDescriptor, r);
  services::InitializeUnit(WS_MDE::unitDescriptor, r);
  const auto& invoiceCare = soap::TypeInfoOf<InvoiceCareServices1::InvoiceCareServicesSoap>();
  const auto& ikrv = soap::TypeInfoOf<WS_MDE::IKRV>();
  // The namespace and the operation joined with nothing between (no interface name).
  EXPECT_EQ(r.invokable.GetSOAPAction(invoiceCare, "ObterDadosNFe"),
            "http://tempuri.org/ObterDadosNFe");
  // This follows from the RegisterInvokeOptions call in the unit's journal; the other interface
  // has no such call and falls back to ioDefault.
  EXPECT_EQ(r.invokable.GetInvokeOptions(invoiceCare), ioDocument);
  EXPECT_EQ(r.invokable.GetSOAPAction(ikrv, "ConsultaNotasDestinadas"),
            "urn:U_KRV-IKRV#ConsultaNotasDestinadas");
  EXPECT_EQ(r.invokable.GetInvokeOptions(ikrv), ioDefault);  // RPC style
  // Neither journal has a RegisterMethodInfo call, so both interfaces are registered without
  // method entries.
  for (const auto& e : r.invokable.Entries())
    EXPECT_TRUE(e.methods.empty());
  // The record lives in "urn:U_KRV", not in the interface namespace.
  EXPECT_EQ(r.types.URIToClass("urn:U_KRV", "NFeStruct"), &soap::TypeInfoOf<WS_MDE::NFeStruct>());
  EXPECT_EQ(r.types.URIToClass("urn:U_KRV-IKRV", "NFeStruct"), nullptr);
}

TEST(FiscalUnits, DeclaredTypes) {
  const soap::TypeInfo& ikrv = soap::TypeInfoOf<WS_MDE::IKRV>();
  ASSERT_EQ(ikrv.methods.size(), 9u);
  for (const soap::MethodInfo& m : ikrv.methods) {
    for (const soap::ParamInfo& p : m.params) {
      // The direction follows from the parameter's name alone, across all nine methods: OwnerData
      // and Params go both ways, ErrorCount and RecsOut come back, and the rest are sent.
      const auto expected = p.name == "OwnerData" ? soap::ParamDirection::InOut
                            : p.name == "ErrorCount" || p.name == "RecsOut"
                                ? soap::ParamDirection::Out
                            : (p.name == "Params") ? soap::ParamDirection::InOut
                                                   : soap::ParamDirection::In;
      EXPECT_EQ(p.direction, expected) << m.name << " " << p.name;
    }
  }
  // The fixed indexes pin the declaration order, so an operation inserted before these shifts
  // them.
  EXPECT_EQ(ikrv.methods[3].name, "AS_GetProviderNames");
  EXPECT_TRUE(ikrv.methods[3].params.empty());
  EXPECT_EQ(ikrv.methods[6].name, "AS_Execute");
  EXPECT_EQ(ikrv.methods[6].result, nullptr);  // the only procedure
  EXPECT_EQ(ikrv.methods[7].name, "XmlArmazenado");
  EXPECT_EQ(ikrv.methods[7].result, &soap::XsUnsignedByte);  // one byte, not an array

  // Every NFeStruct property is plain: always written, no Specified flag.
  const soap::TypeInfo& nfe = soap::TypeInfoOf<WS_MDE::NFeStruct>();
  ASSERT_EQ(nfe.props.size(), 14u);
  for (const soap::PropInfo& p : nfe.props)
    EXPECT_FALSE(p.hasFlagWord);
  EXPECT_EQ(nfe.props[9].name, "nnf");
  EXPECT_EQ(nfe.props[9].type, &soap::XsInt);

  // The query results are named strings, not classes.
  const soap::TypeInfo& result = soap::TypeInfoOf<InvoiceCareServices1::ObterDadosNFeResult>();
  EXPECT_EQ(result.kind, soap::TypeKind::Named);
  EXPECT_EQ(result.base, &soap::XsString);
  // The type takes a QString and compares with plain text without a conversion.
  const InvoiceCareServices1::ObterDadosNFeResult text = QStringLiteral("<nfe/>");
  EXPECT_EQ(text, "<nfe/>");
}

}  // namespace
