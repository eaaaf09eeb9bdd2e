#include "soap/DynArray.h"
#include "soap/Flags.h"
#include "soap/XMLDocument.h"
#include "soap/XSTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(Flags, LettersAndBits) {
  struct Case {
    const char* letters;
    uint32_t bits;
  };
  const Case cases[] = {{"o", 0x1},  {"n", 0x4},    {"u", 0x2},  {"q", 0x8},   {"a", 0x10},
                        {"t", 0x20}, {"r", 0x80},   {"y", 0x40}, {"Q", 0x100}, {"oq", 0x9},
                        {"on", 0x5}, {"onuq", 0xF}, {"", 0}};
  for (const Case& c : cases) {
    uint32_t bits = 99;
    EXPECT_TRUE(soap::FlagsFromLetters(c.letters, bits)) << c.letters;
    EXPECT_EQ(bits, c.bits) << c.letters;
    EXPECT_EQ(soap::FlagLetters(c.bits), c.letters);
  }
  uint32_t bits = 7;
  EXPECT_FALSE(soap::FlagsFromLetters("ox", bits));
  EXPECT_EQ(bits, 0u);
  EXPECT_EQ(soap::FlagLetters(0x9 | 0x4), "onq");  // canonical order whatever was written
}

TEST(DynArray, CopiesShareStorage) {
  TByteDynArray a;
  EXPECT_EQ(a.Length(), 0);
  a.SetLength(3);
  TByteDynArray b = a;
  b[1] = 42;
  EXPECT_EQ(a[1], 42);
  b.SetLength(0);
  EXPECT_EQ(a.Length(), 0);
  EXPECT_TRUE(a.SharesWith(b));
  TByteDynArray c{1, 2};
  EXPECT_FALSE(c.SharesWith(a));
}

TEST(IXMLDocument, CountedReference) {
  IXMLDocument none;
  EXPECT_TRUE(none.IsNull());
  IXMLDocument doc = IXMLDocument::FromXML("<a/>");
  {
    IXMLDocument copy = doc;
    EXPECT_EQ(doc.RefCount(), 2);
    copy.SetXML("<b/>");
  }
  EXPECT_EQ(doc.RefCount(), 1);
  EXPECT_EQ(doc.XML(), "<b/>");
}

TEST(XSTypes, DateTimeTextAndDecimalDigits) {
  TXSDateTime dt;
  EXPECT_TRUE(dt.AsDateTime().IsZero());
  ASSERT_TRUE(dt.XSToNative("2024-01-31T10:30:00"));
  EXPECT_DOUBLE_EQ(dt.AsDateTime().Value(), EncodeDateTime(2024, 1, 31, 10, 30, 0).Value());
  EXPECT_EQ(dt.NativeToXS(), "2024-01-31T10:30:00.000");
  EXPECT_FALSE(dt.XSToNative("31/01/2024"));  // bad text leaves the value alone
  EXPECT_DOUBLE_EQ(dt.AsDateTime().Value(), EncodeDateTime(2024, 1, 31, 10, 30, 0).Value());
  TXSDecimal d("12345678901234567890.0001");
  EXPECT_EQ(d.DecimalString(), "12345678901234567890.0001");
}

}  // namespace
