#pragma once

// A file's bytes read into memory that the library keeps for the next file, instead of mapped:
// on a virtual machine each page first touched through a new mapping costs a trap, while memory
// already touched costs nothing more than the copy. One buffer of at most kGuardado bytes is
// kept (the largest returns are read into memory of their own, freed after them); where no
// kept memory fits and the system gives no large pages for new memory, the file is mapped.

#include "bankslip/MappedFile.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace bankslip {

class FileBytes {
 public:
  // The most the library keeps between files.
  static constexpr size_t kGuardado = size_t(64) << 20;

  // Raises Exception naming the file when it cannot be opened or read.
  explicit FileBytes(const QString& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  const char* data() const { return m_mapa ? m_mapa->data() : m_data; }
  size_t size() const { return m_mapa ? m_mapa->size() : m_size; }

  struct Memoria;

 private:
  // The memory goes back to be kept, or is freed when another is kept already.
  void Devolver();

  std::optional<MappedFile> m_mapa;
  Memoria* m_memoria = nullptr;
  const char* m_data = nullptr;
  size_t m_size = 0;
};

}  // namespace bankslip
