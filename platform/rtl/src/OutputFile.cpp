#include "rtl/OutputFile.h"

#include "StagedFile.h"
#include "rtl/FailureReason.h"
#include "rtl/NativeFileName.h"

#include <QBuffer>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& fileName) {
  return NativeFileName(fileName);
}

// The file a chain of links ends at, existing or not: the links stay, the file they name is
// replaced. False (errno ELOOP) past as many links as the system follows.
bool followLinks(QByteArray& path) {
  for (int links = 0; links <= 40; ++links) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
    if (n < 0) return true;  // the write tells what is wrong
    target.truncate(n);
    if (!target.startsWith('/')) target.prepend(path.left(path.lastIndexOf('/') + 1));
    path = target;
  }
  errno = ELOOP;
  return false;
}

// What a direct write's errno means to the user; `what` names the target ("o dispositivo").
QString directReason(int error, const QString& what) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return QStringLiteral("sem permissão para gravar n%1").arg(what);
    case ENXIO:
    case ENODEV:
      return what == QLatin1String("o pipe") ? QStringLiteral("nenhum programa está lendo o pipe")
                                             : QStringLiteral("%1 não está disponível").arg(what);
    case ECONNREFUSED:
    case ENOENT:
      return QStringLiteral("nenhum programa atende %1").arg(what);
    case EPIPE:
    case ECONNRESET:
      return QStringLiteral("o programa que lia %1 deixou de ler").arg(what);
    case EBUSY:
      return QStringLiteral("%1 está ocupado").arg(what);
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("%1 está cheio").arg(what);
    case EIO:
      return QStringLiteral("a gravação n%1 falhou").arg(what);
    default:
      return failureReason(error);
  }
}

// A reader that goes away must not end the process: SIGPIPE is held while writing, and one the
// write raised is taken away before it is let through.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    m_pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!m_pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{};
      sigtimedwait(&m_pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t m_pipe;
  sigset_t m_previous;
  bool m_pendingBefore = false;
};

int connectSocket(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(path.size()) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Opens a device or pipe for writing as it is: no truncation, no controlling terminal, no wait
// for a line's carrier. A pipe nobody reads fails after a moment (its reader may be starting
// just now) rather than holding the program until someone reads it.
int openDirect(const QByteArray& path, bool pipe) {
  int fd = -1;
  for (int tries = 0; tries < 40; ++tries) {
    fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || !pipe) break;
    ::usleep(50 * 1000);
  }
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// The whole buffer, or the errno that stopped it.
int writeAll(int fd, const QByteArray& bytes, bool socket) {
  const SigpipeHeld held;
  const char* at = bytes.constData();
  size_t left = size_t(bytes.size());
  while (left > 0) {
    const ssize_t n = socket ? ::send(fd, at, left, MSG_NOSIGNAL) : ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    at += n;
    left -= size_t(n);
  }
  return 0;
}

}  // namespace

EFileExists::EFileExists(const QString& fileName)
    : Exception(writeFailureMessage(fileName, failureReason(EEXIST))) {}

OutputFile::OutputFile(const QString& fileName, Mode mode) : m_fileName(fileName), m_mode(mode) {
  // What Qt puts for a byte of a name it could not read: written, it would be another file.
  if (fileName.contains(QChar::ReplacementCharacter))
    throwWriteFailure(fileName, QStringLiteral("o nome tem um caractere que não pôde ser lido "
                                               "(\uFFFD); dê outro nome ao arquivo ou à pasta"));
  struct stat st {};
  // A folder is refused as such, whatever the mode: no other name would be asked for it.
  const bool taken =
      mode == Mode::CreateOnly && ::lstat(nativePath(fileName).constData(), &st) == 0;
  if (taken && !(::stat(nativePath(fileName).constData(), &st) == 0 && S_ISDIR(st.st_mode)))
    throw EFileExists(fileName);
  if (::stat(nativePath(fileName).constData(), &st) != 0) {
    // Replaced by a file, a loop would be lost as the clerk gave it.
    if (errno == ELOOP) throwWriteFailure(fileName, failureReason(ELOOP));
    return;  // a missing target (or a link to none) is a new ordinary file
  }
  if (S_ISREG(st.st_mode)) return;
  if (S_ISCHR(st.st_mode))
    m_kind = Kind::Device;
  else if (S_ISFIFO(st.st_mode))
    m_kind = Kind::Pipe;
  else if (S_ISSOCK(st.st_mode))
    m_kind = Kind::Socket;
  else if (S_ISDIR(st.st_mode))
    throwWriteFailure(fileName, QStringLiteral("já existe uma pasta com esse nome"));
  else if (S_ISBLK(st.st_mode))
    throwWriteFailure(fileName,
                      QStringLiteral("o caminho é um dispositivo de blocos (um disco), não um "
                                     "arquivo"));
  else
    throwWriteFailure(fileName, QStringLiteral("o caminho não é um arquivo comum"));
}

