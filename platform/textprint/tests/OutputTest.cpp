#include "testsupport/ToolOutput.h"
#include "textprint/EscpStream.h"
#include "textprint/Render.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace textprint;
using testsupport::toolOutput;

namespace {

Job twoPages() {
  Job job;
  job.title = "Teste";
  job.lines = 36;
  job.columns = 140;
  job.defaultPitch = Pitch::Cpi17;
  job.pages.push_back({{{2, 120, Align::Left, Pitch::Default, "5.353", 0},
                        {3, 11, Align::Right, Pitch::Cpi10, "1,50", 1},
                        {3, 20, Align::Left, Pitch::Default, "ÇÃO", 2}}});
  job.pages.push_back({{{1, 1, Align::Left, Pitch::Default, "X\x1bY", 0}}});
  return job;
}

}  // namespace

TEST(TextPrintEscp, OneJobByteByByte) {
  const QByteArray expected =
      // reset, IBM 850 assigned to character table 1 and selected, 6 lpi, form of 36 lines
      QByteArray(
          "\x1b@"
          "\x1b(t\x03\x00\x01\x03\x00"
          "\x1bt\x01"
          "\x1b"
          "2"
          "\x1b"
          "C\x24",
          18) +
      // row 2: condensed, at 1190/170 in = 420/60 in
      QByteArray(
          "\r\n"
          "\x1bP\x0f"
          "\x1b$\xa4\x01"
          "5.353",
          14) +
      // row 3: pica, "1,50" ending at column 11 starts at 42/170 in, rounded to 15/60 in;
      // then condensed at 190/170 in, 67/60 in, "ÇÃO" in IBM 850
      QByteArray(
          "\r\n"
          "\x1bP\x12"
          "\x1b$\x0f\x00"
          "1,50",
          13) +
      QByteArray(
          "\x1bP\x0f"
          "\x1b$\x43\x00"
          "\x80\xc7O",
          10) +
      // end of page 1; page 2 from its first row, the escape character as a blank
      QByteArray("\r\x0c", 2) +
      QByteArray(
          "\x1bP\x0f"
          "\x1b$\x00\x00"
          "X Y"
          "\r\x0c",
          12);
  const QByteArray actual = escpStream(twoPages());
  EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

namespace {

struct Printed {
  char ch;
  double x;  // left edge, inches
};

// What a printer puts on the row `row` (from 1) of `stream`: the head set by ESC $ (1/60 in)
// and moved by each character, 1/10 in in pica, 7/120 in in condensed pica.
std::vector<Printed> printedRow(const QByteArray& stream, int row) {
  std::vector<Printed> xs;
  double head = 0, advance = 0.1;
  int line = 1;
  for (qsizetype i = 0; i < stream.size(); ++i) {
    const char c = stream[i];
    if (c == '\x1b') {
      const char command = stream[++i];
      if (command == '$') {
        head = ((unsigned char)stream[i + 1] + 256 * (unsigned char)stream[i + 2]) / 60.0;
        i += 2;
      } else if (command == 'P') {
        advance = stream[++i] == '\x0f' ? 7 / 120.0 : 0.1;
      } else if (command == '(') {
        i += 3 + (unsigned char)stream[i + 2] + 256 * (unsigned char)stream[i + 3];
      } else if (command == 't' || command == 'C') {
        ++i;
      }
    } else if (c == '\n') {
      ++line;
    } else if (c == '\x0c') {
      line = 1;
    } else if (c != '\r') {
      if (line == row) xs.push_back({c, head});
      head += advance;
    }
  }
  return xs;
}

}  // namespace

// A 135-character condensed run drifts 1.1 columns behind the grid unless the head is placed
// again; pica never drifts.
TEST(TextPrintEscp, LongRunsStayWithinHalfAColumnOfTheGrid) {
  const struct {
    Pitch pitch;
    int column, length, width, moves;
  } cases[] = {
      {Pitch::Cpi17, 1, 135, 10, 3}, {Pitch::Cpi17, 4, 120, 10, 2}, {Pitch::Cpi10, 2, 80, 17, 1}};
  for (const auto& c : cases) {
    Job job;
    job.columns = 140;
    job.pages.push_back({{{5, c.column, Align::Left, c.pitch, QString(c.length, u'X'), 0}}});
    const QByteArray stream = escpStream(job);
    const std::vector<Printed> xs = printedRow(stream, 5);
    ASSERT_EQ(int(xs.size()), c.length);
    double worst = 0;
    for (int k = 0; k < c.length; ++k)
      worst =
          std::max(worst, std::abs(xs[size_t(k)].x - ((c.column - 1) * 10 + k * c.width) / 170.0));
    EXPECT_LT(worst, 0.5 / 17) << c.length;
    EXPECT_EQ(stream.count("\x1b$"), c.moves) << c.length;
  }
}

// Runs that touch print as one stretch from one head position; a later run replaces the
// characters it covers, and what it left of an earlier run goes on in that run's pitch.
TEST(TextPrintEscp, TouchingAndOverlappingRunsOnARow) {
  Job job;
  job.columns = 140;
  job.pages.push_back({{{1, 1, Align::Left, Pitch::Cpi17, "AAAA", 0},
                        {1, 5, Align::Left, Pitch::Cpi17, "BB", 1},
                        {2, 1, Align::Left, Pitch::Cpi17, "XXXXXX", 2},
                        {2, 3, Align::Left, Pitch::Cpi10, "Y", 3}}});
  const QByteArray stream = escpStream(job);
  const struct {
    int row;
    const char* chars;
    std::vector<int> units;  // left edges in 1/170 in
  } rows[] = {{1, "AAAABB", {0, 10, 20, 30, 40, 50}}, {2, "XXYXX", {0, 10, 20, 40, 50}}};
  for (const auto& r : rows) {
    const std::vector<Printed> printed = printedRow(stream, r.row);
    ASSERT_EQ(printed.size(), r.units.size()) << r.row;
    for (size_t k = 0; k < printed.size(); ++k) {
      EXPECT_EQ(printed[k].ch, r.chars[k]) << r.row << " " << k;
      EXPECT_LT(std::abs(printed[k].x - r.units[k] / 170.0), 0.5 / 17) << r.row << " " << k;
    }
  }
  // Row 1 from one position; row 2 from three: the X's, the Y, and the X's after it.
  EXPECT_EQ(stream.count("\x1b$"), 4);
}

TEST(TextPrintEscp, AccentsInTheCodePageOrWithoutTheirMark) {
  struct Case {
    const char16_t* text;
    const char* bytes;
  };
  const Case cases[] = {
      {u"ãõçéÁÚ", "\xc6\xe4\x87\x82\xb5\xe9"},
      {u"ºª°", "\xa7\xa6\xf8"},
      {u"ŁĀő", "?Ao"},  // not in the code page: the letter without its mark
      {u"–€", "??"},
  };
  for (const Case& c : cases) {
    QByteArray bytes;
    for (QChar ch : QString::fromUtf16(c.text))
      bytes += toCodePage850(ch);
    EXPECT_EQ(bytes.toHex(' '), QByteArray(c.bytes).toHex(' '))
        << QString::fromUtf16(c.text).toStdString();
  }
}

// Characters at the edges of printable ASCII, each among printable ones at every place of a
// run of ten: control characters as blanks, the rest in IBM 850.
TEST(TextPrintEscp, EachCharacterAsItsByteWhereverItStands) {
  const struct {
    char16_t ch;
    char byte;
  } edges[] = {{0x1f, ' '}, {0x20, ' '}, {0x21, '!'},        {0x7e, '~'},        {0x7f, ' '},
               {0x80, ' '}, {0x9f, ' '}, {0xa0, char(0xff)}, {0xe9, char(0x82)}, {0x3000, '?'}};
  for (const auto& e : edges)
    for (int at = 0; at < 10; ++at) {
      QString text = QStringLiteral("abcdEFGHij");
      text[at] = QChar(e.ch);
      QByteArray bytes("abcdEFGHij\r\x0c");
      bytes[at] = e.byte;
      Job job;
      job.defaultPitch = Pitch::Cpi10;
      job.pages.push_back({{{1, 1, Align::Left, Pitch::Default, text, 0}}});
      EXPECT_TRUE(escpStream(job).endsWith(bytes)) << int(e.ch) << " at " << at;
    }
}

TEST(TextPrintPdf, PagesOfTheFormSizeWithEachCharacterAtItsPitch) {
  QTemporaryDir dir;
  const QString file = dir.filePath("job.pdf");
  Job job = twoPages();
  // Twenty characters at 10 cpi from column 11 and ten at 17 cpi from column 61.
  job.pages[0].runs.push_back({10, 11, Align::Left, Pitch::Cpi10, "ABCDEFGHIJKLMNOPQRST", 3});
  job.pages[0].runs.push_back({12, 61, Align::Left, Pitch::Default, "abcdefghij", 4});
  writePdf(job, file);

  const QString info = toolOutput("pdfinfo", {file});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\n"))) << info.toStdString();
  // 140 columns of 1/17 in (to the whole point) by 36 lines of 1/6 in.
  EXPECT_TRUE(info.contains("Page size:       593 x 432 pts")) << info.toStdString();

  const QString bbox = toolOutput("pdftotext", {"-f", "1", "-l", "1", "-bbox", file, "-"});
  const auto word = [&](const QString& text) {
    const QRegularExpression re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"[0-9.]+\">" +
        QRegularExpression::escape(text) + "</word>");
    const auto m = re.match(bbox);
    EXPECT_TRUE(m.hasMatch()) << text.toStdString() << "\n" << bbox.toStdString();
    return std::array<double, 3>{m.captured(1).toDouble(), m.captured(2).toDouble(),
                                 m.captured(3).toDouble()};
  };
  const auto pica = word("ABCDEFGHIJKLMNOPQRST");
  EXPECT_NEAR(pica[0], 10 * 72.0 / 17, 0.1);            // column 11
  EXPECT_NEAR(pica[2] - pica[0], 20 * 72.0 / 10, 0.1);  // 2 in
  EXPECT_NEAR(pica[1], 9 * 72.0 / 6, 6);                // row 10
  const auto condensed = word("abcdefghij");
  EXPECT_NEAR(condensed[0], 60 * 72.0 / 17, 0.1);  // column 61
  EXPECT_NEAR(condensed[2] - condensed[0], 10 * 72.0 / 17, 0.1);
  const auto right = word("1,50");
  EXPECT_NEAR(right[2], 11 * 72.0 / 17, 0.1);  // ends at column 11
  EXPECT_NE(toolOutput("pdftotext", {file, "-"}).indexOf("ÇÃO"), -1);
}

