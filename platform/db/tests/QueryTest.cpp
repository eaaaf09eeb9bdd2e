/*
 * Checks reading and moving through query results: field types, values in their several forms,
 * navigation, bookmarks, editing states with their events, and data sources. Small fixed tables
 * are filled before a test, and queries are then opened on the shared adopted database. Field
 * objects belong to the dataset and outlive a close, so tests hold references to them over a
 * reopen. Several tests guard the way text is kept in memory, since strings read from a row must
 * stay valid and independent after the dataset is gone. The last one runs a prepared query
 * repeatedly.
 */
#include "DbTest.h"
#include "db/TDataSource.h"
#include "db/TUpdateSQL.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"

namespace {

class QueryTest : public DbTest {
 protected:
  void SetUp() override {
    // The rows are chosen for the tests: two names begin with "beta" in different case, company 3
    // has no UF, and MT occurs twice. Company 1 has one inconsistency with a time and one at
    // midnight whose other columns are null.
    erp.script(
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, LOGOTIPO) VALUES "
        "(1, 'Frigorífico Alfa', 'MT', x'89504E47'), (2, 'beta carnes', 'GO', NULL), "
        "(3, 'Beta Couros', NULL, NULL), (4, 'Delta', 'MS', NULL), (5, 'Épsilon', 'MT', NULL);"
        "INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
        "DESCRICAO_ERRO) VALUES (1, '2024-02-29 13:45:10', 7, 'falta conta'), "
        "(1, '2024-03-01 00:00:00', NULL, NULL);");
  }
};

TEST_F(QueryTest, FieldTypesComeFromDeclaredColumnsAndElseFromValues) {
  auto q = open(
      "select e.codigo_empresa, e.razao_social, e.logotipo, i.data, i.descricao_erro, "
      "i.chave * 1.5 metade, i.chave + 1 proxima, 'txt' texto, sysdate agora "
      "from zelta_fis.empresa e, zelta_fis.inconsistencia_contabilizacao i "
      "where i.codigo_empresa = e.codigo_empresa and i.chave = 7");
  // The first five columns are plain table columns and take their declared types. The rest are
  // expressions and are judged by their values: 7 * 1.5 gives 10.5, a float, while 7 + 1 gives 8,
  // an integer.
  struct Expect {
    const char* name;
    TFieldType type;
    const char* className;
  };
  const Expect expected[] = {
      {"CODIGO_EMPRESA", ftInteger, "TIntegerField"},
      {"RAZAO_SOCIAL", ftString, "TStringField"},
      {"LOGOTIPO", ftBlob, "TBlobField"},
      {"DATA", ftDateTime, "TDateTimeField"},
      {"DESCRICAO_ERRO", ftMemo, "TMemoField"},
      {"METADE", ftFloat, "TFloatField"},
      {"PROXIMA", ftInteger, "TIntegerField"},
      {"TEXTO", ftString, "TStringField"},
      {"AGORA", ftDateTime, "TDateTimeField"},
  };
  for (const Expect& e : expected) {
    TField& f = q->FieldByName(e.name);
    EXPECT_EQ(f.DataType(), e.type) << e.name;
    EXPECT_EQ(f.ClassName(), e.className) << e.name;
  }
  // The size is the declared length of the column, not that of the longest value.
  EXPECT_EQ(q->FieldByName("razao_social").Size(), 100);
  EXPECT_TRUE(q->FieldByName("DESCRICAO_ERRO").InheritsFrom("TBlobField"));
  EXPECT_TRUE(q->FieldByName("METADE").InheritsFrom("TNumericField"));
  EXPECT_FALSE(q->FieldByName("DATA").InheritsFrom("TStringField"));
  EXPECT_EQ(q->FieldCount(), 9);
  EXPECT_EQ(q->Fields()[0].FieldName(), "CODIGO_EMPRESA");
}

