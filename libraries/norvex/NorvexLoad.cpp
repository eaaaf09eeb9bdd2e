// Load and unload blocks of the first plug-in. This object is linked last, so its constructor
// runs after the static initialisation of every unit linked into the library, as the main
// block runs after the units' start-up code.
#include "NorvexUnits.h"
#include "core/U_Library.h"
#include "vcl/Guard.h"

namespace {

__attribute__((constructor)) void carregaNorvex() {
  vcl::exportGuard([] {
    CarregaUnidades();
    InicializaBiblioteca();
  });
}

__attribute__((destructor)) void descarregaNorvex() {
  vcl::exportGuard([] {
    DescarregaBiblioteca();
    DescarregaUnidades();
  });
}

}  // namespace
