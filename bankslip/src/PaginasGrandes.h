#pragma once

// Memory in large pages (2 MB) where the system gives them to memory advised so: on a virtual
// machine each small page first touched costs a trap, and a large file or a return's titles
// touch tens of thousands of them.

#include <cstddef>

namespace bankslip {

inline constexpr size_t kPaginaGrande = size_t(2) << 20;

// Whether new memory advised so comes in large pages (the system's setting).
bool PaginasGrandes();
// `tamanho` bytes (a multiple of kPaginaGrande) aligned to a large page, advised to be one;
// null when the system refuses the memory.
void* NovaMemoriaGrande(size_t tamanho);
void LiberarMemoriaGrande(void* p, size_t tamanho);
// Memory kept for later whose contents no longer matter: it stays mapped, and written again it
// costs no trap, but the system may take its pages back (clearing them) when memory runs short.
void DispensarMemoriaGrande(void* p, size_t tamanho);

}  // namespace bankslip
