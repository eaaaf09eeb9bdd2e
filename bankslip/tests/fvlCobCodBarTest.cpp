#include "RegisteredBanks.h"

#include "bankslip/fvlCobCodBar.h"
#include "rtl/Exceptions.h"

namespace bankslip::tests {
namespace {

class BarCode : public RegisteredBanks {};

TEST_F(BarCode, ZeroGeneralDigitBecomesOne) {
  // The 43 characters of this slip weigh a multiple of 11.
  auto t = MakeTitle("341", {{"Carteira", "109"}, {"NossoNumero", "2"}});
  EXPECT_EQ(t->CodigoBarra()->Codigo,
            QLatin1String("34191166600001234561090000000211234678900000"));
}

TEST_F(BarCode, BankCurrencyFactorAndAmountInPlace) {
  auto t = MakeTitle("1", {{"Cedente.CodigoConvenio", "123456"}});
  const QString c = t->CodigoBarra()->Codigo;
  ASSERT_EQ(c.size(), 44);
  EXPECT_EQ(c.mid(0, 3), QLatin1String("001"));
  EXPECT_EQ(c.mid(3, 1), QLatin1String("9"));
  EXPECT_EQ(c.mid(5, 4), QLatin1String("1666"));
  EXPECT_EQ(c.mid(9, 10), QLatin1String("0000123456"));

  t->DataVencimento = EncodeDate(2000, 7, 3);
  EXPECT_EQ(t->CodigoBarra()->Codigo.mid(5, 4), QLatin1String("1000"));
  t->DataVencimento = EncodeDate(2025, 2, 22);
  EXPECT_EQ(t->CodigoBarra()->Codigo.mid(5, 4), QLatin1String("1000"));
  t->ValorDocumento = Currency::FromRaw(12345678);  // 1,234.5678 rounds to the cent
  EXPECT_EQ(t->CodigoBarra()->Codigo.mid(9, 10), QLatin1String("0000123457"));
}

TEST_F(BarCode, AmountOutOfRangeOrOldDueDateRaise) {
  auto t = MakeTitle("341");
  t->ValorDocumento = Currency::FromCents(9'999'999'999LL);
  EXPECT_EQ(t->CodigoBarra()->Codigo.mid(9, 10), QLatin1String("9999999999"));
  t->ValorDocumento = Currency::FromCents(10'000'000'000LL);
  EXPECT_THROW(t->CodigoBarra(), Exception);
  t->ValorDocumento = Currency::FromCents(-1);
  EXPECT_THROW(t->CodigoBarra(), Exception);
  t->ValorDocumento = Currency::FromCents(100);
  t->DataVencimento = EncodeDate(1997, 10, 6);
  EXPECT_THROW(t->CodigoBarra(), Exception);
}

TEST_F(BarCode, AsbaceKeyOnlyForBank021) {
  auto t = MakeTitle("021", {{"NossoNumero", "1"},
                             {"Cedente.ContaBancaria.NumeroConta", "123"},
                             {"Cedente.ContaBancaria.DigitoConta", "8"}});
  const QString c = t->CodigoBarra()->Codigo;
  EXPECT_EQ(t->ChaveASBACE, c.mid(19));
  EXPECT_EQ(t->ChaveASBACE, QLatin1String("0000000100000001238402167"));

  auto itau = MakeTitle("341", {{"ChaveASBACE", "ANTIGA"}});
  itau->CodigoBarra();
  EXPECT_TRUE(itau->ChaveASBACE.isEmpty());
}

TEST_F(BarCode, TypeableLineHasThePayersFormat) {
  auto t = MakeTitle("237");
  const QString linha = t->CodigoBarra()->LinhaDigitavel();
  ASSERT_EQ(linha.size(), 54);
  for (const int p : {6, 18, 31})
    EXPECT_EQ(linha[p - 1], QLatin1Char('.')) << p;
  for (const int p : {12, 25, 38, 40})
    EXPECT_EQ(linha[p - 1], QLatin1Char(' ')) << p;
  // Field 4 is the general check digit, field 5 factor and value.
  const QString c = t->CodigoBarra()->Codigo;
  EXPECT_EQ(linha.mid(38, 1), c.mid(4, 1));
  EXPECT_EQ(linha.mid(40), c.mid(5, 14));
}

TEST(Barras, Interleaved2of5Elements) {
  EXPECT_EQ(TfvlCobCodBar(QStringLiteral("12")).Barras(), QLatin1String("00001001000011100"));
  EXPECT_EQ(TfvlCobCodBar(QStringLiteral("1")).Barras(),
            TfvlCobCodBar(QStringLiteral("01")).Barras());
  EXPECT_EQ(TfvlCobCodBar(QString()).Barras(), QLatin1String("0000100"));
  EXPECT_EQ(TfvlCobCodBar(QStringLiteral("1a")).Barras(), QLatin1String("Erro"));
  EXPECT_EQ(TfvlCobCodBar(QString(44, QLatin1Char('7'))).Barras().size(), 227);
}

TEST(Barras, PictureWithOneAndThreePixelBars) {
  const TfvlCobCodBar codigo(QStringLiteral("34191166600001234561090000000211234678900000"));
  const QImage imagem = codigo.Imagem();
  EXPECT_EQ(imagem.width(), 405);
  EXPECT_EQ(imagem.height(), 50);
  // Walk the elements: odd ones black, even ones white, 1 or 3 pixels, on every row.
  const QString barras = codigo.Barras();
  int x = 0;
  for (qsizetype k = 0; k < barras.size(); ++k) {
    const QRgb esperado = k % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    for (int i = 0; i < (barras[k] == QLatin1Char('0') ? 1 : 3); ++i, ++x) {
      ASSERT_EQ(imagem.pixel(x, 0), esperado) << "x " << x;
      ASSERT_EQ(imagem.pixel(x, 49), esperado) << "x " << x;
    }
  }
  EXPECT_EQ(x, 405);
  EXPECT_EQ(TfvlCobCodBar(QString()).Imagem().width(), 9);
}

TEST(Barras, CodeWithLetterRaisesInsteadOfEmptyPicture) {
  TfvlCobCodBar codigo;
  codigo.Codigo = QStringLiteral("3419X");
  try {
    codigo.Imagem();
    FAIL() << "a picture was drawn";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message.contains(QLatin1String("3419X")));
  }
}

}  // namespace
}  // namespace bankslip::tests
