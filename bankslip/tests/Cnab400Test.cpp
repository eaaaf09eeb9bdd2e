// CNAB 400 of banks 341 and 653: a remittance checked position by position against the record
// tables and then byte for byte, and returns laid out field by field.

#include "CnabFiles.h"

#include "bankslip/BankRegistry.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "testsupport/Golden.h"

#include <algorithm>
#include <utility>

namespace bankslip::tests {
namespace {

// Movements and document kinds of the remittance, one title each (title 0 and 1 in full).
struct Variacao {
  const char* ocorrencia;
  const char* movimento;
  const char* especie;
  const char* codigoEspecie;
};

const Variacao kVariacoes[] = {
    {"toRemessaRegistrar", "01", "edDuplicataMercantil", "01"},
    {"toRemessaBaixar", "02", "edDuplicataMercantialIndicacao", "01"},
    {"toRemessaConcederAbatimento", "04", "edNotaPromissoria", "02"},
    {"toRemessaCancelarAbatimento", "05", "edNotaPromissoriaRural", "02"},
    {"toRemessaAlterarVencimento", "06", "edNotaSeguro", "03"},
    {"toRemessaAlterarNumeroControle", "08", "edMensalidadeEscolar", "04"},
    {"toRemessaProtestar", "09", "edRecibo", "05"},
    {"toRemessaCancelarInstrucaoProtesto", "18", "edContrato", "06"},
    {"toRemessaDispensarJuros", "47", "edCosseguros", "07"},
    {"toRemessaRegistrar", "01", "edDuplicataServico", "08"},
    {"toRemessaRegistrar", "01", "edDuplicataServicoIndicacao", "08"},
    {"toRemessaRegistrar", "01", "edLetraCambio", "09"},
    {"toRemessaRegistrar", "01", "edNotaDebito", "13"},
    {"toRemessaRegistrar", "01", "edCheque", "99"},
};

class Cnab400 : public CnabFiles {
 protected:
  void Preencher(TfvlCobranca& c, const QString& banco) {
    c.DataArquivo = EncodeDate(2026, 12, 15);
    c.NumeroArquivo = 7;
    for (size_t i = 0; i < std::size(kVariacoes); ++i) {
      const Variacao& v = kVariacoes[i];
      if (i == 0) {
        AddTitle(c, banco,
                 {{"TipoOcorrencia", v.ocorrencia},
                  {"EspecieDocumento", v.especie},
                  {"AceiteDocumento", "adSim"},
                  {"ValorDocumento", "12.5"},
                  {"ValorMoraJuros", "0.41"},
                  {"DataDesconto", "2026-12-10"},
                  {"ValorDesconto", "1.5"},
                  {"ValorIOF", "0.1"},
                  {"ValorAbatimento", "3.34"}});
      } else if (i == 1) {
        AddTitle(c, banco,
                 {{"TipoOcorrencia", v.ocorrencia},
                  {"EspecieDocumento", v.especie},
                  // Zeros on the left beyond the field are not digits of the number.
                  {"NossoNumero", "023456789"},
                  {"Sacado.TipoInscricao", "tiPessoaJuridica"},
                  {"Sacado.Nome", "Supermercado Bom Preço do Sul Ltda"},
                  {"Sacado.Endereco.Estado", "S"}});
      } else {
        AddTitle(c, banco, {{"TipoOcorrencia", v.ocorrencia}, {"EspecieDocumento", v.especie}});
      }
    }
  }
};

TEST_F(Cnab400, Bank341RemittancePositionByPosition) {
  TfvlCobranca c;
  Preencher(c, QStringLiteral("341"));
  c.NomeArquivo = QDir(dir.path()).filePath(QStringLiteral("remessa.txt"));
  ASSERT_TRUE(c.GerarRemessa());
  EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRemessa);

  const QByteArray bytes = ReadFile(c.NomeArquivo);
  const TStringList linhas = Lines(bytes);
  const int n = int(std::size(kVariacoes));
  ASSERT_EQ(linhas.Count(), n + 2);
  EXPECT_EQ(bytes.count("\r\n"), n + 2);

