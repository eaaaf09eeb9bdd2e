#include "testsupport/FullDisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

FullDisk::FullDisk(int kilobytes) {
  QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/disco-cheio-XXXXXX";
  if (!::mkdtemp(folder.data())) return;
  m_path = QFile::decodeName(folder);
  m_mounted = ::geteuid() == 0 &&
              ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                      QByteArray("size=" + QByteArray::number(kilobytes) + 'k').constData()) == 0;
}

FullDisk::~FullDisk() {
  if (m_path.isEmpty()) return;
  const QByteArray folder = QFile::encodeName(m_path);
  if (m_mounted) ::umount2(folder.constData(), MNT_DETACH);
  ::rmdir(folder.constData());
}

void FullDisk::fill(int leftKilobytes) {
  const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("enche"))).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  static const char zeros[4096] = {};
  while (fd >= 0 && (::write(fd, zeros, sizeof zeros) > 0 || errno == EINTR)) {
  }
  // The last pages may take less than a block.
  while (fd >= 0 && (::write(fd, zeros, 1) > 0 || errno == EINTR)) {
  }
  if (fd >= 0 && leftKilobytes > 0) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (::ftruncate(fd, std::max<off_t>(0, size - off_t(leftKilobytes) * 1024)) != 0) {
    }
  }
  if (fd >= 0) ::close(fd);
}

bool FullDisk::makeReadOnly() {
  return m_mounted && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                              MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace testsupport
