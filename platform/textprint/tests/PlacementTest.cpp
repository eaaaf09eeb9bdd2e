#include "textprint/DumpJob.h"
#include "textprint/Glyphs.h"

#include <QStringList>

#include <algorithm>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

using namespace textprint;

namespace {

Job page(std::vector<Run> runs, int columns = 140) {
  Job job;
  job.lines = 36;
  job.columns = columns;
  job.defaultPitch = Pitch::Cpi17;
  int seq = 0;
  for (Run& r : runs)
    r.sequence = seq++;
  job.pages.push_back({std::move(runs)});
  return job;
}

// First and one-past-last column of the 17-cpi grid that a page's glyphs cover, as x / 10.
std::pair<double, double> span(const Job& job) {
  const auto g = placeGlyphs(job, 0);
  return {g.front().x / 10.0 + 1, (g.back().x + g.back().width) / 10.0 + 1};
}

}  // namespace

TEST(TextPrintPlacement, RunsStartOrEndAtTheirColumnOfThe17CpiGrid) {
  struct Case {
    const char* name;
    textprint::Run run;
    double first, end;  // columns covered: [first, end)
  };
  const Case cases[] = {
      {"left, default pitch", {8, 12, Align::Left, Pitch::Default, "ABCDE"}, 12, 17},
      {"left, 17 cpi", {8, 12, Align::Left, Pitch::Cpi17, "ABCDE"}, 12, 17},
      // Twenty characters at 10 cpi from column 11 cover 34 columns of the 17-cpi grid.
      {"left, 10 cpi", {10, 11, Align::Left, Pitch::Cpi10, "ABCDEFGHIJKLMNOPQRST"}, 11, 45},
      {"right, default pitch", {20, 29, Align::Right, Pitch::Default, "1234,56"}, 23, 30},
      {"right, 10 cpi", {32, 35, Align::Right, Pitch::Cpi10, "1234,56"}, 24.1, 36},
      {"right, never before column 1", {20, 3, Align::Right, Pitch::Default, "123456"}, 1, 7},
      {"right at 10 cpi, never before column 1",
       {20, 5, Align::Right, Pitch::Cpi10, "1234"},
       1,
       7.8},
  };
  for (const Case& c : cases) {
    const auto [first, end] = span(page({c.run}));
    EXPECT_NEAR(first, c.first, 1e-9) << c.name;
    EXPECT_NEAR(end, c.end, 1e-9) << c.name;
  }
}

TEST(TextPrintPlacement, TextPastTheLastColumnIsClippedAtThePageEdge) {
  const Job job = page({{1, 138, Align::Left, Pitch::Default, "ABCDEF"},
                        {2, 130, Align::Left, Pitch::Cpi10, "ABCDEFGH"}});
  const auto glyphs = placeGlyphs(job, 0);
  QString row1, row2;
  for (const Glyph& g : glyphs) {
    EXPECT_LE(g.x + g.width, 1400);
    (g.row == 1 ? row1 : row2) += g.ch;
  }
  EXPECT_EQ(row1, "ABC");
  EXPECT_EQ(row2, "ABCDEF");  // 6 × 17 units from x = 1290 end at 1392; a seventh passes 1400
}

TEST(TextPrintPlacement, ALaterWriteOverTheSameCellsWinsWhateverTheRowOrder) {
  const Job job = page({{3, 10, Align::Left, Pitch::Default, "AAAAAA"},
                        {1, 1, Align::Left, Pitch::Default, "first row"},
                        {3, 12, Align::Left, Pitch::Default, "bb"}});
  QString row3;
  for (const Glyph& g : placeGlyphs(job, 0))
    if (g.row == 3) row3 += g.ch;
  EXPECT_EQ(row3, "AAbbAA");
  // Blanks of a later run replace what they cover, too.
  const Job blanks = page(
      {{1, 1, Align::Left, Pitch::Default, "XXXX"}, {1, 2, Align::Left, Pitch::Default, "  "}});
  QString row1;
  for (const Glyph& g : placeGlyphs(blanks, 0))
    row1 += g.ch;
  EXPECT_EQ(row1, "X  X");
  // A 10-cpi character replaces every 17-cpi character it touches.
  const Job mixed =
      page({{1, 1, Align::Left, Pitch::Default, "abcdef"}, {1, 2, Align::Left, Pitch::Cpi10, "Z"}});
  QString mixedRow;
  for (const Glyph& g : placeGlyphs(mixed, 0))
    mixedRow += g.ch;
  EXPECT_EQ(mixedRow, "aZdef");
}

