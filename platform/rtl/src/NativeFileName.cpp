#include "rtl/NativeFileName.h"

#include <QDir>
#include <QUtf8StringView>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(QChar c) {
  return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0.
qsizetype sequenceAt(const QByteArray& bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
  const qsizetype left = bytes.size() - at;
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && isContinuation(byte(1)) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !isContinuation(byte(1)) || !isContinuation(byte(2))) return 0;
    if (b0 == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (b0 == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !isContinuation(byte(1)) || !isContinuation(byte(2)) ||
        !isContinuation(byte(3)))
      return 0;
    if (b0 == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

QString FileNameFromNative(const QByteArray& bytes) {
  if (QUtf8StringView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
  QString name;
  name.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    const qsizetype n = sequenceAt(bytes, at);
    if (n == 0) {
      name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
      ++at;
      continue;
    }
    name += QString::fromUtf8(bytes.constData() + at, n);
    at += n;
  }
  return name;
}

QByteArray NativeFileName(const QString& fileName) {
  QByteArray bytes;
  bytes.reserve(fileName.size());
  qsizetype from = 0;
  for (qsizetype i = 0; i < fileName.size(); ++i) {
    // A low surrogate after a high one is half of a character, not an escaped byte.
    if (!isEscape(fileName[i]) || (i > 0 && fileName[i - 1].isHighSurrogate())) continue;
    bytes += QStringView(fileName).mid(from, i - from).toUtf8();
    bytes += char(fileName[i].unicode() - 0xDC00);
    from = i + 1;
  }
  bytes += QStringView(fileName).mid(from).toUtf8();
  return bytes;
}

QString FileNameForDisplay(const QString& fileName) {
  QString shown;
  shown.reserve(fileName.size());
  for (qsizetype i = 0; i < fileName.size(); ++i) {
    if (isEscape(fileName[i]) && !(i > 0 && fileName[i - 1].isHighSurrogate()))
      shown += QStringLiteral("\\x%1").arg(fileName[i].unicode() - 0xDC00, 2, 16, QLatin1Char('0'));
    else
      shown += fileName[i];
  }
  return shown;
}

QString AbsoluteFileName(const QString& fileName) {
  if (fileName.startsWith(u'/')) return QDir::cleanPath(fileName);
  QByteArray here(4096, Qt::Uninitialized);
  while (!::getcwd(here.data(), size_t(here.size()))) {
    if (errno != ERANGE) return QDir::cleanPath(fileName);  // no current folder to name
    here.resize(here.size() * 2);
  }
  here.truncate(qsizetype(std::strlen(here.constData())));
  return QDir::cleanPath(FileNameFromNative(here) + u'/' + fileName);
}

QString FolderOfFile(const QString& fileName) {
  const QString absolute = AbsoluteFileName(fileName);
  const qsizetype slash = absolute.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

NativeFileKind KindOfNativeFile(const QString& fileName) {
  struct stat st {};
  if (fileName.isEmpty() || ::stat(NativeFileName(fileName).constData(), &st) != 0)
    return NativeFileKind::Missing;
  if (S_ISDIR(st.st_mode)) return NativeFileKind::Folder;
  return S_ISREG(st.st_mode) ? NativeFileKind::Ordinary : NativeFileKind::Other;
}

bool MakeNativeFolders(const QString& folder) {
  const QByteArray path = NativeFileName(folder);
  // Each folder from the top down, the whole path last.
  for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
    const QByteArray part = end < 0 ? path : path.left(end);
    struct stat st {};
    if (!part.isEmpty() && ::stat(part.constData(), &st) != 0 &&
        (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST))
      return false;
    if (end < 0) break;
  }
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}
