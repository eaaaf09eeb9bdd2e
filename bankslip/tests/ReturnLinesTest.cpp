#include "bankslip/FileBytes.h"
#include "bankslip/LinhasRetorno.h"
#include "bankslip/MappedFile.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bankslip::tests {
namespace {

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString caminho = QDir(dir.path()).filePath(QStringLiteral("retorno.ret"));
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  return caminho;
}

// A return file gives the lines the class library's list gives for the same file: the same
// line ends, the same code page, a byte-order mark choosing the encoding.
TEST(LinhasRetorno, TheSameLinesAsTheList) {
  const QByteArray casos[] = {
      "",
      "uma",
      "a\r\nb\nc\rd",
      "a\r\r\nb\n\r",
      "\n\n\r\n",
      "fim\r\n",
      "\x80\x81\x9f\xa0\xc7\xff \x8a\r\n\x93"
      "aspas\x94",
      "\xEF\xBB\xBF"
      "A\xC3\x87OUGUE\r\nS\xC3\x83O",
      "\xEF\xBB\xBF"
      "\xE2\x82\xAC 1\r\nJ\xC5\x90ZSEF\r\n\xC5\x91",
      QByteArray("\xFF\xFE"
                 "a\0\r\0\n\0b\0",
                 10),
  };
  QTemporaryDir dir;
  for (const QByteArray& bytes : casos) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    const QString arquivo = WriteFile(dir, bytes);
    TStringList lista;
    lista.LoadFromFile(arquivo);
    const LinhasRetorno linhas = LinhasRetorno::DoArquivo(arquivo);
    ASSERT_EQ(linhas.Count(), lista.Count());
    for (int i = 0; i < lista.Count(); ++i) {
      EXPECT_EQ(linhas[i], lista[i]) << i;
      // Its bytes stand for the line, or else the line is given with them.
      const BytesDaLinha bytes = linhas.Bytes(i);
      EXPECT_EQ(bytes.bytes.size(), lista[i].size()) << i;
      const bool noCodigo = FromCp1252(bytes.bytes) == lista[i];
      EXPECT_EQ(bytes.texto == nullptr, noCodigo) << i;
      if (bytes.texto) {
        EXPECT_EQ(*bytes.texto, lista[i]) << i;
      }
    }
  }
  const LinhasRetorno cp1252 = LinhasRetorno::DoArquivo(WriteFile(dir, "\x80 \x9f\xe3"));
  EXPECT_EQ(cp1252[0], QString::fromUtf8("€ Ÿã"));
}

TEST(LinhasRetorno, OutsideTheFile) {
  QTemporaryDir dir;
  const LinhasRetorno linhas = LinhasRetorno::DoArquivo(WriteFile(dir, "a\nb"));
  EXPECT_THROW(linhas[2], Exception);
  EXPECT_THROW(linhas[-1], Exception);
  EXPECT_THROW(LinhasRetorno::DoArquivo(QDir(dir.path()).filePath(QStringLiteral("nenhum"))),
               Exception);
  const LinhasRetorno lista(TStringList(QStringList{QStringLiteral("x")}));
  EXPECT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista[0], QStringLiteral("x"));
  EXPECT_THROW(lista[1], Exception);
}

// A mapped file reads as its bytes, then as many zeros as the padding asked for, across the
// end of its last page too.
TEST(MappedFile, BytesAndZerosAfter) {
  QTemporaryDir dir;
  for (const qsizetype n : {qsizetype(0), qsizetype(5), qsizetype(4096 - 10), qsizetype(8192)}) {
    QByteArray bytes(n, 'x');
    const MappedFile m(WriteFile(dir, bytes), 64);
    ASSERT_EQ(m.size(), size_t(n));
    EXPECT_EQ(QByteArray(m.data(), n), bytes);
    EXPECT_EQ(QByteArray(m.data() + n, 64), QByteArray(64, '\0')) << n;
  }
  EXPECT_THROW(MappedFile(QDir(dir.path()).filePath(QStringLiteral("nenhum"))), Exception);
  EXPECT_THROW(MappedFile(dir.path()), Exception);
}

// Files read one after another into the memory kept between them give each its own bytes, also
// a shorter one after a longer one and one read while another is still held.
TEST(FileBytes, EachFileItsOwn) {
  QTemporaryDir dir;
  const auto caminho = [&](const char* nome, const QByteArray& bytes) {
    const QString c = QDir(dir.path()).filePath(QLatin1String(nome));
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return c;
  };
  const QByteArray longo(3 << 20, 'L'), curto("curto"), medio(70000, 'M');
  for (const QByteArray* bytes : {&longo, &curto, &medio, &longo}) {
    const FileBytes f(caminho("a", *bytes));
    EXPECT_EQ(QByteArray(f.data(), qsizetype(f.size())), *bytes);
  }
  {
    const FileBytes a(caminho("a", medio));
    const FileBytes b(caminho("b", curto));
    EXPECT_EQ(QByteArray(a.data(), qsizetype(a.size())), medio);
    EXPECT_EQ(QByteArray(b.data(), qsizetype(b.size())), curto);
  }
  EXPECT_EQ(FileBytes(caminho("c", QByteArray())).size(), 0u);
  EXPECT_THROW(FileBytes(QDir(dir.path()).filePath(QStringLiteral("nenhum"))), Exception);
  EXPECT_THROW(FileBytes(dir.path()), Exception);
}

}  // namespace
}  // namespace bankslip::tests
