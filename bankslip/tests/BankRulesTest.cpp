// Bank rules whose result depends on more than one slip: correspondents, the clock, switches.

#include "RegisteredBanks.h"

#include "bankslip/AjustarTexto.h"
#include "bankslip/BankRegistry.h"
#include "bankslip/fvlCobCodBar.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace bankslip::tests {
namespace {

class BankRules : public RegisteredBanks {
 protected:
  static QString Livre(TfvlTitulo& t) { return t.CodigoBarra()->Codigo.mid(19); }
};

// Check digits worked out by hand for each bank's rules.
TEST_F(BankRules, DigitsOfTheWorkedExamples) {
  using P = std::vector<std::pair<QString, QString>>;
  const struct {
    const char* banco;
    P propriedades;
    const char* digito;
  } casos[] = {
      {"341",
       P{{"Cedente.ContaBancaria.CodigoAgencia", "57"},
         {"Cedente.ContaBancaria.NumeroConta", "345"},
         {"Carteira", "109"},
         {"NossoNumero", "8"}},
       "6"},
      {"453",
       P{{"Cedente.ContaBancaria.CodigoAgencia", "123"},
         {"Cedente.ContaBancaria.TipoContrato", "1"},
         {"Cedente.ContaBancaria.NumeroContrato", "567"},
         {"Cedente.ContaBancaria.DigitoContrato", "8"},
         {"NossoNumero", "1"}},
       "0"},
      {"237", P{{"Carteira", "9"}, {"NossoNumero", "2"}}, "P"},
      {"237", P{{"Carteira", "9"}, {"NossoNumero", "7"}}, "0"},
      {"237", P{{"Carteira", "9"}, {"NossoNumero", "1"}}, "1"},
      {"422", P{{"NossoNumero", "5"}}, "1"},
      {"422", P{{"NossoNumero", "6"}}, "0"},
      {"422", P{{"NossoNumero", "0"}}, "1"},
      {"756",
       P{{"Cedente.ContaBancaria.CodigoAgencia", "306"},
         {"Cedente.CodigoCedente", "123"},
         {"Cedente.DigitoCodigoCedente", "0"},
         {"NossoNumero", "1"}},
       "8"},
      {"748",
       P{{"Carteira", "1"},
         {"NossoNumero", "5"},
         {"Cedente.ContaBancaria.CodigoAgencia", "712"},
         {"Cedente.ContaBancaria.PostoAgencia", "2"},
         {"Cedente.CodigoCedente", "345"}},
       "0"},
      {"748",
       P{{"CobrancaRegistrada", "0"},
         {"Carteira", "1"},
         {"NossoNumero", "5"},
         {"Cedente.ContaBancaria.CodigoAgencia", "712"},
         {"Cedente.ContaBancaria.PostoAgencia", "2"},
         {"Cedente.CodigoCedente", "0"},
         {"Cedente.ContaBancaria.NumeroConta", "987"}},
       "4"},
      {"021", P{{"NossoNumero", "1"}}, "91"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MakeTitle(QLatin1String(c.banco), c.propriedades)->DigitoNossoNumero(),
              QLatin1String(c.digito))
        << c.banco;
}

TEST_F(BankRules, Bradesco422DependsOnTheYear) {
  const QString yy = AjustarTexto(QString::number(YearOf(Now()) % 100), 2, false, '0');
  auto t = MakeTitle("237", {{"Carteira", "9"},
                             {"NossoNumero", "123"},
                             {"Cedente.ContaBancaria.BancoCorrespondente", "422"}});
  const QString numero = yy + "00000123" + CalcularModulo11B("00000123");
  const int r = CalcularModulo11("09" + numero, 7, true).toInt();
  const QString digito = r == 0 ? "0" : r == 1 ? "P" : QString::number(11 - r);
  EXPECT_EQ(t->DigitoNossoNumero(), digito);
  EXPECT_EQ(Livre(*t), "123409" + numero + "0067890" + "0");
  const TextosBoleto textos = MontarTextosBoleto(*t);
  EXPECT_EQ(textos.NossoNumero, "09/" + yy + "00000123" + CalcularModulo11B("123") + "-" + digito);
  EXPECT_EQ(textos.UsoBanco, QLatin1String("CIP130"));
}

TEST_F(BankRules, BradescoCorrespondents) {
  auto semCorrespondente = MakeTitle("237", {{"Carteira", "9"}, {"NossoNumero", "1"}});
  auto c320 = MakeTitle("237", {{"Carteira", "9"},
                                {"NossoNumero", "1"},
                                {"Cedente.ContaBancaria.BancoCorrespondente", "320"},
                                {"Cedente.ContaBancaria.CodigoAgenciaCorrespondente", "45"}});
  // 320 changes the digit only.
  EXPECT_EQ(Livre(*c320), Livre(*semCorrespondente));
  EXPECT_NE(c320->DigitoNossoNumero(), semCorrespondente->DigitoNossoNumero());

  auto c707 = MakeTitle("237", {{"Carteira", "9"},
                                {"NossoNumero", "1"},
                                {"Cedente.CodigoCedente", "7777"},
                                {"Cedente.ContaBancaria.BancoCorrespondente", "707"}});
  EXPECT_EQ(Livre(*c707).mid(17, 7), QLatin1String("0007777"));
  EXPECT_EQ(c707->DigitoNossoNumero(), semCorrespondente->DigitoNossoNumero());
  EXPECT_EQ(MontarTextosBoleto(*c707).NossoNumero, QLatin1String("09/00000000001-1"));

  // A five-character issuer code is shown zero-filled to seven; nine characters stay whole.
  auto curto = MakeTitle("237", {{"Cedente.CodigoCedente", "12345"}});
  EXPECT_EQ(MontarTextosBoleto(*curto).AgenciaCodigoCedente, QLatin1String("1234-5/0012345-7"));
  auto longo = MakeTitle("237", {{"Cedente.CodigoCedente", "123456789"}});
  EXPECT_EQ(MontarTextosBoleto(*longo).AgenciaCodigoCedente, QLatin1String("1234-5/123456789-7"));
}

TEST_F(BankRules, HsbcRegisteredOrNot) {
  auto curto = MakeTitle("399", {{"CobrancaRegistrada", "0"},
                                 {"NossoNumero", "123"},
                                 {"Cedente.CodigoCedente", "1"},
                                 {"DataJuliana", "3546"}});
  EXPECT_EQ(Livre(*curto), QLatin1String("0000001") + QString(13, '0') + "3546" + "2");
  // Any value but 0 is registered for digit and free field; only 1 formats the texts.
  auto dois = MakeTitle("399", {{"CobrancaRegistrada", "2"}, {"NossoNumero", "1234567890"}});
  auto um = MakeTitle("399", {{"CobrancaRegistrada", "1"}, {"NossoNumero", "1234567890"}});
  EXPECT_EQ(Livre(*dois), Livre(*um));
  const TextosBoleto textos = MontarTextosBoleto(*dois);
  EXPECT_EQ(textos.AgenciaCodigoCedente, QLatin1String("4321"));
  EXPECT_EQ(textos.NossoNumero, QLatin1String("1234567890"));
  EXPECT_TRUE(textos.EspecieDocumento.isEmpty());
}

TEST_F(BankRules, SicrediCollectionType) {
  for (const char* registrada : {"0", "2", "7"}) {
    auto t = MakeTitle("748", {{"CobrancaRegistrada", registrada}});
    EXPECT_EQ(Livre(*t).left(1), QLatin1String("3")) << registrada;
  }
  auto vazio = MakeTitle(
      "748", {{"Cedente.CodigoCedente", ""}, {"Cedente.ContaBancaria.NumeroConta", "987"}});
  EXPECT_EQ(Livre(*vazio).mid(17, 5), QLatin1String("00987"));
}

TEST_F(BankRules, SicoobInstalmentAndBeneficiary) {
  const struct {
    const char* parcela;
    const char* posicoes;
  } parcelas[] = {{"1", "100"}, {"001", "001"}, {"", "000"}, {"12", "120"}};
  for (const auto& p : parcelas) {
    auto t = MakeTitle("756", {{"Parcela", p.parcela}});
    EXPECT_EQ(Livre(*t).mid(22), QLatin1String(p.posicoes)) << p.parcela;
  }
  auto t = MakeTitle("756", {{"Cedente.CodigoCedente", "0012345"}});
  EXPECT_EQ(Livre(*t).mid(7, 6), QLatin1String("012345"));
}

TEST_F(BankRules, BanestesLongAccountAndWrappingDoubleDigit) {
  auto longa = MakeTitle("021", {{"NossoNumero", "1"},
                                 {"Cedente.ContaBancaria.NumeroConta", "123456789012"},
                                 {"Cedente.ContaBancaria.DigitoConta", "3"}});
  EXPECT_EQ(Livre(*longa).mid(8, 11), QLatin1String("12345678901"));
  // Modulo-10 digit 9, remainder 1 with it: the first digit turns to 0 and the second follows.
  auto volta = MakeTitle("021", {{"NossoNumero", "172"},
                                 {"Cedente.ContaBancaria.NumeroConta", "123"},
                                 {"Cedente.ContaBancaria.DigitoConta", "8"}});
  EXPECT_EQ(Livre(*volta), QLatin1String("0000017200000001238402106"));
}

TEST_F(BankRules, UnibancoDueDateInTheFreeField) {
  auto t = MakeTitle("409", {{"DataVencimento", "2024-03-05"}});
  EXPECT_EQ(Livre(*t).mid(2, 6), QLatin1String("240305"));
}

// The slip of a bank whose remittance registers the nosso número carries that number or none:
// cut to the field's last digits it would be another title's.
TEST_F(BankRules, LongerNossoNumeroRefusedAsTheRemittanceRefusesIt) {
  const std::pair<const char*, const char*> casos[] = {
      {"341", "912345678"}, {"653", "912345678"}, {"104", "912345678901234567"}};
  for (const auto& [banco, nosso] : casos) {
    auto t = MakeTitle(QLatin1String(banco), {{"NossoNumero", nosso}});
    const QString mensagem = QStringLiteral("o campo nosso número \"%1\" não cabe em %2 dígitos")
                                 .arg(QLatin1String(nosso))
                                 .arg(qstrlen(nosso) - 1);
    for (const auto& chamada : std::initializer_list<std::function<void()>>{
             [&] { t->CodigoBarra(); }, [&] { t->DigitoNossoNumero(); }}) {
      try {
        chamada();
        ADD_FAILURE() << banco;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message, mensagem) << banco;
      }
    }
  }
  // Zeros on the left are no digits of the number.
  auto zeros = MakeTitle("341", {{"NossoNumero", "0012345678"}});
  auto oito = MakeTitle("341", {{"NossoNumero", "12345678"}});
  EXPECT_EQ(Livre(*zeros), Livre(*oito));
}

TEST_F(BankRules, LetterInNossoNumeroRaises) {
  for (const char* banco : {"341", "001", "237", "756", "021", "104"}) {
    auto t = MakeTitle(QLatin1String(banco), {{"NossoNumero", "12A45"}});
    EXPECT_THROW(t->DigitoNossoNumero(), EConvertError) << banco;
    EXPECT_THROW(t->CodigoBarra(), EConvertError) << banco;
  }
}

}  // namespace
}  // namespace bankslip::tests
