// Every write meets the declared types as the server's columns do: a VARCHAR2(n) holds n
// characters, a number column holds numbers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// Checks that values written through a connection are converted to, or refused by, the declared
// type of their column. The tests share one pattern: open a database in memory or in a folder,
// send inserts and updates through errorOf, then read the row back with scalar to see the stored
// form, or that a refused write changed nothing. errorOf turns a zdb::Error into its numeric code
// and returns 0 when the statement succeeds, so accepted and refused writes can sit in one table
// of cases. It fills the message only on failure, and an exception of another type passes through
// and fails the test.
int errorOf(zdb::Connection& c, const QString& sql, const QVariantMap& params = {},
            QString* message = nullptr) {
  try {
    c.execute(sql, params);
  } catch (const zdb::Error& e) {
    if (message) *message = e.message();
    return e.code();
  }
  return 0;
}

TEST(ColumnChecks, TextLongerThanItsColumnIsRefusedWithActualAndMaximum) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString insert = QStringLiteral(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (:id, :codigo, :descricao)");
  QString message;
  EXPECT_EQ(errorOf(*c, insert, {{"id", 50}, {"codigo", 50}, {"descricao", QString(114, u'A')}},
                    &message),
            12899);
  // The message names schema, table and column in capitals although the statement wrote them in
  // lower case, and gives both lengths: 114 characters sent, 60 allowed.
  EXPECT_EQ(message,
            "ORA-12899: value too large for column \"ZELTA_VEN\".\"EQUIPE_VENDA\".\"DESCRICAO\" "
            "(actual: 114, maximum: 60)");
  // Only the wording is translated; the code, the quoted names and the two numbers have to come
  // through unchanged.
  EXPECT_EQ(zdb::erp::inPortuguese(message).toStdString(),
            "ORA-12899: valor muito grande para a coluna \"ZELTA_VEN\".\"EQUIPE_VENDA\"."
            "\"DESCRICAO\" (real: 114, máximo: 60)");
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda where id_equipe_venda = 50"),
            qlonglong(0));
  // Characters, not bytes: sixty accented letters fit.
  EXPECT_EQ(errorOf(*c, insert, {{"id", 51}, {"codigo", 51}, {"descricao", QString(60, u'Ç')}}), 0);
  // The check applies to the computed value, not to a literal: 60 stored letters and one 'X' make
  // 61, one over the limit. Ç takes two bytes in UTF-8, so a count of bytes would have refused the
  // 60 letters already.
  EXPECT_EQ(errorOf(*c,
                    "update zelta_ven.equipe_venda set descricao = descricao || 'X' where "
                    "id_equipe_venda = 51"),
            12899);
  EXPECT_EQ(c->scalar("select descricao from zelta_ven.equipe_venda where id_equipe_venda = 51"),
            QString(60, u'Ç'));
  // A number written into a short text column counts its digits.
  EXPECT_EQ(errorOf(*c, "update zelta_fis.empresa set uf = 123 where codigo_empresa = 1"), 12899);
}

TEST(ColumnChecks, TextIntoNumberColumnIsReadAsToNumberDoes) {
  auto c = zdb::erp::openFixture({"companies", "teams"}, "ANA");
  const QString insert = QStringLiteral(
      "insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
      "values (:id, :codigo, 'NOVA')");
  // An INTEGER column holds whole numbers: the text is read, then rounded.
  EXPECT_EQ(errorOf(*c, insert, {{"id", 60}, {"codigo", "60,5"}}), 0);
  // The comma is the decimal separator, so '60,5' is read as 60.5 and the half rounds up to 61.
  // The type is checked apart from the value because toLongLong would also turn a stored text '61'
  // into 61.
  const QVariant stored = c->scalar(
      "select codigo_equipe_venda from zelta_ven.equipe_venda where id_equipe_venda = 60");
  EXPECT_EQ(stored.typeId(), QMetaType::LongLong);
  EXPECT_EQ(stored.toLongLong(), 61);
  // The whole text must be a number: a leading 1 followed by other words is refused with 1722, not
  // cut down to 1.
  EXPECT_EQ(errorOf(*c, insert, {{"id", 61}, {"codigo", "1 OR 1=1"}}), 1722);
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.equipe_venda where id_equipe_venda = 61"),
            qlonglong(0));
  EXPECT_EQ(errorOf(*c,
                    "update zelta_ven.equipe_venda set id_grupo_regiao_venda = :g where "
                    "id_equipe_venda = 1",
                    {{"g", "um"}}),
            1722);
  // The fixture's value 1 is still there, so the refused update did not leave a null or a zero
  // behind.
  EXPECT_EQ(c->scalar("select id_grupo_regiao_venda from zelta_ven.equipe_venda where "
                      "id_equipe_venda = 1"),
            qlonglong(1));
}

