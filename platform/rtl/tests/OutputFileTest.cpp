#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/OutputFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
