#include <gtest/gtest.h>

#include "../src/StagedFile.h"

#include "rtl/Exceptions.h"
#include "rtl/NativeFileName.h"
#include "rtl/OutputFile.h"
#include "testsupport/FileBytes.h"
#include "testsupport/FullDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message;
  }
  return {};
}

mode_t kindOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The names in a folder, as the system keeps them.
QList<QByteArray> namesIn(const QString& folder) {
  QList<QByteArray> names;
  DIR* d = ::opendir(QFile::encodeName(folder).constData());
  while (const dirent* e = d ? ::readdir(d) : nullptr)
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names << QByteArray(e->d_name);
  if (d) ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Files of this process may not grow past `bytes` while it lives: the system refuses the write
// that would, as a full disk does, and at the same place in the writer.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    const rlimit limit{bytes, m_previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_previous{};
  void (*m_handler)(int) = nullptr;
};

// Each output of the table over `path`, which holds "anterior", while writes fail: refused with
// `reason`, and the file keeps every byte, nothing left beside it. A small output, whose bytes
// wait in a buffer until the commit, as much as a large one.
void expectWritesRefused(const QString& path, const QString& reason) {
  const struct {
    const char* name;
    qsizetype size;
    bool inPieces;  // through device() and commit(), as the streaming writers do
  } cases[] = {
      {"a small output", 3000, false},
      {"a small output in pieces", 3000, true},
      {"a large output", 3 * 1024 * 1024, false},
      {"a large output in pieces", 3 * 1024 * 1024, true},
  };
  const QString folder = QFileInfo(path).path();
  const QList<QByteArray> before = namesIn(folder);
  for (const auto& c : cases) {
    const QByteArray bytes(c.size, 'x');
    const QString message = messageOf([&] {
      if (!c.inPieces) return OutputFile::write(path, bytes);
      OutputFile file(path);
      for (qsizetype at = 0; at < bytes.size(); at += 100)
        file.device().write(bytes.mid(at, 100));
      file.commit();
    });
    EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + path + "\": " + reason + ".")
        << c.name;
    EXPECT_EQ(testsupport::fileBytes(path), "anterior") << c.name;
    EXPECT_EQ(namesIn(folder), before) << c.name << ": left behind";
  }
}

TEST(OutputFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("remessa.txt");
  OutputFile::write(path, "anterior");
  const FileSizeLimit limit(1024);
  expectWritesRefused(path, "o arquivo passa do tamanho que o sistema permite");
}

TEST(OutputFile, AFullDiskKeepsTheOldFileAndSaysSo) {
  testsupport::FullDisk disk;
  if (!disk.available()) GTEST_SKIP() << "a full disk needs root to mount a tmpfs";
  const QString path = disk.filePath("remessa.txt");
  OutputFile::write(path, "anterior");
  disk.fill();
  expectWritesRefused(path, "o disco está cheio");
}

// Killed while it writes, an output leaves the old file as it was and nothing beside it: what
// it stages has no name until it is whole.
TEST(OutputFile, AKilledWriteLeavesNothingBesideTheTarget) {
  // A tmpfs has files of no name on every kernel; the temporary folder's file system may not.
  const testsupport::FullDisk disk(4096);
  const QTemporaryDir tmp;
  const QString folder = disk.available() ? disk.path() : tmp.path();
  const int probe = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system has no files of no name: the named one stays";
  ::close(probe);
  const QString path = folder + "/out.rem";
  OutputFile::write(path, "anterior");
  const QList<QByteArray> before = namesIn(folder);
  for (const qsizetype written : {qsizetype(0), qsizetype(10), qsizetype(1) << 20}) {
    SCOPED_TRACE(written);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile file(path);
      file.device().write(QByteArray(written, 'x'));
      const char done = 1;
      (void)!::write(ready[1], &done, 1);
      for (;;)
        ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    EXPECT_EQ(::read(ready[0], &done, 1), 1) << "the writer did not get that far";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(namesIn(folder), before) << "left behind";
    EXPECT_EQ(testsupport::fileBytes(path), "anterior");
  }
}

