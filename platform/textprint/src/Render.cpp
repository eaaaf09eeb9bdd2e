#include "textprint/Render.h"

#include "rtl/OutputFile.h"
#include "textprint/Glyphs.h"

#include <QFont>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTransform>

#include <utility>

namespace textprint {

namespace {

// The em of a monospace font whose advance is 0.6 em, for a character `width` units wide.
double emFor(int width, double dotsPerUnit) {
  return width * dotsPerUnit / 0.6;
}

QFont monospace(double pixelSize) {
  QFont f(QStringLiteral("Liberation Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(std::max(1, qRound(pixelSize)));
  return f;
}

}  // namespace

QSizeF paperSizeInches(const Job& job) {
  return {double(pageWidth(job)) / kUnitsPerInch,
          double(job.lines) / std::max(1, job.linesPerInch)};
}

void paintPage(QPainter& painter, const Job& job, int page, double dotsPerInch) {
  const double perUnit = dotsPerInch / kUnitsPerInch;
  const double rowHeight = dotsPerInch / std::max(1, job.linesPerInch);
  // Large fonts painted scaled down keep their shapes at small zoom.
  constexpr double kFontScale = 8;
  // Condensed characters keep the height of pica and are narrowed, as the printer does.
  const double narrow = double(widthOf(Pitch::Cpi17)) / widthOf(Pitch::Cpi10);
  const QFont font = monospace(emFor(widthOf(Pitch::Cpi10), perUnit) * kFontScale);
  // The font's glyphs, looked up once for a job's pages rather than once a page.
  static thread_local std::pair<int, QRawFont> cached;
  if (cached.first != font.pixelSize() || !cached.second.isValid())
    cached = {font.pixelSize(), QRawFont::fromFont(font)};
  const QRawFont& raw = cached.second;
  painter.save();
  painter.setPen(Qt::black);
  painter.scale(1 / kFontScale, 1 / kFontScale);
  painter.setFont(font);
  const std::vector<Glyph> glyphs = placeGlyphs(job, page);
  const QTransform base = painter.transform();
  double scale = 1;
  QString text;
  QList<QPointF> positions;
  // Row by row, the characters of each pitch in one glyph run, every glyph at its own place on
  // the grid; blanks are not drawn. The scale changes only where the pitch does.
  for (size_t first = 0; first < glyphs.size();) {
    const int row = glyphs[first].row;
    size_t last = first;
    while (last < glyphs.size() && glyphs[last].row == row)
      ++last;
    const double baseline = ((row - 1) + 0.78) * rowHeight * kFontScale;
    for (const Pitch pitch : {Pitch::Cpi10, Pitch::Cpi17}) {
      const double pitchScale = pitch == Pitch::Cpi10 ? 1 : narrow;
      text.clear();
      positions.clear();
      for (size_t k = first; k < last; ++k) {
        const Glyph& g = glyphs[k];
        if (g.pitch != pitch || g.ch == u' ') continue;
        if (scale != pitchScale) {
          scale = pitchScale;
          painter.setTransform(QTransform::fromScale(scale, 1) * base);
        }
        const QPointF at(g.x * perUnit * kFontScale / scale, 0);
        if (raw.supportsCharacter(g.ch)) {
          text += g.ch;
          positions.append(at);
        } else {
          // A character the font lacks is left to the font's fallback.
          painter.drawText(at + QPointF(0, baseline), QString(g.ch));
        }
      }
      if (text.isEmpty()) continue;
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(raw.glyphIndexesForString(text));
      run.setPositions(positions);
      painter.drawGlyphRun(QPointF(0, baseline), run);
    }
    first = last;
  }
  painter.restore();
}

void paintJob(QPagedPaintDevice& device, QPainter& painter, const Job& job) {
  const double dpi = device.logicalDpiX();
  for (size_t p = 0; p < job.pages.size(); ++p) {
    if (p > 0) device.newPage();
    paintPage(painter, job, int(p), dpi);
  }
}

void writePdf(const Job& job, const QString& fileName) {
  OutputFile file(fileName);
  {
    QPdfWriter writer(&file.device());
    writer.setResolution(1020);
    writer.setTitle(job.title);
    writer.setCreator(QStringLiteral("Norvex"));
    writer.setPageLayout(QPageLayout(
        QPageSize(paperSizeInches(job), QPageSize::Inch, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) file.fail();
    paintJob(writer, painter, job);
    painter.end();
  }
  file.commit();
}

}  // namespace textprint
