#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, KindsStayApart) {
  const struct {
    Variant value;
    VarType type;
  } cases[] = {
      {Variant(), VarType::Empty},
      {Variant::Null(), VarType::Null},
      {Variant(int8_t(1)), VarType::Int8},
      {Variant(int16_t(1)), VarType::Int16},
      {Variant(1), VarType::Int32},
      {Variant(int64_t(1)), VarType::Int64},
      {Variant(uint8_t(1)), VarType::UInt8},
      {Variant(uint16_t(1)), VarType::UInt16},
      {Variant(uint32_t(1)), VarType::UInt32},
      {Variant(1.0f), VarType::Single},
      {Variant(1.0), VarType::Double},
      {Variant(Currency(1)), VarType::Currency},
      {Variant(EncodeDate(2024, 1, 1)), VarType::Date},
      {Variant(true), VarType::Boolean},
      {Variant::AnsiString("12"), VarType::AnsiString},
      {Variant(QStringLiteral("12")), VarType::UnicodeString},
      {Variant("12"), VarType::UnicodeString},  // not Boolean
      {Variant::OleStr("12"), VarType::OleStr},
      {Variant('A'), VarType::UnicodeString},
      {VarArrayOf({1, "a"}), VarType::Array},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.Type(), c.type) << VarTypeName(c.type).toStdString();
  }
  EXPECT_TRUE(Variant::Null().IsNull());
  EXPECT_FALSE(Variant::Null().IsEmpty());
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::OleStr("x").IsString());
  EXPECT_TRUE(Variant(Currency(1)).IsFloat());
  EXPECT_FALSE(Variant(EncodeDate(2024, 1, 1)).IsNumeric());
}

TEST(Variant, Conversions) {
  EXPECT_EQ(Variant("12").AsInt64(), 12);
  EXPECT_EQ(Variant("1,5").AsDouble(), 1.5);
  EXPECT_EQ(Variant(2.5).AsInt64(), 3);
  EXPECT_EQ(Variant(-2.5).AsInt64(), -3);
  EXPECT_EQ(Variant(true).AsInt64(), -1);
  EXPECT_EQ(Variant().AsDouble(), 0);
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant::Null().AsString(), "");
  EXPECT_EQ(Variant(Currency::FromRaw(15000)).AsDouble(), 1.5);
  EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInt64(), 3);
  EXPECT_EQ(Variant(1.5).AsCurrency().Raw(), 15000);
  EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
  EXPECT_EQ(Variant(EncodeDate(2024, 3, 5)).AsDouble(), EncodeDate(2024, 3, 5).Value());
  EXPECT_TRUE(Variant("true").AsBool());
  EXPECT_TRUE(Variant(2).AsBool());
  EXPECT_FALSE(Variant("0").AsBool());
  EXPECT_EQ(Variant(int64_t(3000000000)).AsInt64(), 3000000000);
  EXPECT_THROW(Variant(int64_t(3000000000)).AsInteger(), EConvertError);
  EXPECT_THROW(Variant::Null().AsDouble(), EConvertError);
  EXPECT_THROW(Variant::Null().AsInt64(), EConvertError);
  EXPECT_THROW(Variant("abc").AsDouble(), EConvertError);
  EXPECT_THROW(Variant("abc").AsBool(), EConvertError);
  EXPECT_THROW(VarArrayOf({1}).AsString(), EConvertError);
  EXPECT_EQ(Variant::OfType(VarType::Int16, Variant("7")).Type(), VarType::Int16);
  EXPECT_EQ(Variant::OfType(VarType::AnsiString, Variant(7)).AsString(), "7");
}

TEST(Variant, Arrays) {
  const Variant a = VarArrayOf({1, "b", Variant::Null()});
  ASSERT_EQ(a.ArrayCount(), 3);
  EXPECT_EQ(a[1].AsString(), "b");
  EXPECT_TRUE(a[2].IsNull());
  EXPECT_THROW(a[3], Exception);
  EXPECT_EQ(Variant(1).ArrayCount(), 0);
}

TEST(Variant, Comparison) {
  const struct {
    Variant a, b;
    bool equal;
  } cases[] = {
      {Variant(1), Variant(1.0), true},
      {Variant(int16_t(1)), Variant(int64_t(1)), true},
      {Variant(Currency::FromRaw(15000)), Variant(1.5), true},
      {Variant(Currency(1)), Variant(1), true},
      {Variant("12"), Variant(12), true},
      {Variant("a"), Variant("A"), false},
      {Variant::AnsiString("a"), Variant("a"), true},
      {Variant::Null(), Variant::Null(), true},
      {Variant::Null(), Variant(0), false},
      {Variant::Null(), Variant(), false},
      {Variant(), Variant(), true},
      {Variant(), Variant(0), false},
      {VarArrayOf({1, 2}), VarArrayOf({1, 2}), true},
      {VarArrayOf({1, 2}), VarArrayOf({1}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal)
        << c.a.AsString().toStdString() << " vs " << c.b.AsString().toStdString();
  }
  EXPECT_LT(Variant(1), Variant(2));
  EXPECT_LT(Variant("abc"), Variant("abd"));
  EXPECT_LT(Variant::Null(), Variant(-5));
  EXPECT_GT(Variant(EncodeDate(2024, 1, 2)), Variant(EncodeDate(2024, 1, 1)));
  EXPECT_FALSE(Variant(1) < VarArrayOf({1}));
  EXPECT_FALSE(VarArrayOf({1}) < Variant(1));
}

}  // namespace