OutputFile::~OutputFile() = default;

QIODevice& OutputFile::device() {
  if (m_kind != Kind::Ordinary) {
    if (!m_buffer) {
      m_buffer = std::make_unique<QBuffer>(&m_bytes);
      m_buffer->open(QIODevice::WriteOnly);
    }
    return *m_buffer;
  }
  if (!m_file) {
    QByteArray target = nativePath(m_fileName);
    // Created only, a link that took the name meanwhile is a name taken, not a way elsewhere.
    if (m_mode == Mode::Replace && !followLinks(target)) {
      m_error = errno;
      fail();
    }
    auto file = std::make_unique<StagedFile>(target, m_mode);
    if (!file->create()) {
      m_error = file->error();
      fail();
    }
    m_file = std::move(file);
  }
  return *m_file;
}

void OutputFile::discard() {
  m_file.reset();  // an uncommitted save removes its temporary file
  m_buffer.reset();
  m_bytes.clear();
}

void OutputFile::commit() {
  if (m_kind == Kind::Ordinary) {
    device();  // an empty output is still a file
    if (!m_file->commit()) {
      m_error = m_file->error();
      m_file.reset();
      fail();
    }
    m_file.reset();
    return;
  }
  m_buffer.reset();
  const QByteArray path = nativePath(m_fileName);
  const int fd =
      m_kind == Kind::Socket ? connectSocket(path) : openDirect(path, m_kind == Kind::Pipe);
  if (fd < 0) {
    m_error = errno;
    fail();
  }
  m_error = writeAll(fd, m_bytes, m_kind == Kind::Socket);
  if (::close(fd) != 0 && m_error == 0 && errno != EINTR) m_error = errno;
  if (m_error != 0) fail();
  m_bytes.clear();
}

void OutputFile::fail() const {
  switch (m_kind) {
    case Kind::Ordinary: {
      const int error = m_file && m_file->error() != 0 ? m_file->error() : m_error;
      if (error == EEXIST && m_mode == Mode::CreateOnly) throw EFileExists(m_fileName);
      throwWriteFailure(m_fileName, failureReason(error));
    }
    case Kind::Device:
      throwWriteFailure(m_fileName, directReason(m_error, QStringLiteral("o dispositivo")));
    case Kind::Pipe:
      throwWriteFailure(m_fileName, directReason(m_error, QStringLiteral("o pipe")));
    case Kind::Socket:
      throwWriteFailure(m_fileName, directReason(m_error, QStringLiteral("o socket")));
  }
  throwWriteFailure(m_fileName, directReason(m_error, QStringLiteral("o arquivo")));
}

void OutputFile::write(const QString& fileName, const QByteArray& bytes, Mode mode) {
  OutputFile file(fileName, mode);
  if (file.device().write(bytes) != bytes.size()) file.fail();
  file.commit();
}

bool IsSameOrdinaryFile(const QString& a, const QString& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(nativePath(a).constData(), &sa) == 0 &&
         ::stat(nativePath(b).constData(), &sb) == 0 && S_ISREG(sa.st_mode) &&
         S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
