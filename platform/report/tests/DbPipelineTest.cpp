#include "ReportFixtures.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "report/DbPipeline.h"
#include "testsupport/ErpTestDatabase.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

struct DbReport : testing::Test {
  testsupport::ErpTestDatabase erp;
  TQuery query;
  TDataSource source;
  DbPipeline pipeline{&source};
  Report report;

  void SetUp() override {
    erp.script(
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES "
        "(1, 'Alfa', 'MT'), (2, 'Beta', 'MT'), (3, 'Gama', 'GO');");
    query.SetDatabaseName("Data_Base");
    query.SQL().Add(
        "select codigo_empresa, razao_social, uf from zelta_fis.empresa order by uf desc, "
        "codigo_empresa");
    source.SetDataSet(&query);
    report.setPipeline(&pipeline);
    report.setPrintIfEmpty(false);
    Group& uf = report.addGroup("Uf", "UF");
    uf.footer().setHeight(20);
    auto& count = uf.footer().add<DBCalc>("cntUf");
    count.setType(DBCalc::Type::Count);
    count.setResetGroup(&uf);
    count.setBounds(0, 0, 50, 16);
    report.detail().setHeight(20);
    auto& name = report.detail().add<DBText>("txtNome");
    name.setPipeline(&pipeline);
    name.setFieldName("RAZAO_SOCIAL");
    name.setBounds(0, 0, 200, 16);
    report.pageFooter().setHeight(20);
    auto& last = report.pageFooter().add<DBText>("txtUltima");
    last.setPipeline(&pipeline);
    last.setFieldName("codigo_empresa");
    last.setBounds(0, 0, 50, 16);
  }
};

}  // namespace

TEST_F(DbReport, RowsOfTheQueryWithItsCursor) {
  query.Open();
  QStringList seenByEvent;
  report.detail().setBeforePrint(
      [&](Band&, bool&) { seenByEvent << query.FieldByName("RAZAO_SOCIAL").AsString(); });
  report.layout();
  EXPECT_EQ(seenByEvent, QStringList({"Alfa", "Beta", "Gama"}));
  EXPECT_EQ(textsOn(report.pages(), 1), QStringList({"Alfa", "Beta", "2", "Gama", "1", "3"}));
  EXPECT_EQ(pipeline.recordCount(), 3);
  EXPECT_TRUE(query.Active());
}

TEST_F(DbReport, ClosedQueryIsNotOpenedByTheReport) {
  EXPECT_EQ(report.pageCount(), 0);
  EXPECT_FALSE(query.Active());
  EXPECT_TRUE(pipeline.value("UF").IsNull());
  report.setPrintIfEmpty(true);
  report.reset();
  EXPECT_EQ(bandsPlaced(report.pages()).size(), 0);
  EXPECT_EQ(report.pageCount(), 1);
}