TEST_F(QueryTest, ValuesReadInEveryFormAndNullsReadAsEmptyOrZero) {
  // The order by date puts the filled row first and the row with nulls second, which the checks
  // after Next rely on.
  auto q = open(
      "select i.data, i.chave, i.descricao_erro, i.chave * 1.25 fator, e.logotipo "
      "from zelta_fis.inconsistencia_contabilizacao i, zelta_fis.empresa e "
      "where e.codigo_empresa = i.codigo_empresa order by i.data");
  TField& data = q->FieldByName("DATA");
  EXPECT_EQ(data.AsDateTime(), EncodeDateTime(2024, 2, 29, 13, 45, 10));
  EXPECT_EQ(data.AsString(), "29/02/2024 13:45:10");
  EXPECT_EQ(data.AsVariant().Type(), VarType::Date);
  EXPECT_EQ(q->FieldByName("CHAVE").AsVariant().Type(), VarType::Int32);
  // 7 * 1.25 is 8.75, shown with a decimal comma. The display format changes DisplayText and
  // leaves AsString alone.
  EXPECT_EQ(q->FieldByName("fator").AsString(), "8,75");
  q->FieldByName("fator").SetDisplayFormat("#,0.000");
  EXPECT_EQ(q->FieldByName("fator").DisplayText(), "8,750");
  EXPECT_EQ(q->FieldByName("DESCRICAO_ERRO").AsString(), "falta conta");

  q->DefineFieldType("data", ftDate);  // as a persistent TDateField would
  q->DefineFieldType("FATOR", ftCurrency);
  q->FieldByName("fator").SetDisplayFormat("");  // settings of a field survive the reopen
  // A field type defined by hand takes effect when the query is opened again.
  q->Close();
  q->Open();
  // The reference taken before the reopen still names the field, which now reports the newly
  // defined type and drops the time from its text and value.
  EXPECT_EQ(data.ClassName(), "TDateField");
  EXPECT_EQ(data.AsString(), "29/02/2024");
  EXPECT_EQ(data.AsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(q->FieldByName("FATOR").ClassName(), "TCurrencyField");
  EXPECT_EQ(q->FieldByName("FATOR").DisplayText(), "R$ 8,75");
  EXPECT_EQ(q->FieldByName("LOGOTIPO").AsBytes(), QByteArray("\x89PNG"));

  q->DefineFieldType("data", ftDateTime);
  q->Close();
  q->Open();
  q->Next();
  EXPECT_EQ(data.AsString(), "01/03/2024");  // midnight shows the date only
  // Null reads as an empty text or as zero, so IsNull or the variant is needed to tell it from a
  // stored empty text or 0.
  for (const char* name : {"CHAVE", "DESCRICAO_ERRO", "FATOR"}) {
    TField& f = q->FieldByName(name);
    EXPECT_TRUE(f.IsNull()) << name;
    EXPECT_EQ(f.AsString(), "") << name;
    EXPECT_EQ(f.AsFloat(), 0) << name;
    EXPECT_EQ(f.AsInteger(), 0) << name;
    EXPECT_TRUE(f.AsVariant().IsNull()) << name;
  }
}

// Text is read from the engine's bytes: accents, empty texts, numbers kept in a text column,
// a date column holding something else and an empty blob must come back as stored.
TEST_F(QueryTest, StoredValuesComeBackAsStored) {
  erp.script(
      "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, LOGOTIPO) VALUES "
      "(6, 'Açougue São João — ½', '', x''), (7, 12, 'MT', NULL);"
      // Dates that are none, as a plain SQLite connection may write them past the engine's
      // checks of a DATE column.
      "DROP TRIGGER temp.\"zdb_main_INCONSISTENCIA_CONTABILIZACAO_DATA_INS\";"
      "INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE) "
      "VALUES (6, 'amanhã', 1), (7, '2024-02-30', 2);");
  // The expression repeats the name with an empty text joined on, so the same characters are also
  // read from a column without a declared type.
  auto q = open(
      "select e.razao_social, e.uf, e.logotipo, i.data, e.razao_social || '' expr "
      "from zelta_fis.empresa e, zelta_fis.inconsistencia_contabilizacao i "
      "where i.codigo_empresa = e.codigo_empresa and e.codigo_empresa > 5 order by "
      "e.codigo_empresa");
  EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "Açougue São João — ½");
  EXPECT_EQ(q->FieldByName("EXPR").AsString(), "Açougue São João — ½");
  // An empty text is a value of its own here and must not turn into null; the empty blob likewise
  // differs from the NULL blob in the next row.
  EXPECT_FALSE(q->FieldByName("UF").IsNull());
  EXPECT_EQ(q->FieldByName("UF").AsString(), "");
  EXPECT_TRUE(q->FieldByName("LOGOTIPO").AsBytes().isEmpty());
  // What cannot be read as a date comes back as the stored text, and so does 30 February, a
  // well-formed date that does not exist.
  EXPECT_EQ(q->FieldByName("DATA").AsString(), "amanhã");
  q->Next();
  EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "12");
  EXPECT_EQ(q->FieldByName("DATA").AsString(), "2024-02-30");
  EXPECT_TRUE(q->FieldByName("LOGOTIPO").IsNull());
}

