// Layout and PDF output of a 10,000-row commission-style report with two group levels,
// against painting the same primitives straight onto a QPdfWriter.
#include "Paired.h"
#include "report/Report.h"
#include "rtl/Format.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace report;

namespace {

// These counts divide evenly: 400 rows for each team and 100 for each agent.
constexpr int kRows = 10000;
constexpr int kTeams = 25;
constexpr int kAgentsPerTeam = 4;

// One report column: left and right are its edges in millimetres. A null format marks a plain
// column, which text() aligns left and the detail band sets one size larger.
struct Column {
  const char* field;
  double left, right;
  const char* format;
};
constexpr Column kColumns[] = {
    {"EQUIPE", 1.3, 65.6, nullptr},
    {"AGENTE", 67.2, 131.0, nullptr},
    {"QUANTIDADE_FATURADO", 136.5, 150.5, "#,0.000;-#,0.000"},
    {"PESO_FATURADO", 152.7, 168.3, "#,0.00;-#,0.00"},
    {"VALOR_FATURADO", 170.1, 185.7, "#,0.00;-#,0.00"},
    {"QUANTIDADE_RECEBIDO", 188.1, 202.9, "#,0.000;-#,0.000"},
    {"PESO_RECEBIDO", 204.5, 221.2, "#,0.00;-#,0.00"},
    {"VALOR_RECEBIDO", 223.3, 239.7, "#,0.00;-#,0.00"},
    {"NUMERO_TABELA", 243.3, 253.9, nullptr},
    {"ALIQUOTA_COMISSAO", 256.6, 264.8, "#,0.00;-#,0.00"},
    {"VALOR_COMISSAO", 267.7, 283.1, "#,0.00;-#,0.00"},
};
// Positions in millimetres of the vertical rules, one to the left of each column and a last one
// closing the table.
constexpr double kFrames[] = {0,     134.3, 151.0, 169.0, 187.4, 203.8,
                              221.7, 242.8, 255.1, 266.2, 284.0};

// The report keeps a pointer to rows, so rows is declared first and outlives it.
struct Fixture {
  MemoryPipeline rows;
  Report report{"bench"};

  Fixture() {
    // addRow() below gives its values by position: these two fields, then the columns in table
    // order, 13 in all. A column added to kColumns needs its value at the same place there.
    QStringList fields{"ID_EQUIPE_VENDA", "USUARIO"};
    for (const Column& c : kColumns)
      fields << c.field;
    rows.setFields(fields);
    for (int i = 0; i < kRows; ++i) {
      // Integer division makes the teams contiguous: row 399 is in team 0 and row 400 in team 1.
      // Without that order the groups would break again and again.
      const int team = i * kTeams / kRows;
      // Numbers agents from 0 to 99 across all teams. Row 550 is in team 1, and 550 * 100 / 10000
      // is 5, whose remainder by 4 is 1, so the agent is 4 + 1 = 5.
      const int agent =
          team * kAgentsPerTeam + (i * kTeams * kAgentsPerTeam / kRows) % kAgentsPerTeam;
      rows.addRow({team, QString("ZELTA"), QString("Equipe %1").arg(team),
                   QString("Agente %1").arg(agent), 10.0 + i % 7, 250.5 + i % 13, 1234.56 + i,
                   9.0 + i % 5, 240.25 + i % 11, 1100.0 + i, (i % 4) + 1, 2.5, 27.5 + i % 3});
    }
    build();
  }

