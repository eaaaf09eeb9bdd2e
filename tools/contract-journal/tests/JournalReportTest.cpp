#include "JournalReport.h"
#include "services/ContractUnits.h"
#include "services/Registration.h"

#include <gtest/gtest.h>

namespace {

// Counts per unit and kind, every kind on each line (zeros too), units in the order asked.
TEST(ContractJournal, SummaryCountsPerUnitAndKind) {
  soap::Journal journal;
  journal.SetUnit("B");
  journal.Record("RegisterXSClass", {}, true);
  journal.Record("RegisterXSClass", {}, false);
  journal.Record("RegisterXSInfo", {}, true);
  journal.SetUnit("A");
  journal.Record("RegisterInterface", {}, true);
  EXPECT_EQ(contractjournal::SummaryReport(journal, {"A", "B", "NotInTheList"}),
            "A 1 RegisterInterface=1 RegisterDefaultSOAPAction=0 RegisterInvokeOptions=0 "
            "RegisterMethodInfo=0 RegisterParamInfo=0 RegisterXSClass=0 RegisterXSInfo=0 "
            "RegisterExternalPropName=0\n"
            "B 3 RegisterInterface=0 RegisterDefaultSOAPAction=0 RegisterInvokeOptions=0 "
            "RegisterMethodInfo=0 RegisterParamInfo=0 RegisterXSClass=2 RegisterXSInfo=1 "
            "RegisterExternalPropName=0\n"
            "NotInTheList 0 RegisterInterface=0 RegisterDefaultSOAPAction=0 "
            "RegisterInvokeOptions=0 RegisterMethodInfo=0 RegisterParamInfo=0 "
            "RegisterXSClass=0 RegisterXSInfo=0 RegisterExternalPropName=0\n");
}

// On the unit list, each unit's line gives the calls its descriptors describe, all of a kind
// the summary knows (each unit's own test holds its counts).
TEST(ContractJournal, SummaryOfTheUnitListAddsUp) {
  soap::Registries r;
  services::InitializeContractUnits(r);
  QStringList units;
  for (const auto* u : services::ContractUnits())
    units << QString::fromUtf8(u->name.data());
  const QStringList lines =
      contractjournal::SummaryReport(r.journal, units).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), units.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].toStdString());
    const QStringList words = lines[i].split(' ');
    ASSERT_EQ(words.size(), 2 + contractjournal::CallKinds().size());
    EXPECT_EQ(words[0], units[i]);
    const size_t total = words[1].toULongLong();
    EXPECT_EQ(total, services::RegistrationCount(*services::ContractUnits()[size_t(i)]));
    size_t kinds = 0;
    for (qsizetype k = 2; k < words.size(); ++k)
      kinds += words[k].section('=', 1).toULongLong();
    EXPECT_EQ(kinds, total);
  }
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
  // The last line is the last call of the list's last unit, numbered as the whole count.
  const QString last = QString::fromUtf8(services::ContractUnits().back()->name);
  EXPECT_TRUE(lines[total - 1].startsWith(QString::number(total) + ' ' + last + ' '))
      << lines[total - 1].toStdString();
}

}  // namespace
