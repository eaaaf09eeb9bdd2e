#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTransform>

class QPaintDevice;

namespace report {

// Every position of the engine is a design pixel: 96 to the inch, as the report designers lay
// their pages out. One transform takes design pixels to any device.
inline constexpr double kDesignDpi = 96.0;

constexpr double mm(double millimetres) {
  return millimetres * kDesignDpi / 25.4;
}
constexpr double toMm(double designPixels) {
  return designPixels * 25.4 / kDesignDpi;
}
// Points (line widths) to design pixels.
constexpr double pt(double points) {
  return points * kDesignDpi / 72.0;
}

// Design pixels to the device's own pixels, page origin at the device origin.
QTransform designToDevice(const QPaintDevice& device);

// Font of a text element. Sizes are points of the 96-unit inch, so the page image, the PDF and
// the printer give a text the same size relative to its page.
struct FontSpec {
  QString family = QStringLiteral("Arial");
  double size = 10.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Family actually installed for a design family (Arial is served by Liberation Sans).
QString installedFamily(const QString& family);
// The QFont that draws `fontSpec` on a device of the given vertical resolution.
QFont fontFor(const FontSpec& fontSpec, double deviceDpiY = kDesignDpi);

}  // namespace report
