// Load and unload blocks of the first plug-in. This object is linked last, so its constructor
// runs after the static initialisation of every unit linked into the library, as the main
// block runs after the units' start-up code.
#include <cstdlib>

#include "CarregaUnidades.h"
#include "core/U_Library.h"
#include "vcl/Guard.h"

namespace {

void descarregaNorvex() {
  vcl::exportGuard([] {
    DescarregaBiblioteca();
    DescarregaUnidades();
  });
}

__attribute__((constructor)) void carregaNorvex() {
  vcl::exportGuard([] {
    CarregaUnidades();
    InicializaBiblioteca();
  });
  // Registered after the units made their registries (and the application object), so it runs
  // before their destructors, at dlclose as at exit while the library is still mapped; a
  // destructor function would run after them at exit.
  std::atexit(descarregaNorvex);
}

}  // namespace