// A loop of links names no file: replacing it with one would lose the links as they were given.
TEST(OutputFile, ALoopOfLinksIsRefusedAndLeftAsItIs) {
  QTemporaryDir dir;
  const QByteArray l1 = QFile::encodeName(dir.filePath("l1"));
  const QByteArray l2 = QFile::encodeName(dir.filePath("l2"));
  ASSERT_EQ(::symlink(l2.constData(), l1.constData()), 0);
  ASSERT_EQ(::symlink("l1", l2.constData()), 0);
  for (const QString& name : {dir.filePath("l1"), dir.filePath("l2")}) {
    EXPECT_EQ(
        messageOf([&] { OutputFile::write(name, "remessa"); }),
        "Não foi possível gravar o arquivo \"" + name + "\": há um laço de links simbólicos.");
    EXPECT_EQ(kindOf(name), mode_t(S_IFLNK)) << name.toStdString();
  }
  char target[64] = {};
  EXPECT_EQ(::readlink(l2.constData(), target, sizeof target - 1), 2);
  EXPECT_STREQ(target, "l1");
  EXPECT_EQ(namesIn(dir.path()), (QList<QByteArray>{"l1", "l2"}));
}

// Created only, an output takes its name only if nothing has it when it is put there: a file or
// a link that has it, before the output is made or taken while it is written (another run that
// chose the same name), stays as it was, the output says so, and nothing of it is left beside
// them. A free name gets the output whole.
TEST(OutputFile, ACreatedOnlyOutputLeavesANameTakenAsItIs) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tit1.pdf");
  const QByteArray native = QFile::encodeName(path);
  const auto aFile = [&] { OutputFile::write(path, "anterior"); };
  const auto aLink = [&] { ASSERT_EQ(::symlink("nenhum.pdf", native.constData()), 0); };
  const struct {
    const char* name;
    std::function<void()> take;
    bool before;  // the name is taken before the output is made, else while it is written
    mode_t kind;
  } cases[] = {
      {"a file", aFile, true, S_IFREG},
      {"a file taken meanwhile", aFile, false, S_IFREG},
      {"a link to no file taken meanwhile", aLink, false, S_IFLNK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(native.constData());
    if (c.before) c.take();
    QString message;
    try {
      OutputFile out(path, OutputFile::Mode::CreateOnly);
      out.device().write("novo");
      if (!c.before) c.take();
      out.commit();
    } catch (const EFileExists& e) {
      message = e.Message;
    }
    EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + path +
                           "\": já existe um arquivo com esse nome.");
    EXPECT_EQ(kindOf(path), c.kind);
    if (c.kind == S_IFREG) {
      EXPECT_EQ(testsupport::fileBytes(path), "anterior");
    }
    EXPECT_EQ(namesIn(dir.path()), QList<QByteArray>{"Tit1.pdf"}) << "left behind";
  }
  ::unlink(native.constData());
  OutputFile::write(path, "novo", OutputFile::Mode::CreateOnly);
  EXPECT_EQ(testsupport::fileBytes(path), "novo");
  EXPECT_EQ(namesIn(dir.path()), QList<QByteArray>{"Tit1.pdf"});
}

// Where the file system has no files without a name, the staging file is a named one: created
// only, it is put at a free name whole, and at a name taken while it was written it is removed
// and the file that took the name stays.
TEST(OutputFile, ACreatedOnlyOutputStagedUnderANameLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tit1.pdf");
  const QByteArray native = QFile::encodeName(path);
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "taken meanwhile" : "free");
    ::unlink(native.constData());
    {
      StagedFile file(native, OutputFile::Mode::CreateOnly, StagedFile::Staging::Named);
      ASSERT_TRUE(file.create()) << file.error();
      file.write("novo");
      EXPECT_EQ(namesIn(dir.path()).size(), 1) << "not staged under a name";
      if (taken) OutputFile::write(path, "anterior");
      EXPECT_EQ(file.commit(), !taken);
      EXPECT_EQ(file.error(), taken ? EEXIST : 0);
    }
    EXPECT_EQ(testsupport::fileBytes(path), taken ? "anterior" : "novo");
    EXPECT_EQ(namesIn(dir.path()), QList<QByteArray>{"Tit1.pdf"}) << "left behind";
  }
}

