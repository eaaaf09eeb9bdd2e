#include "rtl/FailureReason.h"

#include <QDir>
#include <QFileInfo>

#include "rtl/Exceptions.h"

QString failureReason(const QFileDevice& file, const QString& fileName) {
  const QFileInfo target(fileName);
  const QFileInfo dir(target.absolutePath());
  if (!dir.exists()) return QStringLiteral("a pasta não existe");
  if (!dir.isDir()) return QStringLiteral("o caminho não é uma pasta");
  if (target.isDir()) return QStringLiteral("já existe uma pasta com esse nome");
  if (!dir.isWritable() || (target.exists() && !target.isWritable()))
    return QStringLiteral("sem permissão para gravar nesse local");
  switch (file.error()) {
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
      return QStringLiteral("a gravação no disco falhou (o disco pode estar cheio)");
    default:
      return QStringLiteral("o sistema recusou a gravação");
  }
}

void throwWriteFailure(const QString& fileName, const QString& reason) {
  throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(fileName), reason));
}

void throwOpenFailure(const QString& fileName) {
  const QFileInfo target(fileName);
  const QString reason = !target.exists() ? QStringLiteral("o arquivo não existe")
                         : target.isDir() ? QStringLiteral("o caminho é uma pasta")
                                          : QStringLiteral("sem permissão para ler o arquivo");
  throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(fileName), reason));
}
