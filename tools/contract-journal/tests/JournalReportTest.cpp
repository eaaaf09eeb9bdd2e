#include "JournalReport.h"
#include "services/ContractUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(ContractJournal, SummaryCountsPerUnitAndKind) {
  soap::Registries r;
  services::InitializeContractUnits(r);
  QStringList units;
  for (const auto* u : services::ContractUnits())
    units << QString::fromUtf8(u->name.data());
  units << "NotInTheList";
  // Interface, SOAP action, invoke options, method, param, class, info, property entries.
  EXPECT_EQ(contractjournal::SummaryReport(r.journal, units).split('\n', Qt::SkipEmptyParts),
            (QStringList{
                "WSIntegracaoRavex 64 RegisterInterface=3 RegisterDefaultSOAPAction=3 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=35 RegisterXSInfo=16 RegisterExternalPropName=6",
                "WSIntegracaoSafeTrace 3 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=0 RegisterXSInfo=0 RegisterExternalPropName=0",
                "WS_CEP 4 RegisterInterface=1 RegisterDefaultSOAPAction=1 RegisterInvokeOptions=0 "
                "RegisterMethodInfo=0 RegisterParamInfo=0 RegisterXSClass=1 RegisterXSInfo=1 "
                "RegisterExternalPropName=0",
                "WSCargas 1056 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=101 RegisterParamInfo=187 "
                "RegisterXSClass=468 RegisterXSInfo=180 RegisterExternalPropName=117",
                "WSNFe 405 RegisterInterface=1 RegisterDefaultSOAPAction=1 RegisterInvokeOptions=1 "
                "RegisterMethodInfo=34 RegisterParamInfo=82 RegisterXSClass=174 RegisterXSInfo=80 "
                "RegisterExternalPropName=32",
                "WSCTe 557 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=42 RegisterParamInfo=110 "
                "RegisterXSClass=238 RegisterXSInfo=111 RegisterExternalPropName=53",
                "WSMDFe 206 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=11 RegisterParamInfo=28 "
                "RegisterXSClass=94 RegisterXSInfo=49 RegisterExternalPropName=21",
                "InvoiceCareServices1 5 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=0 RegisterXSInfo=2 RegisterExternalPropName=0",
                "WS_MDE 4 RegisterInterface=1 RegisterDefaultSOAPAction=1 RegisterInvokeOptions=0 "
                "RegisterMethodInfo=0 RegisterParamInfo=0 RegisterXSClass=1 RegisterXSInfo=1 "
                "RegisterExternalPropName=0",
                "U_RoterizacaoVisilogWS 3 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=0 RegisterXSInfo=0 RegisterExternalPropName=0",
                "ApisulLog 174 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=12 RegisterParamInfo=23 "
                "RegisterXSClass=88 RegisterXSInfo=19 RegisterExternalPropName=29",
                "WS_PamCard 10 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=1 RegisterMethodInfo=1 RegisterParamInfo=2 "
                "RegisterXSClass=2 RegisterXSInfo=1 RegisterExternalPropName=1",
                "U_AverbacaoSeguroATM 2 RegisterInterface=1 RegisterDefaultSOAPAction=1 "
                "RegisterInvokeOptions=0 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=0 RegisterXSInfo=0 RegisterExternalPropName=0",
                "NotInTheList 0 RegisterInterface=0 RegisterDefaultSOAPAction=0 "
                "RegisterInvokeOptions=0 RegisterMethodInfo=0 RegisterParamInfo=0 "
                "RegisterXSClass=0 RegisterXSInfo=0 RegisterExternalPropName=0",
            }));
}

TEST(ContractJournal, FullReportOneCallPerLine) {
  soap::Registries r;
  services::InitializeContractUnits(r);
  const QStringList lines = contractjournal::FullReport(r.journal).split('\n', Qt::SkipEmptyParts);
  const qsizetype total = qsizetype(services::ContractRegistrationCount());
  ASSERT_EQ(lines.size(), total);
  EXPECT_EQ(lines[0],
            "1 WSIntegracaoRavex RegisterInterface(SiviraFullWebServiceSoap, "
            "\"http://www.ravex.com.br/sivirafull/Service.asmx\", \"utf-8\", \"\", \"\") changed");
  EXPECT_EQ(lines[total - 1],
            QString::number(total) +
                " U_AverbacaoSeguroATM RegisterDefaultSOAPAction(ATMWebSvrPortType, "
                "\"urn:ATMWebSvr#%operationName%\") changed");
}

}  // namespace