TEST(ColumnChecks, TextIntoDateColumnIsReadByTheSessionsDateFormatOrRefused) {
  auto c = zdb::erp::openMemory("ana");
  struct Written {
    const char* text;
    const char* stored;  // nullptr: refused with the code
    int code = 0;
  };
  // Day comes before month, the time may be left out or stop at the minutes, and the year-first
  // form is taken too. Each refusal has the code of the part that fails: 1847 for day 32, 1843 for
  // month 13, 1839 for a day its month lacks, such as 29 February 2025. Trailing text gives 1858
  // where a time could still begin, but 1830 once the time is complete.
  const Written cases[] = {
      {"16/12/2026", "2026-12-16 00:00:00"},
      {"16/12/2026 10:30", "2026-12-16 10:30:00"},
      {" 5/3/2026 7:05:09 ", "2026-03-05 07:05:09"},
      {"2026-12-16 10:30:00", "2026-12-16 10:30:00"},
      {"2026-12-16", "2026-12-16 00:00:00"},
      {"abc", nullptr, 1858},
      {"31/02/2026", nullptr, 1839},
      {"29/02/2025", nullptr, 1839},
      {"32/01/2026", nullptr, 1847},
      {"15/13/2026", nullptr, 1843},
      {"15/06/2026 25:00:00", nullptr, 1850},
      {"15/06/2026 10:61", nullptr, 1851},
      {"16/12/2026 10:30:00 x", nullptr, 1830},
      {"16/12/2026 xyz", nullptr, 1858},
  };
  const QString insert = QStringLiteral(
      "insert into zelta_fis.inconsistencia_contabilizacao (codigo_empresa, chave, data) values "
      "(1, :chave, :data)");
  int key = 0;
  for (const Written& w : cases) {
    SCOPED_TRACE(w.text);
    // Keys start at 1, so the row with chave 1 is the first case, an accepted one; the updates
    // after the loop depend on that.
    ++key;
    EXPECT_EQ(errorOf(*c, insert, {{"chave", key}, {"data", QString::fromUtf8(w.text)}}), w.code);
    const QVariant stored = c->scalar(
        QStringLiteral("select data from zelta_fis.inconsistencia_contabilizacao where chave = %1")
            .arg(key));
    // A refused insert leaves no row for its key, and scalar then gives a null QVariant, so one
    // comparison serves both outcomes.
    EXPECT_EQ(stored, w.stored ? QVariant(QString::fromLatin1(w.stored)) : QVariant());
  }
  // An update is read alike; a refused one keeps the row as it was.
  const QString update = QStringLiteral(
      "update zelta_fis.inconsistencia_contabilizacao set data = :data where chave = 1");
  EXPECT_EQ(errorOf(*c, update, {{"data", "01/02/2026"}}), 0);
  EXPECT_EQ(errorOf(*c, update, {{"data", "30/02/2026"}}), 1839);
  // The value is that of the accepted update, 1 February and not 2 January, which shows the
  // day-first reading as well as the untouched row.
  EXPECT_EQ(c->scalar("select data from zelta_fis.inconsistencia_contabilizacao where chave = 1"),
            "2026-02-01 00:00:00");
}

TEST(ColumnChecks, AReceiptWrittenAsTextCountsInTheReceivedAmounts) {
  auto c = zdb::erp::openFixture({"companies", "teams", "commission", "received"}, "ANA");
  const QString received = QStringLiteral(
      "select sum(t.valor_recebido) from table "
      "(zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido(1, 0, :a, :b, 0)) t");
  const QVariantMap march{{"a", QDate(2026, 3, 1)}, {"b", QDate(2026, 3, 31)}};
  // The fixture's own receipts for March come to 740, the base for the sum after the insert.
  EXPECT_EQ(c->scalar(received, march).toDouble(), 740.0);
  c->execute(
      "insert into zelta_fin.conta_corrente_agente (id_lancamento, codigo_empresa, "
      "sequencial_pedido, sequencial_produto, data_recebimento, valor_recebido) values "
      "(6, 1, 1, 1, '16/03/2026', 1000)");
  // 740 + 1000 = 1740 only if the date was converted on writing. Kept as typed, '16/03/2026' would
  // sort before a year-first '2026-03-01' and fall outside the period.
  EXPECT_EQ(c->scalar(received, march).toDouble(), 1740.0);
  EXPECT_EQ(c->scalar("select to_char(data_recebimento, 'dd/mm/yyyy') from "
                      "zelta_fin.conta_corrente_agente where id_lancamento = 6"),
            "16/03/2026");
}