  DBText& text(Band& band, const Column& c, double top, double size, bool bold) {
    auto& t = band.add<DBText>(QString("txt%1").arg(c.field));
    t.setPipeline(&rows);
    t.setFieldName(c.field);
    if (c.format) t.setDisplayFormat(c.format);
    t.setAlignment((c.format ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    t.setFont({"Arial", size, bold});
    t.setBounds(mm(c.left), mm(top), mm(c.right - c.left), mm(3.2));
    return t;
  }

  // Call this after the band's height is set, because the bounds read that height at once. The
  // parent-height flag is for bands that stretch afterwards.
  void frames(Band& band) {
    for (double x : kFrames) {
      auto& l = band.add<Line>(QString("ln%1").arg(x));
      l.setPosition(Line::Position::Left);
      l.setParentHeight(true);
      l.setBounds(mm(x), 0, 1, band.height());
    }
  }

  void build() {
    report.setPipeline(&rows);
    report.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
    report.pageSetup().setMarginsMm(6.35, 6.35, 6.35, 6.35);

    Band& header = report.pageHeader();
    header.setHeight(mm(47.4));
    auto& title = header.add<Label>("lblTitulo");
    title.setCaption("Relatório Análise Comissões Faturamento x Liquidação");
    title.setFont({"Arial", 14, true});
    title.setAlignment(Qt::AlignRight | Qt::AlignTop);
    title.setBounds(mm(100), mm(8.2), mm(184.4), mm(6));
    // The rules are 284 mm wide, which meets the last vertical frame.
    for (double top : {14.8, 37.6, 47.1}) {
      auto& rule = header.add<Line>(QString("rule%1").arg(top));
      rule.setBounds(0, mm(top), mm(284), 1);
    }
    auto& box = header.add<Shape>("shpVen");
    box.setOutline(false);
    box.setFillColor(QColor(192, 192, 192));
    box.setBounds(mm(271.5), mm(32), mm(13.2), mm(5.8));
    auto& code = header.add<Label>("lblVen");
    code.setCaption("VEN111");
    code.setFont({"Arial", 9, true});
    code.setBounds(mm(272), mm(32.5), mm(12), mm(4.5));
    for (const Column& c : kColumns) {
      auto& cap = header.add<Label>(QString("cap%1").arg(c.field));
      // The captions are the first eight letters of the field name, so some repeat: both quantity
      // columns show "QUANTIDA".
      cap.setCaption(QString(c.field).left(8));
      cap.setFont({"Arial", 8, true});
      cap.setBounds(mm(c.left), mm(43.3), mm(c.right - c.left), mm(3.5));
    }

    Group& team = report.addGroup("Equipe", "ID_EQUIPE_VENDA");
    team.setKeepFooterWithRows(true);
    // Agent names don't recur from one team to the next, so a change of team always changes the
    // agent as well.
    Group& agent = report.addGroup("Agente", "AGENTE");
    agent.setKeepTogether(true);

    Band& detail = report.detail();
    detail.setHeight(mm(3.7));
    detail.setStretch(true);
    for (const Column& c : kColumns)
      text(detail, c, 0.2, c.format ? 7 : 8, false);
    frames(detail);

    // Both footers get the same totals, each reset by its own group. The group's name is part of
    // the element's name, which keeps the two sets apart.
    for (Group* g : {&agent, &team}) {
      Band& f = g->footer();
      f.setHeight(mm(5.3));
      // Starts past the two text columns.
      for (size_t i = 2; i < std::size(kColumns); ++i) {
        // Skips the table number and the commission rate, which have no meaningful sum. The table
        // number also has a null format, which must not reach setDisplayFormat below.
        if (i == 8 || i == 9) continue;
        const Column& c = kColumns[i];
        auto& sum = f.add<DBCalc>(QString("sum%1%2").arg(g->name(), c.field));
        sum.setPipeline(&rows);
        sum.setFieldName(c.field);
        sum.setResetGroup(g);
        sum.setDisplayFormat(c.format);
        sum.setAlignment(Qt::AlignRight | Qt::AlignTop);
        sum.setFont({"Arial", 7, true});
        sum.setBounds(mm(c.left), mm(0.3), mm(c.right - c.left), mm(3.2));
      }
      frames(f);
    }

    Band& footer = report.pageFooter();
    footer.setHeight(mm(4.2));
    footer.setFrameTop(true);
    footer.add<Label>("lblCorvanta").setCaption("CORVANTA - Software");
    // back() is the label added on the line above, so nothing may be added to the footer between
    // the two.
    footer.elements().back()->setBounds(0, mm(0.5), mm(40), mm(3.5));
    auto& user = footer.add<DBText>("txtUsuario");
    user.setPipeline(&rows);
    user.setFieldName("USUARIO");
    user.setBounds(mm(117), mm(0.5), mm(30), mm(3.5));
    auto& when = footer.add<SystemVariable>("sysData");
    when.setType(SystemVariable::Type::PrintDateTime);
    when.setDisplayFormat("dd/mm/yyyy hh:nn");
    when.setBounds(mm(246.3), mm(0.5), mm(25), mm(3.5));
    auto& page = footer.add<SystemVariable>("sysPagina");
    page.setType(SystemVariable::Type::PageSetDesc);
    page.setBounds(mm(273.5), mm(0.5), mm(30), mm(3.5));
    // Runs after the last add so that it reaches every footer element.
    for (const auto& e : footer.elements())
      e->setFont({"Arial", 8});
  }
};

// One fixture serves main() and both benchmarks. Its rows are built once, and a layout made by one
// caller is there for the next.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The same primitives, painted with nothing but QPainter calls.
void paintDirect(const PageStore& store, QPdfWriter& writer) {
  QPainter painter(&writer);
  // The stored rectangles are in the report's design units. This transform takes them to the
  // writer's resolution, so the drawing code below needs no scaling.
  painter.setWorldTransform(designToDevice(writer));
  // Fonts are made once, in the store's order, because a primitive names its font by index.
  std::vector<QFont> fonts;
  for (const FontSpec& f : store.fonts())
    fonts.push_back(fontFor(f, writer.logicalDpiY()));
  for (int i = 0; i < store.count(); ++i) {
    if (i > 0) writer.newPage();
    for (const Primitive& p : store.page(i).items) {
      switch (p.kind) {
        case Primitive::Kind::Text:
          painter.setFont(fonts[p.font]);
          painter.setPen(QColor::fromRgba(p.color));
          // Qt clips text to its rectangle unless told otherwise, so the flag is added for
          // primitives that may overflow.
          painter.drawText(p.rect, p.align | (p.clip ? 0 : Qt::TextDontClip), p.text);
          break;
        case Primitive::Kind::Line:
          painter.setPen(QPen(QColor::fromRgba(p.color), p.penWidth));
          painter.drawLine(p.rect.topLeft(), p.rect.bottomRight());
          break;
        case Primitive::Kind::Rect:
          // The missing pen needn't be undone, since text and lines each set their own before
          // drawing. The brush is put back by hand.
          painter.setPen(Qt::NoPen);
          painter.setBrush(QColor::fromRgba(p.fill));
          painter.drawRect(p.rect);
          painter.setBrush(Qt::NoBrush);
          break;
        case Primitive::Kind::Image:
          painter.drawImage(p.rect, store.image(p.image));
          break;
        case Primitive::Kind::Bars:  // the listing has no bar codes
          break;
      }
    }
  }
}

QString pdfPath() {
  // Every caller gets the same path, so each PDF replaces the one before it. The directory is
  // removed when the program ends.
  static QTemporaryDir dir;
  return dir.filePath("bench.pdf");
}

// The second field of statm is the resident size in pages, and the factor of four converts pages
// of 4 KiB. The result stays 0 if the file can't be read.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

void BM_Layout(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.report.layout();
    benchmark::DoNotOptimize(f.report.pages().count());
  }
  state.counters["pages"] = f.report.pages().count();
  state.counters["primitives"] = [&] {
    double n = 0;
    for (int i = 0; i < f.report.pages().count(); ++i)
      n += double(f.report.pages().page(i).items.size());
    return n;
  }();
  state.counters["store_MB"] = double(f.report.pages().memoryUsed()) / 1e6;
}

// The engine's PDF against painting the same primitives straight onto a QPdfWriter, one of
// each per round (bench/support/Paired.h).
void BM_PdfEngineToDirect(benchmark::State& state) {
  Fixture& f = fixture();
  // Lays out only when no earlier caller has, and outside the timed rounds, so neither side pays
  // for it.
  if (!f.report.laidOut()) f.report.layout();
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round([&] { f.report.writePdf(pdfPath()); },
            [&] {
              // The page layout has to be set before painting starts, or the first page would have
              // the default size. The painter inside paintDirect ends the document on return, so
              // finishing the file is timed here too.
              QPdfWriter writer(pdfPath());
              writer.setPageLayout(f.report.pageSetup().pageLayout());
              paintDirect(f.report.pages(), writer);
            });
  }
  p.Report(state, "ratio", "engine", "direct");
  // The direct side wrote to the same path, so the engine's file is written once more for the size
  // to be its own.
  f.report.writePdf(pdfPath());
  state.counters["pdf_MB"] = double(QFile(pdfPath()).size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfEngineToDirect)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Read before the first fixture() call, so the growth covers both the rows and the laid-out
  // pages.
  const long before = residentKb();
  Fixture& f = fixture();
  f.report.layout();
  const long after = residentKb();
  std::printf("rows %d, pages %d, page store %.1f MB (resident growth with the rows %.1f MB)\n",
              kRows, f.report.pages().count(), double(f.report.pages().memoryUsed()) / 1e6,
              double(after - before) / 1e3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
