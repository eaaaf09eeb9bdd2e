/*
 * Runs the functions of core/U_ZELTA.h against a test database and checks both their results and
 * the SQL they send. The functions take no connection argument, so the tests steer them through
 * the host connection of the fixture's ErpTestDatabase, by company and clock offset, and through
 * rows written with erp.exec. The effects are read back with erp.scalar or from the host's
 * statement log, which a test clears first when only the statements of the call under test should
 * count.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/U_ZELTA.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "testsupport/ErpTestDatabase.h"
#include "zdb/Connection.h"

namespace {

class Zelta : public ::testing::Test {
 protected:
  testsupport::ErpTestDatabase erp;
  zdb::Connection& host() { return erp.host(); }

  // The cast drops the const that sent() puts on the fixture, because host() is reached through a
  // non-const object; only the log is read.
  QStringList sent() const { return const_cast<Zelta*>(this)->erp.host().statementLog(); }
  // Counts the rows of chave that have the given column filled and returns the count as text, so
  // "1" means one such row. column is pasted into the SQL and must be a plain column name.
  QString clausula(const QString& column, int chave) {
    return erp
        .scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = ") +
                QString::number(chave) + QStringLiteral(" and ") + column +
                QStringLiteral(" is not null"))
        .toString();
  }
};

TEST_F(Zelta, NomeDaEmpresaCapitalisesOnlyAtoZAndSendsNothingForAll) {
  erp.exec(QStringLiteral(
      "insert into zelta_fis.empresa (codigo_empresa, razao_social) values (7, 'frigorífico "
      "são joão ltda')"));
  erp.exec(QStringLiteral("insert into zelta_fis.empresa (codigo_empresa) values (8)"));
  // Cleared after the inserts, so that the empty log checked below speaks only for the two
  // NomeDaEmpresa calls.
  host().clearStatementLog();

  EXPECT_EQ(NomeDaEmpresa(0), QStringLiteral("<Todas>"));
  EXPECT_EQ(NomeDaEmpresa(-3), QStringLiteral("<Todas>"));
  EXPECT_TRUE(sent().isEmpty()) << "no query for <Todas>";

  // Only a to z are raised: í and ã stay in lower case. A full Unicode conversion would give
  // FRIGORÍFICO and fail here.
  EXPECT_EQ(NomeDaEmpresa(7), QStringLiteral("FRIGORíFICO SãO JOãO LTDA"));
  EXPECT_EQ(NomeDaEmpresa(8), QString()) << "null name";
  EXPECT_EQ(NomeDaEmpresa(999), QString()) << "no such company";
}

TEST_F(Zelta, EmpresaAtualIsAnInt32AndZeroForNull) {
  host().setCompany(QVariant());
  // An unset company has to come back as an Int32 variant holding 0, not as a null variant, so the
  // type is checked as well as the value.
  Variant nenhuma = EmpresaAtual();
  EXPECT_EQ(nenhuma.Type(), VarType::Int32);
  EXPECT_EQ(nenhuma.AsInteger(), 0);

  host().setCompany(5);
  Variant atual = EmpresaAtual();
  EXPECT_EQ(atual.Type(), VarType::Int32);
  EXPECT_EQ(atual.AsInteger(), 5);
}

TEST_F(Zelta, DataHoraServidorFollowsTheServerClock) {
  host().setClockOffset(2 * 3600);
  const double diferenca = DataHoraServidor() - Now();
  // Date values count in days, so an offset of 7200 seconds shows up as 2/24, about 0.083. The
  // tolerance of two seconds covers the time that passes between the two clock readings.
  EXPECT_NEAR(diferenca, 2.0 / 24, 2.0 / SecsPerDay);
}

TEST_F(Zelta, InsereClausulaInChoosesTheColumnByKind) {
  struct Caso {
    const char* nome;
    Variant valor;
    const char* coluna;  // nullptr: refused
  };
  // The type of the variant decides, not its value: "12" as text goes to CARACTER and the int32 12
  // to NUMERO. Integers differ by width and sign as well: int32, int16 and uint8 are accepted,
  // while int64, int8, uint16 and uint32 are refused even for values as small as 1 or 12.
  const Caso casos[] = {
      {"text 12", Variant(QStringLiteral("12")), "CARACTER"},
      {"8-bit text", Variant::AnsiString(QStringLiteral("A")), "CARACTER"},
      {"int32 12", Variant(int32_t(12)), "NUMERO"},
      {"int16", Variant(int16_t(3)), "NUMERO"},
      {"byte", Variant(uint8_t(3)), "NUMERO"},
      {"double", Variant(12.5), "NUMERO"},
      {"single", Variant(2.5f), "NUMERO"},
      {"currency", Variant(Currency(1.25)), "NUMERO"},
      {"date", Variant(EncodeDateTime(2024, 3, 1, 10, 30, 0)), "DATA"},
      {"boolean", Variant(true), nullptr},
      {"int64", Variant(int64_t(12)), nullptr},
      {"int8", Variant(int8_t(1)), nullptr},
      {"uint16", Variant(uint16_t(1)), nullptr},
      {"uint32", Variant(uint32_t(1)), nullptr},
      {"null", Variant::Null(), nullptr},
      {"empty", Variant(), nullptr},
      {"ole text", Variant::OleStr(QStringLiteral("x")), nullptr},
      {"array", VarArrayOf({Variant(1), Variant(2)}), nullptr},
  };
  int chave = 100;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case gets a key of its own, from 101 upwards, so the counts below see only that case's
    // row.
    ++chave;
    if (!c.coluna) {
      // A refusal must come before anything reaches the database: the log is emptied just before
      // the call and has to be empty still after the exception.
      host().clearStatementLog();
      try {
        InsereClausulaIn(chave, c.valor);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Tipo de dado inválido!"));
      }
      EXPECT_TRUE(sent().isEmpty()) << "nothing sent";
      continue;
    }
    InsereClausulaIn(chave, c.valor);
    EXPECT_EQ(clausula(QString::fromLatin1(c.coluna), chave), QStringLiteral("1"));
    // Counting without the column condition must give 1 too, which rules out a second row with
    // some other column filled.
    EXPECT_EQ(erp.scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = ") +
                         QString::number(chave))
                  .toInt(),
              1);
  }
}

TEST_F(Zelta, InsereClausulaInSendsTheThreeLinesAndConvertsOnTheServer) {
  host().clearStatementLog();
  InsereClausulaIn(10, Variant(12.5));
  // An ASSERT, because last() may not be called on an empty list.
  ASSERT_FALSE(sent().isEmpty());
  // The text is compared exactly, with its spaces and CRLF line ends. The column name is part of
  // the statement, while the key and the value stay parameters.
  EXPECT_EQ(sent().last(),
            QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \r\nNUMERO ) \r\nVALUES ( "
                           ":CHAVE , :DADOS )\r\n"));
  EXPECT_DOUBLE_EQ(
      erp.scalar(QStringLiteral("select numero from zelta.clausula_in where chave = 10"))
          .toDouble(),
      12.5);

  // The time of day has to survive along with the date, so the value is read back down to the
  // seconds.
  InsereClausulaIn(11, Variant(EncodeDateTime(2024, 3, 1, 10, 30, 0)));
  EXPECT_EQ(erp.scalar(QStringLiteral("select to_char(data, 'dd/mm/yyyy hh24:mi:ss') from "
                                      "zelta.clausula_in where chave = 11"))
                .toString(),
            QStringLiteral("01/03/2024 10:30:00"));
  // The leading zeros show that text is stored as text; a detour through a number would leave
  // "12".
  InsereClausulaIn(12, Variant(QStringLiteral("0012")));
  EXPECT_EQ(erp.scalar(QStringLiteral("select caracter from zelta.clausula_in where chave = 12"))
                .toString(),
            QStringLiteral("0012"));
}

TEST_F(Zelta, LimpaClausulaInClearsOnlyItsKey) {
  // Key 10 holds the same value twice, so clearing it has to remove duplicates as well, while key
  // 20 must keep its row.
  InsereClausulaIn(10, Variant(QStringLiteral("1")));
  InsereClausulaIn(10, Variant(QStringLiteral("1")));
  InsereClausulaIn(20, Variant(QStringLiteral("2")));
  LimpaClausulaIn(10);
  EXPECT_EQ(
      erp.scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = 10")).toInt(),
      0);
  EXPECT_EQ(
      erp.scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = 20")).toInt(),
      1);
}

TEST_F(Zelta, LeParametrosSessaoOrdersByNValueStripsEveryMarkerAndDeletes) {
  // The rows go in with n_value 2, 1, 3, so insertion order alone could not produce the expected
  // result.
  erp.exec(QStringLiteral(
      "insert into zelta.zelta_session (name, c_value, n_value) values ('*BDE*USER NAME', "
      "'ANA', 2)"));
  erp.exec(QStringLiteral(
      "insert into zelta.zelta_session (name, c_value, n_value) values ('*BDE*SERVER NAME', "
      "'/srv/erp', 1)"));
  erp.exec(QStringLiteral(
      "insert into zelta.zelta_session (name, c_value, n_value) values ('*BDE*X*BDE*Y', "
      "null, 3)"));
  erp.exec(QStringLiteral(
      "insert into zelta.zelta_session (name, c_value, n_value) values ('OUTRA', 'fica', 4)"));

  // Every *BDE* is cut from the name, not just the leading one, so *BDE*X*BDE*Y becomes XY. A null
  // c_value leaves nothing after the equals sign, and the last line ends in CRLF too.
  EXPECT_EQ(LeParametrosSessao(),
            QStringLiteral("SERVER NAME=/srv/erp\r\nUSER NAME=ANA\r\nXY=\r\n"));
  EXPECT_EQ(erp.scalar(QStringLiteral(
                           "select count(*) from zelta.zelta_session where name like '*BDE*%'"))
                .toInt(),
            0);
  // The row left over is OUTRA, which does not carry the marker and is therefore neither returned
  // nor deleted.
  EXPECT_EQ(erp.scalar(QStringLiteral("select count(*) from zelta.zelta_session")).toInt(), 1);
  EXPECT_EQ(LeParametrosSessao(), QString()) << "rows consumed";
}

TEST_F(Zelta, LogotipoEmpresaIsTheCurrentCompanysOrNone) {
  host().setCompany(1);
  EXPECT_TRUE(LogotipoEmpresa().isNull()) << "no company row";

  // Width and height differ, so the size check below would also notice swapped sides.
  QImage logo(4, 3, QImage::Format_RGB32);
  logo.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  erp.exec(QStringLiteral("insert into zelta_fis.empresa (codigo_empresa, logotipo) values (1, "
                          ":logo)"),
           {{QStringLiteral("logo"), zdb::blobValue(png)}});
  erp.exec(QStringLiteral("insert into zelta_fis.empresa (codigo_empresa) values (2)"));

  const QImage lido = LogotipoEmpresa();
  ASSERT_FALSE(lido.isNull());
  EXPECT_EQ(lido.size(), QSize(4, 3));

  // Company 2 has a row whose logotipo is null, a different case from the missing row at the
  // start; both must give a null image.
  host().setCompany(2);
  EXPECT_TRUE(LogotipoEmpresa().isNull()) << "null logo";
}

}  // namespace
