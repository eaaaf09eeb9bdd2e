#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TStringList, CommaTextRoundTrips) {
  const struct {
    QStringList items;
    QString text;
  } cases[] = {
      {{"a", "b"}, "a,b"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a,,b"},
      {{"x,y"}, "\"x,y\""},
      {{" lead", "trail "}, "\" lead\",\"trail \""},
      {{"tab\tx"}, "\"tab\tx\""},
      {{"João", "ação"}, "João,ação"},
      {{"a", ""}, "a,"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    TStringList list(c.items);
    EXPECT_EQ(list.CommaText(), c.text) << c.text.toStdString();
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(back.Lines(), c.items) << c.text.toStdString();
  }
}

TEST(TStringList, CommaTextReading) {
  const struct {
    QString text;
    QStringList items;
  } cases[] = {
      {"a b,c", {"a", "b", "c"}},  // a blank separates when not strict
      {"a, b", {"a", "b"}},       {"  a  ", {"a"}}, {"\"a\"b,c", {"a", "b", "c"}},
      {"\"open", {"open"}},       {",", {"", ""}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(list.Lines(), c.items) << c.text.toStdString();
  }
}

TEST(TStringList, StrictDelimitedText) {
  TStringList list;
  list.Delimiter = u';';
  list.StrictDelimiter = true;
  list.SetDelimitedText("a b; c;\"d;e\"");
  EXPECT_EQ(list.Lines(), QStringList({"a b", " c", "d;e"}));
  EXPECT_EQ(list.DelimitedText(), "a b; c;\"d;e\"");
}

TEST(TStringList, TextUsesCrLf) {
  TStringList list({"a", "b"});
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
  list.SetText("a\nb\rc\r\n\r\nd");
  EXPECT_EQ(list.Lines(), QStringList({"a", "b", "c", "", "d"}));
  list.SetText("x\r\n");
  EXPECT_EQ(list.Lines(), QStringList({"x"}));
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Text(), "");
}

TEST(TStringList, NameValueAccess) {
  TStringList list({"Nome=João", "IDADE=30", "semvalor", "=vazio", "a=b=c"});
  EXPECT_EQ(list.Values("nome"), "João");
  EXPECT_EQ(list.Names(0), "Nome");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("semvalor"), "");
  EXPECT_EQ(list.IndexOfName("idade"), 1);
  EXPECT_EQ(list.IndexOfName("x"), -1);
  EXPECT_EQ(list.ValueFromIndex(4), "b=c");
  EXPECT_EQ(list.ValueFromIndex(3), "vazio");
  list.SetValue("Idade", "31");
  EXPECT_EQ(list[1], "Idade=31");
  list.SetValue("Idade", "");
  EXPECT_EQ(list.IndexOfName("idade"), -1);
  list.SetValue("novo", "x");
  EXPECT_EQ(list[list.Count() - 1], "novo=x");
}

TEST(TStringList, EditingSearchingAndSorting) {
  TStringList list;
  EXPECT_EQ(list.Add("b"), 0);
  list.Add("C");
  list.Insert(0, "a");
  EXPECT_EQ(list.IndexOf("c"), 2);
  EXPECT_EQ(list.IndexOf("z"), -1);
  list.Delete(1);
  EXPECT_EQ(list.Lines(), QStringList({"a", "C"}));
  EXPECT_THROW(list[2], Exception);
  EXPECT_THROW(list.Delete(-1), Exception);

  TStringList sorted({"pera", "Uva", "abacaxi", "banana"});
  sorted.Sort();
  EXPECT_EQ(sorted.Lines(), QStringList({"abacaxi", "banana", "pera", "Uva"}));

  TStringList unique;
  unique.Sorted = true;
  unique.Add("b");
  unique.Add("a");
  EXPECT_EQ(unique.Add("B"), 1);  // ignored duplicate: the existing index
  EXPECT_EQ(unique.Lines(), QStringList({"a", "b"}));
  EXPECT_THROW(unique.Insert(0, "x"), Exception);
  unique.Duplicates = TDuplicates::dupError;
  EXPECT_THROW(unique.Add("a"), Exception);
  int at = -1;
  EXPECT_FALSE(unique.Find("aa", at));
  EXPECT_EQ(at, 1);
}

TEST(TStringList, FilesInAnsiAndUtf8) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ansi = dir.filePath("ansi.txt");
  TStringList list({"Razão Social", "€ 10"});
  list.SaveToFile(ansi);
  QFile f(ansi);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Raz\xE3o Social\r\n\x80 10\r\n"));
  f.close();
  TStringList back;
  back.LoadFromFile(ansi);
  EXPECT_EQ(back.Lines(), list.Lines());

  const QString utf8 = dir.filePath("utf8.txt");
  QFile w(utf8);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  w.write("\xEF\xBB\xBFS\xC3\xA3o\nPaulo");
  w.close();
  back.LoadFromFile(utf8);
  EXPECT_EQ(back.Lines(), QStringList({"São", "Paulo"}));

  list.SaveToFile(utf8, TTextEncoding::Utf8);
  back.LoadFromFile(utf8, TTextEncoding::Utf8);
  EXPECT_EQ(back.Lines(), list.Lines());

  EXPECT_THROW(back.LoadFromFile(dir.filePath("missing.txt")), Exception);
  EXPECT_THROW(list.SaveToFile(dir.filePath("no/such/dir.txt")), Exception);
}

// Each byte alone decodes as the code page has it (Latin-1 but for 0x80..0x9F) and encodes back
// to itself; at every length and place a field of a record has (the blocks and their tails)
// the bytes widen as each alone does, writing nothing past the field; a character the code
// page lacks is written '?' and reported.
TEST(Cp1252, WidenAndEncodeEveryByte) {
  QString alone(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    const QString c = FromCp1252(QByteArrayView(&byte, 1));
    ASSERT_EQ(c.size(), 1) << b;
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(c[0].unicode(), b) << b;
    }
    char back = 0;
    EXPECT_TRUE(ToCp1252(c, &back)) << b;
    EXPECT_EQ(back, byte) << b;
    alone[b] = c[0];
  }
  EXPECT_EQ(alone[0x80], QChar(0x20AC));  // €
  EXPECT_EQ(alone[0x8A], QChar(0x0160));  // Š
  EXPECT_EQ(alone[0x9F], QChar(0x0178));  // Ÿ
  EXPECT_TRUE(FromCp1252(QByteArrayView()).isNull());
  EXPECT_FALSE(FromCp1252(QByteArrayView("", 0)).isNull());
  QByteArray bytes(256 + 40, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 7 % 256);
  for (qsizetype from = 0; from < 40; from += 3) {
    for (qsizetype n = 0; n <= 40; ++n) {
      const QByteArrayView field = QByteArrayView(bytes).sliced(from + 200, n);
      std::u16string widened(size_t(n) + 1, u'#'), expected;
      for (const char c : field)
        expected += alone[uchar(c)].unicode();
      WidenCp1252(field, widened.data());
      EXPECT_EQ(widened.substr(0, size_t(n)), expected) << from << " " << n;
      EXPECT_EQ(widened[size_t(n)], u'#') << n;
      EXPECT_EQ(FromCp1252(field), QStringView(expected)) << from << " " << n;
    }
  }
  const QString outside = QString::fromUtf8("a\u0151\u0080\U0001F600\u20ac");
  QByteArray written(outside.size(), Qt::Uninitialized);
  EXPECT_FALSE(ToCp1252(outside, written.data()));
  EXPECT_EQ(written, QByteArray("a????\x80"));
}

}  // namespace
