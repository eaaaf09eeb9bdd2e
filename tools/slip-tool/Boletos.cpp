#include "Boletos.h"

#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"

#include <QDir>
#include <QImage>

#include <cstring>

bool PedeBoletos(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--ficha") == 0) return true;
  return false;
}

void PrepararBoletos(const Argumentos& a) {
  for (const QString& pasta : {a.pastaPdf, a.pastaFicha})
    if (!pasta.isEmpty() && !QDir().mkpath(pasta))
      throw Exception(QStringLiteral("não foi possível criar a pasta %1").arg(pasta));
  bankslip::forms::InstalarSaidaBoleto();
}

QStringList GravarBoletos(TfvlTitulo& titulo, size_t indice, const Argumentos& a) {
  QStringList gravados;
  if (!a.pastaPdf.isEmpty()) {
    // GerarPDF writes into the temporary folder: the folder asked for stands in for it.
    qputenv("TMPDIR", QDir(a.pastaPdf).absolutePath().toLocal8Bit());
    TStringList mensagem;
    gravados << titulo.GerarPDF({}, QStringLiteral("A"), mensagem);
  }
  if (!a.pastaFicha.isEmpty()) {
    const QString png =
        QDir(a.pastaFicha).filePath(QStringLiteral("ficha-%1.png").arg(qulonglong(indice)));
    if (!titulo.ImagemFichaCompensacao().save(png))
      throw Exception(QStringLiteral("não foi possível gravar %1").arg(png));
    gravados << png;
  }
  return gravados;
}