// Texts come back as QString::fromUtf8 reads their bytes, also where the bytes are not good
// UTF-8: a leading byte-order mark is left out, a cut or wrong sequence is a replacement.
TEST_F(QueryTest, TextBytesReadAsFromUtf8ReadsThem) {
  // The texts are given as hex, so that the sequences which are not valid UTF-8 reach the store
  // unchanged through a blob literal cast to text.
  QList<QByteArray> texts = {
      "EFBBBF41", "41C3",     "C328",   "F09F9880", "E282",     "C3A7C3A3", "EDA080",   "FF",
      "C080",     "41424344", "",       "EFBBBF42", "41EFBBBF", "E282AC",   "E28094",   "C2BD",
      "E08080",   "EFBFBE",   "EFBFBF", "EFB790",   "EFB7AF",   "EFB7B0",   "F48FBFBF", "F4908080",
      "ED9FBF",   "EE8080",   "C2",     "DF",       "E0A0",     "DFBF41",   "C3A7C3",   "EDBFBF"};
  // ASCII read 8 and 16 bytes at a time, the last ones again with some before them: lengths
  // around those steps, and a byte that is not ASCII in each part of such a text.
  for (int n : {7, 8, 9, 15, 16, 17, 31, 32, 33}) {
    texts << QByteArray("61").repeated(n);
    // Puts a two-byte character at the start, middle and end. For n = 8 these are positions 0, 4
    // and 7, with seven ASCII letters around it, nine bytes in total.
    for (int at : {0, n / 2, n - 1})
      texts << QByteArray("61").repeated(at) + "C3A7" + QByteArray("61").repeated(n - at - 1);
  }
  // Many times over, so that texts of each kind also meet the end of a text block of the
  // store, whose blocks grow from small to large.
  constexpr int kRounds = 30;
  QString values;
  // Row i holds text i modulo the list's size, and its code is 10 + i, clear of the five rows
  // already there. Ordering by code therefore gives back the list round after round: 68 texts
  // times 30 make 2040 rows.
  for (int i = 0; i < int(texts.size()) * kRounds; ++i)
    values += QString("%1(%2, CAST(x'%3' AS TEXT))")
                  .arg(i ? ", " : "")
                  .arg(10 + i)
                  .arg(QString::fromLatin1(texts[i % texts.size()]));
  erp.script("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES " + values + ";");
  auto q = open(
      "select razao_social, razao_social || '' expr from zelta_fis.empresa "
      "where codigo_empresa >= 10 order by codigo_empresa");
  for (int round = 0; round < kRounds; ++round) {
    for (const QByteArray& hex : texts) {
      // The expected text is worked out from the same bytes by Qt itself, so the test states no
      // replacement rules of its own.
      const QString expected = QString::fromUtf8(QByteArray::fromHex(hex));
      ASSERT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), expected) << hex.constData();
      ASSERT_EQ(q->FieldByName("EXPR").AsString(), expected) << hex.constData();
      q->Next();
    }
  }
  // The end is reached exactly after the last expected text, so no row was lost or added.
  EXPECT_TRUE(q->Eof());
}

