/*
 * Checks how a bank slip title is built, copied, listed, freed, and filled from text. Titles are
 * made directly or through MakeTitle, which takes dotted paths with their values;
 * SetPropriedadeTitulo and GetPropriedadeTitulo use the same paths to write and read one field.
 * Amounts are compared as Currency raw values, counted in ten-thousandths, so 0.30 is 3000. The
 * reading tests tie three routes together: the text a setter takes, the text Ler returns, and the
 * text LerDireto returns must agree. Each test builds its own objects, so their order does not
 * matter.
 */
#include "RegisteredBanks.h"

#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"

#include <thread>
#include <utility>
#include <vector>

namespace bankslip::tests {
namespace {

// Pins what a title holds straight after construction. Code that leaves a field unset gets these
// values, so a changed default alters its titles without any call changing.
TEST(Title, CreationValues) {
  TfvlTitulo t;
  EXPECT_EQ(t.LocalPagamento, QString::fromUtf8("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
  EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRemessaRegistrar);
  EXPECT_EQ(t.EspecieDocumento, TEspecieDocumento::edRecibo);
  EXPECT_EQ(t.AceiteDocumento, TAceiteDocumento::adNao);
  EXPECT_EQ(t.ImprimeComprovanteEntrega, TImprimeComprovanteEntrega::aNao);
  EXPECT_EQ(t.ImprimeFichaRegistro, TImprimeFichaRegistro::tNao);
  EXPECT_EQ(t.EmissaoBoleto, TEmissaoBoleto::ebClienteEmite);
  EXPECT_EQ(t.CobrancaRegistrada, 1);
  EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
  EXPECT_EQ(t.GeraObsevacaoPadraoVariaveis, 0);
  // A zero date stands for "not set"; read through GetPropriedadeTitulo it gives empty text, as a
  // later test checks for DataCredito.
  for (const TDateTime d :
       {t.DataProcessamento, t.DataDocumento, t.DataVencimento, t.DataOcorrencia, t.DataCredito,
        t.DataAbatimento, t.DataDesconto, t.DataMoraJuros, t.DataProtesto, t.DataBaixa})
    EXPECT_TRUE(d.IsZero());
  for (const Currency v : {t.ValorDocumento, t.ValorDespesaCobranca, t.ValorAbatimento,
                           t.ValorDesconto, t.ValorMoraJuros, t.ValorIOF, t.ValorOutrasDespesas,
                           t.ValorOutrosCreditos, t.DescontoAbatimento, t.ValorCobrado})
    EXPECT_EQ(v, Currency());
  EXPECT_TRUE(t.Instrucoes.IsEmpty());
  EXPECT_TRUE(t.OcorrenciaOriginal.isEmpty());
}

// A title that tells when it is freed.
class WatchedTitle : public TfvlTitulo {
 public:
  WatchedTitle(TComponent* AOwner, bool& liberado) : TfvlTitulo(AOwner), m_liberado(liberado) {}
  ~WatchedTitle() override { m_liberado = true; }

 private:
  // Refers to the caller's flag. The destructor writes through it, so the flag must outlive the
  // title.
  bool& m_liberado;
};

TEST(Title, OwnerFreesTheTitle) {
  // Declared outside the block so that it is still alive when the owner's destruction frees the
  // title, and can be checked afterwards.
  bool liberado = false;
  {
    TComponent owner;
    // No delete follows: giving &owner to the constructor hands the title over, and the end of the
    // block destroys the owner and the title with it.
    auto* t = new WatchedTitle(&owner, liberado);
    EXPECT_EQ(t->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
  }
  EXPECT_TRUE(liberado);
}

TEST(Enumerations, OrdinalsAndNames) {
  // The ordinals are fixed because an enumerator added in the middle would shift those after it.
  // 13 and 14 mark the border between the toRemessa and toRetorno values checked here.
  EXPECT_EQ(int(TTipoOcorrencia::toRemessaOutrasOcorrencias), 13);
  EXPECT_EQ(int(TTipoOcorrencia::toRetornoRegistroConfirmado), 14);
  EXPECT_EQ(int(TTipoOcorrencia::toRetornoOutrasOcorrencias), 70);
  EXPECT_EQ(int(TEspecieDocumento::edWarrant), 30);
  // Names run from ordinal 0 without gaps, so the count is the last ordinal plus one: 70 gives 71
  // here, and 30 gives 31 below.
  EXPECT_EQ(EnumMemberNames<TTipoOcorrencia>().size(), 71u);
  EXPECT_EQ(EnumMemberNames<TEspecieDocumento>().size(), 31u);
  EXPECT_EQ(EnumName(TEspecieDocumento::edDuplicataMercantialIndicacao),
            QLatin1String("edDuplicataMercantialIndicacao"));
  TTipoMovimento m = TTipoMovimento::tmOutro;
  EXPECT_TRUE(EnumFromName(QStringLiteral("tmRemessaTeste"), m));
  EXPECT_EQ(m, TTipoMovimento::tmRemessaTeste);
  // An unknown name returns false and leaves the output argument alone, so m still holds the value
  // from the successful lookup above.
  EXPECT_FALSE(EnumFromName(QStringLiteral("tmNada"), m));
  EXPECT_EQ(m, TTipoMovimento::tmRemessaTeste);
}

// Codes made of digits come out with three: short ones are padded with zeros, long ones keep their
// last three, and a value of zero becomes empty. Surrounding blanks are dropped, so " 41 " gives
// "041", while letters are kept in upper case.
TEST(Bank, NormalisedCodeAndDigit) {
  const struct {
    const char* escrito;
    const char* lido;
  } casos[] = {{"1", "001"},     {"0", ""},      {"", ""},       {"000", ""},
               {"12345", "345"}, {"abc", "ABC"}, {" 41 ", "041"}};
  TfvlBanco b;
  for (const auto& c : casos) {
    b.SetCodigo(QString::fromLatin1(c.escrito));
    EXPECT_EQ(b.Codigo(), QLatin1String(c.lido)) << c.escrito;
  }
  // Without a code there is no digit to work out, so the result is empty rather than "0".
  b.SetCodigo(QString());
  EXPECT_TRUE(b.Digito().isEmpty());
  b.SetCodigo(QStringLiteral("341"));
  // The digits fit a modulo 11 sum with weights 2, 3, 4 from the right: 341 gives 1*2 + 4*3 + 3*4
  // = 26, remainder 4, and 11 - 4 = 7. Code "1", held as "001", gives 2, and 11 - 2 = 9.
  EXPECT_EQ(b.Digito(), QLatin1String("7"));
  b.SetCodigo(QStringLiteral("1"));
  EXPECT_EQ(b.Digito(), QLatin1String("9"));
}

TEST(Address, StateAndPostcodeCut) {
  TfvlEndereco e;
  e.CEP = QStringLiteral("123456789");
  e.Estado = QStringLiteral("SPX");
  // The fields cut to their width on assignment, 8 for the postcode and 2 for the state, instead
  // of refusing longer text.
  EXPECT_EQ(e.CEP.Value(), QLatin1String("12345678"));
  EXPECT_EQ(e.Estado.Value(), QLatin1String("SP"));
  // Written with its dash, a postcode keeps its eight digits instead of losing the last one.
  e.CEP = QStringLiteral("88010-000");
  EXPECT_EQ(e.CEP.Value(), QLatin1String("88010000"));
  // The dot goes as well as the dash, and before the cut; cutting first would leave "88.010-0".
  e.CEP = QStringLiteral("88.010-000");
  EXPECT_EQ(e.CEP.Value(), QLatin1String("88010000"));
  // With a letter among the digits the text is not taken as a punctuated postcode: the dash stays,
  // and the first eight characters are kept as written.
  e.CEP = QStringLiteral("8801A-000");
  EXPECT_EQ(e.CEP.Value(), QLatin1String("8801A-00"));
}

TEST(Assign, CopiesOnlyEachClassesFields) {
  // The source fills both the fields Assign copies and those it must leave, so that a field copied
  // by mistake shows up in the destination.
  auto origem = MakeTitle("341", {{"Cedente.IdentificacaoEmpresa", "ID-ORIGEM"},
                                  {"Cedente.CodigoEmpresaBanco", "EMP-ORIGEM"},
                                  {"Cedente.ContaBancaria.BancoCorrespondente", "422"},
                                  {"Cedente.ContaBancaria.CIP", "130"},
                                  {"Cedente.ContaBancaria.ImprimirDigitoBoleto", "1"},
                                  {"Cedente.ContaBancaria.NossoNumeroRegraPadrao", "1"},
                                  {"Cedente.ContaBancaria.BoletoResponsabilidade", "S"},
                                  {"Cedente.ContaBancaria.TipoContrato", "2"},
                                  {"Cedente.Cedente7posicoes", "true"},
                                  {"Sacado.Nome", "Fulano"},
                                  {"Sacado.Endereco.CEP", "01310100"},
                                  {"SacadoAvalista.ContaBancaria.Banco.Codigo", "1"},
                                  {"DataJuliana", "1234"},
                                  {"ChaveASBACE", "CHAVE-ORIGEM"},
                                  {"Instrucoes", "linha 1\nlinha 2"},
                                  {"Parcela", "3"},
                                  {"ValorIOF", "1.5"},
                                  {"DataBaixa", "2027-01-05"}});
  TfvlTitulo destino;
  // Values unlike the source's, so that "left alone" can be told apart from "copied" in the checks
  // after Assign.
  destino.Cedente.IdentificacaoEmpresa = QStringLiteral("ID-DESTINO");
  destino.Cedente.CodigoEmpresaBanco = QStringLiteral("EMP-DESTINO");
  destino.Cedente.ContaBancaria->CIP = QStringLiteral("999");
  destino.DataJuliana = QStringLiteral("9999");
  destino.ChaveASBACE = QStringLiteral("CHAVE-DESTINO");
  destino.Cedente.Endereco->Rua = QStringLiteral("Rua Velha");  // the source has no address
  destino.Name = QStringLiteral("destino");

  destino.Assign(*origem);

  EXPECT_EQ(destino.NossoNumero, origem->NossoNumero);
  EXPECT_EQ(destino.Cedente.ContaBancaria->Banco.Codigo(), QLatin1String("341"));
  EXPECT_EQ(destino.Cedente.ContaBancaria->TipoContrato, QLatin1String("2"));
  EXPECT_TRUE(destino.Cedente.Cedente7posicoes);
  EXPECT_EQ(destino.Sacado.Nome, QLatin1String("Fulano"));
  EXPECT_EQ(destino.Sacado.Endereco->CEP.Value(), QLatin1String("01310100"));
  // A part the source lacks is cleared in the destination, not skipped; otherwise "Rua Velha"
  // would end up on another payer's or payee's title.
  EXPECT_TRUE(std::as_const(destino).Cedente.Endereco->Rua.isEmpty());
  // The source was given "1"; the bank code is normalised when set, so the copy holds "001".
  EXPECT_EQ(destino.SacadoAvalista->ContaBancaria->Banco.Codigo(), QLatin1String("001"));
  EXPECT_EQ(destino.Instrucoes.Count(), 2);
  EXPECT_EQ(destino.Parcela, QLatin1String("3"));
  EXPECT_EQ(destino.ValorIOF, Currency::FromCents(150));
  EXPECT_EQ(destino.DataBaixa, origem->DataBaixa);
  EXPECT_EQ(destino.DataVencimento, origem->DataVencimento);
  // Left as they were.
  EXPECT_EQ(destino.Cedente.IdentificacaoEmpresa, QLatin1String("ID-DESTINO"));
  EXPECT_EQ(destino.Cedente.CodigoEmpresaBanco, QLatin1String("EMP-DESTINO"));
  EXPECT_EQ(destino.Cedente.ContaBancaria->CIP, QLatin1String("999"));
  // The destination never set these four, so they must keep their initial empty or zero values
  // although the source holds "422", "1", "1" and "S".
  EXPECT_TRUE(destino.Cedente.ContaBancaria->BancoCorrespondente.isEmpty());
  EXPECT_EQ(destino.Cedente.ContaBancaria->ImprimirDigitoBoleto, 0);
  EXPECT_EQ(destino.Cedente.ContaBancaria->NossoNumeroRegraPadrao, 0);
  EXPECT_TRUE(destino.Cedente.ContaBancaria->BoletoResponsabilidade.isEmpty());
  EXPECT_EQ(destino.DataJuliana, QLatin1String("9999"));
  EXPECT_EQ(destino.ChaveASBACE, QLatin1String("CHAVE-DESTINO"));
  EXPECT_EQ(destino.Name, QLatin1String("destino"));
  // The copy is deep: the source's lines stay its own.
  origem->Instrucoes.Add(QStringLiteral("linha 3"));
  EXPECT_EQ(destino.Instrucoes.Count(), 2);
}

TEST(TitleList, AddCopiesInsertKeepsTheObjectItself) {
  TfvlTituloList lista;
  TfvlTitulo t;
  t.NossoNumero = QStringLiteral("1");
  EXPECT_EQ(lista.Add(t), 0);
  EXPECT_EQ(lista.Add(t), 1);
  // Changed after both calls to Add: had the list kept a reference to t, its items would now read
  // "2".
  t.NossoNumero = QStringLiteral("2");
  EXPECT_EQ(lista[0].NossoNumero, QLatin1String("1"));
  EXPECT_EQ(lista[1].NossoNumero, QLatin1String("1"));
  EXPECT_NE(&lista[0], &lista[1]);
  // Lookup goes by the object's address. Only copies of t were stored, so t itself is not found
  // and nothing is removed.
  EXPECT_EQ(lista.Remove(&t), -1);
  EXPECT_EQ(lista.IndexOf(&t), -1);

  TComponent owner;
  auto proprio = std::make_unique<TfvlTitulo>(&owner);
  // Kept because the move below empties proprio, and the checks need the object's address.
  TfvlTitulo* ponteiro = proprio.get();
  lista.Insert(1, std::move(proprio));
  EXPECT_EQ(ponteiro->Owner(), nullptr);  // the list is its only owner now
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(lista.IndexOf(ponteiro), 1);
  EXPECT_EQ(lista.Count(), 3);

  // The slot already owns this pointer, so SetItems must notice that old and new are the same
  // object. Freeing the old one first would leave the list holding a destroyed title.
  lista.SetItems(1, std::unique_ptr<TfvlTitulo>(ponteiro));  // the same object: kept, not freed
  EXPECT_EQ(&lista[1], ponteiro);
  EXPECT_EQ(lista.Remove(ponteiro), 1);
  EXPECT_EQ(lista.Count(), 2);

  // Two titles remain, at 0 and 1, so 2 is the first index past the end. Both ends of the range
  // raise instead of returning something.
  EXPECT_THROW(lista.Items(2), Exception);
  EXPECT_THROW(lista.Items(-1), Exception);
  // Position 0 is valid here, so the exception comes from the null pointer.
  EXPECT_THROW(lista.Insert(0, nullptr), Exception);
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
}

// Adds nothing to its base; it gives the tests a second dynamic type, to mix with plain titles and
// to search for.
class DerivedTitle : public TfvlTitulo {};

// Titles share blocks of memory: any order of freeing, on any thread, frees each once (the
// sanitizer build sees the rest).
TEST(Title, FreedInAnyOrder) {
  std::vector<std::unique_ptr<TfvlTitulo>> titulos;
  for (int i = 0; i < 200; ++i) {
    // Makes 7, 57, 107 and 157 derived titles. Their odd indexes keep them alive through the first
    // freeing pass, among the gaps it leaves.
    titulos.push_back(i % 50 == 7 ? std::make_unique<DerivedTitle>()
                                  : std::make_unique<TfvlTitulo>());
    titulos.back()->NossoNumero = QString::number(i);
  }
  for (size_t i = 0; i < titulos.size(); i += 2)
    titulos[i].reset();
  // Frees a title on a thread other than the one that created it. Joining at once keeps the two
  // threads from touching the vector together.
  std::thread([&] { titulos[1].reset(); }).join();
  // Starts at 3 because title 1 is already gone. The surviving titles must still hold their own
  // numbers after their neighbours were freed.
  for (size_t i = 3; i < titulos.size(); i += 2)
    EXPECT_EQ(titulos[i]->NossoNumero, QString::number(i));
  titulos.clear();
}

TEST(TitleList, FindInstanceOf) {
  TfvlTituloList lista;
  lista.Add(TfvlTitulo());
  lista.Insert(1, std::make_unique<DerivedTitle>());
  lista.Add(TfvlTitulo());
  // The first argument asks for the exact type when true and accepts derived types when false; the
  // second is the index where the search starts. With plain, derived, plain in the list, an exact
  // search for TfvlTitulo from 1 skips to 2, while the looser one stops at 1.
  EXPECT_EQ(lista.FindInstanceOf<DerivedTitle>(true, 0), 1);
  EXPECT_EQ(lista.FindInstanceOf<TfvlTitulo>(true, 1), 2);
  EXPECT_EQ(lista.FindInstanceOf<TfvlTitulo>(false, 1), 1);
  EXPECT_EQ(lista.FindInstanceOf<DerivedTitle>(true, 2), -1);
  // A start past the end finds nothing and returns -1, unlike Items, which raises.
  EXPECT_EQ(lista.FindInstanceOf<TfvlTitulo>(false, 5), -1);
}

TEST(TitleProperties, UnknownPathOrInvalidValueRaises) {
  TfvlTitulo t;
  // Caught by hand instead of with EXPECT_THROW because the message must name the path that was
  // not found.
  try {
    SetPropriedadeTitulo(t, QStringLiteral("Cedente.Inexistente"), QStringLiteral("x"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message.contains(QLatin1String("Cedente.Inexistente")));
  }
  // Text has one fixed form: a point for decimals, year-month-day for dates and the full
  // enumerator name. Local forms such as "1,5" are refused rather than guessed at.
  EXPECT_THROW(SetPropriedadeTitulo(t, QStringLiteral("ValorDocumento"), QStringLiteral("1,5")),
               EConvertError);
  EXPECT_THROW(
      SetPropriedadeTitulo(t, QStringLiteral("DataVencimento"), QStringLiteral("20/12/2026")),
      EConvertError);
  EXPECT_THROW(SetPropriedadeTitulo(t, QStringLiteral("EspecieDocumento"), QStringLiteral("DM")),
               EConvertError);
  SetPropriedadeTitulo(t, QStringLiteral("ValorDocumento"), QStringLiteral("123.45"));
  EXPECT_EQ(t.ValorDocumento, Currency::FromCents(12345));
  // Long digit runs go to the general conversion, never summed past the integer's range.
  EXPECT_THROW(SetPropriedadeTitulo(t, QStringLiteral("ValorDocumento"), QString(40, u'9')),
               EConvertError);
  // An amount holds four decimals: more that are not zeros would be rounded without a word.
  for (const QString& inexato : {QStringLiteral("10.123456"), QStringLiteral("1e30"),
                                 QStringLiteral("0.00005"), QStringLiteral("10.00001")})
    EXPECT_THROW(SetPropriedadeTitulo(t, QStringLiteral("ValorDocumento"), inexato), EConvertError)
        << qPrintable(inexato);
  // Unless they are the noise of floating-point arithmetic on a value of four decimals; and a
  // daily interest worked out as a rate is charged in cents, rounded half up.
  const struct {
    const char* caminho;
    // A pointer to the member lets one loop check whichever field the path should have written.
    Currency TfvlTitulo::*membro;
    QString texto;
    // Expected amount in ten-thousandths. Noise is dropped by going to the nearest four-decimal
    // value: "0.30000000000000004" gives 3000 and "1e-10" gives 0, whereas "10.00001" above is too
    // far from one and is refused.
    int64_t raw;
  } ruidos[] = {
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, QStringLiteral("0.30000000000000004"), 3000},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, QStringLiteral("300.29999999999995"),
       3003000},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, QStringLiteral("-0.30000000000000004"),
       -3000},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, QStringLiteral("1e-10"), 0},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, QStringLiteral("1.") + QString(40, u'9'),
       20000},
      {"ValorAbatimento", &TfvlTitulo::ValorAbatimento, QStringLiteral("0.82499999999999996"),
       8250},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("0.82304"), 8200},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("0.8250001"), 8300},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("0.82499999999999996"), 8250},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("0.1037"), 1037},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("0.00623"), 100},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, QStringLiteral("10.123456"), 101200},
  };
  // ValorMoraJuros goes to cents only when its text does not fit four decimals: "0.1037" stays
  // 1037, but "0.82304" becomes 8200 and "0.8250001" becomes 8300. Noise is removed before that
  // choice, so "0.82499999999999996" is 8250 and not 8200 or 8300.
  for (const auto& r : ruidos) {
    SetPropriedadeTitulo(t, QString::fromLatin1(r.caminho), r.texto);
    EXPECT_EQ(t.*r.membro, Currency::FromRaw(r.raw)) << qPrintable(r.texto);
  }
  // "2027-01-01junk" is no date; a date with its time is.
  EXPECT_THROW(
      SetPropriedadeTitulo(t, QStringLiteral("DataVencimento"), QStringLiteral("2027-01-01junk")),
      EConvertError);
  SetPropriedadeTitulo(t, QStringLiteral("DataVencimento"), QStringLiteral("2027-01-02T00:00:00"));
  EXPECT_EQ(t.DataVencimento, EncodeDate(2027, 1, 2));
  // Exponents are applied exactly and trailing zeros do not count as extra decimals: "-2.5e-3" is
  // -0.0025, raw -25, and "10.12340" fits in four places.
  const std::pair<const char*, int64_t> exatos[] = {
      {"10.12340", 101234}, {"1.5e2", 1500000}, {"1E-2", 100}, {"-2.5e-3", -25}, {"0e-9", 0}};
  for (const auto& [texto, raw] : exatos) {
    SetPropriedadeTitulo(t, QStringLiteral("ValorDocumento"), QString::fromLatin1(texto));
    EXPECT_EQ(t.ValorDocumento, Currency::FromRaw(raw)) << texto;
  }
  EXPECT_TRUE(PropriedadesTitulo().contains(QLatin1String("SacadoAvalista.Endereco.CEP")));
}

