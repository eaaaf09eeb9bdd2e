#include "textprint/DumpJob.h"

#include "textprint/Glyphs.h"

#include <algorithm>

namespace textprint {

namespace {

QString pitchName(Pitch p) {
  switch (p) {
    case Pitch::Cpi10:
      return QStringLiteral("10");
    case Pitch::Cpi17:
      return QStringLiteral("17");
    case Pitch::Default:
      break;
  }
  return QStringLiteral("def");
}

QString ruler(int columns, bool tens) {
  QString line(columns, u' ');
  for (int c = 1; c <= columns; ++c)
    if (!tens)
      line[c - 1] = QChar(u'0' + c % 10);
    else if (c % 10 == 0)
      line[c - 1] = QChar(u'0' + (c / 10) % 10);
  return QStringLiteral("    ") + line + u'\n';
}

// Control characters shown as \xNN, so that each run stays on its line.
QString visible(const QString& text) {
  QString out;
  for (QChar c : text)
    out += c < u' ' ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
  return out;
}

}  // namespace

QString dumpJob(const Job& job) {
  QString out = QStringLiteral("job \"") + job.title +
                QStringLiteral("\": %1 lines, %2 columns, %3 lpi, default pitch %4\n")
                    .arg(job.lines)
                    .arg(job.columns)
                    .arg(job.linesPerInch)
                    .arg(pitchName(job.defaultPitch));
  for (size_t p = 0; p < job.pages.size(); ++p) {
    out += QStringLiteral("page %1\n").arg(p + 1);
    std::vector<Run> runs = job.pages[p].runs;
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
      if (a.row != b.row) return a.row < b.row;
      if (a.column != b.column) return a.column < b.column;
      return a.sequence < b.sequence;
    });
    for (const Run& r : runs)
      out += QStringLiteral("%1 %2 %3 %4 |%5|\n")
                 .arg(r.row, 3)
                 .arg(r.column, 3)
                 .arg(QChar(r.align == Align::Left ? u'L' : u'R'))
                 .arg(pitchName(r.pitch), -3)
                 .arg(visible(r.text));
  }
  return out;
}

QString renderGrid(const Job& job) {
  QString out;
  for (size_t p = 0; p < job.pages.size(); ++p) {
    const std::vector<Glyph> glyphs = placeGlyphs(job, int(p));
    int rows = job.lines;
    for (const Glyph& g : glyphs)
      rows = std::max(rows, g.row);
    std::vector<QString> lines(size_t(rows), QString(job.columns, u' '));
    for (const Glyph& g : glyphs)
      lines[size_t(g.row - 1)][g.x / kUnitsPerColumn] = g.ch;
    out += QStringLiteral("page %1\n").arg(p + 1);
    out += ruler(job.columns, true);
    out += ruler(job.columns, false);
    for (int r = 0; r < rows; ++r)
      out += QStringLiteral("%1 ").arg(r + 1, 3) + lines[size_t(r)] + u'\n';
  }
  return out;
}

}  // namespace textprint
