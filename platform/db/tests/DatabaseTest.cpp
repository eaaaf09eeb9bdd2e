/*
 * Checks how a TDatabase is found by name, takes over a connection or logs in by itself, and nests
 * its transactions in those of the host. The fixture's database is adopted: it works on a handle
 * the host application owns, so letting go of it closes the datasets but leaves the host
 * connected. A database with its own connector logs in when a query first needs it. Transaction
 * tests use the adopted one, with and without a transaction the host has already begun.
 */
#include "DbTest.h"
#include "db/TDatabase.h"

namespace {

class DatabaseTest : public DbTest {
 protected:
  qint64 count(const QString& where) {
    return scalar("select count(*) from zelta_ven.equipe_venda where " + where).toLongLong();
  }
};

TEST_F(DatabaseTest, QueriesFindTheDatabaseByNameWithoutRegardToCase) {
  auto q = query("select 1 X from dual");
  q->SetDatabaseName("DATA_BASE");
  EXPECT_EQ(q->Database(), &erp.database());
  q->SetDatabaseName("data_base");
  q->Open();
  ASSERT_EQ(erp.database().DataSetCount(), 1);
  EXPECT_EQ(erp.database().DataSets(0), q.get());

  TDatabase other;
  // The name is taken without regard to case, so Data_BASE clashes with the fixture's Data_Base.
  EXPECT_EQ(dbError([&] { other.SetDatabaseName("Data_BASE"); }),
            "Duplicate database name 'Data_BASE'");
  // An unknown name is accepted when set and refused at Open, where the database is looked up.
  q->SetDatabaseName("nowhere");
  EXPECT_EQ(dbError([&] { q->Open(); }), "Unknown database 'nowhere'");
}

TEST_F(DatabaseTest, DroppingAnAdoptedHandleClosesDatasetsButNotTheHostsConnection) {
  TDatabase& db = erp.database();
  EXPECT_TRUE(db.Adopted());
  auto q = open("select * from dual");
  db.SetHandle(nullptr);
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(q->Active());
  EXPECT_EQ(db.DataSetCount(), 0);
  EXPECT_EQ(scalar("select dummy from dual").toString(), "X");  // the host still works

  db.SetHandle(erp.host().handle());
  q->Open();
  // Closes the datasets while the connection stays, unlike SetHandle(nullptr), which ends both.
  db.CloseDataSets();
  EXPECT_FALSE(q->Active());
  EXPECT_TRUE(db.Connected());
  EXPECT_EQ(dbError([&] { db.SetHandle(static_cast<zdb::Handle>(&db)); }),
            "Invalid database handle");
}

TEST_F(DatabaseTest, ParamsCannotChangeWhileConnected) {
  TDatabase& db = erp.database();
  EXPECT_EQ(dbError([&] { db.SetParamsText("LANGUAGE=2"); }),
            "Cannot change the params of database 'Data_Base' while it is connected");
  db.SetHandle(nullptr);
  // Letting go of the handle first is what allows the change. The text is split at line breaks
  // into two entries, and "LANGUAGE" is then found as "language".
  db.SetParamsText("SERVER NAME=x\r\nLANGUAGE=2\r\n");
  db.SetHandle(erp.host().handle());
  EXPECT_EQ(db.Params().Values("language"), "2");
  EXPECT_EQ(db.Params().Count(), 2);
}

TEST_F(DatabaseTest, AfterConnectRunsOnSelfLoginOnly) {
  int adopted = 0;
  erp.database().AfterConnect = [&](TDatabase&) { ++adopted; };
  erp.database().SetHandle(nullptr);
  erp.database().SetHandle(erp.host().handle());
  EXPECT_EQ(adopted, 0);

  TDatabase own;
  own.SetDatabaseName("Proprio");
  own.SetParamsText("USER NAME=maria");
  own.SetConnector(testsupport::memoryConnector());
  QStringList seen;
  own.AfterConnect = [&](TDatabase& d) {
    // A query runs inside the event, so the connection must already be usable when AfterConnect is
    // raised.
    TQuery q;
    q.SetDatabase(&d);
    q.SQL().Add("select user U from dual");
    q.Open();
    seen << q.FieldByName("U").AsString();
  };
  auto q = query("select 1 X from dual");
  q->SetDatabaseName("proprio");
  q->Open();  // the query logs its database in
  EXPECT_EQ(seen, QStringList{"MARIA"});
  EXPECT_TRUE(own.Connected());
  EXPECT_FALSE(own.Adopted());
  own.Close();
  EXPECT_FALSE(q->Active());
}

TEST_F(DatabaseTest, FormCommitInsideTheHostsTransactionLeavesTheHostsWorkPending) {
  TDatabase& db = erp.database();
  erp.host().beginTransaction();
  erp.exec("insert into zelta_ven.equipe_venda (id_equipe_venda, descricao) values (901, 'host')");

  // The form's save, written as the forms write it.
  if (!db.InTransaction()) db.StartTransaction();
  auto ins =
      query("insert into zelta_ven.equipe_venda (id_equipe_venda, descricao) values (902, 'form')");
  ins->ExecSQL();
  // One inserted row is reported even though the work is not yet committed.
  EXPECT_EQ(ins->RowsAffected(), 1);
  if (db.InTransaction()) db.Commit();

  EXPECT_FALSE(db.InTransaction());
  EXPECT_TRUE(erp.host().inTransaction());  // still the host's to end
  // The count runs on the host's own connection, so it sees both rows before the host has ended
  // anything.
  EXPECT_EQ(count("id_equipe_venda in (901, 902)"), 2);

  // A failed save rolls back only its own work.
  db.StartTransaction();
  // The deleted row is the host's, inserted before this inner transaction began; the rollback must
  // bring it back without undoing the insert.
  query("delete from zelta_ven.equipe_venda where id_equipe_venda = 901")->ExecSQL();
  db.Rollback();
  EXPECT_EQ(count("id_equipe_venda = 901"), 1);
  EXPECT_TRUE(erp.host().inTransaction());

  erp.host().rollback();
  EXPECT_EQ(count("id_equipe_venda in (901, 902)"), 0);
}

TEST_F(DatabaseTest, OwnTransactionWithoutTheHostsCommitsAndClosingRollsBackWhatIsOpen) {
  TDatabase& db = erp.database();
  db.StartTransaction();
  // With no host transaction open, starting one here puts the connection itself in a transaction,
  // and Commit really ends it.
  EXPECT_TRUE(db.ConnectionInTransaction());
  query("insert into zelta_ven.equipe_venda (id_equipe_venda) values (903)")->ExecSQL();
  db.Commit();
  EXPECT_FALSE(db.ConnectionInTransaction());
  EXPECT_EQ(count("id_equipe_venda = 903"), 1);

  db.StartTransaction();
  query("insert into zelta_ven.equipe_venda (id_equipe_venda) values (904)")->ExecSQL();
  // Row 904 must be undone before the handle is dropped, otherwise the host would inherit an open
  // transaction it did not begin.
  db.SetHandle(nullptr);  // the plug-in lets go with its work unfinished
  EXPECT_FALSE(erp.host().inTransaction());
  EXPECT_EQ(count("id_equipe_venda = 904"), 0);
}

}  // namespace