// Texts read share the dataset's memory: each must keep its value after the dataset is gone
// and after another result has taken memory, and a change to one must leave the others be.
TEST_F(QueryTest, TextsReadOutliveTheirDatasetAndChangeAlone) {
  // More text than one block of the store holds, so that later opens may take freed blocks.
  erp.script(
      "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) "
      "SELECT 100 + i, 'EMPRESA NÚMERO ' || i || ' DO GRUPO', substr('U' || i, -2) FROM n;");
  const QString sql = "select razao_social, uf from zelta_fis.empresa order by codigo_empresa";
  QStringList kept;
  QString changed;
  {
    auto q = open(sql);
    // Two texts are kept for a row, the name at an even index and the UF right after it; the last
    // loop steps by two to match.
    for (; !q->Eof(); q->Next()) {
      kept << q->FieldByName("RAZAO_SOCIAL").AsString();
      kept << q->FieldByName("UF").AsString();
    }
    q->First();
    changed = q->FieldByName("RAZAO_SOCIAL").AsString();
    // Writing to the string must give it memory of its own, so the field and its neighbour in the
    // row, kept[1], still read as before.
    changed[0] = u'x';
    changed += QStringLiteral(" e mais");
    EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "Frigorífico Alfa");
    EXPECT_EQ(kept[1], "MT");
  }
  // The only holder of its memory, with another text after it: a change stays within it.
  const auto only = [&] {
    // The dataset is destroyed when the lambda returns, so the returned string alone keeps the
    // memory in use.
    const auto q = open("select razao_social, uf from zelta_fis.empresa where codigo_empresa = 1");
    return q->FieldByName("RAZAO_SOCIAL").AsString();
  };
  // One string grows by a few characters and the other by 300, to cover growth by a little and
  // growth well past the room it had.
  QString alone = only(), grown = only();
  alone += QStringLiteral(" e mais");
  grown += QString(300, u'z');
  auto other = open(
      "select 'outra ' || razao_social || ' ' || razao_social razao_social, uf "
      "from zelta_fis.empresa order by codigo_empresa desc");
  // The values are read and thrown away on purpose: reading them takes memory, which would
  // overwrite any text still pointing into freed blocks.
  for (; !other->Eof(); other->Next())
    other->FieldByName("RAZAO_SOCIAL").AsString();
  EXPECT_EQ(changed, "xrigorífico Alfa e mais");
  EXPECT_EQ(alone, "Frigorífico Alfa e mais");
  EXPECT_EQ(grown, "Frigorífico Alfa" + QString(300, u'z'));
  const auto q = open(sql);
  for (int i = 0; !q->Eof(); q->Next(), i += 2) {
    ASSERT_EQ(kept[i], q->FieldByName("RAZAO_SOCIAL").AsString()) << i;
    ASSERT_EQ(kept[i + 1], q->FieldByName("UF").AsString()) << i;
    // Qt promises a zero after the characters returned by utf16(), which a text lying inside a
    // larger shared block would not have by itself.
    EXPECT_EQ(kept[i].utf16()[kept[i].size()], u'\0');
  }
}

TEST_F(QueryTest, AnEmptyResultHasFieldsThatReadAsNull) {
  auto q = open("select codigo_empresa, razao_social from zelta_fis.empresa where 1 = 0");
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_TRUE(q->Eof());
  EXPECT_TRUE(q->Bof());
  EXPECT_EQ(q->RecordCount(), 0);
  // Record numbers start at 1, so 0 says there is no current record.
  EXPECT_EQ(q->RecNo(), 0);
  EXPECT_TRUE(q->FieldByName("RAZAO_SOCIAL").IsNull());
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 0);
  q->First();
  q->Next();
  EXPECT_TRUE(q->Eof());
  q->Close();
  // An empty open result reads as null, but a closed dataset raises an error.
  EXPECT_NE(dbError([&] { q->FieldByName("RAZAO_SOCIAL").AsString(); }), "<none>");
}

