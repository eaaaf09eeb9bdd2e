#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesBlanksAndControlCharactersOnly) {
  const struct {
    QString text, both, left, right;
  } cases[] = {
      {" a ", "a", "a ", " a"},
      {"\t\r\na\x01", "a", "a\x01", "\t\r\na"},
      {"a b", "a b", "a b", "a b"},
      {"", "", "", ""},
      {"\x1f \t", "", "", ""},
      {QString(QChar(0)) + "x", "x", "x", QString(QChar(0)) + "x"},
      // A no-break space is above blank: it stays, unlike QString::trimmed.
      {QString(QChar(0xA0)) + "a", QString(QChar(0xA0)) + "a", QString(QChar(0xA0)) + "a",
       QString(QChar(0xA0)) + "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << c.text.toStdString();
    EXPECT_EQ(TrimLeft(c.text), c.left) << c.text.toStdString();
    EXPECT_EQ(TrimRight(c.text), c.right) << c.text.toStdString();
  }
}

TEST(CaseConversion, AsciiOnlyVersusLocaleAware) {
  EXPECT_EQ(UpperCase("ação x"), "AçãO X");
  EXPECT_EQ(LowerCase("AÇÃO X"), "aÇÃo x");
  EXPECT_EQ(AnsiUpperCase("ação"), "AÇÃO");
  EXPECT_TRUE(SameText("Abc", "aBC"));
  EXPECT_FALSE(SameText("ação", "AÇÃO"));
  EXPECT_TRUE(AnsiSameText("ação", "AÇÃO"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
}

TEST(TextRoutines, OneBasedAndQuoting) {
  EXPECT_EQ(StringOfChar(u'0', 3), "000");
  EXPECT_EQ(StringOfChar(u'0', -1), "");
  EXPECT_EQ(QuotedStr("d'água"), "'d''água'");
  EXPECT_EQ(AnsiDequotedStr("'d''água'"), "d'água");
  EXPECT_EQ(AnsiDequotedStr("'open"), "'open");
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abc", 3, 10), "c");
  EXPECT_EQ(Copy("abc", 4, 1), "");
  EXPECT_EQ(Pos("cd", "abcd"), 3);
  EXPECT_EQ(Pos("x", "abcd"), 0);
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
  EXPECT_EQ(StringReplace("a-b-C", "c", "x", rfReplaceAll | rfIgnoreCase), "a-b-x");
}

TEST(Exceptions, MessageDetailAndAbort) {
  try {
    throw EDatabaseError("ORA-00942: tabela ou visão não existe", "select * from x");
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "ORA-00942: tabela ou visão não existe");
    EXPECT_EQ(e.ClassName(), "EDatabaseError");
    EXPECT_EQ(dynamic_cast<const EDatabaseError&>(e).TechnicalDetail, "select * from x");
  }
  EXPECT_THROW(Abort(), EAbort);
  Exception changed("a");
  changed.Message = "b";
  EXPECT_STREQ(changed.what(), "b");
}

}  // namespace
