// Qt's own texts (its file dialog's columns and places, the standard buttons, a message box's
// "Mostrar detalhes...") in the session's language, from the translations Qt installs.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <iterator>
#include <memory>

#include "vcl/Translation.h"

namespace vcl {

namespace {
// Qt's catalogue for each language, in the languages' order; English is Qt's own.
const char* const kQtCatalogues[] = {"qtbase_pt_BR", "qtbase_es", nullptr};
}  // namespace

bool loadQtTranslations(int language) {
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (language < 1 || language > int(std::size(kQtCatalogues))) return false;
  const char* catalogue = kQtCatalogues[language - 1];
  if (!catalogue) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QString::fromLatin1(catalogue),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  installed = translator.release();
  QCoreApplication::installTranslator(installed);
  return true;
}

}  // namespace vcl
