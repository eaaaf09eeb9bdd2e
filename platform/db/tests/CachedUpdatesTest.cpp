/*
 * Checks cached updates end to end: rows edited in a dataset stay in memory until ApplyUpdates
 * runs the statements of its update object, and CommitUpdates then clears the record of changes.
 * The fixture opens a joined sales-team list, and the tests compare what that dataset shows with
 * what a separate query reads from the table. Because applying and committing are two steps, a
 * failed apply leaves the changes pending. Other tests cover a host's open transaction, immediate
 * writes, blobs, edits kept local and 64-bit integers.
 */
#include <cmath>
#include <functional>

#include "DbTest.h"
#include "db/TDatabase.h"
#include "db/TUpdateSQL.h"

namespace {

// The sales-team list as its form keeps it: a joined result with cached updates.
class CachedUpdatesTest : public DbTest {
 protected:
  std::unique_ptr<TQuery> q;
  TUpdateSQL upd;

  void SetUp() override {
    // Team 20 has no sales region, so it reaches the list through the outer join alone; an inner
    // join would show two rows instead of three.
    erp.script(
        "INSERT INTO GRUPO_REGIAO_VENDA (ID_GRUPO_REGIAO_VENDA, DESCRICAO) VALUES "
        "(1, 'Norte');"
        "INSERT INTO EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO, "
        "ID_GRUPO_REGIAO_VENDA) VALUES (10, 100, 'Varejo', 1), (20, 200, 'Atacado', NULL), "
        "(30, 300, 'Exportação', 1);");
    // The key is both assigned and searched for: the new value goes in through :ID_EQUIPE_VENDA
    // while :OLD_ID_EQUIPE_VENDA finds the row as it was stored. With 10 changed to 11 this sets
    // 11 where the key is 10.
    upd.SetModifySQL(
        "update ZELTA_VEN.EQUIPE_VENDA set ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA, "
        "CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA, DESCRICAO = :DESCRICAO "
        "where ID_EQUIPE_VENDA = :OLD_ID_EQUIPE_VENDA");
    upd.SetInsertSQL(
        "insert into ZELTA_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) "
        "values (:ID_EQUIPE_VENDA, :CODIGO_EQUIPE_VENDA, :DESCRICAO)");
    upd.SetDeleteSQL(
        "delete from ZELTA_VEN.EQUIPE_VENDA where ID_EQUIPE_VENDA = :OLD_ID_EQUIPE_VENDA");
    q = query(
        "SELECT E.*, G.DESCRICAO GRUPO FROM ZELTA_VEN.EQUIPE_VENDA E, "
        "ZELTA_FIN.GRUPO_REGIAO_VENDA G WHERE E.ID_GRUPO_REGIAO_VENDA = "
        "G.ID_GRUPO_REGIAO_VENDA (+) ORDER BY ID_EQUIPE_VENDA");
    // Both settings are made before Open, so the result is editable from the start although it is
    // a join: the writes go through the statements above, not through the SELECT.
    q->SetCachedUpdates(true);
    q->SetUpdateObject(&upd);
    q->Open();
  }

  // Reads the table through a query of its own, so it shows what the database holds whatever is
  // waiting in the cache of q.
  QString stored() {
    auto s = open("select id_equipe_venda, descricao from zelta_ven.equipe_venda order by 1");
    QStringList rows;
    for (; !s->Eof(); s->Next())
      rows << s->Fields()[0].AsString() + "=" + s->Fields()[1].AsString();
    return rows.join(", ");
  }
  // Walks q itself and so shows the cached rows. It leaves the cursor at the end, so a caller that
  // needs a certain row must locate it again afterwards.
  QString cached() {
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next())
      rows << q->FieldByName("ID_EQUIPE_VENDA").AsString() + "=" +
                  q->FieldByName("DESCRICAO").AsString();
    return rows.join(", ");
  }
  // Makes one change of each kind: row 10 becomes 11 with a new description, row 20 is deleted and
  // row 40 is appended. Row 30 stays untouched, free for a test to change on its own.
  void changeAll() {
    q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(10)));
    q->Edit();
    q->FieldByName("ID_EQUIPE_VENDA").SetAsInteger(11);  // the key itself: OLD_ finds the row
    q->FieldByName("DESCRICAO").SetAsString("Varejo Sul");
    q->Post();
    q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(20)));
    q->Delete();
    q->Append();
    q->FieldByName("ID_EQUIPE_VENDA").SetAsInteger(40);
    q->FieldByName("DESCRICAO").SetAsString("Food service");
    q->Post();
  }
};