TEST_F(QueryTest, NavigationAndLocate) {
  auto q = open("select codigo_empresa, razao_social, uf from zelta_fis.empresa order by 1");
  ASSERT_EQ(q->RecordCount(), 5);
  int seen = 0;
  for (q->First(); !q->Eof(); q->Next())
    ++seen;
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(q->RecNo(), 5);
  // The end state does not move the cursor past row 5, so one step back from it lands on row 4,
  // not on row 5.
  q->Prior();
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 4);
  q->Last();
  q->Next();
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 5);  // Eof stays on the last row

  struct Case {
    const char* fields;
    Variant values;
    TLocateOptions options;
    int expected;  // code found, 0 for none
  };
  // The search covers the whole result, not just the rows after the cursor: starting from row 4 it
  // finds 2 and 3. "Beta" with loPartialKey skips "beta carnes" for its case and finds 3; with
  // case ignored, row 2 comes first. Several fields are joined by a semicolon and take an array of
  // values, and a null value finds the null UF of company 3.
  const Case cases[] = {
      {"codigo_empresa", Variant(int32_t(3)), 0, 3},
      {"CODIGO_EMPRESA", Variant(3.0), 0, 3},
      {"razao_social", Variant("BETA CARNES"), 0, 0},
      {"razao_social", Variant("BETA CARNES"), loCaseInsensitive, 2},
      {"razao_social", Variant("Beta"), loPartialKey, 3},
      {"razao_social", Variant("beta"), loPartialKey | loCaseInsensitive, 2},
      {"uf;razao_social", VarArrayOf({"MT", "Épsilon"}), 0, 5},
      {"uf", Variant::Null(), 0, 3},
      {"uf", Variant("RS"), 0, 0},
  };
  for (const Case& c : cases) {
    q->SetRecNo(4);
    const bool found = q->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.expected != 0) << c.fields;
    // A failed search must leave the cursor where it was, on row 4.
    EXPECT_EQ(q->FieldByName("codigo_empresa").AsInteger(), found ? c.expected : 4) << c.fields;
  }
  EXPECT_EQ(q->Lookup("codigo_empresa", Variant(int32_t(4)), "razao_social").AsString(), "Delta");

  // Grids read rows they do not visit.
  q->SetRecNo(1);
  EXPECT_EQ(q->DisplayTextAt(2, q->FieldByName("RAZAO_SOCIAL")), "beta carnes");
  EXPECT_TRUE(q->ValueAt(3, q->FieldByName("UF")).IsNull());
  EXPECT_EQ(q->RecNo(), 1);
  // The result has five rows, so row 6 is refused instead of being read as null.
  EXPECT_NE(dbError([&] { q->ValueAt(6, q->FieldByName("UF")); }), "<none>");
}

TEST_F(QueryTest, BookmarksSurviveEditsOfOtherRecordsButNotAReopen) {
  auto q = open("select codigo_empresa, razao_social from zelta_fis.empresa order by 1");
  q->SetCachedUpdates(true);
  q->SetRecNo(3);
  const TBookmark third = q->GetBookmark();
  // Deleting company 1 and inserting 9 in front of company 2 leaves the rows 9, 2, 3, 4, 5. The
  // bookmark has to follow the record through both changes.
  q->First();
  q->Delete();
  q->Insert();
  q->FieldByName("CODIGO_EMPRESA").SetAsInteger(9);
  q->Post();
  q->Last();
  q->GotoBookmark(third);
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 3);

  // Row 1 is the record inserted above; once it is deleted, its bookmark is invalid and going to
  // it raises an error.
  q->SetRecNo(1);
  const TBookmark inserted = q->GetBookmark();
  q->Delete();
  EXPECT_FALSE(q->BookmarkValid(inserted));
  EXPECT_EQ(dbError([&] { q->GotoBookmark(inserted); }), "Record not found");

  q->Close();
  q->Open();
  // The reopened result contains company 3 again, yet the bookmark belongs to the former opening.
  EXPECT_FALSE(q->BookmarkValid(third));
}

