#include "WriteSlips.h"

#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"
#include "rtl/OutputFile.h"

#include <QDir>
#include <QImage>

#include <cstring>

bool WantsSlips(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--ficha") == 0) return true;
  return false;
}

void PrepareSlips(const Arguments& a) {
  for (const QString& dir : {a.pdfDir, a.fichaDir})
    if (!dir.isEmpty() && !QDir().mkpath(dir))
      throw Exception(QStringLiteral("não foi possível criar a pasta %1").arg(dir));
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
    qputenv("TMPDIR", QDir(a.pdfDir).absolutePath().toLocal8Bit());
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