TEST_F(CachedUpdatesTest, ChangesStayInTheCacheUntilAppliedAndCommitted) {
  EXPECT_EQ(q->FieldByName("GRUPO").AsString(), "Norte");
  changeAll();
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado, 30=Exportação");
  // The cache already shows the new key, so the row is found as 11 while its old value is still
  // 10.
  q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(11)));
  EXPECT_EQ(q->UpdateStatus(), usModified);
  EXPECT_EQ(q->FieldByName("ID_EQUIPE_VENDA").OldValue().AsInteger(), 10);

  // Applying writes the three changes but keeps the old values and the pending state; these go
  // with CommitUpdates, after which the old value of the key reads 11.
  q->ApplyUpdates();
  EXPECT_EQ(stored(), "11=Varejo Sul, 30=Exportação, 40=Food service");
  EXPECT_TRUE(q->UpdatesPending());  // kept until committed to the cache
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(11)));
  EXPECT_EQ(q->UpdateStatus(), usUnmodified);
  EXPECT_EQ(q->FieldByName("ID_EQUIPE_VENDA").OldValue().AsInteger(), 11);
  EXPECT_EQ(cached(), "11=Varejo Sul, 30=Exportação, 40=Food service");
}

TEST_F(CachedUpdatesTest, AFailedApplyWritesNothingAndKeepsTheCache) {
  changeAll();
  q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(30)));
  q->Edit();
  // Row 30 now asks for key 40, which the appended row also wants, so the statements cannot all
  // succeed.
  q->FieldByName("ID_EQUIPE_VENDA").SetAsInteger(40);  // clashes with the insert
  q->Post();
  // The text of a key clash comes from the engine, so the test asks for some database error rather
  // than one message.
  EXPECT_NE(dbError([&] { q->ApplyUpdates(); }), "<none>");
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado, 30=Exportação");
  // No transaction may stay open after the failure, and the changes applied before the clash must
  // be undone too, as the unchanged table above shows.
  EXPECT_FALSE(erp.database().InTransaction());
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(cached(), "11=Varejo Sul, 40=Exportação, 40=Food service");

  // The statement is replaced at run time and the same cache applies.
  q->Locate("DESCRICAO", Variant("Exportação"));
  q->Edit();
  q->FieldByName("ID_EQUIPE_VENDA").SetAsInteger(30);
  q->Post();
  // This statement no longer assigns the key. The row cached as 11 is found by its old key 10 and
  // gets just the new description, which is why the table ends with 10=Varejo Sul.
  upd.SetModifySQL(
      "update ZELTA_VEN.EQUIPE_VENDA set DESCRICAO = :DESCRICAO where ID_EQUIPE_VENDA = "
      ":OLD_ID_EQUIPE_VENDA");
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(stored(), "10=Varejo Sul, 30=Exportação, 40=Food service");
}

TEST_F(CachedUpdatesTest, AStatementThatTouchesNoRowFails) {
  // The row vanishes from the table behind the dataset's back, while q still shows it as its last
  // record.
  erp.exec("delete from zelta_ven.equipe_venda where id_equipe_venda = 30");
  q->Last();
  q->Edit();
  q->FieldByName("DESCRICAO").SetAsString("gone");
  q->Post();
  EXPECT_EQ(dbError([&] { q->ApplyUpdates(); }), "Update failed");
  EXPECT_TRUE(q->UpdatesPending());

  // Refreshing a row writes a harmless statement that touches exactly one row.
  q->CancelUpdates();
  // DUAL holds one row, so the check for exactly one affected row passes while the team table
  // stays as it was. The edited value then lives in the dataset alone: it shows "do banco" while
  // the table still has Varejo.
  upd.SetModifySQL("UPDATE DUAL SET DUMMY = DUMMY");
  q->First();
  q->Edit();
  q->FieldByName("DESCRICAO").SetAsString("do banco");
  // The edit is still open here, with no Post before it; the apply has to take it in for the row
  // to end up unmodified with its new text.
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(q->FieldByName("DESCRICAO").AsString(), "do banco");
  EXPECT_EQ(q->UpdateStatus(), usUnmodified);
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado");
}

TEST_F(CachedUpdatesTest, CancelUpdatesDropsInsertsAndBringsDeletedRowsBack) {
  changeAll();
  q->CancelUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  // The modified key is back to 10, the deleted row 20 is in its former place and the appended row
  // 40 is gone, so the count is three again.
  EXPECT_EQ(cached(), "10=Varejo, 20=Atacado, 30=Exportação");
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado, 30=Exportação");
}

