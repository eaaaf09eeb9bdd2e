#include "bankslip/FileBytes.h"

#include "PaginasGrandes.h"
#include "rtl/NativeFileName.h"

#include <sanitizer/asan_interface.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace bankslip {

struct FileBytes::Memoria {
  char* base;
  size_t capacidade;
};

namespace {

FileBytes::Memoria* Nova(size_t tamanho) {
  const size_t capacidade = (tamanho + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
  void* base = NovaMemoriaGrande(capacidade);
  if (!base) return nullptr;
  return new FileBytes::Memoria{static_cast<char*>(base), capacidade};
}

void Liberar(FileBytes::Memoria* m) {
  if (!m) return;
  LiberarMemoriaGrande(m->base, m->capacidade);
  delete m;
}

// The memory kept between files, taken by one reader at a time; freed when the library
// unloads, so a host that loads it again does not lose it.
struct Guardada : std::atomic<FileBytes::Memoria*> {
  ~Guardada() { Liberar(exchange(nullptr)); }
} g_guardada;

struct Descritor {
  ~Descritor() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

}  // namespace

FileBytes::FileBytes(const QString& path) {
  Descritor d{::open(NativeFileName(path).constData(), O_RDONLY | O_CLOEXEC)};
  if (d.fd < 0) ArquivoInacessivel(path, errno);
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) ArquivoInacessivel(path, errno);
  if (!S_ISREG(st.st_mode)) ArquivoInacessivel(path, EINVAL);
  const size_t tamanho = size_t(st.st_size);
  if (tamanho == 0) return;

  // A file larger than what is kept leaves the kept memory to the next one.
  Memoria* m =
      tamanho <= kGuardado ? g_guardada.exchange(nullptr, std::memory_order_acquire) : nullptr;
  if (!m || m->capacidade < tamanho) {
    Liberar(m);
    m = PaginasGrandes() ? Nova(tamanho) : nullptr;
    if (!m) {
      m_mapa.emplace(path);
      return;
    }
  }
  m_memoria = m;
  size_t lidos = 0;
  while (lidos < tamanho) {
    const ssize_t n = ::read(d.fd, m->base + lidos, tamanho - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int erro = errno;
      Devolver();
      ArquivoInacessivel(path, erro);
    }
    if (n == 0) break;  // cut short since it was measured: what it holds now
    lidos += size_t(n);
  }
  m_data = m->base;
  m_size = lidos;
  // Past the file's bytes, for the address checker as for a mapping's end.
  ASAN_POISON_MEMORY_REGION(m->base + lidos, m->capacidade - lidos);
}

FileBytes::~FileBytes() {
  Devolver();
}

void FileBytes::Devolver() {
  Memoria* m = std::exchange(m_memoria, nullptr);
  if (!m) return;
  ASAN_UNPOISON_MEMORY_REGION(m->base, m->capacidade);
  if (m->capacidade > kGuardado) return Liberar(m);
  // Before it is offered: the next reader's bytes must not be the ones the system may clear.
  DispensarMemoriaGrande(m->base, m->capacidade);
  Memoria* vazia = nullptr;
  if (!g_guardada.compare_exchange_strong(vazia, m, std::memory_order_release)) Liberar(m);
}

}  // namespace bankslip
