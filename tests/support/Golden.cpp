#include "testsupport/Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cstdlib>

namespace testsupport {

QString sourcePath(const QString& relative) {
  return QDir(QStringLiteral(NV_SOURCE_DIR)).filePath(relative);
}

namespace {

QList<QByteArray> splitLines(const QByteArray& bytes) {
  return bytes.split('\n');
}

QString lineDiff(const QByteArray& expected, const QByteArray& actual) {
  const auto e = splitLines(expected);
  const auto a = splitLines(actual);
  QString out;
  int shown = 0;
  const qsizetype n = std::max(e.size(), a.size());
  for (qsizetype i = 0; i < n && shown < 20; ++i) {
    const QByteArray el = i < e.size() ? e[i] : QByteArray("<none>");
    const QByteArray al = i < a.size() ? a[i] : QByteArray("<none>");
    if (el == al) continue;
    out += QStringLiteral("line %1\n  expected: %2\n  actual:   %3\n")
               .arg(i + 1)
               .arg(QString::fromUtf8(el), QString::fromUtf8(al));
    ++shown;
  }
  if (out.isEmpty()) out = QStringLiteral("contents differ (line endings or trailing bytes)\n");
  return out;
}

}  // namespace

QString compareWithGolden(const QString& relativePath, const QByteArray& actual) {
  const QString path = sourcePath(relativePath);
  const char* update = std::getenv("NV_UPDATE_GOLDEN");
  if (update && QByteArray(update) == "1") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(path);
    f.write(actual);
    return {};
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("missing golden file %1 (run with NV_UPDATE_GOLDEN=1 to create it)")
        .arg(path);
  const QByteArray expected = f.readAll();
  if (expected == actual) return {};
  return QStringLiteral("%1 differs:\n%2").arg(path, lineDiff(expected, actual));
}

}  // namespace testsupport