// Random runs crowded on a few rows, against the rule itself: in write order each run
// replaces every character it touches, up to the page's edge, and adds those that fit whole.
TEST(TextPrintPlacement, CrowdedRowsKeepWhatNoLaterRunTouches) {
  std::mt19937 random(20261216);
  const auto pick = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<textprint::Run> runs;
    for (int i = pick(1, 8); i > 0; --i) {
      QString text;
      for (int k = pick(0, 30); k > 0; --k)
        text += QChar(char16_t(pick(0, 5) == 0 ? u' ' : u'A' + pick(0, 25)));
      runs.push_back({pick(1, 3), pick(1, 60), pick(0, 1) ? Align::Right : Align::Left,
                      Pitch(pick(0, 2)), text});
    }
    const Job job = page(runs, 60);
    struct Placed {
      int row, x, width;
      QChar ch;
    };
    std::vector<Placed> expected;
    for (const textprint::Run& r : runs) {
      const int w = job.pitchOf(r) == Pitch::Cpi10 ? 17 : 10;
      const int length = int(r.text.size());
      const int x =
          r.align == Align::Right ? std::max(0, r.column * 10 - length * w) : (r.column - 1) * 10;
      const int end = std::min(600, x + length * w);
      if (end <= x) continue;
      std::erase_if(expected, [&](const Placed& g) {
        return g.row == r.row && g.x < end && g.x + g.width > x;
      });
      for (int k = 0; k < length && x + (k + 1) * w <= 600; ++k)
        expected.push_back({r.row, x + k * w, w, r.text[k]});
    }
    std::sort(expected.begin(), expected.end(), [](const Placed& a, const Placed& b) {
      return std::tie(a.row, a.x) < std::tie(b.row, b.x);
    });
    const std::vector<Glyph> glyphs = placeGlyphs(job, 0);
    ASSERT_EQ(glyphs.size(), expected.size()) << round;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const Glyph& g = glyphs[i];
      const Placed& e = expected[i];
      ASSERT_EQ(std::tie(g.row, g.x, g.width), std::tie(e.row, e.x, e.width)) << round << " " << i;
      ASSERT_EQ(g.ch, e.ch) << round << " " << i;
    }
  }
}

TEST(TextPrintPlacement, ControlCharactersPrintAsBlanks) {
  const Job job = page({{1, 1, Align::Left, Pitch::Default, QString("A\x1b@\r\nB\x7f")}});
  QString row;
  for (const Glyph& g : placeGlyphs(job, 0))
    row += g.ch;
  EXPECT_EQ(row, "A @  B ");
}

TEST(TextPrintDump, SortsRunsByRowColumnAndCallOrderAndShowsTheirAttributes) {
  const Job job = page({{20, 29, Align::Right, Pitch::Cpi10, "1,50"},
                        {3, 120, Align::Left, Pitch::Default, "001234"},
                        {3, 120, Align::Left, Pitch::Cpi17, "x\r\ny"}});
  EXPECT_EQ(dumpJob(job).toStdString(),
            "job \"\": 36 lines, 140 columns, 6 lpi, default pitch 17\n"
            "page 1\n"
            "  3 120 L def |001234|\n"
            "  3 120 L 17  |x\\x0d\\x0ay|\n"
            " 20  29 R 10  |1,50|\n");
}

TEST(TextPrintDump, GridPutsEachCharacterInTheColumnWhereItStarts) {
  const Job job =
      page({{2, 3, Align::Left, Pitch::Cpi10, "AB"}, {1, 5, Align::Right, {}, "xy"}}, 12);
  const QStringList lines = renderGrid(job).split('\n');
  EXPECT_EQ(lines[0], "page 1");
  EXPECT_EQ(lines[1], "             1  ");
  EXPECT_EQ(lines[2], "    123456789012");
  EXPECT_EQ(lines[3], "  1    xy       ");
  // B starts 17 units after A, at x = 37: the fourth column, next to A.
  EXPECT_EQ(lines[4], "  2   AB        ");
  EXPECT_EQ(lines.size(), 3 + 36 + 1);
}
