#include "bankslip/MappedFile.h"

#include "rtl/Exceptions.h"
#include "rtl/NativeFileName.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace bankslip {

namespace {

// An empty file still has readable padding.
const char kVazio[64] = {};

}  // namespace

void ArquivoInacessivel(const QString& path, int erro) {
  throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                      .arg(path, QString::fromLocal8Bit(strerror(erro))));
}

MappedFile::MappedFile(const QString& path, size_t padding) {
  const int fd = ::open(NativeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ArquivoInacessivel(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Not a regular file: no reason of the system's, whatever errno held before.
    const int erro = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    ArquivoInacessivel(path, erro);
  }
  m_size = size_t(st.st_size);
  if (m_size == 0 && padding <= sizeof kVazio) {
    ::close(fd);
    m_data = kVazio;
    return;
  }
  // Anonymous zero pages for the whole length and its padding, the file mapped over their
  // start: the bytes after its end read as zeros, never past a mapping.
  const size_t pagina = size_t(::sysconf(_SC_PAGESIZE));
  m_mapped = (m_size + padding + pagina - 1) / pagina * pagina;
  void* base = ::mmap(nullptr, m_mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) {
    const int erro = errno;
    m_mapped = 0;
    ::close(fd);
    ArquivoInacessivel(path, erro);
  }
  if (m_size > 0 && ::mmap(base, m_size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd,
                           0) == MAP_FAILED) {
    const int erro = errno;
    ::munmap(base, m_mapped);
    m_mapped = 0;
    ::close(fd);
    ArquivoInacessivel(path, erro);
  }
  ::close(fd);
  m_data = static_cast<const char*>(base);
}

MappedFile::~MappedFile() {
  Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_mapped = std::exchange(other.m_mapped, 0);
  }
  return *this;
}

void MappedFile::Release() {
  if (m_mapped) ::munmap(const_cast<char*>(m_data), m_mapped);
  m_data = nullptr;
  m_mapped = 0;
}

}  // namespace bankslip