  std::vector<Expected> campos = {
      // Header.
      {0, 1, "01REMESSA01"},
      {0, 12, Padded("COBRANCA", 15)},
      {0, 27, "1234"},
      {0, 31, "00"},
      {0, 33, "67890"},
      {0, 38, "1"},
      {0, 39, Blanks(8)},
      {0, 47, Padded("FRIGORIFICO NORVEX LTDA", 30)},
      {0, 77, "341"},
      {0, 80, "BANCO ITAU S.A."},
      {0, 95, "151226"},
      {0, 101, Blanks(294)},
      {0, 395, "000001"},
      // First title: every amount, accents folded, an amount rounded half away from zero.
      {1, 63, "00012345"},
      {1, 109, "01"},
      {1, 127, "0000000001250"},
      {1, 150, "A"},
      {1, 161, "0000000000041"},
      {1, 174, "101226"},
      {1, 180, "0000000000150"},
      {1, 193, "0000000000010"},
      {1, 206, "0000000000334"},
      {1, 219, "01"},
      {1, 235, Padded("JOSE DA CONCEICAO ACOUGUE", 30)},
      {1, 350, "SC"},
      {1, 395, "000002"},
      // Second: no discount date, no interest, a company payer, long name and number cut.
      {2, 63, "23456789"},
      {2, 109, "02"},
      {2, 127, "0000000123456"},
      {2, 150, "N"},
      {2, 161, Zeros(13)},
      {2, 174, "000000"},
      {2, 180, Zeros(13)},
      {2, 193, Zeros(13)},
      {2, 206, Zeros(13)},
      {2, 219, "02"},
      {2, 235, "SUPERMERCADO BOM PRECO DO SUL "},
      {2, 350, " S"},
      {2, 395, "000003"},
      // Trailer.
      {n + 1, 1, "9"},
      {n + 1, 2, Blanks(393)},
      {n + 1, 395, QStringLiteral("%1").arg(n + 2, 6, 10, QLatin1Char('0'))},
  };
  // What the first two titles have in common.
  for (int l : {1, 2}) {
    const std::vector<Expected> comuns = {
        {l, 1, "1"},
        {l, 2, "02"},
        {l, 4, "12345678000190"},
        {l, 18, "1234"},
        {l, 22, "00"},
        {l, 24, "67890"},
        {l, 29, "1"},
        {l, 30, Blanks(8)},
        {l, 38, Padded("PED-0001", 25)},
        {l, 71, Zeros(13)},
        {l, 84, "009"},
        {l, 87, Blanks(21)},
        {l, 108, "I"},
        {l, 111, "NF000123  "},
        {l, 121, "201226"},
        {l, 140, "341"},
        {l, 143, "00000"},
        {l, 148, "01"},
        {l, 151, "011226"},
        {l, 157, Blanks(4)},
        {l, 221, "00012345678901"},
        {l, 265, Blanks(10)},
        {l, 275, Padded("RUA DAS FLORES 120 SALA 3", 40)},
        {l, 315, Padded("CENTRO", 12)},
        {l, 327, "88010000"},
        {l, 335, Padded("FLORIANOPOLIS", 15)},
        {l, 352, Blanks(43)},
    };
    campos.insert(campos.end(), comuns.begin(), comuns.end());
  }
  for (int i = 2; i < n; ++i) {
    campos.push_back({i + 1, 109, kVariacoes[i].movimento});
    campos.push_back({i + 1, 148, kVariacoes[i].codigoEspecie});
    campos.push_back({i + 1, 150, "N"});
    campos.push_back({i + 1, 395, QStringLiteral("%1").arg(i + 2, 6, 10, QLatin1Char('0'))});
  }
  ExpectFields(linhas, campos, {0, 1, 2, n + 1}, 400);
  EXPECT_GOLDEN(QStringLiteral("bankslip/tests/golden/remessa-341-cnab400.txt"), bytes);
}

TEST_F(Cnab400, Bank653UsesItsCodeAndName) {
  TfvlCobranca c;
  Preencher(c, QStringLiteral("653"));
  TStringList remessa;
  BankCall call;
  call.ACobranca = &c;
  call.Remessa = &remessa;
  DispatchBank(QStringLiteral("653"), QStringLiteral("GerarRemessa"), call, {}, {});
  ASSERT_TRUE(call.Booleano);
  ExpectFields(remessa, {{0, 77, "653"}, {0, 80, "BANCO INDUSVAL "}, {1, 140, "653"}}, {}, 400);

  AddTitle(c, QStringLiteral("341"), {});
  ExpectError(
      [&] { DispatchBank(QStringLiteral("653"), QStringLiteral("GerarRemessa"), call, {}, {}); },
      "Titulo não pertence ao banco 653 - Banco Indusval S. A. - Voiter");
}

// The bank registers what the file says: a field that cannot hold its value as it is refuses
// the title, naming it, the field and the value, and the file already there keeps its bytes.
TEST_F(Cnab400, RefusedRemittanceLeavesTheFileAlone) {
  struct Caso {
    Properties propriedades;
    const char* mensagem;
  };
#define NV_TITULO2 "Título 2 (nosso número \"12345\", seu número \"PED-0001\"): "
  const Caso casos[] = {
      {{{"TipoOcorrencia", "toRemessaConcederDesconto"}},
       "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: PED-0001"},
      {{{"ValorDocumento", "-1"}},
       NV_TITULO2 "o valor -1.00 do campo valor do documento é negativo"},
      {{{"ValorDocumento", "100000000000"}},
       NV_TITULO2 "o valor 100000000000.00 do campo valor do documento não cabe em 13 dígitos"},
      {{{"ValorAbatimento", "3.335"}},
       NV_TITULO2 "o valor 3.335 do campo abatimento tem frações de centavo"},
      // Fields of digits refuse any other character instead of sending another number.
      {{{"Cedente.ContaBancaria.CodigoAgencia", "12X4"}},
       NV_TITULO2 "o campo agência aceita só dígitos: \"12X4\""},
      {{{"NossoNumero", "0000AB-5"}},
       "Título 2 (nosso número \"0000AB-5\", seu número \"PED-0001\"): o campo nosso número "
       "aceita só dígitos: \"0000AB-5\""},
      {{{"Sacado.NumeroCPFCGC", "123.456.789-0X"}},
       NV_TITULO2 "o campo CPF/CNPJ do sacado aceita só dígitos: \"123.456.789-0X\""},
      {{{"Cedente.ContaBancaria.NumeroConta", "-345"}},
       NV_TITULO2 "o campo conta aceita só dígitos: \"-345\""},
      // Numbers and codes are never cut to their field.
      {{{"NossoNumero", "123456789012345"}},
       "Título 2 (nosso número \"123456789012345\", seu número \"PED-0001\"): o campo nosso "
       "número \"123456789012345\" não cabe em 8 dígitos"},
      {{{"Cedente.ContaBancaria.CodigoAgencia", "12345"}},
       NV_TITULO2 "o campo agência \"12345\" não cabe em 4 dígitos"},
      {{{"Carteira", "1090"}}, NV_TITULO2 "o campo carteira \"1090\" não cabe em 3 dígitos"},
      {{{"Cedente.ContaBancaria.DigitoConta", "12"}},
       NV_TITULO2 "o campo dígito da conta \"12\" não cabe em 1 caractere"},
      {{{"Sacado.Endereco.CEP", "880"}},
       NV_TITULO2 "o campo CEP do sacado \"880\" não é um CEP de 8 dígitos"},
      {{{"Sacado.Endereco.CEP", "88010-00"}},
       NV_TITULO2 "o campo CEP do sacado \"88010-00\" não é um CEP de 8 dígitos"},
      // Dates the return would read back as another year, and dates the bank needs.
      {{{"DataVencimento", "2100-01-01"}},
       NV_TITULO2 "a data 01/01/2100 do campo vencimento não cabe em ddmmaa (anos de 1970 a 2069)"},
      {{{"DataDocumento", "0001-01-01"}},
       NV_TITULO2
       "a data 01/01/0001 do campo data do documento não cabe em ddmmaa (anos de 1970 a 2069)"},
      {{{"DataVencimento", ""}}, NV_TITULO2 "o campo vencimento está vazio"},
      {{{"Carteira", " "}}, NV_TITULO2 "o campo carteira está vazio"},
      {{{"Cedente.ContaBancaria.CodigoAgencia", ""}}, NV_TITULO2 "o campo agência está vazio"},
      {{{"ValorDocumento", "0"}}, NV_TITULO2 "o campo valor do documento é zero"},
      {{{"Sacado.Nome", ""}}, NV_TITULO2 "o campo nome do sacado está vazio"},
      {{{"Sacado.Nome", "ÆØÅ"}},
       NV_TITULO2 "o campo nome do sacado \"ÆØÅ\" não tem nenhum caractere que o arquivo aceite"},
      // A real fraction of a cent in what the title is worth.
      {{{"ValorDesconto", "0.125"}},
       NV_TITULO2 "o valor 0.125 do campo desconto tem frações de centavo"},
      {{{"NossoNumero", ""}},
       "Título 2 (nosso número \"\", seu número \"PED-0001\"): o campo nosso número está vazio"},
  };
#undef NV_TITULO2
  for (const Caso& caso : casos) {
    TfvlCobranca c;
    ExpectRemittanceRefused(c, QStringLiteral("341"), caso.propriedades, caso.mensagem);
  }
}

// What the bank registers right is written: a postcode, CPF or CNPJ typed with its mask goes
// as its digits, an old five-digit postcode gets the "000" of its district; free texts (names,
// the references of the title) are fitted to their fields; amounts summed in floating point are
// the cents they stand for, and a daily interest worked out as a rate is rounded to the cent.
TEST_F(Cnab400, RemittanceWritesPostcodesAndLongTexts) {
  TfvlCobranca c;
  AddTitle(c, QStringLiteral("341"), {{"Sacado.Endereco.CEP", "88010-000"}});
  AddTitle(c, QStringLiteral("341"),
           {{"Sacado.Endereco.CEP", "88040"},
            {"Sacado.Nome", "Supermercado Bom Preço do Sul e do Norte Ltda"}});
  AddTitle(c, QStringLiteral("341"),
           {{"Sacado.Endereco.CEP", "88.010-000"},
            {"Sacado.NumeroCPFCGC", "123.456.789-01"},
            {"Cedente.NumeroCPFCGC", "12.345.678/0001-90"},
            {"SeuNumero", "PEDIDO-2026-000123-LOJA-CENTRO"},
            {"NumeroDocumento", "NF-000123456/1"},
            {"ValorDocumento", "300.29999999999995"},
            {"ValorAbatimento", "0.30000000000000004"},
            {"ValorMoraJuros", "0.82304"}});
  AddTitle(c, QStringLiteral("341"), {{"ValorMoraJuros", "0.1037"}});
  const TStringList linhas = Lines(Remittance(c));
  ExpectFields(linhas,
               {{1, 327, "88010000"},
                {2, 327, "88040000"},
                {2, 235, "SUPERMERCADO BOM PRECO DO SUL "},
                {3, 327, "88010000"},
                {3, 221, "00012345678901"},
                {3, 4, "12345678000190"},
                {3, 38, "PEDIDO-2026-000123-LOJA-C"},
                {3, 111, "NF-0001234"},
                {3, 127, "0000000030030"},
                {3, 206, "0000000000030"},
                {3, 161, "0000000000082"},
                {4, 161, "0000000000010"}},
               {}, 400);
}

// A return of bank 341: header, details and a trailer, fields where the tables put them.
// The lines that are records: a blank one is none.
int Registros(std::initializer_list<QString> linhas) {
  return int(std::count_if(linhas.begin(), linhas.end(),
                           [](const QString& l) { return !Trim(l).isEmpty(); }));
}

TStringList Retorno341(const char* banco, std::initializer_list<QString> detalhes) {
  return ReturnFile({Line(400, {{1, "02RETORNO01COBRANCA"},
                                {47, "FRIGORIFICO NORVEX LTDA       "},
                                {77, banco},
                                {95, "151226"},
                                {109, "  042"},
                                {395, "000001"}})},
                    detalhes, {Trailer400(Registros(detalhes) + 2)});
}

QString Detalhe341(const char* ocorrencia) {
  return Line(400, Fields{{1, "1"},
                          {2, "02"},
                          {4, "12345678000190"},
                          {18, "1234"},
                          {24, "67890"},
                          {29, "1"},
                          {38, "PED-0001"},
                          {63, "00012345"},
                          {83, "109"},
                          {109, ocorrencia},
                          {174, "08"},
                          {296, "161226"}} +
                       ReturnAmounts400());
}

TEST_F(Cnab400, Bank341Return) {
  const QString semDatas = Line(
      400,
      {{1, "1"}, {2, "01"}, {109, "06"}, {153, "0000000000100"}, {296, "000000"}, {325, "MARIA"}});
  const TStringList retorno = Retorno341("341", {Detalhe341("06"), Blanks(400), semDatas});
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c, retorno));
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 12, 15));
  ASSERT_EQ(c.Titulos().Count(), 2);

  const TfvlTitulo& t = c.Titulos()[0];
  EXPECT_EQ(t.Cedente.TipoInscricao, TTipoInscricao::tiPessoaJuridica);
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190"));
  EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO NORVEX LTDA"));
  EXPECT_EQ(t.Cedente.ContaBancaria->Banco.Codigo(), QStringLiteral("341"));
  EXPECT_EQ(t.Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("1234"));
  EXPECT_EQ(t.Cedente.ContaBancaria->NumeroConta, QStringLiteral("67890"));
  EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("67890"));
  EXPECT_EQ(t.Cedente.ContaBancaria->DigitoConta, QStringLiteral("1"));
  EXPECT_EQ(t.Cedente.DigitoCodigoCedente, QStringLiteral("1"));
  EXPECT_EQ(t.SeuNumero, Padded("PED-0001", 25));
  EXPECT_EQ(t.NossoNumero, QStringLiteral("00012345"));
  EXPECT_EQ(t.Carteira, QStringLiteral("109"));
  EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRetornoLiquidado);
  EXPECT_EQ(t.EspecieDocumento, TEspecieDocumento::edDuplicataServico);
  ExpectReturnAmounts400(t);
  EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiOutro);

  // Zero dates and blank amounts read as "not set"; a blank document kind is edOutros.
  const TfvlTitulo& z = c.Titulos()[1];
  EXPECT_TRUE(z.DataCredito.IsZero());
  EXPECT_EQ(z.ValorDocumento, Currency::FromCents(100));
  EXPECT_EQ(z.ValorDespesaCobranca, Currency());
  EXPECT_EQ(z.ValorOutrosCreditos, Currency());
  EXPECT_EQ(z.EspecieDocumento, TEspecieDocumento::edOutros);
}

