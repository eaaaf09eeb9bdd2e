/*
 * Checks how parameters are found in SQL text, how they keep and copy values, and how these reach
 * the engine. Parsing yields one entry for a name, in order of first appearance and with its first
 * spelling, however often and in whatever case it recurs. Values are then set by name or index and
 * bound at Open. Changing the text parses it again, so values must be set after the last change.
 */
#include "DbTest.h"
#include "rtl/DateTime.h"

namespace {

TEST(ParamsParse, NamesInOrderOfFirstAppearanceSkippingLiteralsAndComments) {
  struct Case {
    const char* sql;
    QStringList names;
  };
  // A colon starts a parameter when a name or a quoted name follows directly. So := and ::x yield
  // nothing, ": d" is broken by the space, and :::w leaves w after the double colon. A literal or
  // quoted name left open swallows the rest of the text, which is why :y is not reported.
  const Case cases[] = {
      {"select * from t where a = :A and b = :a", {"A"}},
      {"where b = :second and a = :first and c = :SECOND", {"second", "first"}},
      {"select ':no', \":no2\" from t -- :c\n where /* :d */ a = :real", {"real"}},
      {"select to_char(d, 'HH24:MI') from t where x = :x_1", {"x_1"}},
      {"BEGIN x := 1; ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;", {"empresa"}},
      {"select 'it''s :not' from t where a = :yes", {"yes"}},
      {"select 1 from dual", {}},
      {"select 1::x, :=y, ::=z, :::w from dual", {"w"}},
      {"where a = :\"Nome\" and b = :nome and c = : d", {"Nome"}},
      {"where a = :x and b = 'open :y", {"x"}},
      {"where a = :\"open", {}},
      {"where a = :1 and b = :$x#", {"1", "$x#"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TParams::ParseSQL(c.sql), c.names) << c.sql;
}

class ParamsTest : public DbTest {};

TEST_F(ParamsTest, OneValueBindsEveryOccurrenceWhateverTheCase) {
  auto q = query("select :codigo A, :CODIGO + 1 B, :Nome C from dual");
  // :codigo and :CODIGO share one parameter, so the value 41 set once gives 41 in column A and 42
  // in column B.
  ASSERT_EQ(q->ParamCount(), 2);
  EXPECT_EQ(q->Params()[0].Name(), "codigo");
  EXPECT_EQ(q->Params()[1].Name(), "Nome");
  q->ParamByName("CoDiGo").SetAsInteger(41);
  q->Params()[1].SetAsString("x");
  q->Open();
  EXPECT_EQ(q->FieldByName("a").AsInteger(), 41);
  EXPECT_EQ(q->FieldByName("B").AsInteger(), 42);
  EXPECT_EQ(q->FieldByName("C").AsString(), "x");
}

TEST_F(ParamsTest, ChangingTheTextReparsesAndLosesValues) {
  auto q = query("select :a X from dual");
  q->ParamByName("a").SetAsFloat(1.5);
  q->Open();
  // Adding a line closes the query and builds the list anew with a and b, so the 1.5 set before is
  // gone and Open refuses to run without a value.
  q->SQL().Add("where :b = 1");  // entries join with line breaks
  EXPECT_FALSE(q->Active());
  ASSERT_EQ(q->ParamCount(), 2);
  EXPECT_FALSE(q->ParamByName("a").Bound());
  EXPECT_EQ(dbError([&] { q->Open(); }), "No value for parameter 'a'");
  EXPECT_EQ(dbError([&] { q->ParamByName("zz"); }), "Parameter 'zz' not found");
}

TEST_F(ParamsTest, AssignCopiesTheListAndAssignValuesMatchesByName) {
  auto a = query("select :data_final F, :codigo_empresa E from dual");
  a->ParamByName("codigo_empresa").SetAsFloat(3);
  a->ParamByName("data_final").SetAsDate(EncodeDate(2024, 5, 31));

  auto b = query("select :CODIGO_EMPRESA E, :outro O, :DATA_FINAL F from dual");
  b->ParamByName("outro").SetAsInteger(7);
  // Names match whatever their case and position, and the data type comes along with the value.
  // The parameter :outro has no partner in the source list and keeps its 7.
  b->Params().AssignValues(a->Params());
  EXPECT_EQ(b->Params()[0].Name(), "CODIGO_EMPRESA");
  EXPECT_EQ(b->ParamByName("codigo_empresa").DataType(), ftFloat);
  EXPECT_EQ(b->ParamByName("outro").AsInteger(), 7);
  b->Open();
  EXPECT_EQ(b->FieldByName("E").AsInteger(), 3);
  EXPECT_EQ(b->FieldByName("F").AsDateTime(), EncodeDate(2024, 5, 31));

  TParams copy;
  copy.Assign(a->Params());
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[0].Name(), "data_final");
  EXPECT_EQ(copy[0].DataType(), ftDate);
  // Changing the copy to 9 must leave the original at 3.
  copy[1].SetAsFloat(9);  // a copy, not a view
  EXPECT_EQ(a->ParamByName("codigo_empresa").AsFloat(), 3);
}

TEST_F(ParamsTest, DatesBindAsTheEngineStoresThemAndNullsBindAsNull) {
  erp.script(
      "insert into INCONSISTENCIA_CONTABILIZACAO (CHAVE, DATA) values "
      "(5, '2024-03-10 00:00:00'), (5, '2024-03-12 15:30:00'), (5, '2024-03-12 15:30:01')");
  auto q = query(
      "select count(*) N from zelta_fis.inconsistencia_contabilizacao where chave = :k and data "
      "between :ini and :fim");
  // The upper bound includes 15:30:00 itself but not 15:30:01, so two of the three rows count. A
  // date without time binds as midnight and so takes in the row of 10 March.
  q->ParamByName("k").SetAsInteger(5);
  q->ParamByName("ini").SetAsDate(EncodeDate(2024, 3, 10));
  q->ParamByName("fim").SetAsDateTime(EncodeDateTime(2024, 3, 12, 15, 30, 0));
  q->Open();
  EXPECT_EQ(q->FieldByName("N").AsInteger(), 2);

  auto n = query("select nvl(:v, 'nulo') V from dual");
  // Clear counts as giving a value: the parameter binds as NULL and nvl replaces it, whereas one
  // left unset would raise an error.
  n->ParamByName("v").Clear();
  n->Open();
  EXPECT_EQ(n->FieldByName("V").AsString(), "nulo");
}

// A parameter binds the whole number it was given, whatever its declared type; a setter of a
// narrower type refuses one it cannot hold rather than keep its low bits.
TEST_F(ParamsTest, AWholeNumberBindsWholeOrIsRefused) {
  auto q = query("select to_char(:a) A, to_char(:b) B, to_char(:c) C from dual");
  // The declared type is a 32-bit integer, yet the value 2^32 + 10 must arrive whole and not as
  // 10.
  q->ParamByName("a").SetDataType(ftInteger);
  q->ParamByName("a").SetValue(Variant(4294967306LL));
  q->ParamByName("b").SetAsLargeInt(-2147483649LL);
  q->ParamByName("c").SetAsFloat(1e14);
  q->Open();
  EXPECT_EQ(q->FieldByName("A").AsString(), "4294967306");
  EXPECT_EQ(q->FieldByName("B").AsString(), "-2147483649");
  EXPECT_EQ(q->FieldByName("C").AsString(), "100000000000000");
  TParam p("p");
  // A 16-bit integer runs from -32768 to 32767, so both values are one past an end, and the lower
  // limit itself is accepted.
  EXPECT_THROW(p.SetAsSmallInt(32768), EConvertError);
  EXPECT_THROW(p.SetAsSmallInt(-32769), EConvertError);
  p.SetAsSmallInt(-32768);
  EXPECT_EQ(p.AsInteger(), -32768);
}

}  // namespace