TEST_F(QueryTest, StatesAndEvents) {
  auto q = open("select codigo_empresa, razao_social from zelta_fis.empresa order by 1");
  // Without cached updates or an update object there is nowhere to write, so editing is refused.
  EXPECT_EQ(dbError([&] { q->Edit(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(dbError([&] { q->FieldByName("RAZAO_SOCIAL").SetAsString("x"); }),
            "Dataset not in edit or insert mode");

  db::LocalOnlyUpdates local;
  q->SetCachedUpdates(true);
  q->SetUpdateObject(&local);
  QStringList log;
  q->BeforeEdit = [&](TDataSet&) { log << "BeforeEdit"; };
  q->AfterScroll = [&](TDataSet&) { log << "AfterScroll"; };
  q->AfterInsert = [&](TDataSet& ds) {
    log << "AfterInsert";
    ds.FieldByName("CODIGO_EMPRESA").SetAsInteger(77);
  };
  // Throwing here stops the post before anything is stored, and the dataset stays in edit state
  // with the user's text.
  q->BeforePost = [&](TDataSet& ds) {
    if (Trim(ds.FieldByName("RAZAO_SOCIAL").AsString()).isEmpty())
      throw Exception("Atenção! Informe o campo \"Equipe\" ");
  };
  q->AfterPost = [&](TDataSet&) { log << "AfterPost"; };
  q->AfterDelete = [&](TDataSet&) { log << "AfterDelete"; };

  q->Edit();
  q->Edit();  // no-op while editing
  EXPECT_EQ(q->State(), dsEdit);
  q->FieldByName("RAZAO_SOCIAL").SetAsString("  ");
  EXPECT_THROW(q->Post(), Exception);  // the post is aborted
  EXPECT_EQ(q->State(), dsEdit);
  EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "  ");
  q->Cancel();
  EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "Frigorífico Alfa");

  q->Next();
  // Next has moved to company 2, so the new record takes place 2 and company 2 becomes the third.
  // AfterInsert gives it the code 77, which identifies it later.
  q->Insert();  // before the current record
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(q->RecNo(), 2);
  q->FieldByName("RAZAO_SOCIAL").SetAsString("Nova");
  q->Post();
  EXPECT_EQ(q->RecordCount(), 6);
  q->Append();
  q->Cancel();  // an insert cancelled leaves nothing
  EXPECT_EQ(q->RecordCount(), 6);
  q->SetRecNo(2);
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 77);
  // Deleting the inserted record brings company 2 back under the cursor.
  q->Delete();
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA").AsInteger(), 2);
  // The second Edit, the refused Post and the cancelled edit add nothing. Insert and Append each
  // log AfterInsert before AfterScroll, and the cancelled Append together with SetRecNo(2) logs
  // one AfterScroll.
  EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterScroll", "AfterInsert", "AfterScroll",
                              "AfterPost", "AfterInsert", "AfterScroll", "AfterScroll",
                              "AfterDelete", "AfterScroll"}));
}

TEST_F(QueryTest, FieldObjectsSurviveAReopenAndOwnersFreeTheirQueries) {
  auto q = open("select codigo_empresa, razao_social from zelta_fis.empresa order by 1");
  TField* name = &q->FieldByName("RAZAO_SOCIAL");
  name->SetDisplayLabel("Razão Social");
  q->Close();
  q->SQL().Clear();
  q->SQL().Add("select razao_social, uf from zelta_fis.empresa order by codigo_empresa desc");
  q->Open();
  // The field is matched by name across two different statements, so the same object moves from
  // index 1 to index 0 and keeps its label.
  EXPECT_EQ(&q->FieldByName("razao_social"), name);
  EXPECT_EQ(name->Index(), 0);
  EXPECT_EQ(name->DisplayLabel(), "Razão Social");
  EXPECT_EQ(name->AsString(), "Épsilon");

  QPointer<TQuery> owned;
  {
    QObject owner;
    // The query is owned by a QObject, which deletes its children; the QPointer turns null when
    // that happens.
    owned = new TQuery(&owner);
    owned->SetDatabaseName("Data_Base");
    owned->SQL().Add("select * from dual");
    owned->Open();
  }
  EXPECT_TRUE(owned.isNull());
  // The deleted query has also left the database's list, so the one counted is q.
  EXPECT_EQ(erp.database().DataSetCount(), 1);
}