// The titles of a return hold one beneficiary account while it is the same; changing one
// title's account leaves the others' alone.
TEST_F(Cnab400, ReturnSharesTheBeneficiarysAccount) {
  const QString outraConta =
      Line(400, {{1, "1"}, {18, "4321"}, {109, "06"}, {153, "0000000000100"}});
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c,
                         Retorno341("341", {Detalhe341("06"), Detalhe341("02"), outraConta})));
  ASSERT_EQ(c.Titulos().Count(), 3);
  TfvlTitulo& primeiro = c.Titulos().Items(0);
  TfvlTitulo& segundo = c.Titulos().Items(1);
  const TfvlTitulo& terceiro = c.Titulos()[2];
  EXPECT_TRUE(segundo.Cedente.ContaBancaria.CompartilhadaCom(primeiro.Cedente.ContaBancaria));
  EXPECT_FALSE(terceiro.Cedente.ContaBancaria.CompartilhadaCom(segundo.Cedente.ContaBancaria));
  EXPECT_EQ(terceiro.Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("4321"));
  EXPECT_FALSE(terceiro.Sacado.ContaBancaria.Criada());

  segundo.Cedente.ContaBancaria->NumeroConta = QStringLiteral("11111");
  EXPECT_FALSE(segundo.Cedente.ContaBancaria.CompartilhadaCom(primeiro.Cedente.ContaBancaria));
  EXPECT_EQ(std::as_const(primeiro).Cedente.ContaBancaria->NumeroConta, QStringLiteral("67890"));
  EXPECT_EQ(std::as_const(segundo).Cedente.ContaBancaria->NumeroConta, QStringLiteral("11111"));
  EXPECT_EQ(std::as_const(segundo).Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("1234"));
  EXPECT_EQ(std::as_const(segundo).Cedente.ContaBancaria->Banco.Codigo(), QStringLiteral("341"));
}

