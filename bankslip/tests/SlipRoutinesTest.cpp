#include "bankslip/AjustarTexto.h"

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CasoDigito {
  const char* rotina;
  std::function<QString(const QString&)> calcular;
  const char* valor;
  const char* esperado;
};

const CasoDigito kDigitos[] = {
    {"Modulo10", CalcularModulo10, "1", "8"},
    {"Modulo10", CalcularModulo10, "5", "9"},
    {"Modulo10", CalcularModulo10, "0", "0"},
    {"Modulo10", CalcularModulo10, "", "0"},
    {"Modulo10", CalcularModulo10, "01230067896", "3"},
    {"Modulo11", [](const QString& v) { return CalcularModulo11(v, 9, false); }, "1", "9"},
    {"Modulo11 resto", [](const QString& v) { return CalcularModulo11(v, 9, true); }, "1", "2"},
    {"Modulo11", [](const QString& v) { return CalcularModulo11(v, 9, false); }, "5", "1"},
    {"Modulo11", [](const QString& v) { return CalcularModulo11(v, 9, false); }, "0", "0"},
    {"Modulo11", [](const QString& v) { return CalcularModulo11(v, 9, false); }, "", "0"},
    // Remainder 10 with the flag comes out as two characters.
    {"Modulo11 resto", [](const QString& v) { return CalcularModulo11(v, 9, true); }, "6", "1"},
    {"Modulo11 resto", [](const QString& v) { return CalcularModulo11(v, 9, true); }, "05", "10"},
    // Weights restart at 2 after Base: with base 7, "1" then six zeros weighs 2 again.
    {"Modulo11 base 7", [](const QString& v) { return CalcularModulo11(v, 7, true); }, "1000000",
     "2"},
    // Below base 3 every weight is 2.
    {"Modulo11 base 2", [](const QString& v) { return CalcularModulo11(v, 2, true); }, "111", "6"},
    {"Modulo11Base9", CalcularModulo11Base9, "0", "0"},
    {"Modulo11Base9", CalcularModulo11Base9, "5", "1"},
    {"Modulo11Base9", CalcularModulo11Base9, "6", "0"},
    {"Modulo11B", [](const QString& v) { return CalcularModulo11B(v, 9, false); }, "0", "1"},
    {"Modulo11B", [](const QString& v) { return CalcularModulo11B(v, 9, false); }, "", "1"},
    {"Modulo11B", [](const QString& v) { return CalcularModulo11B(v, 9, false); }, "6", "0"},
    {"Modulo11B", [](const QString& v) { return CalcularModulo11B(v, 9, false); }, "5", "1"},
    {"Modulo11B", [](const QString& v) { return CalcularModulo11B(v, 9, false); }, "2", "7"},
    {"Modulo10Peso3197", CalcularModulo10Peso3197, "1", "0"},
    {"Modulo10Peso3197", CalcularModulo10Peso3197, "01", "1"},
    {"Modulo10Peso3197", CalcularModulo10Peso3197, "012301000056780000001", "0"},
    {"Modulo10Peso3197", CalcularModulo10Peso3197, "999999999999999999999", "0"},
};

TEST(CheckDigits, TableOfCases) {
  for (const CasoDigito& c : kDigitos)
    EXPECT_EQ(c.calcular(QString::fromLatin1(c.valor)), QLatin1String(c.esperado))
        << c.rotina << " de \"" << c.valor << "\"";
}

TEST(CheckDigits, NonDigitCharacterRaisesConvertError) {
  for (const CasoDigito& c : kDigitos) {
    EXPECT_THROW(c.calcular(QStringLiteral("12a4")), EConvertError) << c.rotina;
    EXPECT_THROW(c.calcular(QStringLiteral("1 2")), EConvertError) << c.rotina;
  }
}

TEST(CheckDigits, Weight3197RefusesMoreThanTwentyOneDigits) {
  EXPECT_NO_THROW(CalcularModulo10Peso3197(QString(21, QLatin1Char('1'))));
  try {
    CalcularModulo10Peso3197(QString(22, QLatin1Char('1')));
    FAIL() << "22 digits were accepted";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message.contains(QLatin1String("21"))) << e.Message.toStdString();
  }
}

struct CasoAjuste {
  QString texto;
  int tamanho;
  bool aDireita;
  QChar caracter;
  QString esperado;
};