// A name is found by its text, wherever its characters lie: the same characters holding
// another name find the other field, or none.
TEST_F(QueryTest, FieldsAreFoundByTheTextOfTheirName) {
  auto named =
      open("select razao_social, codigo_empresa empresa_codi from zelta_fis.empresa order by 1");
  char16_t text[] = u"RAZAO_SOCIAL";
  // fromRawData does not copy: the string reads straight from the array, so overwriting the array
  // renames it while its address and length of 12 stay the same. A lookup that remembered names by
  // address would return the former field.
  const QString asked = QString::fromRawData(reinterpret_cast<const QChar*>(text), 12);
  EXPECT_EQ(named->FieldByName(asked).Index(), 0);
  std::copy_n(u"empresa_codi", 12, text);
  EXPECT_EQ(named->FieldByName(asked).Index(), 1);
  std::copy_n(u"NAO_HA_CAMPO", 12, text);
  EXPECT_EQ(named->FindField(asked), nullptr);
}

TEST_F(QueryTest, DataSourcesHearOfChangesUnlessControlsAreDisabled) {
  auto q = open("select codigo_empresa from zelta_fis.empresa order by 1");
  TDataSource ds;
  ds.SetDataSet(q.get());
  int scrolled = 0, changed = 0;
  QObject::connect(&ds, &TDataSource::scrolled, [&] { ++scrolled; });
  QObject::connect(&ds, &TDataSource::dataSetChanged, [&] { ++changed; });
  q->Next();
  EXPECT_EQ(scrolled, 1);
  q->DisableControls();
  // Moves made while controls are disabled are not announced one by one; EnableControls reports
  // them as a single dataset change.
  for (q->First(); !q->Eof(); q->Next()) {
  }
  EXPECT_EQ(scrolled, 1);
  q->EnableControls();
  EXPECT_EQ(changed, 1);
  // Closing is announced as a change too, which brings the count from 1 to 2.
  q->Close();
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(ds.State(), dsInactive);
  // Destroying the dataset must clear the source's pointer, or the source would go on pointing at
  // freed memory.
  q.reset();
  EXPECT_EQ(ds.DataSet(), nullptr);
}

}  // namespace

// A prepared query runs again with new values and from its first row every time; a new text
// is prepared afresh.
TEST_F(QueryTest, APreparedQueryRunsAgainWithEachOpen) {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("select codigo_empresa from zelta_fis.empresa where uf = :uf order by 1");
  q.Prepare();
  ASSERT_TRUE(q.Prepared());
  const struct {
    const char* uf;
    std::vector<int> codes;
  } cases[] = {{"MT", {1, 5}}, {"GO", {2}}, {"XX", {}}, {"MT", {1, 5}}};
  // MT comes first and again after an empty result, so leftover values or a cursor left at the end
  // of an earlier run would show up.
  for (const auto& c : cases) {
    q.ParamByName("uf").SetAsString(c.uf);
    q.Open();
    std::vector<int> codes;
    for (; !q.Eof(); q.Next())
      codes.push_back(q.FieldByName("CODIGO_EMPRESA").AsInteger());
    q.Close();
    EXPECT_EQ(codes, c.codes) << c.uf;
  }
  q.SQL().Clear();
  q.SQL().Add("select count(*) N from zelta_fis.empresa");
  // Changing the text discards the preparation, and Open then works without another call to
  // Prepare, counting the five companies.
  EXPECT_FALSE(q.Prepared());
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 5);
}
