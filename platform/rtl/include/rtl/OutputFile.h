#pragma once

#include "rtl/Exceptions.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QBuffer;
class QIODevice;
class StagedFile;

// A file written for the user: the one way every output writes one.
// - An ordinary file, or a missing one, is written into a file of no name in the target's folder
//   (a named one beside it where the file system has none) and put in its place once whole and
//   synced to disk: a reader never sees half a file, a failure (a full disk on the last byte
//   too) leaves the old one as it was, and a run killed while it writes leaves nothing behind. A
//   symbolic link is followed: the link stays, the file it names is replaced; a loop of links is
//   refused and left as it is.
// - The name is the bytes NativeFileName gives, a name that is no UTF-8 included; one with
//   U+FFFD (a byte Qt could not read, lost) is refused rather than written as another file.
// - A character device, a named pipe or a socket (a printer port, a spooler's pipe) cannot be
//   replaced: it is written itself, never truncated, with the whole output in one go when it is
//   complete, so a failure half-way sends nothing to the printer.
// - A folder or any other kind of file is refused when the output is made, naming what it is.
// - Created only (CreateOnly), the output takes the name only if nothing has it when it is put
//   there, whole: the name of a file, a link or anything else raises EFileExists and is left
//   as it is, and so does one that another program took while this one wrote. For outputs that
//   pick their own free name (a slip's PDF), which two programs may pick at once.
// Every failure raises "Não foi possível gravar o arquivo "X": motivo.".
class OutputFile {
 public:
  enum class Mode { Replace, CreateOnly };

  explicit OutputFile(const QString& fileName, Mode mode = Mode::Replace);
  ~OutputFile();  // not committed: the target is left as it was
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the output is written, opened on the first call.
  QIODevice& device();
  // Forgets what was written so far; the target is untouched.
  void discard();
  // The output becomes the target's content.
  void commit();
  // The write failure, with the reason the target gives.
  [[noreturn]] void fail() const;

  const QString& fileName() const { return m_fileName; }

  // `bytes` as the whole content of `fileName`.
  static void write(const QString& fileName, const QByteArray& bytes, Mode mode = Mode::Replace);

 private:
  enum class Kind { Ordinary, Device, Pipe, Socket };

  QString m_fileName;
  Mode m_mode;
  Kind m_kind = Kind::Ordinary;
  std::unique_ptr<StagedFile> m_file;  // an ordinary file
  QByteArray m_bytes;                  // the output for a device, pipe or socket
  std::unique_ptr<QBuffer> m_buffer;
  int m_error = 0;  // errno of the write that failed
};

// A created-only output's name that something already has: "... já existe um arquivo com esse
// nome.". The caller may take another name.
class EFileExists : public Exception {
 public:
  explicit EFileExists(const QString& fileName);
  QString ClassName() const override { return QStringLiteral("EFileExists"); }
};

// Whether both paths name one existing ordinary file, whatever the names (links, "..").
bool IsSameOrdinaryFile(const QString& a, const QString& b);