// Every path reads back as text its setter takes for the same value, so a title written out
// and read in again is the same title.
// Numbers as a system that writes decimals with their scale gives them: each digit counts, and
// what the field cannot hold is refused saying why.
TEST(TitleProperties, NumbersReadExactlyOrRefusedWithTheReason) {
  TfvlTitulo t;
  const struct {
    const char* caminho;
    Currency TfvlTitulo::*membro;
    const char* texto;
    int64_t raw;
  } lidos[] = {
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, "150.0000000000000000", 1500000},
      {"ValorDesconto", &TfvlTitulo::ValorDesconto, "61.7300000000000000000", 617300},
      {"ValorMoraJuros", &TfvlTitulo::ValorMoraJuros, "0.8230400000000000000000000000", 8200},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, "0", 0},
      {"ValorDocumento", &TfvlTitulo::ValorDocumento, "99999999999999.9999", 999999999999999999},
  };
  // The last row has 18 significant digits, more than a double can hold; converted through one it
  // would come out as 1000000000000000000.
  for (const auto& l : lidos) {
    SetPropriedadeTitulo(t, QLatin1String(l.caminho), QLatin1String(l.texto));
    EXPECT_EQ(t.*l.membro, Currency::FromRaw(l.raw)) << l.texto;
  }
  // An integer field accepts any spelling of a whole number, so "3.0" and "1e1" pass; "-0.5" below
  // is refused rather than cut to 0.
  const std::pair<const char*, int> inteiros[] = {{"3", 3}, {"3.0", 3}, {"1e1", 10}, {"-0", 0}};
  for (const auto& [texto, n] : inteiros) {
    SetPropriedadeTitulo(t, QStringLiteral("TipoIdentificadorBoleto"), QLatin1String(texto));
    EXPECT_EQ(t.TipoIdentificadorBoleto, n) << texto;
  }
  const struct {
    const char* caminho;
    QString texto;
    // Part of the message expected, so that a value refused for the wrong reason fails the test.
    const char* motivo;
  } recusados[] = {
      {"ValorDocumento", QStringLiteral("1e308"), "não cabe"},
      {"ValorDocumento", QStringLiteral("-1e308"), "não cabe"},
      {"ValorDocumento", QStringLiteral("9007199254740993"), "não cabe"},
      {"ValorDocumento", QStringLiteral("100000000000000"), "não cabe"},
      {"ValorDocumento", QStringLiteral("10.123456"), "quatro casas decimais"},
      {"TipoIdentificadorBoleto", QStringLiteral("-0.5"), "não é um número inteiro"},
      {"CobrancaRegistrada", QStringLiteral("1e308"), "não cabe"},
      {"CobrancaRegistrada", QStringLiteral("2147483648"), "não cabe"},
      // A message quotes the start of a value, not all of it.
      {"ValorDocumento", QString(100000, u'9'), "não cabe"},
  };
  // The limit for amounts is fourteen digits before the point: 100000000000000 is refused although
  // its raw value, 10^18, would still fit in 64 bits. For integers, 2147483648 is one past the
  // largest 32-bit value.
  for (const auto& r : recusados) {
    try {
      SetPropriedadeTitulo(t, QLatin1String(r.caminho), r.texto);
      ADD_FAILURE() << qPrintable(r.texto.left(40));
    } catch (const EConvertError& e) {
      // Decoded as UTF-8 because the reasons contain accented letters, which a Latin-1 reading
      // would garble.
      EXPECT_TRUE(e.Message.contains(QString::fromUtf8(r.motivo))) << qPrintable(e.Message);
      EXPECT_TRUE(e.Message.contains(QLatin1String(r.caminho))) << qPrintable(e.Message);
      EXPECT_LT(e.Message.size(), 200) << r.caminho;
    }
  }
}