// A long condensed run drawn at once ends where its last column ends: no drift.
TEST(TextPrintPdf, LongCondensedRunsEndOnTheirLastColumn) {
  QTemporaryDir dir;
  const QString file = dir.filePath("long.pdf");
  QString text;
  for (int k = 0; k < 135; ++k)
    text += QChar(u'A' + k % 26);
  Job job;
  job.columns = 140;
  job.pages.push_back({{{3, 4, Align::Left, Pitch::Cpi17, text, 0}}});
  writePdf(job, file);
  const QString bbox = toolOutput("pdftotext", {"-bbox", file, "-"});
  const auto m = QRegularExpression("<word xMin=\"([0-9.]+)\" [^>]* xMax=\"([0-9.]+)\" [^>]*>" +
                                    text + "</word>")
                     .match(bbox);
  ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), 3 * 72.0 / 17, 0.5 * 72 / 17);          // column 4
  EXPECT_NEAR(m.captured(2).toDouble(), (3 + 135) * 72.0 / 17, 0.5 * 72 / 17);  // after 138
}

// The clerk reads why in Portuguese, not the system's English text.
TEST(TextPrintPdf, AnUnwritableFileRaisesWithItsNameAndTheReasonInPortuguese) {
  try {
    writePdf(twoPages(), "/nonexistent-folder/job.pdf");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(
        QString::fromUtf8(e.what()),
        QString::fromUtf8("Não foi possível gravar o arquivo \"/nonexistent-folder/job.pdf\": "
                          "a pasta não existe."));
  }
}
