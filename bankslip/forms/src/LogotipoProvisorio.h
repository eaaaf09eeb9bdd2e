#pragma once

#include <QImage>
#include <QString>

namespace bankslip::forms {

// A neutral stand-in for a bank's logo (the real ones are trademarks): the bank's code and
// name in a box, sized for the slip's bank box. One picture per bank, shared.
QImage LogotipoProvisorio(const QString& codigo, const QString& banco);

}  // namespace bankslip::forms
