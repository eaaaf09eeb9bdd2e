#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// What an outside program (pdftotext, zbarimg, unzip, ...) writes on its standard output for
// these arguments; empty when it cannot start or does not end within a minute.
QString toolOutput(const QString& program, const QStringList& args);

}  // namespace testsupport
