#include "bankslip/FileBytes.h"
#include "bankslip/LinhasRetorno.h"
#include "bankslip/MappedFile.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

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

// A return file gives the lines the class library's list gives for the same file, blank ones
// aside: the same line ends, the same code page, a byte-order mark choosing the encoding.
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
    TStringList todas;
    todas.LoadFromFile(arquivo);
    TStringList lista;
    for (const QString& linha : todas.Lines())
      if (!Trim(linha).isEmpty()) lista.Add(linha);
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

// Blank lines and the CRs an editor or a transfer adds pass over; each record keeps the number of
// its line in the file, which messages name.
TEST(LinhasRetorno, BlankLinesAndStrayCarriageReturnsPassOver) {
  const struct {
    QByteArray bytes;
    QStringList linhas;
    QList<int> numeros;
  } casos[] = {
      {"a\r\r\nb\r\r\n", {"a", "b"}, {1, 2}},
      {"a\r\n\r\n   \r\nb\r\n", {"a", "b"}, {1, 4}},
      {"\r\n\ta\nb", {"\ta", "b"}, {2, 3}},
      {"a\rb\r\r\n\r\n", {"a", "b"}, {1, 2}},
      {"\xEF\xBB\xBF"
       "a\r\r\n\r\nb",
       {"a", "b"},
       {1, 3}},
  };
  QTemporaryDir dir;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    const LinhasRetorno linhas = LinhasRetorno::DoArquivo(WriteFile(dir, c.bytes));
    ASSERT_EQ(linhas.Count(), c.linhas.size());
    for (int i = 0; i < linhas.Count(); ++i) {
      EXPECT_EQ(linhas[i], c.linhas[i]);
      EXPECT_EQ(linhas.Numero(i), c.numeros[i]);
      EXPECT_EQ(linhas.Bytes(i).numero, c.numeros[i]);
    }
  }
}

// Without a byte-order mark a file is in the bank's code page, unless it is UTF-8 and only so do
// its lines have a record's length (an editor saved it); UTF-8 that fits neither is refused.
TEST(LinhasRetorno, Utf8WithoutMarkByTheRecordsLength) {
  const QByteArray joao = QByteArray(396, 'x') + "Jo\xC3\xA3o";  // 400 characters, 401 bytes
  const QByteArray cp1252 = QByteArray(397, 'x') + "Jo\xE3o";    // 400 of each
  QTemporaryDir dir;
  const LinhasRetorno utf8 = LinhasRetorno::DoArquivo(WriteFile(dir, "0\r\n" + joao + "\r\n9"));
  ASSERT_EQ(utf8.Count(), 3);
  EXPECT_EQ(utf8[1].size(), 400);
  EXPECT_TRUE(utf8[1].endsWith(QString::fromUtf8("João")));
  const LinhasRetorno latin = LinhasRetorno::DoArquivo(WriteFile(dir, cp1252 + "\r\n"));
  EXPECT_TRUE(latin[0].endsWith(QString::fromUtf8("João")));
  EXPECT_EQ(latin.Bytes(0).texto, nullptr);
  // "Ã£" in the code page is also UTF-8's "ã"; the record's length says which it is.
  const QByteArray ambos = QByteArray(396, 'x') + "Jo\xC3\xA3o";
  const QByteArray ambos400 = QByteArray(395, 'x') + "Jo\xC3\xA3o";
  EXPECT_EQ(LinhasRetorno::DoArquivo(WriteFile(dir, ambos400))[0].size(), 400);
  EXPECT_EQ(LinhasRetorno::DoArquivo(WriteFile(dir, ambos))[0].size(), 400);
  // A record of the code page's length beside one of UTF-8's: no reading gives both.
  EXPECT_THROW(LinhasRetorno::DoArquivo(WriteFile(dir, ambos400 + "\r\n" + joao)), Exception);
  try {
    LinhasRetorno::DoArquivo(WriteFile(dir, "0\r\n" + QByteArray(390, 'x') + "Jo\xC3\xA3o"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(
        e.Message.contains(QString::fromUtf8("não está no conjunto de caracteres do banco")))
        << qPrintable(e.Message);
    EXPECT_TRUE(e.Message.contains(QString::fromUtf8("linha 2"))) << qPrintable(e.Message);
  }
  // Not UTF-8: the code page's, whatever the lengths (the reader then names the line).
  EXPECT_EQ(LinhasRetorno::DoArquivo(WriteFile(dir, "Jo\xE3o"))[0], QString::fromUtf8("João"));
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
