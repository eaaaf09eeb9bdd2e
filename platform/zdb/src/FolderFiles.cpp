#include "FolderFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/NativeFileName.h"

namespace zdb::folderFiles {

QByteArray native(const QString& path) {
  return NativeFileName(path);
}

QString shown(const QString& path) {
  return FileNameForDisplay(path);
}

QString absolute(const QString& path) {
  if (path.startsWith(u'/')) return path;
  QByteArray here(PATH_MAX, Qt::Uninitialized);
  if (!::getcwd(here.data(), size_t(here.size()))) return path;
  here.truncate(qsizetype(std::strlen(here.constData())));
  QString folder = FileNameFromNative(here);
  if (!folder.endsWith(u'/')) folder += u'/';
  QString rest = path;
  while (rest.startsWith(QLatin1String("./")))
    rest = rest.mid(2);
  if (rest == QLatin1String(".")) rest.clear();
  while (rest.endsWith(u'/') && rest.size() > 1)
    rest.chop(1);
  return rest.isEmpty() ? folder.chopped(folder.size() > 1 ? 1 : 0) : folder + rest;
}

bool exists(const QString& path) {
  struct stat st {};
  return ::stat(native(path).constData(), &st) == 0;
}

bool isEmptyFolder(const QString& path) {
  DIR* d = ::opendir(native(path).constData());
  if (!d) return errno == ENOENT;
  bool empty = true;
  while (const dirent* e = ::readdir(d)) {
    const QByteArray name(e->d_name);
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(d);
  return empty;
}

bool makeFolders(const QString& path) {
  const QByteArray bytes = native(path);
  for (qsizetype slash = bytes.indexOf('/', 1);; slash = bytes.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? bytes : bytes.left(slash);
    struct stat st {};
    if (::stat(part.constData(), &st) != 0) {
      if (errno != ENOENT || (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST))
        return false;
    } else if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
    if (slash < 0) return true;
  }
}

void removeAll(const QString& path) {
  const auto one = [](const char* name, const struct stat*, int type, FTW*) {
    if (type == FTW_DP)
      ::rmdir(name);
    else
      ::unlink(name);
    return 0;
  };
  const QByteArray bytes = native(path);
  struct stat st {};
  if (::lstat(bytes.constData(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(bytes.constData());
    return;
  }
  ::nftw(bytes.constData(), one, 16, FTW_DEPTH | FTW_PHYS);
}

bool rename(const QString& from, const QString& to) {
  return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool remove(const QString& file) {
  return ::unlink(native(file).constData()) == 0;
}

bool copy(const QString& from, const QString& to) {
  const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = out >= 0;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w;
    }
  }
  ok = ok && ::fsync(out) == 0;
  ::close(in);
  if (out >= 0 && ::close(out) != 0) ok = false;
  if (!ok && out >= 0) ::unlink(native(to).constData());
  return ok;
}

QStringList namesIn(const QString& folder, const QString& prefix) {
  QStringList names;
  DIR* d = ::opendir(native(folder).constData());
  if (!d) return names;
  const QByteArray start = native(prefix);
  while (const dirent* e = ::readdir(d)) {
    const QByteArray name(e->d_name);
    if (name.startsWith(start) && name != "." && name != "..") names << FileNameFromNative(name);
  }
  ::closedir(d);
  return names;
}

QByteArray readAll(const QString& file) {
  const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace zdb::folderFiles
