#include "WriteSlips.h"

#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"
#include "rtl/FailureReason.h"
#include "rtl/NativeFileName.h"
#include "rtl/OutputFile.h"

#include <QDir>
#include <QImage>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

bool WantsSlips(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--ficha") == 0) return true;
  return false;
}

namespace {

// The folder's absolute name, kept from its bytes: QDir::absolutePath would decode them.
QString AbsoluteFolder(const QString& dir) {
  if (QDir::isAbsolutePath(dir)) return QDir::cleanPath(dir);
  char* cwd = ::getcwd(nullptr, 0);
  const QString base = cwd ? FileNameFromNative(cwd) : QString();
  std::free(cwd);
  return QDir::cleanPath(base + QLatin1Char('/') + dir);
}

}  // namespace

void MakeFolder(const QString& dir) {
  // Made from its bytes, as the outputs in it are written: QDir would decode the name.
  const QByteArray path = NativeFileName(dir);
  int error = 0;
  for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? path : path.left(slash);
    if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) error = errno;
    if (slash < 0 || error != 0) break;
  }
  struct stat st {};
  if (error == 0 && ::stat(path.constData(), &st) != 0) error = errno;
  if (error == 0 && !S_ISDIR(st.st_mode)) error = ENOTDIR;
  if (error != 0)
    throw Exception(QStringLiteral("não foi possível criar a pasta %1: %2")
                        .arg(FileNameForDisplay(dir), failureReason(error)));
}

void PrepareSlips(const Arguments& a) {
  for (const QString& dir : {a.pdfDir, a.fichaDir})
    if (!dir.isEmpty()) MakeFolder(dir);
  bankslip::forms::InstalarSaidaBoleto();
}

void SavePicture(const QImage& picture, const QString& png) {
  OutputFile file(png);
  if (!picture.save(&file.device(), "PNG")) file.fail();
  file.commit();
}

QStringList WriteSlips(TfvlTitulo& title, size_t index, const Arguments& a) {
  QStringList written;
  if (!a.pdfDir.isEmpty()) {
    // GerarPDF writes into the temporary folder: the folder asked for stands in for it.
    qputenv("TMPDIR", NativeFileName(AbsoluteFolder(a.pdfDir)));
    TStringList messages;
    written << title.GerarPDF({}, QStringLiteral("A"), messages);
  }
  if (!a.fichaDir.isEmpty()) {
    const QString png =
        QDir(a.fichaDir).filePath(QStringLiteral("ficha-%1.png").arg(qulonglong(index)));
    SavePicture(title.ImagemFichaCompensacao(), png);
    written << png;
  }
  return written;
}
