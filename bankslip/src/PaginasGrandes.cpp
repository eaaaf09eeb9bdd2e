/*
 * Asks the kernel once per process whether advised memory gets large pages, and maps, frees or
 * lazily discards anonymous memory aligned to them. Nothing records a block's size, so the caller
 * must hand back the size it asked for.
 */
#include "PaginasGrandes.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace bankslip {

bool PaginasGrandes() {
  static const bool grandes = [] {
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (!f) return false;
    char linha[128] = {};
    const bool lida = std::fgets(linha, sizeof linha, f) != nullptr;
    std::fclose(f);
    return lida && (std::strstr(linha, "[always]") || std::strstr(linha, "[madvise]"));
  }();
  return grandes;
}

void* NovaMemoriaGrande(size_t tamanho) {
  // Reserved with a large page to spare, then cut to the aligned part.
  const size_t reservado = tamanho + kPaginaGrande;
  void* p = ::mmap(nullptr, reservado, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  char* inicio = static_cast<char*>(p);
  // Rounds up to the next 2 MB boundary: a reservation starting at 3 MB gives a base at 4 MB, and
  // the spare 1 MB at either end is unmapped.
  char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(inicio) + kPaginaGrande - 1) &
                                       ~uintptr_t(kPaginaGrande - 1));
  if (base > inicio) ::munmap(inicio, size_t(base - inicio));
  if (char* fim = base + tamanho; fim < inicio + reservado)
    ::munmap(fim, size_t(inicio + reservado - fim));
  ::madvise(base, tamanho, MADV_HUGEPAGE);
  return base;
}

void LiberarMemoriaGrande(void* p, size_t tamanho) {
  if (p) ::munmap(p, tamanho);
}

void DispensarMemoriaGrande(void* p, size_t tamanho) {
  if (p) ::madvise(p, tamanho, MADV_FREE);
}

}  // namespace bankslip
