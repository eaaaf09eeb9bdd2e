#include "report/Units.h"

#include <QPaintDevice>

namespace report {

QTransform designToDevice(const QPaintDevice& device) {
  return QTransform::fromScale(device.logicalDpiX() / kDesignDpi,
                               device.logicalDpiY() / kDesignDpi);
}

QString installedFamily(const QString& family) {
  if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Sans");
  return family;
}

QFont fontFor(const FontSpec& fontSpec, double deviceDpiY) {
  QFont font(installedFamily(fontSpec.family));
  // Points of the 96-unit inch: the device resolves points with its own resolution, and the
  // design transform then scales, so the size is set against the design resolution.
  font.setPointSizeF(fontSpec.size * kDesignDpi / deviceDpiY);
  font.setBold(fontSpec.bold);
  font.setItalic(fontSpec.italic);
  font.setUnderline(fontSpec.underline);
  // No hinting: glyph advances then scale linearly, so every device measures alike.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

}  // namespace report
