#include "ReportFixtures.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "testsupport/Golden.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace report;
using namespace reporttest;

namespace {

// Details placed on each page, e.g. {2, 9, 3}.
std::vector<int> detailsPerPage(const PageStore& store) {
  std::vector<int> out;
  for (int i = 0; i < store.count(); ++i) {
    int n = 0;
    for (const BandPlacement& b : store.page(i).bands)
      n += b.name == "Detail";
    out.push_back(n);
  }
  return out;
}

}  // namespace

// The agent subtotal is shown only for agents with several rates (as the detail event decides);
// both sums restart with their group.
TEST(Layout, GroupSumsRestartAndFooterFollowsDetailEvent) {
  GroupedReport g;
  g.add("T1", "A1", 10, 2);
  g.add("T1", "A1", 5, 2);
  g.add("T1", "A2", 7, 1);
  g.add("T2", "A3", 1.5, 1);
  g.add("T2", "A4", 3, 2);
  g.add("T2", "A4", 4, 2);
  g.report.detail().setBeforePrint(
      [&](Band&, bool&) { g.agent->footer().setVisible(g.rows.value("RATES").AsInteger() > 1); });
  const QString dump = g.report.dump();
  EXPECT_GOLDEN("platform/report/tests/golden/grouped_sums.txt", dump.toUtf8());

  QStringList footers;
  for (const BandPlacement& b : g.report.pages().page(0).bands)
    if (b.kind == "groupFooter")
      footers << b.name + "=" + g.report.pages().page(0).items[b.firstItem].text;
  EXPECT_EQ(footers, QStringList({"AgentFooter=15,00", "TeamFooter=22,00", "AgentFooter=7,00",
                                  "TeamFooter=8,50"}));
}

struct PageFlowCase {
  const char* name;
  std::vector<int> rowsPerAgent;
  bool keepTogether;
  std::vector<int> expected;
};

// Rows of 100 px: nine fit in the body of a page.
class KeepTogether : public testing::TestWithParam<PageFlowCase> {};

