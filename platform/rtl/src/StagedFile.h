#pragma once

#include "rtl/OutputFile.h"

#include <QByteArray>
#include <QIODevice>

// An ordinary file's new content, written into a file of its own in the target's folder and put
// in its place only when every byte is on disk. The file has no name while it is written
// (O_TMPFILE, linked when whole), so a run killed meanwhile leaves nothing; where the file system
// has no such files, it is a named one beside the target. Every system call is checked and its
// errno kept: a disk that fills on the last write must never leave an empty file in the
// target's place.
// Created only, it is put at the target only if no file has that name then: a file that took
// it meanwhile is kept, and the commit fails with EEXIST.
class StagedFile final : public QIODevice {
 public:
  // How the staging file is made: Unnamed where the file system can, Named always (for the
  // tests of the file systems that cannot).
  enum class Staging { Unnamed, Named };

  // `target` is the native path of the file to replace, its links already followed.
  explicit StagedFile(QByteArray target, OutputFile::Mode mode = OutputFile::Mode::Replace,
                      Staging staging = Staging::Unnamed);
  ~StagedFile() override;  // not committed: the staging file goes, the target stays
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Makes the staging file and opens the device; false with error() set when it cannot.
  bool create();
  // Writes what is buffered, syncs, closes and renames over the target (onto no file, created
  // only); false with error().
  bool commit();
  // The errno of the first call that failed, 0 if none did.
  int error() const { return m_error; }

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool writeAll(const char* at, qint64 size);
  bool writeBuffered();
  bool failed(int error);
  void removeStaged();
  QByteArray stagingName() const;
  bool linkUnnamed();
  bool renameNamed();

  QByteArray m_target;
  OutputFile::Mode m_mode;
  Staging m_staging;
  QByteArray m_staged;  // the staging file's name, empty while it has none
  QByteArray m_buffer;
  int m_fd = -1;
  int m_error = 0;
  bool m_replaces = false;  // an ordinary file had the target's name when the output began
};