TEST(TitleProperties, EachPathReadsBackAsTheTextItsSetterTakes) {
  const QStringList candidatos = {QStringLiteral("7.25"), QStringLiteral("2026-12-20"),
                                  QStringLiteral("true"), QStringLiteral("17")};
  // Runs over the whole list of paths, so a newly added property is covered without a change here.
  for (const QString& caminho : PropriedadesTitulo()) {
    SCOPED_TRACE(caminho.toStdString());
    TfvlTitulo t;
    // Stops at the first text the setter takes: amounts take "7.25", dates the second, integers
    // "17". A path that refuses all four keeps its initial value, which must still read back as
    // non-empty text.
    for (const QString& v : candidatos) {
      try {
        SetPropriedadeTitulo(t, caminho, v);
        break;
      } catch (const EConvertError&) {
      }
    }
    const QString lido = GetPropriedadeTitulo(t, caminho);
    EXPECT_FALSE(lido.isEmpty());
    // A fresh title, so that a match can come only from the text just read.
    TfvlTitulo outro;
    SetPropriedadeTitulo(outro, caminho, lido);
    EXPECT_EQ(GetPropriedadeTitulo(outro, caminho), lido);
  }
  TfvlTitulo t;
  const std::pair<const char*, const char*> casos[] = {
      {"ValorDocumento", "-7.05"},
      {"DataVencimento", "2026-12-20"},
      {"TipoOcorrencia", "toRetornoLiquidado"},
      {"Cedente.Cedente7posicoes", "true"},
      {"Cedente.ContaBancaria.Banco.Codigo", "001"},
  };
  for (const auto& [caminho, valor] : casos) {
    SetPropriedadeTitulo(t, QLatin1String(caminho), QLatin1String(valor));
    EXPECT_EQ(GetPropriedadeTitulo(t, QLatin1String(caminho)), QLatin1String(valor)) << caminho;
  }
  EXPECT_EQ(GetPropriedadeTitulo(t, QStringLiteral("DataCredito")), QString());
  EXPECT_THROW(GetPropriedadeTitulo(t, QStringLiteral("Inexistente")), Exception);
  // Pins the size of the list; adding or removing a return property means changing this number.
  EXPECT_EQ(PropriedadesRetorno().size(), 29);
}