// A text that repeats from line to line is read once and shared, and a place whose text changes
// on every line is read afresh; either way each title holds its own line's texts and account.
TEST_F(Cnab400, ReturnReadsEachLinesTexts) {
  const auto seuNumero = [](int i) {
    // The same on 20 lines, another on each of the next 40, the same again after.
    return (i < 20   ? QStringLiteral("A")
            : i < 60 ? QStringLiteral("S%1").arg(i)
                     : QStringLiteral("B"))
        .leftJustified(25);
  };
  const auto agencia = [](int i) {
    return i % 7 == 6 ? QStringLiteral("4321") : QStringLiteral("1234");
  };
  constexpr int kTitulos = 80;
  TStringList retorno;
  retorno.Add(Retorno341("341", {})[0]);
  for (int i = 0; i < kTitulos; ++i) {
    QString l = Detalhe341("06");
    l.replace(37, 25, seuNumero(i));
    l.replace(17, 4, agencia(i));
    retorno.Add(l);
  }
  retorno.Add(Trailer400(kTitulos + 2));
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c, retorno));
  ASSERT_EQ(c.Titulos().Count(), kTitulos);
  for (int i = 0; i < kTitulos; ++i) {
    const TfvlTitulo& t = c.Titulos()[i];
    EXPECT_EQ(t.SeuNumero, seuNumero(i)) << i;
    EXPECT_EQ(t.Cedente.ContaBancaria->CodigoAgencia, agencia(i)) << i;
    EXPECT_EQ(t.Cedente.ContaBancaria->NumeroConta, QStringLiteral("67890")) << i;
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("67890")) << i;
  }
}

