#include "textprint/Printers.h"

#include "rtl/Exceptions.h"

#include <QProcess>
#include <QStandardPaths>

namespace textprint {

namespace {

constexpr int kTimeoutMs = 30000;

}  // namespace

bool isRawQueue(const QString& printer) {
  const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
  if (printer.isEmpty() || lpstat.isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty())
    return false;
  QProcess p;
  p.start(lpstat, {QStringLiteral("-p"), printer});
  return p.waitForFinished(kTimeoutMs) && p.exitStatus() == QProcess::NormalExit &&
         p.exitCode() == 0;
}

void sendToRawQueue(const QString& printer, const QByteArray& data, const QString& title) {
  QProcess p;
  // Arguments go to lp as they are, no shell sees them; without a file lp reads its input.
  p.start(QStandardPaths::findExecutable(QStringLiteral("lp")),
          {QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw"),
           QStringLiteral("-t"), title.isEmpty() ? QStringLiteral("RDprint") : title});
  if (!p.waitForStarted(kTimeoutMs))
    throw Exception(QStringLiteral("Não foi possível enviar à impressora \"%1\"").arg(printer));
  p.write(data);
  p.closeWriteChannel();
  if (!p.waitForFinished(kTimeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw Exception(QStringLiteral("A impressora \"%1\" recusou o trabalho: %2")
                        .arg(printer, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

}  // namespace textprint
