#include "StagedFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A few system calls a megabyte, and small enough to stay in the cache.
constexpr qsizetype kBuffer = 64 * 1024;

QByteArray folderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return {};
  return path.left(slash + 1);
}

}  // namespace

StagedFile::StagedFile(QByteArray target, OutputFile::Mode mode, Staging staging)
    : m_target(std::move(target)), m_mode(mode), m_staging(staging) {}

StagedFile::~StagedFile() {
  removeStaged();
}

bool StagedFile::failed(int error) {
  if (m_error == 0) m_error = error;
  return false;
}

void StagedFile::removeStaged() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_staged.isEmpty()) ::unlink(m_staged.constData());
  m_staged.clear();
}

bool StagedFile::create() {
  const QByteArray folder = folderOf(m_target);
  struct stat old {};
  m_replaces = m_mode == OutputFile::Mode::Replace && ::stat(m_target.constData(), &old) == 0 &&
               S_ISREG(old.st_mode);
  // A file of no name in the target's folder: a run killed while it writes leaves nothing
  // beside the target. Where the file system has none, a named one.
  if (m_staging == Staging::Unnamed)
    m_fd =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  else
    errno = EOPNOTSUPP;
  if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return failed(errno);
  if (m_fd < 0) {
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
      const QByteArray name = stagingName();
      // Made as a new file is (0666 less the umask), then given the mode of the file it replaces.
      m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (m_fd >= 0)
        m_staged = name;
      else if (errno != EEXIST)
        return failed(errno);
    }
    if (m_fd < 0) return failed(EEXIST);
  }
  if (m_replaces && ::fchmod(m_fd, old.st_mode & 07777) != 0) {
    failed(errno);
    removeStaged();
    return false;
  }
  m_buffer.reserve(kBuffer);
  return QIODevice::open(QIODevice::WriteOnly);
}

QByteArray StagedFile::stagingName() const {
  const QByteArray folder = folderOf(m_target);
  QByteArray base = m_target.mid(folder.size());
  base.truncate(200);  // the suffix must not make a long name too long
  return folder + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// The file of no name given one: at the target when there is none, else beside it for the
// rename over it (the one moment a kill would leave it named). A file that was there when the
// output began is not tried first: its link would only fail.
bool StagedFile::linkUnnamed() {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
  const auto linkAs = [&](const QByteArray& name) {
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    // Without /proc, a process that may read any file links the descriptor itself.
    return errno == ENOENT && ::access(self.constData(), F_OK) != 0 &&
           ::linkat(m_fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0;
  };
  if (!m_replaces) {
    if (linkAs(m_target)) return true;
    if (errno != EEXIST || m_mode == OutputFile::Mode::CreateOnly) return failed(errno);
  }
  for (int tries = 0; tries < 100; ++tries) {
    const QByteArray name = stagingName();
    if (linkAs(name)) {
      m_staged = name;
      return true;
    }
    if (errno != EEXIST) return failed(errno);
  }
  return failed(EEXIST);
}

qint64 StagedFile::writeData(const char* data, qint64 size) {
  if (m_error != 0 || m_fd < 0) return -1;
  if (m_buffer.size() + size < kBuffer) {
    m_buffer.append(data, size);
    return size;
  }
  // A large piece goes as it is, without a copy.
  if (!writeBuffered() || !writeAll(data, size)) return -1;
  return size;
}

bool StagedFile::writeAll(const char* at, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(m_fd, at, size_t(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    at += n;
    size -= n;
  }
  return true;
}

bool StagedFile::writeBuffered() {
  if (!writeAll(m_buffer.constData(), m_buffer.size())) return false;
  m_buffer.resize(0);  // keeps its memory for the next piece
  return true;
}

bool StagedFile::commit() {
  if (m_fd < 0 || m_error != 0 || !writeBuffered()) return false;
  // A file system that cannot sync (EINVAL) has nothing more to write; any other failure
  // means the bytes may not be on disk.
  if (::fsync(m_fd) != 0 && errno != EINVAL) return failed(errno);
  if (m_staged.isEmpty() && !linkUnnamed()) return false;
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return failed(errno);
  QIODevice::close();
  // Linked at the target itself: nothing to rename.
  if (!m_staged.isEmpty() && !renameNamed()) return false;
  m_staged.clear();
  return true;
}

// The named staging file put at the target: over it, or created only onto no file, in one step
// where the file system can (RENAME_NOREPLACE), else linked there (which fails on a name taken)
// and its staging name removed.
bool StagedFile::renameNamed() {
  if (m_mode == OutputFile::Mode::Replace) {
    if (::rename(m_staged.constData(), m_target.constData()) == 0) return true;
    return failed(errno);
  }
  if (::renameat2(AT_FDCWD, m_staged.constData(), AT_FDCWD, m_target.constData(),
                  RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return failed(errno);
  if (::link(m_staged.constData(), m_target.constData()) != 0) return failed(errno);
  ::unlink(m_staged.constData());
  return true;
}