// A title's texts read from one line may share one piece of memory; each stays its own text:
// changed, it leaves the others alone, and it outlives the title and the list.
TEST_F(Cnab400, ReturnTitleTextsAreEachOnesOwn) {
  QString a = Detalhe341("06"), b = Detalhe341("06");
  a.replace(37, 25, QStringLiteral("SEU-A").leftJustified(25));
  b.replace(37, 25, QStringLiteral("SEU-B").leftJustified(25));
  a.replace(62, 8, QStringLiteral("00000011"));
  b.replace(62, 8, QStringLiteral("00000022"));
  a.replace(324, 30, QStringLiteral("SACADO A").leftJustified(30));
  b.replace(324, 30, QStringLiteral("SACADO B").leftJustified(30));
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c, Retorno341("341", {a, b})));
  ASSERT_EQ(c.Titulos().Count(), 2);
  TfvlTitulo& t = c.Titulos()[1];
  t.NossoNumero.append(QStringLiteral("-9"));
  t.SeuNumero[0] = QLatin1Char('Z');
  EXPECT_EQ(t.NossoNumero, QStringLiteral("00000022-9"));
  EXPECT_EQ(t.SeuNumero, QStringLiteral("ZEU-B").leftJustified(25));
  EXPECT_EQ(t.Sacado.Nome, QStringLiteral("SACADO B").leftJustified(30));
  // Left alone, the last of the texts grows over where the others were.
  t.SeuNumero.clear();
  t.NossoNumero.clear();
  t.Sacado.Nome.append(QStringLiteral(" E FILHOS").repeated(8));
  EXPECT_EQ(t.Sacado.Nome,
            QStringLiteral("SACADO B").leftJustified(30) + QStringLiteral(" E FILHOS").repeated(8));
  const TfvlTitulo& u = c.Titulos()[0];
  EXPECT_EQ(u.SeuNumero, QStringLiteral("SEU-A").leftJustified(25));
  EXPECT_EQ(u.NossoNumero, QStringLiteral("00000011"));
  const QString nome = u.Sacado.Nome;
  c.Titulos().Clear();
  EXPECT_EQ(nome, QStringLiteral("SACADO A").leftJustified(30));
  EXPECT_EQ(nome.utf16()[nome.size()], u'\0');
}

