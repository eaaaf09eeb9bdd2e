#pragma once

#include "textprint/Job.h"

#include <QSizeF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace textprint {

// The paper of a job in inches: its columns of the 17-cpi grid by its lines.
QSizeF paperSizeInches(const Job& job);

// Paints page `page` (0-based) of `job` with the painter's top left at the page's top left,
// `dotsPerInch` device units to the inch. Each word (characters of one pitch without a blank)
// is drawn at once in a monospace font, every glyph at its own position on the grid, so the
// pitch is exact whatever the font's advance; 17-cpi characters are the 10-cpi ones narrowed,
// as a dot-matrix printer condenses them.
void paintPage(QPainter& painter, const Job& job, int page, double dotsPerInch);

// Writes the job as a PDF file, one page per page of the job. Raises Exception when the file
// cannot be written.
void writePdf(const Job& job, const QString& fileName);

// Paints the job on a printer or any paged device that is already set up.
void paintJob(QPagedPaintDevice& device, QPainter& painter, const Job& job);

}  // namespace textprint
