#include "textprint/Render.h"

#include "rtl/Exceptions.h"
#include "textprint/Glyphs.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
  painter.save();
  painter.setPen(Qt::black);
  painter.scale(1 / kFontScale, 1 / kFontScale);
  painter.setFont(monospace(emFor(widthOf(Pitch::Cpi10), perUnit) * kFontScale));
  for (const Glyph& g : placeGlyphs(job, page)) {
    if (g.ch == u' ') continue;
    const double x = g.x * perUnit * kFontScale;
    const double baseline = ((g.row - 1) + 0.78) * rowHeight * kFontScale;
    if (g.pitch == Pitch::Cpi10) {
      painter.drawText(QPointF(x, baseline), QString(g.ch));
      continue;
    }
    painter.save();
    painter.scale(narrow, 1);
    painter.drawText(QPointF(x / narrow, baseline), QString(g.ch));
    painter.restore();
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
  QFile probe(fileName);
  if (!probe.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(fileName, probe.errorString()));
  probe.close();
  QPdfWriter writer(fileName);
  writer.setResolution(1020);
  writer.setTitle(job.title);
  writer.setCreator(QStringLiteral("Norvex"));
  writer.setPageLayout(QPageLayout(
      QPageSize(paperSizeInches(job), QPageSize::Inch, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&writer))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(fileName));
  paintJob(writer, painter, job);
  painter.end();
}

}  // namespace textprint