// The beneficiary's texts, which every line repeats, are kept once for every file read: a title
// that changes its own leaves the other titles and the next files alone.
TEST_F(Cnab400, ReturnBeneficiaryTextsAreEachTitlesOwn) {
  const auto ler = [&](TfvlCobranca& c) {
    ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c,
                           Retorno341("341", {Detalhe341("06"), Detalhe341("06"), Detalhe341("06"),
                                              Detalhe341("02")})));
    ASSERT_EQ(c.Titulos().Count(), 4);
  };
  TfvlCobranca c;
  ler(c);
  TfvlTitulo& t = c.Titulos()[3];
  t.Carteira[0] = QLatin1Char('9');
  t.Cedente.CodigoCedente[4] = QLatin1Char('1');
  t.Cedente.NumeroCPFCGC.append(QStringLiteral("-0"));
  t.Cedente.Nome[0] = QLatin1Char('X');
  TfvlCobranca d;
  ler(d);
  // The other three titles of the first file and all four of the second.
  for (int i = 0; i < 7; ++i) {
    const TfvlTitulo& u = i < 3 ? c.Titulos()[i] : d.Titulos()[i - 3];
    EXPECT_EQ(u.Carteira, QStringLiteral("109")) << i;
    EXPECT_EQ(u.Cedente.CodigoCedente, QStringLiteral("67890")) << i;
    EXPECT_EQ(u.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190")) << i;
    EXPECT_EQ(u.Cedente.ContaBancaria->NumeroConta, QStringLiteral("67890")) << i;
    EXPECT_FALSE(u.Cedente.Nome.startsWith(QLatin1Char('X'))) << i;
  }
  EXPECT_EQ(t.Carteira, QStringLiteral("909"));
  EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("67891"));
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190-0"));
}

TEST_F(Cnab400, Bank341ReturnOccurrences) {
  using O = TTipoOcorrencia;
  const std::pair<const char*, O> casos[] = {
      {"02", O::toRetornoRegistroConfirmado},
      {"03", O::toRetornoRegistroRecusado},
      {"06", O::toRetornoLiquidado},
      {"08", O::toRetornoLiquidado},
      {"09", O::toRetornoBaixado},
      {"11", O::toRetornoTituloEmSer},
      {"12", O::toRetornoAbatimentoConcedido},
      {"13", O::toRetornoAbatimentoCancelado},
      {"14", O::toRetornoVencimentoAlterado},
      {"16", O::toRetornoComandoRecusado},
      {"17", O::toRetornoComandoRecusado},
      {"19", O::toRetornoRecebimentoInstrucaoProtestar},
      {"20", O::toRetornoRecebimentoInstrucaoSustarProtesto},
      {"23", O::toRetornoEncaminhadoACartorio},
      {"32", O::toRetornoProtestado},
      {"34", O::toRetornoDespesasProtesto},
      {"45", O::toRetornoDespesasProtesto},
      {"35", O::toRetornoDespesasSustacaoProtesto},
      {"46", O::toRetornoDespesasSustacaoProtesto},
      {"26", O::toRetornoDebitoTarifas},
      {"30", O::toRetornoDebitoTarifas},
      {"33", O::toRetornoDebitoTarifas},
      {"36", O::toRetornoDebitoTarifas},
      {"44", O::toRetornoDebitoTarifas},
      {"48", O::toRetornoDebitoTarifas},
      {"51", O::toRetornoDebitoTarifas},
      {"56", O::toRetornoDebitoTarifas},
      {"01", O::toRetornoOutrasOcorrencias},
      {"25", O::toRetornoOutrasOcorrencias},
      {"31", O::toRetornoOutrasOcorrencias},
      {"47", O::toRetornoOutrasOcorrencias},
      {"57", O::toRetornoOutrasOcorrencias},
  };
  ExpectOccurrences(QStringLiteral("341"), casos,
                    [](const char* codigo) { return Retorno341("341", {Detalhe341(codigo)}); });
}

// Reads a one-title 341 return whose field `nome`, `n` characters from `posicao`, holds `valor`.
// Refused, the message names the line, the field, its positions and what the value is not
// (`oQue`); read, `conferir` checks the title.
template <class ExpectFields>
void LerCampo341(int posicao, int n, const char* valor, const char* nome, const char* oQue,
                 bool recusado, ExpectFields&& conferir) {
  TfvlCobranca c;
  const auto retorno = Retorno341(
      "341", {Line(400, {{1, "1"}, {109, "06"}, {153, "0000000000100"}, {posicao, valor}})});
  if (recusado) {
    const QByteArray mensagem =
        QStringLiteral("Linha 2 do retorno, campo %1 (posições %2 a %3): \"%4\" não é %5")
            .arg(QString::fromUtf8(nome))
            .arg(posicao)
            .arg(posicao + n - 1)
            .arg(QString::fromUtf8(valor), QString::fromUtf8(oQue))
            .toUtf8();
    ExpectError([&] { LerRetorno(QStringLiteral("341"), c, retorno); }, mensagem.constData());
    return;
  }
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c, retorno)) << valor;
  conferir(c.Titulos()[0]);
}

