#include "testsupport/ToolOutput.h"

#include <QProcess>

namespace testsupport {

QString toolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace testsupport
