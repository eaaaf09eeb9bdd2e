#include "rtl/FileError.h"

#include <QDir>
#include <QFileInfo>

#include "rtl/Exceptions.h"

QString motivoDaFalha(const QFileDevice& file, const QString& fileName) {
  const QFileInfo alvo(fileName);
  const QFileInfo pasta(alvo.absolutePath());
  if (!pasta.exists()) return QStringLiteral("a pasta não existe");
  if (!pasta.isDir()) return QStringLiteral("o caminho não é uma pasta");
  if (alvo.isDir()) return QStringLiteral("já existe uma pasta com esse nome");
  if (!pasta.isWritable() || (alvo.exists() && !alvo.isWritable()))
    return QStringLiteral("sem permissão para gravar nesse local");
  switch (file.error()) {
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
      return QStringLiteral("a gravação no disco falhou (o disco pode estar cheio)");
    default:
      return QStringLiteral("o sistema recusou a gravação");
  }
}

void falhaAoGravar(const QFileDevice& file, const QString& fileName) {
  throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(fileName), motivoDaFalha(file, fileName)));
}

void falhaAoAbrir(const QString& fileName) {
  const QFileInfo alvo(fileName);
  const QString motivo = !alvo.exists() ? QStringLiteral("o arquivo não existe")
                         : alvo.isDir() ? QStringLiteral("o caminho é uma pasta")
                                        : QStringLiteral("sem permissão para ler o arquivo");
  throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(fileName), motivo));
}