// Amounts are cents with blanks around; any other character in a field is refused.
TEST_F(Cnab400, ReturnReadsAmountsInCents) {
  const struct {
    const char* campo;
    int64_t centavos;  // -1: refused
  } casos[] = {
      {"0000000012345", 12345},
      {"   12345     ", 12345},
      {"1234567890123", 1234567890123},
      {"        00001", 1},
      {"0000000000000", 0},
      {"9999999999999", 9999999999999},
      {"1000000000001", 1000000000001},
      {"   0000000001", 1},
      {"12 45        ", -1},
      {"000A000000000", -1},
      {"0000/00000000", -1},
      {"0000:00000000", -1},
      {"00000000000-1", -1},
      {"000000000000:", -1},
      {"00000 0000000", -1},
      // A letter of the code page's upper half, and one it lacks.
      {"00000000\u20ac0000", -1},
      {"\u0151000000000000", -1},
  };
  for (const auto& caso : casos)
    LerCampo341(153, 13, caso.campo, "valor do documento", "um valor em centavos",
                caso.centavos < 0, [&](const TfvlTitulo& t) {
                  EXPECT_EQ(t.ValorDocumento, Currency::FromCents(caso.centavos)) << caso.campo;
                });
}

// Dates are ddmmyy, years above 69 in the 1900s; blank or zeros is no date, anything else is
// refused.
TEST_F(Cnab400, ReturnReadsDates) {
  const struct {
    const char* campo;
    int ano, mes, dia;  // 0: no date; -1: refused
  } casos[] = {
      {"161226", 2026, 12, 16}, {"010170", 1970, 1, 1}, {"311269", 2069, 12, 31},
      {"290224", 2024, 2, 29},  {"000000", 0, 0, 0},    {"      ", 0, 0, 0},
      {" 000  ", 0, 0, 0},      {"290223", -1, 0, 0},   {"320126", -1, 0, 0},
      {"161326", -1, 0, 0},     {"16 226", -1, 0, 0},   {"1612 6", -1, 0, 0},
      {"16122:", -1, 0, 0},     {"00000/", -1, 0, 0},   {"\u20ac61226", -1, 0, 0},
  };
  for (const auto& caso : casos)
    LerCampo341(296, 6, caso.campo, "data do crédito", "uma data ddmmaa", caso.ano < 0,
                [&](const TfvlTitulo& t) {
                  const TDateTime esperada =
                      caso.ano ? EncodeDate(caso.ano, caso.mes, caso.dia) : TDateTime();
                  EXPECT_EQ(t.DataCredito, esperada) << caso.campo;
                });
}

// Lines given as text may hold characters the code page lacks: the texts keep them, and a field
// that holds one is refused naming it.
TEST_F(Cnab400, ReturnWithCharactersOutsideTheCodePage) {
  QString fora = Detalhe341("06"), dentro = Detalhe341("06");
  fora.replace(324, 30, QString::fromUtf8("JOS\u00c9 \u0150RBAN \u20ac").leftJustified(30));
  fora.replace(37, 25, QString::fromUtf8("SEU-\U0001F600").leftJustified(25));
  dentro.replace(324, 30, QString::fromUtf8("JOS\u00c9 ?RBAN \u20ac").leftJustified(30));
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("341"), c, Retorno341("341", {fora, dentro, fora})));
  ASSERT_EQ(c.Titulos().Count(), 3);
  for (int i : {0, 2}) {
    EXPECT_EQ(c.Titulos()[i].Sacado.Nome,
              QString::fromUtf8("JOS\u00c9 \u0150RBAN \u20ac").leftJustified(30));
    EXPECT_EQ(c.Titulos()[i].SeuNumero, QString::fromUtf8("SEU-\U0001F600").leftJustified(25));
  }
  EXPECT_EQ(c.Titulos()[1].Sacado.Nome,
            QString::fromUtf8("JOS\u00c9 ?RBAN \u20ac").leftJustified(30));
  EXPECT_EQ(c.Titulos()[1].SeuNumero, Detalhe341("06").mid(37, 25));
  QString valor = Detalhe341("06");
  valor.replace(152, 13, QString::fromUtf8("000000\u0150\u015100000"));
  ExpectError([&] { LerRetorno(QStringLiteral("341"), c, Retorno341("341", {valor})); },
              "Linha 2 do retorno, campo valor do documento (posições 153 a 165): "
              "\"000000\u0150\u015100000\" não é um valor em centavos");
}

// Records of other types between the details ("7", or the "4" and "5" of some layouts) hold
// no title: they are passed over, and a return of nothing else is read with no titles.
TEST_F(Cnab400, ReturnPassesOverOtherRecordTypes) {
  const auto tipo = [](const char* t, int sequencia) {
    const QByteArray s = QByteArray::number(sequencia).rightJustified(6, '0');
    return Line(400, {{1, t}, {109, "XX"}, {153, "ABC"}, {395, s.constData()}});
  };
  QString segundo = Detalhe341("06");
  segundo.replace(62, 8, QStringLiteral("00000022"));
  for (const char* banco : {"341", "653"}) {
    TfvlCobranca c;
    ASSERT_TRUE(LerRetorno(QString::fromLatin1(banco), c,
                           Retorno341(banco, {tipo("7", 2), Detalhe341("06"), tipo("4", 4),
                                              tipo("5", 5), segundo, tipo("2", 7)})));
    ASSERT_EQ(c.Titulos().Count(), 2) << banco;
    EXPECT_EQ(c.Titulos()[0].NossoNumero, QStringLiteral("00012345"));
    EXPECT_EQ(c.Titulos()[1].NossoNumero, QStringLiteral("00000022"));

    TfvlCobranca vazio;
    ASSERT_TRUE(LerRetorno(QString::fromLatin1(banco), vazio, Retorno341(banco, {tipo("7", 2)})));
    EXPECT_EQ(vazio.Titulos().Count(), 0);
    // A header or trailer between the details is another file joined to this one, whose titles
    // would be read as this bank's: refused, naming the line.
    for (const char* t : {"0", "9"}) {
      TfvlCobranca juntos;
      try {
        LerRetorno(QString::fromLatin1(banco), juntos,
                   Retorno341(banco, {Detalhe341("06"), tipo(t, 3), segundo}));
        ADD_FAILURE() << t;
      } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Linha 3 do retorno é um registro")))
            << qPrintable(e.Message);
      }
    }
  }
}

