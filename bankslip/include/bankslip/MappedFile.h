#pragma once

// A file's bytes mapped read-only instead of copied into new memory: a large file costs
// neither the copy nor the clearing of the pages it would be copied to. `padding` zero bytes
// are readable after its end, for parsers that read ahead in blocks.

#include <QString>

#include <cstddef>

namespace bankslip {

class MappedFile {
 public:
  // Raises Exception naming the file when it cannot be opened or mapped.
  MappedFile(const QString& path, size_t padding = 0);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data() const { return m_data; }
  size_t size() const { return m_size; }

 private:
  void Release();

  const char* m_data = nullptr;
  size_t m_size = 0;
  size_t m_mapped = 0;  // bytes of the mapping, 0 when there is none
};

// What a file that cannot be opened, read or mapped raises: Exception naming the file, with the
// system's reason for `erro` (an errno value).
[[noreturn]] void ArquivoInacessivel(const QString& path, int erro);

}  // namespace bankslip