// A table created through the engine holds what its declared types hold: NUMBER(p, s) rounds to
// s places and refuses more than p digits, a DATE takes no number and no text that is not a
// whole date.
TEST(ColumnChecks, ATableCreatedThroughTheEngineMeetsItsDeclaredTypes) {
  auto c = zdb::erp::openMemory("ana");
  // number(5,2) leaves three digits before the decimal point, so its largest value is 999.99;
  // number(3) has no decimals and ends at 999.
  c->execute("create table zelta.tipos_w (id number(3), v number(5,2), d date)");
  struct Write {
    const char* values;
    int code;
    const char* stored;  // v, id or d as read back, for a write that is kept
  };
  // Rounding comes before the digit count: 999.994 becomes 999.99 and fits, while 999.995 becomes
  // 1000.00, six digits, and is refused with 1438. Halves go away from zero, so -2,345 is kept as
  // -2.35.
  const Write writes[] = {
      {"1, 1.235, null", 0, "1.24"},
      {"2, '-2,345', null", 0, "-2.35"},
      {"3, 999.994, null", 0, "999.99"},
      {"4, 999.995, null", 1438, nullptr},
      {"5, 1234.5, null", 1438, nullptr},
      {"1234, null, null", 1438, nullptr},
      {"6, null, 5", 932, nullptr},
      {"7, null, '16/12/20261'", 1830, nullptr},
      {"8, null, '123/12/2026'", 1830, nullptr},
      {"9, null, '16/12/2026'", 0, "2026-12-16 00:00:00"},
      {"10, null, '16/12/2026 10:30'", 0, "2026-12-16 10:30:00"},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.values);
    EXPECT_EQ(errorOf(*c, QStringLiteral("insert into zelta.tipos_w values (%1)").arg(w.values)),
              w.code);
    if (!w.stored) continue;
    // The id is the text before the first comma, which holds even where a later value has a
    // decimal comma: "2, '-2,345', null" gives 2.
    const QString id = QString::fromLatin1(w.values).section(u',', 0, 0);
    // coalesce shows the first filled column of v, d and id, so a case may fill v or d but not
    // both, or the date would go unchecked.
    const QVariant read = c->scalar(QStringLiteral("select coalesce(to_char(v), to_char(d, "
                                                   "'YYYY-MM-DD HH24:MI:SS'), to_char(id)) from "
                                                   "zelta.tipos_w where id = %1")
                                        .arg(id));
    // to_char writes the session's decimal comma, so "1,24" is turned into "1.24" before
    // comparing; the date texts hold no comma and are not affected.
    EXPECT_EQ(read.toString().replace(u',', u'.'), QString::fromLatin1(w.stored));
  }
  EXPECT_EQ(errorOf(*c, "update zelta.tipos_w set v = 999.999 where id = 1"), 1438);
  // 12.6 is rounded to 13 as it is stored, which is why the row is looked up by id 13.
  c->execute("insert into zelta.tipos_w (id) values (12.6)");
  EXPECT_EQ(c->scalar("select count(*) from zelta.tipos_w where id = 13").toInt(), 1);
}