// The direct reading the JSON writer uses gives every path's text as Ler does, amounts rounded
// to the cent the same way on both sides of zero.
TEST(TitleProperties, DirectReadGivesTheTextOfRead) {
  TfvlTitulo vazio, t;
  // Half a cent on each side of zero, then 49 just below half: they must read "0.01", "-0.01" and
  // "0.00", so halves round away from zero.
  t.ValorDocumento = Currency::FromRaw(50);  // 0.005
  t.ValorAbatimento = Currency::FromRaw(-50);
  t.ValorDesconto = Currency::FromRaw(49);
  t.ValorIOF = Currency::FromRaw(-123456789012345);
  // The lowest raw value has no positive counterpart in 64 bits, so formatting that simply negates
  // it would overflow. It must read "-922337203685477.58".
  t.ValorCobrado = Currency::FromRaw(INT64_MIN);
  t.TipoIdentificadorBoleto = -42;
  t.DataCredito = EncodeDate(1999, 2, 3);
  t.TipoOcorrencia = TTipoOcorrencia::toRetornoLiquidado;
  t.Cedente.Cedente7posicoes = true;
  t.Cedente.ContaBancaria->Banco.SetCodigo(QStringLiteral("341"));
  t.Sacado.Nome = QString::fromUtf8("Açougue \"São\" José");
  t.Sacado.Endereco->CEP = QStringLiteral("88010000");
  t.Instrucoes.Add(QStringLiteral("Não receber após o vencimento"));
  for (const TfvlTitulo* titulo : {&vazio, &t}) {
    for (const QString& caminho : PropriedadesTitulo()) {
      // The bytes from toLatin1 last only until the end of this statement, so the view serves for
      // the lookup and must not be used later.
      const PropriedadeTitulo* p = AcharPropriedadeTitulo(QLatin1StringView(caminho.toLatin1()));
      ASSERT_NE(p, nullptr);
      // Working space handed to LerDireto. It is declared before the result so that it is still
      // alive while lido.ascii is read.
      PropriedadeTitulo::Espaco espaco;
      const auto lido = p->LerDireto(*titulo, espaco);
      // The result comes in one of two forms: a pointer to existing text, or, when that is null, a
      // run of ASCII characters.
      const QString texto =
          lido.texto ? *lido.texto
                     : QString::fromLatin1(lido.ascii.data(), qsizetype(lido.ascii.size()));
      EXPECT_EQ(texto, p->Ler(*titulo)) << caminho.toStdString();
    }
  }
  // Agreement between the two readings would not reveal an error they share, so the trickier
  // values are also checked against literal text.
  const std::pair<const char*, const char*> valores[] = {
      {"ValorDocumento", "0.01"},
      {"ValorAbatimento", "-0.01"},
      {"ValorDesconto", "0.00"},
      {"ValorIOF", "-12345678901.23"},
      {"ValorCobrado", "-922337203685477.58"},
      {"TipoIdentificadorBoleto", "-42"},
      {"DataCredito", "1999-02-03"},
  };
  for (const auto& [caminho, valor] : valores)
    EXPECT_EQ(GetPropriedadeTitulo(t, QLatin1String(caminho)), QLatin1String(valor)) << caminho;
}

}  // namespace
}  // namespace bankslip::tests
