#include "rtl/FailureReason.h"

#include <QDir>
#include <QFileInfo>

#include "rtl/Exceptions.h"
#include "rtl/NativeFileName.h"

#include <cerrno>
#include <cstring>

QString failureReason(int error) {
  static const struct {
    int error;
    const char* reason;
  } kReasons[] = {
      {ENOSPC, "o disco está cheio"},
      {EDQUOT, "a cota de disco do usuário acabou"},
      {EFBIG, "o arquivo passa do tamanho que o sistema permite"},
      {EIO, "o disco falhou na gravação (erro de entrada e saída)"},
      {EACCES, "sem permissão para gravar nesse local"},
      {EPERM, "sem permissão para gravar nesse local"},
      {EROFS, "o disco só permite leitura"},
      {ENOENT, "a pasta não existe"},
      {ENOTDIR, "o caminho não é uma pasta"},
      {EISDIR, "já existe uma pasta com esse nome"},
      {EEXIST, "já existe um arquivo com esse nome"},
      {ELOOP, "há um laço de links simbólicos"},
      {ENAMETOOLONG, "o nome é longo demais"},
      {EMFILE, "há arquivos abertos demais"},
      {ENFILE, "há arquivos abertos demais"},
      {ENOMEM, "falta memória"},
      {ETXTBSY, "o arquivo está em uso por um programa"},
      {EBUSY, "o arquivo está ocupado"},
      {EXDEV, "o arquivo está em outro disco que a sua pasta"},
  };
  for (const auto& r : kReasons)
    if (r.error == error) return QString::fromUtf8(r.reason);
  // Unknown to the table: the system's name for it, so that it can be looked up.
  const char* name = error != 0 ? strerrorname_np(error) : nullptr;
  return name ? QStringLiteral("o sistema recusou a gravação (%1)").arg(QLatin1String(name))
              : QStringLiteral("o sistema recusou a gravação");
}

QString writeFailureMessage(const QString& fileName, const QString& reason) {
  return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
      .arg(FileNameForDisplay(QDir::toNativeSeparators(fileName)), reason);
}

void throwWriteFailure(const QString& fileName, const QString& reason) {
  throw Exception(writeFailureMessage(fileName, reason));
}

void throwOpenFailure(const QString& fileName) {
  const QFileInfo target(fileName);
  const QString reason = !target.exists() ? QStringLiteral("o arquivo não existe")
                         : target.isDir() ? QStringLiteral("o caminho é uma pasta")
                                          : QStringLiteral("sem permissão para ler o arquivo");
  throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(fileName), reason));
}