// A name is bytes: one that is no UTF-8 (from an old Windows share) comes back from its name to
// the same bytes, and the file is written under them; a name that lost its bytes to U+FFFD is
// refused, never written as another file.
TEST(OutputFile, ANameIsWrittenAsTheBytesGiven) {
  const QByteArray names[] = {
      "remessa.txt",
      "a\xff"
      "b.rem",
      "binpdf\xe9",
      "a\xc3",
      "\xed\xa0\x80",
      "\xc0\xaf",
      "\xf4\x90\x80\x80",
      "\xf0\x9f\x98\x80\xff",
      "a\xef\xbf\xbd"
      "b",
  };
  for (const QByteArray& native : names)
    EXPECT_EQ(NativeFileName(FileNameFromNative(native)), native) << native.toHex().constData();
  EXPECT_EQ(FileNameForDisplay(FileNameFromNative("a\xff"
                                                  "b.rem")),
            "a\\xffb.rem");

  QTemporaryDir dir;
  const QString name = FileNameFromNative(QFile::encodeName(dir.path()) +
                                          "/a\xff"
                                          "b.rem");
  OutputFile::write(name, "remessa");
  EXPECT_EQ(namesIn(dir.path()), QList<QByteArray>{"a\xff"
                                                   "b.rem"});
  const QString lost = dir.filePath(QStringLiteral("a\uFFFDb.rem"));
  EXPECT_EQ(messageOf([&] { OutputFile::write(lost, "remessa"); }),
            "Não foi possível gravar o arquivo \"" + lost +
                "\": o nome tem um caractere que não pôde ser lido (\uFFFD); dê outro nome ao "
                "arquivo ou à pasta.");
  EXPECT_EQ(namesIn(dir.path()), QList<QByteArray>{"a\xff"
                                                   "b.rem"});
  ::unlink(NativeFileName(name).constData());  // QTemporaryDir reads names as Qt does
}

// A socket's listener gets the output over a connection; the socket stays where it was.
TEST(OutputFile, WritesASocketThroughAConnection) {
  QTemporaryDir dir;
  const QString path = dir.filePath("spool.sock");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, QFile::encodeName(path).constData());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  QByteArray received;
  std::thread reader([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
      received.append(chunk, n);
    ::close(fd);
  });
  const QByteArray bytes = QByteArray("\x1b@linha\r\n").repeated(5000);
  OutputFile::write(path, bytes);
  reader.join();
  ::close(listener);
  EXPECT_EQ(received, bytes);
  EXPECT_EQ(kindOf(path), mode_t(S_IFSOCK));
}

// A reader that stops half-way is told to the user; the process is not killed by the pipe.
TEST(OutputFile, APipeWhoseReaderLeavesFailsWithoutEndingTheProgram) {
  QTemporaryDir dir;
  const QString path = dir.filePath("fila");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  std::thread reader([&] {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    char one;
    (void)!::read(fd, &one, 1);
    ::close(fd);
  });
  const QString message =
      messageOf([&] { OutputFile::write(path, QByteArray(8 * 1024 * 1024, 'x')); });
  reader.join();
  EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + path +
                         "\": o programa que lia o pipe deixou de ler.");
  EXPECT_EQ(kindOf(path), mode_t(S_IFIFO));
}

// Nothing reaches a pipe until the output is complete: one given up sends nothing at all.
TEST(OutputFile, APipeGetsNothingOfAnOutputGivenUp) {
  QTemporaryDir dir;
  const QString path = dir.filePath("fila");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  QByteArray received;
  std::thread reader([&] {
    QFile fifo(path);
    if (fifo.open(QIODevice::ReadOnly)) received = fifo.readAll();
  });
  {
    OutputFile half(path);
    half.device().write("meia pagina");
  }  // given up: not committed
  OutputFile whole(path);
  whole.device().write("descartado");
  whole.discard();
  whole.device().write("inteiro");
  whole.commit();
  reader.join();
  EXPECT_EQ(received, QByteArray("inteiro"));
}

}  // namespace