TEST_F(CachedUpdatesTest, ASaveJoinsTheHostsTransactionThroughASavepoint) {
  TDatabase& db = erp.database();
  // The host opens its transaction first and deletes row 30 in it, so that the rollback at the end
  // has both the host's work and the form's save to undo.
  erp.host().beginTransaction();
  erp.exec("delete from zelta_ven.equipe_venda where id_equipe_venda = 30");

  // Grava: post, apply, commit, then clear the cache.
  if (!db.InTransaction()) db.StartTransaction();
  q->First();
  q->Edit();
  q->FieldByName("DESCRICAO").SetAsString("Varejo 2");
  q->Post();
  q->ApplyUpdates();
  // Ends the form's own unit of work and leaves the host's transaction open, as the check below
  // shows.
  if (db.InTransaction()) db.Commit();
  // The cache is cleared last, once the database has accepted the save; cleared earlier, a failed
  // commit would leave no pending changes to apply again.
  q->CommitUpdates();

  EXPECT_TRUE(erp.host().inTransaction());
  EXPECT_EQ(stored(), "10=Varejo 2, 20=Atacado");
  erp.host().rollback();
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado, 30=Exportação");
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesEachPostAndDeleteWritesAtOnce) {
  // The update object stays set, so posts and deletes still use its statements, but run them at
  // once.
  q->SetCachedUpdates(false);
  q->First();
  q->Edit();
  q->FieldByName("DESCRICAO").SetAsString("Varejo já");
  q->Post();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(stored(), "10=Varejo já, 20=Atacado, 30=Exportação");

  // With row 20 gone from the table, the update run by Post touches no row and raises the error.
  erp.exec("delete from zelta_ven.equipe_venda where id_equipe_venda = 20");
  q->Next();
  q->Edit();
  q->FieldByName("DESCRICAO").SetAsString("sumiu");
  EXPECT_EQ(dbError([&] { q->Post(); }), "Update failed");
  EXPECT_EQ(q->State(), dsEdit);  // the user's input stays
  EXPECT_EQ(q->FieldByName("DESCRICAO").AsString(), "sumiu");
  // The edit must be abandoned before moving on, as leaving the row would otherwise try to save
  // it. Next then reaches row 30, which the delete removes from table and dataset.
  q->Cancel();
  q->Next();
  q->Delete();
  EXPECT_EQ(stored(), "10=Varejo já");
  // Row 20 still counts: it was deleted in the table by another statement, and the open dataset
  // does not learn of that.
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(CachedUpdatesTest, BlobsAreMarkedModifiedAndWrittenAsBytes) {
  erp.script("INSERT INTO EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (1, x'0001FF')");
  auto e = open("select codigo_empresa, logotipo from zelta_fis.empresa");
  TUpdateSQL logo;
  logo.SetModifySQL(
      "update zelta_fis.empresa set logotipo = :LOGOTIPO where codigo_empresa = "
      ":OLD_CODIGO_EMPRESA");
  e->SetCachedUpdates(true);
  e->SetUpdateObject(&logo);
  TField& f = e->FieldByName("LOGOTIPO");
  EXPECT_EQ(f.AsBytes(), QByteArray::fromHex("0001ff"));
  e->Edit();
  EXPECT_FALSE(f.Modified());
  // The bytes include a zero and values above 127, so a write that passed through text could cut
  // or alter them.
  const QByteArray bytes = QByteArray::fromHex("ff00d8ffe0");
  f.SetAsBytes(bytes);
  EXPECT_TRUE(f.Modified());
  e->Post();
  // Posting resets the field's mark, although the row itself is still waiting to be applied.
  EXPECT_FALSE(f.Modified());
  e->ApplyUpdates();
  e->CommitUpdates();
  auto check = open("select logotipo from zelta_fis.empresa where codigo_empresa = 1");
  EXPECT_EQ(check->Fields()[0].AsBytes(), bytes);
  // A mark set by hand goes with the next move, however often it is set again.
  erp.script("INSERT INTO EMPRESA (CODIGO_EMPRESA) VALUES (2)");
  auto two = open("select codigo_empresa, logotipo from zelta_fis.empresa order by 1");
  TField& mark = two->FieldByName("LOGOTIPO");
  // The result has two rows, so the moves go to row 2, back to row 1 and to row 2 again; none of
  // them is stopped by an end of the data.
  for (int i = 0; i < 3; ++i) {
    mark.SetModified(true);
    i % 2 ? two->Prior() : two->Next();
    EXPECT_FALSE(mark.Modified()) << i;
  }
}

TEST_F(CachedUpdatesTest, LocalOnlyUpdatesKeepTicksInTheDataset) {
  auto sel = open("select 0 SEL, codigo_equipe_venda from zelta_ven.equipe_venda order by 2");
  // This update object lets the rows be edited and applied without writing to the table, so a
  // computed column such as SEL can hold ticks.
  db::LocalOnlyUpdates none;
  sel->SetCachedUpdates(true);
  sel->SetUpdateObject(&none);
  for (sel->First(); !sel->Eof(); sel->Next()) {
    sel->Edit();
    // Record numbers start at 1, so rows 1, 2 and 3 get 1, 0 and 1, which ticks the codes 100 and
    // 300.
    sel->FieldByName("SEL").SetAsInteger(sel->RecNo() % 2);
    sel->Post();
  }
  sel->ApplyUpdates();
  QStringList ticked;
  for (sel->First(); !sel->Eof(); sel->Next())
    if (sel->FieldByName("SEL").AsInteger() == 1)
      ticked << sel->FieldByName("CODIGO_EQUIPE_VENDA").AsString();
  EXPECT_EQ(ticked, QStringList({"100", "300"}));
  EXPECT_EQ(stored(), "10=Varejo, 20=Atacado, 30=Exportação");
}

// An integer column keeps every 64-bit whole number it is given, by any setter, and gives it
// back whole (also through the update statement's parameters); what is past it is refused.
TEST_F(CachedUpdatesTest, AnIntegerFieldKeepsTheWholeNumberOrRefusesIt) {
  TField& codigo = q->FieldByName("CODIGO_EQUIPE_VENDA");
  ASSERT_EQ(codigo.DataType(), ftInteger);
  // The accepted numbers lie outside the 32-bit range, so a store that kept the low bits would
  // show: 4294967306 is 2^32 + 10 and would come back as 10. The refused ones are past 2^63, about
  // 9.22e18, or no number at all.
  const struct {
    const char* como;
    std::function<void()> escreve;
    const char* guardado;  // nullptr: refused
  } casos[] = {
      {"text 2^31", [&] { codigo.SetAsString("2147483648"); }, "2147483648"},
      {"text 2^32+10", [&] { codigo.SetAsString(" 4294967306 "); }, "4294967306"},
      {"text -2^31-1", [&] { codigo.SetAsString("-2147483649"); }, "-2147483649"},
      {"float 10^14", [&] { codigo.SetAsFloat(1e14); }, "100000000000000"},
      {"variant int64", [&] { codigo.SetAsVariant(Variant(4294967306LL)); }, "4294967306"},
      {"variant text", [&] { codigo.SetAsVariant(Variant(QString("2147483648"))); }, "2147483648"},
      {"text of 20 digits", [&] { codigo.SetAsString("99999999999999999999"); }, nullptr},
      {"float past 2^63", [&] { codigo.SetAsFloat(1e19); }, nullptr},
      {"float NaN", [&] { codigo.SetAsFloat(std::nan("")); }, nullptr},
  };
  for (const auto& c : casos) {
    q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(10)));
    q->Edit();
    if (!c.guardado) {
      // A refused value must leave the field as it was. The cases share row 10, so this is the
      // number written by the last accepted case.
      const QString antes = codigo.AsString();
      EXPECT_THROW(c.escreve(), EConvertError) << c.como;
      EXPECT_EQ(codigo.AsString(), antes) << c.como;
      q->Cancel();
      continue;
    }
    c.escreve();
    EXPECT_EQ(codigo.AsVariant().AsString(), c.guardado) << c.como;
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    // The engine turns the number into text itself, so the check does not depend on how a field
    // reads it.
    EXPECT_EQ(scalar("select to_char(codigo_equipe_venda) from zelta_ven.equipe_venda where "
                     "id_equipe_venda = 10")
                  .toString(),
              c.guardado)
        << c.como;
    // Reopening reads the number from the table instead of the cache. The reference codigo is used
    // across it, which relies on field objects outliving a close.
    q->Close();
    q->Open();
    ASSERT_TRUE(q->Locate("ID_EQUIPE_VENDA", Variant(int32_t(10))));
    EXPECT_EQ(codigo.AsVariant().AsString(), c.guardado) << c.como << ", read again";
    EXPECT_THROW(codigo.AsInteger(), EConvertError) << c.como << ": no 32-bit integer";
  }
}

}  // namespace
