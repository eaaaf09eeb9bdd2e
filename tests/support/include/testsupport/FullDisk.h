#pragma once

#include <QString>

namespace testsupport {

// A small file system of the test's own (a tmpfs of `kilobytes` in a new folder), which fill()
// fills to the last byte: every write into it then fails as on a full disk (ENOSPC). Mounting
// needs root, as CI runs; elsewhere it is not available and the test skips.
class FullDisk {
 public:
  explicit FullDisk(int kilobytes = 256);
  ~FullDisk();  // unmounted, its folder removed
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool available() const { return m_mounted; }
  const QString& path() const { return m_path; }
  QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }
  // Takes every byte still free but `leftKilobytes`.
  void fill(int leftKilobytes = 0);
  // Mounted again read-only (EROFS on every write); false when it could not be.
  bool makeReadOnly();

 private:
  QString m_path;
  bool m_mounted = false;
};

}  // namespace testsupport