TEST(ColumnChecks, AWrittenValueMeetsItsColumnsTypeAsTheServerConvertsIt) {
  auto c = zdb::erp::openMemory("ana");
  c->execute(
      "create table zelta.escrita (id integer, n number, r real, t varchar2(10), f char(4), "
      "i integer)");
  struct Write {
    int id;
    const char* sql;
    int code;
    const char* read = nullptr;  // what the row shows, for a write that is kept
  };
  // Text going into a number must use the decimal comma, so '12.5' and '1.000' are both refused. A
  // number going into text is written with a comma and no leading zero, 0.125 as ",125", and its
  // length counts: 12345678901 has 11 characters for a column of 10. char(4) pads 'ab' with two
  // blanks.
  const Write writes[] = {
      {1, "insert into zelta.escrita (id, n) values (1, '12,5')", 0, "12,5"},
      {2, "insert into zelta.escrita (id, r) values (2, '12.5')", 1722},
      {3, "insert into zelta.escrita (id, n) values (3, '1.000')", 1722},
      {4, "insert into zelta.escrita (id, t) values (4, 1.25)", 0, "1,25"},
      {5, "insert into zelta.escrita (id, t) values (5, 0.125)", 0, ",125"},
      {6, "insert into zelta.escrita (id, t) values (6, to_date('01/01/2026', 'DD/MM/YYYY'))", 0,
       "01/01/2026"},
      {7, "insert into zelta.escrita (id, t) values (7, 12345678901)", 12899},
      {8, "insert into zelta.escrita (id, f) values (8, 'ab')", 0, "[ab  ]"},
      {9, "insert into zelta.escrita (id, i) values (9, 2.5)", 0, "3"},
      {10, "insert into zelta.escrita (id, i) values (10, '-2,5')", 0, "-3"},
      // Every path of a write: a query's rows, a block, a row without a column list.
      {11, "insert into zelta.escrita (id, t, f) select 11, 0.5, 7 from dual", 0, ",5[7   ]"},
      {12, "insert into zelta.escrita (id, n) select 12, '3.5' from dual", 1722},
      {13, "begin insert into zelta.escrita (id, n) values (13, '1.5'); end;", 1722},
      {14, "insert into zelta.escrita values (14, '7,25', 1, 2.5, 'x', 0.4)", 0, "7,2512,5[x   ]0"},
  };
  // Joins n, r, t, f and i into one text, where a null adds nothing. The brackets around f make
  // its padding visible and appear only when f is filled. Row 14 reads 7,25 then 1 then 2,5 then
  // [x   ] then 0, giving "7,2512,5[x   ]0".
  const auto row = [&](int id) {
    return c
        ->scalar(QStringLiteral("select n || r || t || nvl2(f, '[' || f || ']', '') || i from "
                                "zelta.escrita where id = %1")
                     .arg(id))
        .toString();
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.sql);
    EXPECT_EQ(errorOf(*c, w.sql), w.code);
    if (w.read) {
      EXPECT_EQ(row(w.id), QString::fromUtf8(w.read));
    }
  }
  EXPECT_EQ(errorOf(*c, "update zelta.escrita set t = 2.75, i = 0.5 where id = 4"), 0);
  // t is "2,75" and i is 0.5 rounded to 1, joined without a separator.
  EXPECT_EQ(row(4), "2,751");
  EXPECT_EQ(errorOf(*c, "update zelta.escrita set r = '1.5' where id = 4"), 1722);
  // A bound value is converted the same way: a number into a text column, a text into a number.
  EXPECT_EQ(errorOf(*c, "insert into zelta.escrita (id, t, n) values (:id, :t, :n)",
                    {{"id", 20}, {"t", 1.25}, {"n", "0,5"}}),
            0);
  // n gives ",5" and t gives "1,25"; r, f and i are null and add nothing.
  EXPECT_EQ(row(20), ",51,25");
  EXPECT_EQ(
      errorOf(*c, "insert into zelta.escrita (id, r) values (:id, :r)", {{"id", 21}, {"r", "1.5"}}),
      1722);
  // These are the ids of the refused inserts, among them the one from a query and the one inside a
  // block: none left a row.
  EXPECT_EQ(c->scalar("select count(*) from zelta.escrita where id in (2, 3, 7, 12, 13, 21)"),
            qlonglong(0));
}

// A folder whose schemas hold a table of a session table's name (one made before the key lists
// were the session's): both keep their checks, each named by its own schema.
TEST(ColumnChecks, ASchemasTableOfASessionTablesNameKeepsItsChecks) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/db");
  // Creates the database and closes it at once, so that the plain SQLite handle below works on a
  // folder no connection holds open.
  zdb::Connection::open(folder, true).reset();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QString(folder + "/main.db").toUtf8().constData(), &db), SQLITE_OK);
    // Adds the table through SQLite itself, as the engine would take the name for the session's
    // table. Its columns differ from that one's: X here, NUMERO there, which shows later which
    // table a statement reached.
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE CLAUSULA_IN (CHAVE INTEGER, X VARCHAR2(3))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto c = zdb::Connection::open(folder);
  sqlite3* db = c->sqliteHandle();
  // The main. prefix picks the table in the file, and using the connection's own handle puts the
  // write under the checks that connection set up.
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO main.CLAUSULA_IN (CHAVE, X) VALUES (1, 'abcd')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // The message says ZELTA although the statement said main. It is read straight after the failed
  // insert, since a later call on the handle may replace it.
  EXPECT_EQ(QString::fromUtf8(sqlite3_errmsg(db)),
            "ORA-12899: value too large for column \"ZELTA\".\"CLAUSULA_IN\".\"X\" (actual: 4, "
            "maximum: 3)");
  // Through the engine the same name reaches the session's table, which has NUMERO; '2,5' is
  // converted to 2.5 there, and 'x' is refused below.
  EXPECT_EQ(errorOf(*c, "insert into zelta.clausula_in (chave, numero) values (1, '2,5')"), 0);
  EXPECT_EQ(c->scalar("select numero from zelta.clausula_in where chave = 1").toDouble(), 2.5);
  EXPECT_EQ(errorOf(*c, "insert into zelta.clausula_in (chave, numero) values (2, 'x')"), 1722);
}

}  // namespace