TEST_P(KeepTogether, DetailsPerPage) {
  const PageFlowCase& c = GetParam();
  GroupedReport g(100);
  g.agent->footer().setVisible(false);
  g.team->footer().setVisible(false);
  g.agent->setKeepTogether(c.keepTogether);
  for (size_t a = 0; a < c.rowsPerAgent.size(); ++a)
    for (int r = 0; r < c.rowsPerAgent[a]; ++r)
      g.add("T", QString("A%1").arg(a), r);
  g.report.layout();
  EXPECT_EQ(detailsPerPage(g.report.pages()), c.expected);
  // Whatever moved, every row printed once and in order.
  QStringList agents;
  for (int p = 1; p <= g.report.pageCount(); ++p)
    for (const QString& t : textsOn(g.report.pages(), p))
      if (t.startsWith('A')) agents << t;
  EXPECT_EQ(agents.size(), std::accumulate(c.rowsPerAgent.begin(), c.rowsPerAgent.end(), 0));
  EXPECT_TRUE(std::is_sorted(agents.begin(), agents.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Groups, KeepTogether,
    testing::Values(PageFlowCase{"moves_to_next_page", {6, 5}, true, {6, 5}},
                    PageFlowCase{"breaks_without_the_option", {6, 5}, false, {9, 2}},
                    PageFlowCase{"taller_than_a_page_breaks", {2, 12}, true, {2, 9, 3}},
                    PageFlowCase{"first_on_page_breaks_at_once", {12}, true, {9, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nine rows fill the page; the team footer does not fit below them.
TEST(Layout, FooterNeverStandsAloneOnAPage) {
  for (const bool rule : {true, false}) {
    SCOPED_TRACE(rule);
    GroupedReport g(100);
    g.agent->footer().setVisible(false);
    g.team->setKeepFooterWithRows(rule);
    for (int r = 0; r < 9; ++r)
      g.add("T1", "A1", r);
    g.report.layout();
    const QStringList expected =
        rule
            ? QStringList{"1:PageHeader", "1:Detail", "1:Detail",     "1:Detail",    "1:Detail",
                          "1:Detail",     "1:Detail", "1:Detail",     "1:Detail",    "1:PageFooter",
                          "2:PageHeader", "2:Detail", "2:TeamFooter", "2:PageFooter"}
            : QStringList{"1:PageHeader", "1:Detail",     "1:Detail",     "1:Detail",    "1:Detail",
                          "1:Detail",     "1:Detail",     "1:Detail",     "1:Detail",    "1:Detail",
                          "1:PageFooter", "2:PageHeader", "2:TeamFooter", "2:PageFooter"};
    EXPECT_EQ(bandsPlaced(g.report.pages()), expected);
    if (rule) {
      // The moved row keeps its content and lands right under the page header.
      EXPECT_DOUBLE_EQ(bandTop(g.report.pages(), 2, "Detail"), mm(10) + 40);
      EXPECT_TRUE(textsOn(g.report.pages(), 2).contains("8,00"));
      EXPECT_TRUE(textsOn(g.report.pages(), 2).contains("36,00"));
    }
  }
}

// The page count is known on every page (two passes); the last row stays readable by the footer.
TEST(Layout, PageXOfYAndLastRowInPageFooter) {
  GroupedReport g(100);
  g.agent->footer().setVisible(false);
  g.team->footer().setVisible(false);
  auto& last = g.report.pageFooter().add<DBText>("txtLastAgent");
  last.setPipeline(&g.rows);
  last.setFieldName("AGENT");
  last.setBounds(0, 0, 100, 16);
  int passes = 0;
  g.report.setBeforePrint([&] { ++passes; });
  for (int r = 0; r < 20; ++r)
    g.add("T", QString("A%1").arg(r, 2, 10, QChar('0')), r);
  ASSERT_EQ(g.report.pageCount(), 3);
  EXPECT_EQ(passes, 2);
  for (int p = 1; p <= 3; ++p)
    EXPECT_TRUE(textsOn(g.report.pages(), p).contains(QString("Página %1 de 3").arg(p)));
  EXPECT_EQ(textsOn(g.report.pages(), 3).last(), "A19");
}

// A sub-report in the summary prints on its own rows after the last detail, with its own sums
// and a before-print event that computes the overall rate.
TEST(Layout, SubReportAfterDetail) {
  GroupedReport g;
  g.add("T1", "A1", 10);
  MemoryPipeline summaryRows({"TABLE", "RECEIVED", "COMMISSION"});
  summaryRows.addRow({1, 200.0, 6.0});
  summaryRows.addRow({2, 100.0, 4.0});

  Band& summary = g.report.summary();
  summary.setHeight(10);
  summary.setStretch(true);
  auto& sub = summary.add<SubReport>("subResumo");
  sub.setBounds(0, 5, 700, 10);
  Section& s = sub.section();
  s.setPipeline(&summaryRows);
  s.title().setHeight(30);
  s.title().add<Label>("lblResumo").setCaption("Resumo");
  s.detail().setHeight(15);
  auto& table = s.detail().add<DBText>("txtTable");
  table.setPipeline(&summaryRows);
  table.setFieldName("TABLE");
  table.setBounds(0, 0, 50, 14);
  Band& total = s.summary();
  total.setHeight(20);
  for (const char* field : {"RECEIVED", "COMMISSION"}) {
    auto& sum = total.add<DBCalc>(QString("sum") + field);
    sum.setPipeline(&summaryRows);
    sum.setFieldName(field);
    sum.setDisplayFormat("#,0.00;-#,0.00");
    sum.setBounds(field[0] == 'R' ? 100 : 200, 0, 80, 14);
  }
  auto& rate = total.add<Label>("lblRate");
  rate.setBounds(300, 0, 80, 14);
  total.setBeforePrint([&](Band&, bool&) {
    const double received = g.report.elementAs<DBCalc>("sumRECEIVED").value();
    const double commission = g.report.elementAs<DBCalc>("sumCOMMISSION").value();
    rate.setCaption(
        FormatFloat("#,##0.00", received == 0 ? 0 : RoundHalfAway(commission / received * 100, 2)));
  });

  g.report.layout();
  const QStringList bands = bandsPlaced(g.report.pages());
  EXPECT_EQ(bands.mid(1, 7), QStringList({"1:Detail", "1:AgentFooter", "1:TeamFooter", "1:Summary",
                                          "1:Title", "1:Detail", "1:Detail"}));
  EXPECT_EQ(bands.mid(8), QStringList({"1:Summary", "1:PageFooter"}));
  // The sub-report starts at its place in the summary band.
  EXPECT_DOUBLE_EQ(bandTop(g.report.pages(), 1, "Title"),
                   bandTop(g.report.pages(), 1, "Summary") + 5);
  const QStringList texts = textsOn(g.report.pages(), 1);
  EXPECT_TRUE(texts.contains("300,00"));
  EXPECT_TRUE(texts.contains("10,00"));
  EXPECT_TRUE(texts.contains("3,33"));
}

// A stretching memo grows its band and the frame lines with it; a fixed memo clips.
TEST(Layout, StretchingMemoGrowsTheRow) {
  MemoryPipeline rows({"TEXT"});
  const QString longText = QString("palavra ").repeated(40);
  rows.addRow({longText});
  rows.addRow({QString("curto")});
  Report r;
  r.setPipeline(&rows);
  Band& d = r.detail();
  d.setHeight(16);
  d.setStretch(true);
  auto& memo = d.add<Memo>("mmText");
  memo.setField(&rows, "TEXT");
  memo.setStretch(true);
  memo.setBounds(10, 0, 120, 16);
  auto& frame = d.add<Line>("lnFrame");
  frame.setPosition(Line::Position::Left);
  frame.setParentHeight(true);
  frame.setBounds(0, 0, 1, 16);
  auto& fixed = d.add<Memo>("mmFixed");
  fixed.setText(longText);
  fixed.setBounds(200, 0, 120, 16);

  r.layout();
  const Page& page = r.pages().page(0);
  ASSERT_EQ(page.bands.size(), 2u);
  const double grown = page.bands[0].height;
  EXPECT_GT(grown, 100);
  EXPECT_DOUBLE_EQ(page.bands[1].top, page.bands[0].top + grown);
  EXPECT_DOUBLE_EQ(page.bands[1].height, 16);
  const Primitive& text = page.items[page.bands[0].firstItem];
  EXPECT_TRUE(text.wrap);
  EXPECT_FALSE(text.clip);
  EXPECT_DOUBLE_EQ(text.rect.height(), grown);
  const Primitive& line = page.items[page.bands[0].firstItem + 1];
  EXPECT_DOUBLE_EQ(line.rect.height(), grown);
  const Primitive& clipped = page.items[page.bands[0].firstItem + 2];
  EXPECT_TRUE(clipped.clip);
  EXPECT_DOUBLE_EQ(clipped.rect.height(), 16);
}

// A memo longer than a page goes on over the next pages: every word printed once, in order,
// inside the room above the page footer, and the next row follows its end.
TEST(Layout, MemoTallerThanAPageContinuesOnTheNextPages) {
  MemoryPipeline rows({"KEY", "TEXT"});
  QStringList words;
  for (int i = 1; i <= 1400; ++i)
    words << QString("w%1").arg(i, 4, 10, QChar('0'));
  const QString longText = words.join(' ');
  rows.addRow({QString("antes"), QString("curto")});
  rows.addRow({QString("longo"), longText});
  rows.addRow({QString("depois"), QString("curto")});
  Report r;
  r.setPipeline(&rows);
  r.pageSetup().setMarginsMm(10, 10, 10, 10);
  r.pageFooter().setHeight(20);
  r.pageFooter().add<Label>("lblFooter").setCaption("rodape");
  Band& d = r.detail();
  d.setHeight(16);
  d.setStretch(true);
  d.setFrameBottom(true);
  auto& key = d.add<DBText>("txtKey");
  key.setPipeline(&rows);
  key.setFieldName("KEY");
  key.setBounds(0, 0, 60, 16);
  auto& memo = d.add<Memo>("mmText");
  memo.setField(&rows, "TEXT");
  memo.setStretch(true);
  memo.setBounds(100, 4, 200, 12);

  r.layout();
  const PageStore& store = r.pages();
  ASSERT_GE(store.count(), 3);
  const PageSetup& setup = r.pageSetup();
  const double limit = setup.paperSize().height() - setup.bottomMargin() - 20;
  QString printed;
  QStringList keys;
  for (int p = 0; p < store.count(); ++p)
    for (const Primitive& item : store.page(p).items) {
      if (item.kind != Primitive::Kind::Text) continue;
      if (item.text.startsWith('w')) {
        EXPECT_LE(item.rect.bottom(), limit + 0.01) << "page " << p + 1;
        EXPECT_FALSE(item.clip);
        printed += QString(item.text).remove('\n');
      } else if (item.text != "rodape" && item.text != "curto") {
        keys << QString("%1:%2").arg(p + 1).arg(item.text);
      }
    }
  EXPECT_EQ(printed, longText) << "nothing lost, nothing repeated";
  const int last = store.count();
  EXPECT_EQ(keys, (QStringList{"1:antes", "1:longo", QString("%1:depois").arg(last)}))
      << "the row's other fields print once, with its first part";
  const std::vector<BandPlacement>& first = store.page(0).bands;
  ASSERT_GE(first.size(), 2u);
  EXPECT_DOUBLE_EQ(first[1].top, first[0].top + first[0].height)
      << "the long row starts where the page is, not on a page of its own";
  EXPECT_GT(bandTop(store, last, "Detail", 1), bandTop(store, last, "Detail", 0));
}

// Turning the page before the layout widens the band; elements aligned to the band follow.
TEST(Layout, LandscapeWidensTheBand) {
  Report r;
  r.pageSetup().setMarginsMm(10, 10, 10, 10);
  EXPECT_NEAR(r.bandWidth(), 718.1, 0.1);
  Band& header = r.columnHeader();
  header.setHeight(20);
  for (int i = 0; i < 3; ++i)
    header.addRightOf<Label>(QString("col%1").arg(i)).setWidth(100);
  EXPECT_EQ(header.find("col0")->left(), 1);
  EXPECT_EQ(header.find("col2")->left(), 221);
  auto& page = header.add<Label>("lblPage");
  page.setCaption("1");
  page.setAlignment(Qt::AlignRight | Qt::AlignTop);
  page.setAlignToBand(true);
  page.setBounds(0, 0, 30, 16);

  r.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
  EXPECT_NEAR(r.bandWidth(), 1046.9, 0.1);
  r.layout();
  EXPECT_NEAR(r.pages().page(0).size.width(), 1122.5, 0.1);
  const Primitive& text = r.pages().page(0).items.back();
  EXPECT_NEAR(text.rect.right(), mm(10) + r.bandWidth(), 0.01);
}

struct SlipCase {
  const char* name;
  bool deliveryReceipt;
  bool registration;
  QStringList expected;
};

// Slip forms: no rows; a band switched off takes no room and a band that does not fit starts
// the next page.
class SlipBands : public testing::TestWithParam<SlipCase> {};

TEST_P(SlipBands, Placement) {
  const SlipCase& c = GetParam();
  Report r;
  r.pageSetup().setMarginsMm(10, 5, 10, 0);
  Band& title = r.title();
  title.setName("QRBandComprovanteEntrega");
  title.setHeight(187);
  title.setVisible(c.deliveryReceipt);
  Band& receipt = r.addSubDetail("QRSubDetail1");
  receipt.setHeight(367);
  Band& registration = r.addSubDetail("QRFichaRegistro");
  registration.setHeight(339);
  registration.setVisible(c.registration);
  Band& slip = r.summary();
  slip.setName("bandDetalhe");
  slip.setHeight(378);
  r.layout();
  EXPECT_EQ(bandsPlaced(r.pages()), c.expected);
  EXPECT_NEAR(r.pages().page(0).bands.front().top, mm(5), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Slip, SlipBands,
    testing::Values(SlipCase{"all_parts",
                             true,
                             true,
                             {"1:QRBandComprovanteEntrega", "1:QRSubDetail1", "1:QRFichaRegistro",
                              "2:bandDetalhe"}},
                    SlipCase{"no_delivery_receipt",
                             false,
                             true,
                             {"1:QRSubDetail1", "1:QRFichaRegistro", "1:bandDetalhe"}},
                    SlipCase{"receipt_and_slip",
                             true,
                             false,
                             {"1:QRBandComprovanteEntrega", "1:QRSubDetail1", "1:bandDetalhe"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, EmptyPipelinePrintsFrameOrNothing) {
  for (const bool printIfEmpty : {true, false}) {
    GroupedReport g;
    g.report.setPrintIfEmpty(printIfEmpty);
    g.report.layout();
    if (printIfEmpty)
      EXPECT_EQ(bandsPlaced(g.report.pages()), QStringList({"1:PageHeader", "1:PageFooter"}));
    else
      EXPECT_EQ(g.report.pageCount(), 0);
  }
}

TEST(Layout, PageHeaderAndFooterOptions) {
  GroupedReport g(100);
  g.agent->footer().setVisible(false);
  g.team->footer().setVisible(false);
  for (int r = 0; r < 12; ++r)
    g.add("T", "A", r);
  g.report.setPrintFirstPageHeader(false);
  g.report.setPrintLastPageFooter(false);
  g.report.layout();
  const QStringList bands = bandsPlaced(g.report.pages());
  EXPECT_EQ(bands.first(), "1:Detail");
  EXPECT_TRUE(bands.contains("1:PageFooter"));
  EXPECT_TRUE(bands.contains("2:PageHeader"));
  EXPECT_EQ(bands.last(), "2:Detail");
}

// Elements by name: sizes, band alignment, clipping only when needed, z-order, visibility.
TEST(Layout, ElementsByName) {
  Report r;
  r.pageSetup().setMarginsMm(10, 10, 10, 10);
  Band& h = r.pageHeader();
  h.setHeight(56);
  auto& title = h.add<Label>("QRLabel1");
  title.setCaption("Listagem Equipes de Venda");
  title.setFont({"Arial", 14});
  title.setAutoSize(true);
  title.setAlignment(Qt::AlignRight | Qt::AlignTop);
  title.setAlignToBand(true);
  title.setBounds(565, 20, 153, 24);
  auto& cut = h.add<Label>("lblCut");
  cut.setCaption("a text far too long for its box");
  cut.setBounds(0, 0, 40, 16);
  auto& cutRight = h.add<Label>("lblCutRight");
  cutRight.setCaption("1.234.567.890,12");
  cutRight.setAlignment(Qt::AlignRight | Qt::AlignTop);
  cutRight.setBounds(100, 0, 40, 16);
  auto& box = h.add<Shape>("shpBox");
  box.setOutline(false);
  box.setFillColor(QColor(192, 192, 192));
  box.setBounds(10, 30, 50, 20);
  auto& hidden = h.add<Label>("lblHidden");
  hidden.setCaption("hidden");
  hidden.setVisible(false);
  h.sendToBack(box);

  EXPECT_EQ(&r.elementAs<Label>("qrlabel1"), &title);
  EXPECT_THROW(r.elementAs<Label>("shpBox"), Exception);
  EXPECT_THROW(r.elementAs<Label>("nothing"), Exception);

  r.layout();
  const auto& items = r.pages().page(0).items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, Primitive::Kind::Rect);
  EXPECT_EQ(items[0].pen, Primitive::Pen::None);
  EXPECT_EQ(items[1].text, title.caption());
  EXPECT_NEAR(items[1].rect.right(), mm(10) + r.bandWidth(), 0.01);
  EXPECT_GT(items[1].rect.width(), 153);  // grew with the text
  EXPECT_FALSE(items[1].clip);
  // Too long for its box: the whole characters that fit (its start, or its end when it is
  // right-aligned), no glyph cut through.
  for (const auto& [item, full, fromEnd] :
       {std::tuple{items[2], cut.caption(), false}, {items[3], cutRight.caption(), true}}) {
    SCOPED_TRACE(full.toStdString());
    EXPECT_FALSE(item.clip);
    EXPECT_FALSE(item.text.isEmpty());
    EXPECT_LT(item.text.size(), full.size());
    EXPECT_TRUE(fromEnd ? full.endsWith(item.text) : full.startsWith(item.text));
  }
}

// A caption of thousands of codes (a filter typed as a list) shows what its first or last line's
// worth would show: the same whole characters, however much more follows.
TEST(Layout, ALongCaptionShowsWhatItsVisiblePartShows) {
  QStringList codes;
  for (int i = 0; i < 10000; ++i)
    codes << QString::number(100000 + i);
  // A combining accent near every place a cut can fall: no cluster is taken in half.
  const QString all = codes.join(QStringLiteral(", Ле\u0301 "));
  const auto shown = [](const QString& caption, Qt::Alignment alignment) {
    Report r;
    Band& h = r.pageHeader();
    h.setHeight(20);
    auto& label = h.add<Label>("ppEquipes");
    label.setCaption(caption);
    label.setAlignment(alignment | Qt::AlignTop);
    label.setBounds(0, 0, 300, 16);
    r.layout();
    return r.pages().page(0).items.back().text;
  };
  for (const auto& [alignment, part] : {std::pair{Qt::AlignLeft, all.left(400)},
                                        {Qt::AlignRight, all.right(400)},
                                        {Qt::AlignHCenter, all.left(400)}}) {
    SCOPED_TRACE(int(alignment));
    const QString text = shown(all, alignment);
    EXPECT_EQ(text, shown(part, alignment));
    EXPECT_GT(text.size(), 20);
    EXPECT_LT(text.size(), 200);
  }
}

// Pictures (a bar code stays crisp, a missing logo leaves its box empty), dotted rules and the
// print date with a format.
TEST(Layout, PicturesRulesAndSystemValues) {
  Report r;
  r.setPrintDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0));
  Band& b = r.summary();
  b.setHeight(100);
  QImage bars(8, 1, QImage::Format_Mono);
  bars.fill(1);
  auto& code = b.add<Image>("imgCodigoBarras3");
  code.setPicture(bars);
  code.setSmooth(false);
  code.setBounds(0, 50, 415, 49);
  b.add<Image>("imgLogo").setBounds(0, 0, 146, 47);
  auto& cut = b.add<Line>("lnCorte");
  cut.setPenStyle(PenStyle::Dot);
  cut.setBounds(0, 40, 718, 1);
  auto& when = b.add<SystemVariable>("sysData");
  when.setType(SystemVariable::Type::PrintDateTime);
  when.setDisplayFormat("dd/mm/yyyy hh:nn");
  when.setBounds(200, 0, 120, 16);
  b.add<SystemVariable>("sysAgora").setType(SystemVariable::Type::PrintDateTime);
  b.elements().back()->setBounds(200, 20, 120, 16);
  auto& day = b.add<SystemVariable>("sysDia");
  day.setType(SystemVariable::Type::PrintDate);
  day.setBounds(400, 0, 120, 16);

  const QString dump = r.dump();
  EXPECT_TRUE(dump.contains("image 24.0,74.0 415.0x49.0 8x1 crisp")) << dump.toStdString();
  EXPECT_EQ(dump.count("image "), 1);
  EXPECT_TRUE(dump.contains("line 24.0,64.0 - 742.0,64.0 1.0 dot"));
  EXPECT_TRUE(dump.contains("\"05/03/2024 14:07\""));
  EXPECT_TRUE(dump.contains("\"05/03/2024\""));
  EXPECT_TRUE(dump.contains("\"05/03/2024 14:07:00\""));
}

TEST(Layout, FailingEventLeavesNoPages) {
  GroupedReport g;
  g.add("T1", "A1", 1);
  g.add("T1", "A2", 2);
  int calls = 0;
  g.report.detail().setBeforePrint([&](Band&, bool&) {
    if (++calls == 2) throw Exception("falhou");
  });
  EXPECT_THROW(g.report.layout(), Exception);
  EXPECT_FALSE(g.report.laidOut());
  EXPECT_EQ(g.report.pages().count(), 0);
  EXPECT_EQ(g.report.pageCount(), 1);  // laid out again, the event now passes
}

// A fixed memo of nine 7-point lines in 105 pixels: the tenth line is not printed half cut, and
// the memo keeps every line for its reader.
TEST(Layout, FixedMemoPrintsWholeLinesOnly) {
  Report r;
  Band& b = r.summary();
  b.setHeight(120);
  auto& memo = b.add<Memo>("txtInstrucoes");
  memo.setFont({"Arial", 7});
  memo.setBounds(3, 10, 505, 105);
  memo.setWholeLinesOnly(true);
  for (int i = 1; i <= 12; ++i)
    memo.lines().append(QString("Linha %1").arg(i));
  r.layout();
  const Primitive& text = r.pages().page(0).items.at(0);
  EXPECT_EQ(text.text.split('\n').size(), 9);
  EXPECT_TRUE(text.text.endsWith("Linha 9"));
  EXPECT_FALSE(text.clip);
  EXPECT_EQ(memo.lines().size(), 12);

  memo.lines() = QStringList{"uma", "duas"};
  r.reset();
  r.layout();
  EXPECT_EQ(r.pages().page(0).items.at(0).text, "uma\nduas");
}

// A bar picture drawn as bars: the modules of its top row, scaled to the box on a vector
// device and a whole number of pixels each on a pixel device.
TEST(Layout, BarPictureBecomesFilledModules) {
  Report r;
  r.pageSetup().setMarginsMm(0, 0, 0, 0);
  Band& b = r.summary();
  b.setHeight(60);
  QImage bars(8, 3, QImage::Format_RGB32);
  bars.fill(Qt::white);
  for (int x : {0, 2, 3, 4, 7})
    for (int y = 0; y < 3; ++y)
      bars.setPixel(x, y, qRgb(0, 0, 0));
  auto& code = b.add<Image>("imgCodigoBarras3");
  code.setPicture(bars);
  code.setDrawAsBars(true);
  code.setBounds(10, 5, 17, 50);
  EXPECT_TRUE(r.dump().contains("bars 10.0,5.0 17.0x50.0 8 modules")) << r.dump().toStdString();

  const auto darkColumns = [](const QImage& img, int y) {
    QString row;
    for (int x = 0; x < img.width(); ++x)
      row += qGray(img.pixel(x, y)) < 128 ? '1' : '0';
    return row;
  };
  // 17 pixels for 8 modules: 2 pixels each at 96 dpi, 3 at 144 dpi (25.5 for 8).
  EXPECT_EQ(darkColumns(r.pageImage(1, 96), 30).mid(10, 17), "11001111110000110");
  EXPECT_EQ(darkColumns(r.pageImage(1, 144), 45).mid(15, 26), "11100011111111100000011100");
}