TEST(AjustarTexto, TableOfCases) {
  const CasoAjuste casos[] = {
      {"1", 3, false, '0', "001"},
      {"12345", 3, false, '0', "345"},
      {"Avenida São João", 10, true, ' ', "AVENIDA SA"},
      {"", 8, true, ' ', "        "},
      {QString::fromUtf8("ação"), 4, false, ' ', "ACAO"},
      {"x\ty", 3, true, ' ', "X Y"},
      {"12", 5, false, '-', "   12"},  // "-" is no digit or letter: blanks fill
      {"7", 3, false, 'x', "XX7"},     // a lower-case filler comes out upper-case
      {"  ab  ", 4, true, '0', "AB00"},
      {QString::fromUtf8("Øresund Å"), 9, true, ' ', " RESUND  "},
      {"a?b", 3, true, ' ', "A B"},
      {"(1.234,5)/-", 11, true, ' ', "(1.234,5)/-"},
      {"abc", 0, true, ' ', ""},
      {"abc", -2, false, '0', ""},
      {QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ"), 24, true, ' ', "AAAAACEEEEIIIINOOOOOUUUU"},
      {QString::fromUtf8("àáâãäçèéêëìíîïñòóôõöùúûü"), 24, true, ' ', "AAAAACEEEEIIIINOOOOOUUUU"},
      // Capitals outside the set blank (µ is Greek Μ, ÿ is Ÿ, ý is Ý); ß's capital is two letters.
      {QString::fromUtf8("µÿý"), 3, true, ' ', "   "},
      {QString::fromUtf8("straße"), 8, true, ' ', "STRASSE "},
      {QString::fromUtf8("Ωmega é"), 7, true, ' ', " MEGA E"},
      // Texts longer than eight characters, folded eight at a time where they are ASCII.
      {"rua das flores? {a}~`|", 22, true, ' ', "RUA DAS FLORES  {A}~`|"},
      {"abcdefgh\x7fijklmno@[z]", 19, true, ' ', "ABCDEFGH IJKLMNO@[Z"},
      {QString::fromUtf8("abcdefghij ação xyzw"), 20, true, ' ', "ABCDEFGHIJ ACAO XYZW"},
      {QString::fromUtf8("Grosse Straße 12345"), 20, true, ' ', "GROSSE STRASSE 12345"},
      {"  0123456789abcdefg  ", 12, false, '0', "56789ABCDEFG"},
      // Composed first: a letter typed with a separate accent is the accented letter.
      {QString::fromUtf8("Joa\u0303o Conceic\u0327a\u0303o"), 15, true, ' ', "JOAO CONCEICAO "},
  };
  for (const CasoAjuste& c : casos)
    EXPECT_EQ(AjustarTexto(c.texto, c.tamanho, c.aDireita, c.caracter), c.esperado)
        << "\"" << c.texto.toStdString() << "\" " << c.tamanho;
}

TEST(AplicarMascara, TheComponentsMasks) {
  const struct {
    const char* mascara;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"!##\\.###\\.###\\/####\\-##;0; ", "12345678000190", "12.345.678/0001-90"},
      {"!###\\.###\\.###\\.###\\-##;0; ", "00012345678901", "000.123.456.789-01"},
      {"!###\\.###\\.###\\.###\\-##;0; ", "12345678901", "   .123.456.789-01"},
      {"#####\\-##;0; ", "12345678", "12345-678"},
      {"#####\\-##;0; ", "1234", "1234 -  "},
      {"#####\\-##;0; ", "123456789", "12345-6789"},
      {"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
      {"00000-000;0; ", "12345678", "12345-678"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AplicarMascara(QString::fromLatin1(c.mascara), QString::fromLatin1(c.texto)),
              QLatin1String(c.esperado))
        << c.mascara << " " << c.texto;
}

TEST(RemoverZerosEsquerda, TableOfCases) {
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {{"000123", "123"}, {"00A10", "10"}, {"-001", "-001"},
               {"0000", ""},      {"", ""},        {"  0 7", "7"}};
  for (const auto& c : casos)
    EXPECT_EQ(RemoverZerosEsquerda(QString::fromLatin1(c.texto)), QLatin1String(c.esperado))
        << c.texto;
}

TEST(ObterFatorVencimento, CountsDaysSince1997AndRestartsAt1000) {
  const struct {
    TDateTime data;
    const char* fator;
  } casos[] = {
      {EncodeDate(1997, 10, 7), "0"},        {EncodeDate(1997, 10, 8), "1"},
      {EncodeDate(1997, 10, 8) + 0.75, "1"},  // the time of day is dropped
      {EncodeDate(2000, 7, 3), "1000"},      {EncodeDate(2025, 2, 21), "9999"},
      {EncodeDate(2025, 2, 22), "1000"},  // the old rule wrote "0000" here
      {EncodeDate(2025, 2, 23), "1001"},     {EncodeDate(2026, 12, 20), "1666"},
      {EncodeDate(2049, 10, 13), "9999"},    {EncodeDate(2049, 10, 14), "1000"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ObterFatorVencimento(c.data), QLatin1String(c.fator)) << c.data.Value();
}

TEST(ObterFatorVencimento, DateBefore1997OrUnsetRaises) {
  EXPECT_THROW(ObterFatorVencimento(EncodeDate(1997, 10, 6)), Exception);
  try {
    ObterFatorVencimento(TDateTime());
    FAIL();
  } catch (const Exception& e) {
    // No date is no date, not the day the calendar counts from.
    EXPECT_TRUE(e.Message.contains(QString::fromUtf8("não tem data de vencimento")))
        << qPrintable(e.Message);
  }
}

}  // namespace
