#include "ReportFixtures.h"

namespace reporttest {

using namespace report;

QStringList bandsPlaced(const PageStore& store) {
  QStringList out;
  for (int i = 0; i < store.count(); ++i)
    for (const BandPlacement& b : store.page(i).bands)
      out << QStringLiteral("%1:%2").arg(i + 1).arg(b.name);
  return out;
}

QStringList textsOn(const PageStore& store, int page) {
  QStringList out;
  for (const Primitive& p : store.page(page - 1).items)
    if (p.kind == Primitive::Kind::Text) out << p.text;
  return out;
}

double bandTop(const PageStore& store, int page, const QString& band, int nth) {
  for (const BandPlacement& b : store.page(page - 1).bands)
    if (b.name == band && nth-- == 0) return b.top;
  return -1;
}

GroupedReport::GroupedReport(double detailHeight) {
  report.setPipeline(&rows);
  report.pageSetup().setMarginsMm(10, 10, 10, 10);
  report.setPrintDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0));

  Band& header = report.pageHeader();
  header.setHeight(40);
  header.add<Label>("lblTitle").setCaption("Grouped");
  header.elements().back()->setBounds(0, 0, 200, 20);

  team = &report.addGroup("Team", "TEAM");
  agent = &report.addGroup("Agent", "AGENT");

  Band& detail = report.detail();
  detail.setHeight(detailHeight);
  auto& agentText = detail.add<DBText>("txtAgent");
  agentText.setPipeline(&rows);
  agentText.setFieldName("AGENT");
  agentText.setBounds(0, 0, 200, 16);
  auto& amount = detail.add<DBText>("txtAmount");
  amount.setPipeline(&rows);
  amount.setFieldName("AMOUNT");
  amount.setDisplayFormat("#,0.00;-#,0.00");
  amount.setAlignment(Qt::AlignRight | Qt::AlignTop);
  amount.setBounds(300, 0, 100, 16);

  for (Group* g : {agent, team}) {
    Band& footer = g->footer();
    footer.setHeight(detailHeight);
    auto& sum = footer.add<DBCalc>("sum" + g->name());
    sum.setPipeline(&rows);
    sum.setFieldName("AMOUNT");
    sum.setResetGroup(g);
    sum.setDisplayFormat("#,0.00;-#,0.00");
    sum.setAlignment(Qt::AlignRight | Qt::AlignTop);
    sum.setBounds(300, 0, 100, 16);
  }

  Band& footer = report.pageFooter();
  footer.setHeight(20);
  auto& page = footer.add<SystemVariable>("sysPage");
  page.setType(SystemVariable::Type::PageSetDesc);
  page.setBounds(500, 0, 200, 16);
}

void GroupedReport::add(const QString& t, const QString& a, double amount, int rates) {
  rows.addRow({t, a, amount, rates});
}

}  // namespace reporttest