TEST_F(Cnab400, ReturnRefusedByBank) {
  struct Caso {
    QString banco;
    TStringList retorno;
    const char* mensagem;
  };
  TStringList semCabecalho = Retorno341("341", {});
  semCabecalho[0] = Line(400, {{1, "02RETORNO01COBRANCO"}, {77, "341"}});
  TStringList cortado = Retorno341("341", {Detalhe341("06"), Detalhe341("09")});
  cortado.Delete(cortado.Count() - 1);
  TStringList cortado653 = Retorno341("653", {Detalhe341("06")});
  cortado653.Delete(cortado653.Count() - 1);
  const Caso casos[] = {
      {"341", TStringList(), "O retorno está vazio. Não há dados para processar"},
      {"341", Retorno341("653", {}),
       "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."},
      {"653", Retorno341("341", {}),
       "Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter"},
      {"341", semCabecalho, "ret.txt não é um arquivo de retorno de cobrança"},
      // Conversion errors say where: the line, the field, its positions and what it holds.
      {"341", Retorno341("341", {Line(400, {{1, "1"}, {109, "0X"}})}),
       "Linha 2 do retorno, campo código de ocorrência (posições 109 a 110): \"0X\" não é um "
       "número"},
      {"341", Retorno341("341", {Line(400, {{1, "1"}, {109, "06"}, {153, "12,50"}})}),
       "Linha 2 do retorno, campo valor do documento (posições 153 a 165): \"12,50        \" não "
       "é um valor em centavos"},
      {"341",
       Retorno341("341",
                  {Line(400, {{1, "1"}, {109, "06"}, {153, "0000000000100"}, {296, "311326"}})}),
       "Linha 2 do retorno, campo data do crédito (posições 296 a 301): \"311326\" não é uma "
       "data ddmmaa"},
      // A line without a record type is a damaged file, not a record to pass over.
      {"341", Retorno341("341", {Detalhe341("06"), Line(400, {{1, "X"}, {109, "06"}})}),
       "Linha 3 do retorno não é um registro: o tipo de registro (posição 1) é \"X\", que não "
       "é um dígito"},
      {"341", Retorno341("341", {Line(400, {{1, "-"}, {109, "06"}})}),
       "Linha 2 do retorno não é um registro: o tipo de registro (posição 1) é \"-\", que não "
       "é um dígito"},
      // The amount a title is settled by: blank would post a payment of nothing.
      {"341", Retorno341("341", {Line(400, {{1, "1"}, {109, "06"}})}),
       "Linha 2 do retorno, campo valor do documento (posições 153 a 165): está em branco"},
      // Records of other types keep their place in the sequence.
      {"341",
       Retorno341("341",
                  {Detalhe341("06"), Line(400, {{1, "7"}, {395, "000002"}}), Detalhe341("06")}),
       "Linha 3 do retorno: o campo sequência do registro diz 2, mas o arquivo tem 3"},
      // The sequence of each record and the trailer's count agree with the lines read.
      {"341", Retorno341("341", {Line(400, Fields{{1, "1"}, {109, "06"}, {395, "000003"}})}),
       "Linha 2 do retorno: o campo sequência do registro diz 3, mas o arquivo tem 2"},
      {"341",
       ReturnFile({Retorno341("341", {})[0]}, {Detalhe341("06"), Detalhe341("06")},
                  {Trailer400(3)}),
       "Linha 4 do retorno: o campo sequência do registro diz 3, mas o arquivo tem 4"},
      {"341", Retorno341("341", {Detalhe341("06").left(390)}),
       "Linha 2 do retorno tem 390 caracteres em vez de 400"},
      {"341", ReturnFile({Retorno341("341", {})[0]}, {Detalhe341("06")}, {Line(390, {{1, "9"}})}),
       "Linha 3 do retorno tem 390 caracteres em vez de 400"},
      // Cut before its trailer, the file would lose its last title and still be read.
      {"341", cortado,
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 3)"},
      {"653", cortado653,
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 2)"},
  };
  for (const Caso& caso : casos) {
    TfvlCobranca c;
    c.NomeArquivo = QStringLiteral("ret.txt");
    ExpectError([&] { LerRetorno(caso.banco, c, caso.retorno); }, caso.mensagem);
  }
}

}  // namespace
}  // namespace bankslip::tests
