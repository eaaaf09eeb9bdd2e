// Bank 104's files: the CNAB 240 and CNAB 400 remittances checked field by field against the
// record tables and then byte for byte, and returns laid out field by field.

#include "CnabFiles.h"

#include "rtl/Exceptions.h"
#include "testsupport/Golden.h"

#include <span>
#include <tuple>

namespace bankslip::tests {
namespace {

using O = TTipoOcorrencia;

struct Movimento {
  const char* ocorrencia;
  const char* codigo;
};

const Movimento kMovimentos[] = {
    {"toRemessaRegistrar", "01"},
    {"toRemessaBaixar", "02"},
    {"toRemessaConcederAbatimento", "04"},
    {"toRemessaCancelarAbatimento", "05"},
    {"toRemessaAlterarVencimento", "06"},
    {"toRemessaConcederDesconto", "07"},
    {"toRemessaCancelarDesconto", "08"},
    {"toRemessaProtestar", "09"},
    {"toRemessaCancelarInstrucaoProtesto", "10"},
    {"toRemessaDispensarJuros", "31"},
    {"toRemessaAlterarNomeEnderecoSacado", "31"},
};

// The CNAB 400 layout's own codes: "03" grants a rebate there, "04" cancels one.
const Movimento kMovimentos400[] = {
    {"toRemessaRegistrar", "01"},
    {"toRemessaBaixar", "02"},
    {"toRemessaConcederAbatimento", "03"},
    {"toRemessaCancelarAbatimento", "04"},
    {"toRemessaAlterarVencimento", "05"},
    {"toRemessaAlterarNumeroControle", "06"},
    {"toRemessaAlterarNomeEnderecoSacado", "09"},
};

const std::pair<const char*, const char*> kEspecies[] = {
    {"edCheque", "01"},
    {"edDuplicataMercantil", "02"},
    {"edDuplicataMercantialIndicacao", "03"},
    {"edDuplicataServico", "04"},
    {"edDuplicataServicoIndicacao", "05"},
    {"edDuplicataRural", "06"},
    {"edLetraCambio", "07"},
    {"edNotaCreditoComercial", "08"},
    {"edNotaCreditoExportacao", "09"},
    {"edNotaCreditoIndustrial", "10"},
    {"edNotaCreditoRural", "11"},
    {"edNotaPromissoria", "12"},
    {"edNotaPromissoriaRural", "13"},
    {"edTriplicataMercantil", "14"},
    {"edTriplicataServico", "15"},
    {"edNotaSeguro", "16"},
    {"edRecibo", "17"},
    {"edFatura", "18"},
    {"edNotaDebito", "19"},
    {"edApoliceSeguro", "20"},
    {"edMensalidadeEscolar", "21"},
    {"edParcelaConsorcio", "22"},
    {"edWarrant", "99"},
};

QString Seq(int n, int largura) {
  return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

class CaixaFiles : public CnabFiles {
 protected:
  // Title i: movement i of `movimentos` (round again when they run out), document kind i; the
  // first four vary interest, discount, protest, write-off, issue and payer.
  void Preencher(TfvlCobranca& c, int quantos,
                 std::span<const Movimento> movimentos = kMovimentos) {
    c.DataArquivo = EncodeDateTime(2026, 12, 15, 14, 30, 5);
    c.NumeroArquivo = 7;
    for (int i = 0; i < quantos; ++i) {
      const char* ocorrencia = movimentos[size_t(i) % movimentos.size()].ocorrencia;
      const char* especie = kEspecies[i % std::size(kEspecies)].first;
      std::vector<std::pair<const char*, const char*>> extra;
      switch (i) {
        case 0:
          extra = {{"ValorMoraJuros", "1.5"},
                   {"ValorDesconto", "10"},
                   {"DataDesconto", "2026-12-10"},
                   {"ValorAbatimento", "2.01"},
                   {"DataProtesto", "2027-01-19"},
                   {"DataBaixa", "2027-03-20"},
                   {"Instrucoes", "PROTESTAR\nAPOS 5 DIAS"}};
          break;
        case 1:
          extra = {{"EmissaoBoleto", "ebBancoReemite"},
                   {"Sacado.TipoInscricao", "tiOutro"},
                   {"DataDocumento", "0"}};
          break;
        case 2:
          extra = {{"ValorMoraJuros", "0.33"},
                   {"DataMoraJuros", "2026-12-21"},
                   {"EmissaoBoleto", "ebBancoEmite"}};
          break;
        case 3:
          extra = {{"EmissaoBoleto", "ebBancoNaoReemite"}, {"AceiteDocumento", "adSim"}};
          break;
        default:
          break;
      }
      auto t = MakeTitle(QStringLiteral("104"), CommonParts());
      SetPropriedadeTitulo(*t, QStringLiteral("TipoOcorrencia"), QLatin1String(ocorrencia));
      SetPropriedadeTitulo(*t, QStringLiteral("EspecieDocumento"), QLatin1String(especie));
      for (const auto& [caminho, valor] : extra)
        SetPropriedadeTitulo(*t, QString::fromUtf8(caminho), QString::fromUtf8(valor));
      c.Titulos().Add(*t);
    }
  }
};

TEST_F(CaixaFiles, Cnab240RemittancePositionByPosition) {
  TfvlCobranca c;
  c.LayoutArquivo = TLayoutArquivo::laCNAB240;
  const int n = int(std::size(kEspecies));
  Preencher(c, n);
  const QByteArray bytes = Remittance(c);
  const TStringList linhas = Lines(bytes);
  ASSERT_EQ(linhas.Count(), 2 * n + 4);
  EXPECT_EQ(bytes.count("\r\n"), 2 * n + 4);

  const QString nome = Padded("FRIGORIFICO NORVEX LTDA", 30);
  std::vector<Expected> campos = {
      // File header.
      {0, 1, "104"},
      {0, 4, "0000"},
      {0, 8, "0"},
      {0, 9, Blanks(9)},
      {0, 18, "2"},
      {0, 19, "12345678000190"},
      {0, 33, "0000000000004321"},
      {0, 49, Blanks(4)},
      {0, 53, "01234"},
      {0, 58, "5"},
      {0, 59, "000000067890"},
      {0, 71, "1"},
      {0, 72, "9"},
      {0, 73, nome},
      {0, 103, Padded("CAIXA ECONOMICA FEDERAL", 30)},
      {0, 133, Blanks(10)},
      {0, 143, "1"},
      {0, 144, "15122026"},
      {0, 152, "143005"},
      {0, 158, "000007"},
      {0, 164, "030"},
      {0, 167, Zeros(5)},
      {0, 172, Blanks(20)},
      {0, 192, Blanks(20)},
      {0, 212, Blanks(29)},
      // Batch header.
      {1, 1, "104"},
      {1, 4, "0001"},
      {1, 8, "1"},
      {1, 9, "R"},
      {1, 10, "01"},
      {1, 12, "00"},
      {1, 14, "020"},
      {1, 17, " "},
      {1, 18, "2"},
      {1, 19, "012345678000190"},
      {1, 34, "0000000000004321"},
      {1, 50, Blanks(4)},
      {1, 54, "01234"},
      {1, 59, "5"},
      {1, 60, "000000067890"},
      {1, 72, "1"},
      {1, 73, "9"},
      {1, 74, nome},
      {1, 104, Blanks(40)},
      {1, 144, Blanks(40)},
      {1, 184, "00000007"},
      {1, 192, "15122026"},
      {1, 200, Blanks(8)},
      {1, 208, Blanks(33)},
  };
  // Segment P of the first two titles in full.
  const struct {
    int linha;
    const char* registro;
    const char* movimento;
    const char* emissao;
    const char* especie;
    const char* dataDocumento;
    const char* juros;
    const char* desconto;
    const char* abatimento;
    const char* protestoBaixa;
  } kP[] = {
      {2, "00001", "01", "22", "01", "01122026", "100000000000000000000150",
       "110122026000000000001000", "000000000000201", "1301090"},
      {4, "00003", "02", "41", "02", "00000000", "400000000000000000000000",
       "000000000000000000000000", "000000000000000", "3002000"},
  };
  for (const auto& p : kP) {
    const std::vector<Expected> segmento = {
        {p.linha, 1, "104"},
        {p.linha, 4, "0001"},
        {p.linha, 8, "3"},
        {p.linha, 9, p.registro},
        {p.linha, 14, "P"},
        {p.linha, 15, " "},
        {p.linha, 16, p.movimento},
        {p.linha, 18, "01234"},
        {p.linha, 23, "5"},
        {p.linha, 24, "000000067890"},
        {p.linha, 36, "1"},
        {p.linha, 37, "9"},
        {p.linha, 38, Blanks(9)},
        {p.linha, 47, "00000012345"},
        {p.linha, 58, "111"},
        {p.linha, 61, p.emissao},
        {p.linha, 63, "000PED-0001"},
        {p.linha, 74, Blanks(4)},
        {p.linha, 78, "20122026"},
        {p.linha, 86, "000000000123456"},
        {p.linha, 101, Zeros(5)},
        {p.linha, 106, " "},
        {p.linha, 107, p.especie},
        {p.linha, 109, "N"},
        {p.linha, 110, p.dataDocumento},
        {p.linha, 118, p.juros},
        {p.linha, 142, p.desconto},
        {p.linha, 166, Zeros(15)},
        {p.linha, 181, p.abatimento},
        {p.linha, 196, Padded("PED-0001", 25)},
        {p.linha, 221, p.protestoBaixa},
        {p.linha, 228, "09"},
        {p.linha, 230, Blanks(10)},
        {p.linha, 240, " "},
    };
    campos.insert(campos.end(), segmento.begin(), segmento.end());
  }
  // Segment Q of the first two titles in full.
  const struct {
    int linha;
    const char* registro;
    const char* movimento;
    const char* inscricao;
  } kQ[] = {{3, "00002", "01", "1"}, {5, "00004", "02", "9"}};
  for (const auto& q : kQ) {
    const std::vector<Expected> segmento = {
        {q.linha, 1, "104"},
        {q.linha, 4, "0001"},
        {q.linha, 8, "3"},
        {q.linha, 9, q.registro},
        {q.linha, 14, "Q"},
        {q.linha, 15, " "},
        {q.linha, 16, q.movimento},
        {q.linha, 18, q.inscricao},
        {q.linha, 19, "000012345678901"},
        {q.linha, 34, Padded("JOSE DA CONCEICAO ACOUGUE", 40)},
        {q.linha, 74, Padded("RUA DAS FLORES 120 SALA 3", 40)},
        {q.linha, 114, Padded("CENTRO", 15)},
        {q.linha, 129, "88010000"},
        {q.linha, 137, Padded("FLORIANOPOLIS", 15)},
        {q.linha, 152, "SC"},
        {q.linha, 154, "0"},
        {q.linha, 155, Zeros(15)},
        {q.linha, 170, Blanks(40)},
        {q.linha, 210, Blanks(3)},
        {q.linha, 213, Blanks(20)},
        {q.linha, 233, Blanks(8)},
    };
    campos.insert(campos.end(), segmento.begin(), segmento.end());
  }
  // Interest with its date, the other issue codes, acceptance.
  campos.push_back({6, 61, "11"});
  campos.push_back({6, 118, "121122026000000000000033"});
  campos.push_back({8, 61, "52"});
  campos.push_back({8, 109, "A"});
  for (int i = 0; i < n; ++i) {
    const int p = 2 + 2 * i;
    const QString movimento = QLatin1String(kMovimentos[i % std::size(kMovimentos)].codigo);
    if (i < 2) continue;  // checked in full above
    campos.push_back({p, 9, Seq(2 * i + 1, 5) + "P " + movimento});
    campos.push_back({p + 1, 9, Seq(2 * i + 2, 5) + "Q " + movimento});
    campos.push_back({p, 107, QLatin1String(kEspecies[i].second)});
  }
  const int lote = 2 * n + 2;
  const std::vector<Expected> trailers = {
      {lote, 1, "104"},
      {lote, 4, "0001"},
      {lote, 8, "5"},
      {lote, 9, Blanks(9)},
      {lote, 18, Seq(2 * n + 2, 6)},
      {lote, 24, Zeros(6)},
      {lote, 30, Zeros(17)},
      {lote, 47, Blanks(23)},
      {lote, 70, Zeros(6)},
      {lote, 76, Zeros(17)},
      {lote, 93, Blanks(31)},
      {lote, 124, Blanks(117)},
      {lote + 1, 1, "104"},
      {lote + 1, 4, "9999"},
      {lote + 1, 8, "9"},
      {lote + 1, 9, Blanks(9)},
      {lote + 1, 18, "000001"},
      {lote + 1, 24, Seq(2 * n + 4, 6)},
      {lote + 1, 30, Blanks(6)},
      {lote + 1, 36, Blanks(205)},
  };
  campos.insert(campos.end(), trailers.begin(), trailers.end());
  ExpectFields(linhas, campos, {0, 1, 2, 3, 4, 5, lote, lote + 1}, 240);
  EXPECT_GOLDEN(QStringLiteral("bankslip/tests/golden/remessa-104-cnab240.txt"), bytes);
}

TEST_F(CaixaFiles, TestRemittanceAndTwoCounts) {
  TfvlCobranca c;
  c.LayoutArquivo = TLayoutArquivo::laCNAB240;
  c.TipoMovimento = TTipoMovimento::tmRemessaTeste;
  Preencher(c, 2);
  const TStringList linhas = Lines(Remittance(c));
  ASSERT_EQ(linhas.Count(), 8);
  EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRemessaTeste);
  ExpectFields(linhas,
               {{0, 192, Padded("REMESSA-TESTE", 20)}, {6, 18, "000006"}, {7, 24, "000008"}}, {},
               240);
}

#define NV_TITULO2 "Título 2 (nosso número \"12345\", seu número \"PED-0001\"): "

TEST_F(CaixaFiles, Cnab240RemittanceRefused) {
  struct Caso {
    Properties propriedades;
    const char* mensagem;
  };
  const Caso casos[] = {
      {{{"Cedente.ContaBancaria.Banco.Codigo", "341"}},
       "O título (Nosso Número: 12345) não pertence ao banco 104 (Caixa Econ. Federal)"},
      {{{"TipoOcorrencia", "toRemessaDebitarEmConta"}},
       "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: PED-0001"},
      {{{"DataProtesto", "2027-03-30"}},
       "Prazo de protesto de 100 dias não cabe no arquivo remessa (máximo 99) - Nosso número: "
       "12345 / Seu número: PED-0001"},
      {{{"DataBaixa", "2029-09-15"}},
       "Prazo de baixa de 1000 dias não cabe no arquivo remessa (máximo 999) - Nosso número: "
       "12345 / Seu número: PED-0001"},
      {{{"NossoNumero", "0000AB-5"}},
       "Título 2 (nosso número \"0000AB-5\", seu número \"PED-0001\"): o campo nosso número "
       "aceita só dígitos: \"0000AB-5\""},
      {{{"NossoNumero", "123456789012"}},
       "Título 2 (nosso número \"123456789012\", seu número \"PED-0001\"): o campo nosso "
       "número \"123456789012\" não cabe em 11 dígitos"},
      {{{"Cedente.ContaBancaria.CodigoAgencia", "12X4"}},
       NV_TITULO2 "o campo agência aceita só dígitos: \"12X4\""},
      {{{"Sacado.NumeroCPFCGC", "123.456.789-0X"}},
       NV_TITULO2 "o campo CPF/CNPJ do sacado aceita só dígitos: \"123.456.789-0X\""},
      {{{"Cedente.ContaBancaria.DigitoAgencia", "55"}},
       NV_TITULO2 "o campo dígito da agência \"55\" não cabe em 1 caractere"},
      {{{"ValorDesconto", "0.125"}},
       NV_TITULO2 "o valor 0.125 do campo desconto tem frações de centavo"},
      {{{"Sacado.Nome", "ÆØÅ"}},
       NV_TITULO2 "o campo nome do sacado \"ÆØÅ\" não tem nenhum caractere que o arquivo aceite"},
      {{{"DataVencimento", ""}}, NV_TITULO2 "o campo vencimento está vazio"},
      {{{"ValorDocumento", "0"}}, NV_TITULO2 "o campo valor do documento é zero"},
      {{{"Sacado.Nome", "  "}}, NV_TITULO2 "o campo nome do sacado está vazio"},
      {{{"Cedente.ContaBancaria.NumeroConta", ""}}, NV_TITULO2 "o campo conta está vazio"},
      {{{"Sacado.Endereco.CEP", "8801000"}},
       NV_TITULO2 "o campo CEP do sacado \"8801000\" não é um CEP de 8 dígitos"},
  };
  for (const Caso& caso : casos) {
    TfvlCobranca c;
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    ExpectRemittanceRefused(c, QStringLiteral("104"), caso.propriedades, caso.mensagem);
  }
  // The file number stands in both headers, in fields of 6 and 8 digits.
  for (const auto& [numero, mensagem] :
       {std::pair{-1, "O número do arquivo remessa -1 não cabe em 6 dígitos"},
        std::pair{1234567, "O número do arquivo remessa 1234567 não cabe em 6 dígitos"}}) {
    TfvlCobranca c;
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    c.NumeroArquivo = numero;
    ExpectRemittanceRefused(c, QStringLiteral("104"), {}, mensagem);
  }

  // A layout the bank has no writer for: nothing written, False.
  TfvlCobranca outro;
  outro.LayoutArquivo = TLayoutArquivo::laOutro;
  outro.NomeArquivo = WriteFile(dir, "existente.txt", "anterior");
  AddTitle(outro, QStringLiteral("104"), {});
  EXPECT_FALSE(outro.GerarRemessa());
  EXPECT_EQ(ReadFile(outro.NomeArquivo), QByteArray("anterior"));
}

// The daily interest is charged in cents: one worked out as a rate is rounded half up, and one
// that rounds to nothing is no interest.
TEST_F(CaixaFiles, Cnab240RemittanceInterestInCents) {
  const std::pair<const char*, const char*> casos[] = {
      {"0.82304", "100000000000000000000082"},
      {"0.1037", "100000000000000000000010"},
      {"0.125", "100000000000000000000013"},
      {"0.004", "400000000000000000000000"},
  };
  for (const auto& [mora, campo] : casos) {
    TfvlCobranca c;
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    AddTitle(c, QStringLiteral("104"), {{"ValorMoraJuros", mora}});
    ExpectFields(Lines(Remittance(c)), {{2, 118, campo}}, {}, 240);
  }
}

TEST_F(CaixaFiles, Cnab400RemittancePositionByPosition) {
  TfvlCobranca c;
  const int n = int(std::size(kMovimentos));
  Preencher(c, n, kMovimentos400);
  const QByteArray bytes = Remittance(c);
  const TStringList linhas = Lines(bytes);
  ASSERT_EQ(linhas.Count(), n + 2);
  EXPECT_EQ(bytes.count("\r\n"), n + 2);

  std::vector<Expected> campos = {
      {0, 1, "01REMESSA01"},
      {0, 12, Padded("COBRANCA", 15)},
      {0, 27, "1234"},
      {0, 31, "00000067890"},
      {0, 42, "1"},
      {0, 43, Blanks(4)},
      {0, 47, Padded("FRIGORIFICO NORVEX LTDA", 30)},
      {0, 77, "104"},
      {0, 80, Padded("C ECON FEDERAL", 15)},
      {0, 95, "151226"},
      {0, 101, Blanks(289)},
      {0, 390, "00007"},
      {0, 395, "000001"},
  };
  const struct {
    int linha;
    const char* instrucoes;
    const char* movimento;
    const char* dataDocumento;
    const char* inscricao;
  } kDetalhes[] = {
      {1, "PROTESTAR  APOS 5 DIAS", "01", "011226", "01"},
      {2, "", "02", "000000", "03"},
  };
  for (const auto& d : kDetalhes) {
    const int l = d.linha;
    const std::vector<Expected> detalhe = {
        {l, 1, "1"},
        {l, 2, "02"},
        {l, 4, "12345678000190"},
        {l, 18, "1234"},
        {l, 22, "00000067890"},
        {l, 33, "1"},
        {l, 34, Blanks(2)},
        {l, 36, "00"},
        {l, 38, Padded("PED-0001", 25)},
        {l, 63, "0000012345"},
        {l, 73, "5"},
        {l, 74, Blanks(3)},
        {l, 77, Padded(d.instrucoes, 30)},
        {l, 107, "09"},
        {l, 109, d.movimento},
        {l, 111, Padded("PED-0001", 10)},
        {l, 121, "201226"},
        {l, 127, "0000000123456"},
        {l, 140, "104"},
        {l, 143, Zeros(5)},
        {l, 148, "09"},
        {l, 150, "N"},
        {l, 151, d.dataDocumento},
        {l, 157, Blanks(4)},
        {l, 161, Zeros(13)},
        {l, 174, Zeros(6)},
        {l, 180, Zeros(13)},
        {l, 193, Zeros(13)},
        {l, 206, Zeros(13)},
        {l, 219, d.inscricao},
        {l, 221, "00012345678901"},
        {l, 235, Padded("JOSE DA CONCEICAO ACOUGUE", 40)},
        {l, 275, Padded("RUA DAS FLORES 120 SALA 3", 40)},
        {l, 315, Padded("CENTRO", 12)},
        {l, 327, "88010000"},
        {l, 335, Padded("FLORIANOPOLIS", 15)},
        {l, 350, "SC"},
        {l, 352, Zeros(6)},
        {l, 358, Zeros(10)},
        {l, 368, Blanks(22)},
        {l, 390, "00"},
        {l, 392, "00"},
        {l, 394, "1"},
        {l, 395, Seq(l + 1, 6)},
    };
    campos.insert(campos.end(), detalhe.begin(), detalhe.end());
  }
  // Every movement mapped, whatever the document kind and acceptance.
  for (int i = 2; i < n; ++i) {
    campos.push_back(
        {i + 1, 109, QLatin1String(kMovimentos400[size_t(i) % std::size(kMovimentos400)].codigo)});
    campos.push_back({i + 1, 148, "09N"});
    campos.push_back({i + 1, 395, Seq(i + 2, 6)});
  }
  campos.push_back({n + 1, 1, "9"});
  campos.push_back({n + 1, 2, Blanks(393)});
  campos.push_back({n + 1, 395, Seq(n + 2, 6)});
  ExpectFields(linhas, campos, {0, 1, 2, n + 1}, 400);
  EXPECT_GOLDEN(QStringLiteral("bankslip/tests/golden/remessa-104-cnab400.txt"), bytes);

  // A movement this layout has no code for is refused, not sent as another.
  for (const char* ocorrencia :
       {"toRemessaOutrasOcorrencias", "toRemessaConcederDesconto", "toRemessaCancelarDesconto",
        "toRemessaProtestar", "toRemessaCancelarInstrucaoProtesto", "toRemessaDispensarJuros",
        "toRemessaDebitarEmConta"}) {
    TfvlCobranca recusada;
    ExpectRemittanceRefused(
        recusada, QStringLiteral("104"), {{"TipoOcorrencia", ocorrencia}},
        "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: PED-0001");
  }
  TfvlCobranca misturada;
  AddTitle(misturada, QStringLiteral("104"), {});
  AddTitle(misturada, QStringLiteral("001"), {});
  ExpectError([&] { misturada.GerarRemessa(); },
              "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
}

// A record count of the trailers, six digits.
const char* Contagem(int n) {
  static std::map<int, QByteArray> textos;
  return textos.emplace(n, QByteArray::number(n).rightJustified(6, '0')).first->second.constData();
}

// CNAB 240 return: file header, batch header, the given detail lines, two trailers with their
// record counts.
TStringList Retorno240(std::initializer_list<QString> detalhes, const char* banco = "104",
                       const char* tipo = "2") {
  return ReturnFile(
      {Line(240, {{1, banco},
                  {4, "0000"},
                  {8, "0"},
                  {18, "2"},
                  {19, "12345678000190"},
                  {33, "0000000000004321"},
                  {53, "01234"},
                  {58, "5"},
                  {59, "000000067890"},
                  {71, "1"},
                  {73, "FRIGORIFICO NORVEX LTDA"},
                  {143, tipo}}),
       Line(240,
            {{1, "104"}, {4, "0001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "16122026"}})},
      detalhes,
      {Line(240, {{1, "104"}, {4, "0001"}, {8, "5"}, {18, Contagem(int(detalhes.size()) + 2)}}),
       Line(240, {{1, "104"},
                  {4, "9999"},
                  {8, "9"},
                  {18, "000001"},
                  {24, Contagem(int(detalhes.size()) + 4)}})});
}

QString T(const char* ocorrencia, const char* nosso = "0000012345") {
  return Line(240, {{1, "104"},
                    {8, "3"},
                    {14, "T"},
                    {16, ocorrencia},
                    {47, nosso},
                    {59, "PED-0001   "},
                    {74, "20122026"},
                    {82, "000000000123456"},
                    {133, "1"},
                    {134, "000012345678901"},
                    {149, "JOSE DA CONCEICAO ACOUGUE"},
                    {199, "000000000000250"},
                    {214, "AB12"}});
}

QString U(const char* mora = "000000000000041") {
  return Line(240, {{1, "104"},
                    {8, "3"},
                    {14, "U"},
                    {18, mora},
                    {33, "000000000000150"},
                    {48, "000000000000334"},
                    {63, "000000000000010"},
                    {108, "            321"},
                    {123, "000000000000123"},
                    {146, "17122026"}});
}

// `linha` with `valor` laid in from `posicao`.
QString Semeado(QString linha, int posicao, const char* valor) {
  const QString v = QString::fromUtf8(valor);
  return linha.replace(posicao - 1, v.size(), v);
}

TEST_F(CaixaFiles, Cnab240Return) {
  const QString tZero = Line(
      240,
      {{1, "104"}, {8, "3"}, {14, "T"}, {16, "09"}, {74, "00000000"}, {82, "000000000000000"}});
  const QString uZero = Line(240, {{1, "104"}, {8, "3"}, {14, "U"}, {146, "00000000"}});
  const TStringList retorno =
      Retorno240({T("06"), U(), T("02", "0000099999"), U("000000000000700"), tZero, uZero});
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("104"), c, retorno));
  EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB240);
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 12, 16));
  ASSERT_EQ(c.Titulos().Count(), 3);

  const TfvlTitulo& t = c.Titulos()[0];
  EXPECT_EQ(t.Cedente.TipoInscricao, TTipoInscricao::tiPessoaJuridica);
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190"));
  EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("0000000000004321"));
  EXPECT_EQ(t.Cedente.ContaBancaria->Banco.Codigo(), QStringLiteral("104"));
  EXPECT_EQ(t.Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("01234"));
  EXPECT_EQ(t.Cedente.ContaBancaria->DigitoAgencia, QStringLiteral("5"));
  EXPECT_EQ(t.Cedente.ContaBancaria->NumeroConta, QStringLiteral("000000067890"));
  EXPECT_EQ(t.Cedente.ContaBancaria->DigitoConta, QStringLiteral("1"));
  EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO NORVEX LTDA"));
  EXPECT_EQ(t.TipoOcorrencia, O::toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero, QStringLiteral("0000012345"));
  EXPECT_EQ(t.SeuNumero, QStringLiteral("PED-0001   "));
  EXPECT_EQ(t.DataVencimento, EncodeDate(2026, 12, 20));
  EXPECT_EQ(t.ValorDocumento, Currency::FromCents(123456));
  EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiPessoaFisica);
  EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("000012345678901"));
  EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE DA CONCEICAO ACOUGUE"));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromCents(250));
  EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("AB12      "));
  EXPECT_EQ(t.ValorMoraJuros, Currency::FromCents(41));
  EXPECT_EQ(t.ValorDesconto, Currency::FromCents(150));
  EXPECT_EQ(t.ValorAbatimento, Currency::FromCents(334));
  EXPECT_EQ(t.ValorIOF, Currency::FromCents(10));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency::FromCents(321));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromCents(123));
  EXPECT_EQ(t.DataCredito, EncodeDate(2026, 12, 17));

  // Each pair is a title of its own: nothing of the one before.
  const TfvlTitulo& segundo = c.Titulos()[1];
  EXPECT_EQ(segundo.NossoNumero, QStringLiteral("0000099999"));
  EXPECT_EQ(segundo.TipoOcorrencia, O::toRetornoRegistroConfirmado);
  EXPECT_EQ(segundo.ValorMoraJuros, Currency::FromCents(700));
  // Zero dates, a zero amount and blank ones: "not set".
  const TfvlTitulo& zero = c.Titulos()[2];
  EXPECT_TRUE(zero.DataVencimento.IsZero());
  EXPECT_TRUE(zero.DataCredito.IsZero());
  EXPECT_EQ(zero.ValorDocumento, Currency());
  EXPECT_EQ(zero.ValorMoraJuros, Currency());
}

TEST_F(CaixaFiles, Cnab240ReturnOccurrences) {
  const std::pair<const char*, O> casos[] = {
      {"02", O::toRetornoRegistroConfirmado},
      {"03", O::toRetornoRegistroRecusado},
      {"30", O::toRetornoRegistroRecusado},
      {"06", O::toRetornoLiquidado},
      {"17", O::toRetornoLiquidado},
      {"09", O::toRetornoBaixado},
      {"12", O::toRetornoRecebimentoInstrucaoConcederAbatimento},
      {"13", O::toRetornoRecebimentoInstrucaoCancelarAbatimento},
      {"14", O::toRetornoRecebimentoInstrucaoAlterarVencimento},
      {"19", O::toRetornoRecebimentoInstrucaoProtestar},
      {"20", O::toRetornoRecebimentoInstrucaoSustarProtesto},
      {"23", O::toRetornoEncaminhadoACartorio},
      {"24", O::toRetornoRetiradoDeCartorio},
      {"25", O::toRetornoProtestado},
      {"26", O::toRetornoComandoRecusado},
      {"27", O::toRetornoRecebimentoInstrucaoAlterarDados},
      {"28", O::toRetornoDebitoTarifas},
      {"36", O::toRetornoRecebimentoInstrucaoConcederDesconto},
      {"37", O::toRetornoRecebimentoInstrucaoCancelarDesconto},
      {"43", O::toRetornoProtestoOuSustacaoEstornado},
      {"44", O::toRetornoBaixaOuLiquidacaoEstornada},
      {"45", O::toRetornoDadosAlterados},
      {"01", O::toRetornoOutrasOcorrencias},
      {"99", O::toRetornoOutrasOcorrencias},
  };
  ExpectOccurrences(QStringLiteral("104"), casos, [](const char* codigo) {
    return Retorno240({T(codigo), U()});
  });
}

TEST_F(CaixaFiles, ReturnRefused) {
  struct Caso {
    TStringList retorno;
    const char* mensagem;
    TLayoutArquivo layout;
  };
  TStringList semHeader = Retorno240({T("06"), U()});
  semHeader[0].replace(7, 1, QLatin1Char('1'));
  TStringList semLote = Retorno240({T("06"), U()});
  semLote[1].replace(8, 3, QStringLiteral("T02"));
  TStringList retorno400;
  retorno400.Add(Line(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}}));
  retorno400.Add(Line(400, {{1, "9"}}));
  TStringList cabecalho400 = retorno400;
  cabecalho400[0] = Line(400, {{1, "02REMESSA01COBRANCA"}, {77, "104"}});
  const Caso casos[] = {
      {TStringList(), "O retorno está vazio. Não há dados para processar",
       TLayoutArquivo::laCNAB400},
      {Retorno240({}, "104", "1"),
       "ret.txt não é um arquivo de retorno de cobrança com layout CNAB240",
       TLayoutArquivo::laCNAB240},
      {Retorno240({}, "341"),
       "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal",
       TLayoutArquivo::laCNAB240},
      {semHeader,
       "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout "
       "CNAB240",
       TLayoutArquivo::laCNAB240},
      {semLote, "Este não é um lote de retorno de cobrança", TLayoutArquivo::laCNAB240},
      {TStringList(QStringList{QString(300, QLatin1Char('0'))}),
       "Tamanho de registro inválido: 300", TLayoutArquivo::laOutro},
      {retorno400, "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal",
       TLayoutArquivo::laCNAB400},
      {cabecalho400, "ret.txt não é um arquivo de retorno de cobrança com layout CNAB400",
       TLayoutArquivo::laCNAB400},
  };
  for (const Caso& caso : casos) {
    TfvlCobranca c;
    c.NomeArquivo = QStringLiteral("ret.txt");
    ExpectError([&] { LerRetorno(QStringLiteral("104"), c, caso.retorno); }, caso.mensagem);
    EXPECT_EQ(c.LayoutArquivo, caso.layout) << caso.mensagem;
  }
}

// Nothing of a title is lost or half read: a T needs its U, any other record between the
// batch's header and trailer is refused, and the trailers' counts must be those of the file.
TEST_F(CaixaFiles, IncompleteCnab240ReturnRefused) {
  const QString y = Line(240, {{1, "104"}, {8, "3"}, {14, "Y"}, {16, "01"}});
  TStringList contagemLote = Retorno240({T("06"), U()});
  contagemLote[4].replace(17, 6, QStringLiteral("000005"));
  TStringList contagemArquivo = Retorno240({T("06"), U()});
  contagemArquivo[5].replace(23, 6, QStringLiteral("000007"));
  TStringList lotes = Retorno240({T("06"), U()});
  lotes[5].replace(17, 6, QStringLiteral("000002"));
  TStringList letras = Retorno240({T("06"), U()});
  letras[5].replace(23, 6, QStringLiteral("00000X"));
  const std::pair<TStringList, const char*> casos[] = {
      {Retorno240({T("06"), T("09"), U()}),
       "Linha 4 do retorno: esperado o segmento U, mas o registro é do tipo "
       "\"3\", segmento \"T\""},
      {Retorno240({T("06"), U(), T("09")}),
       "Linha 6 do retorno: esperado o segmento U, mas o registro é do tipo "
       "\"5\", segmento \" \""},
      {Retorno240({U()}),
       "Linha 3 do retorno: esperado o segmento T, mas o registro é do tipo "
       "\"3\", segmento \"U\""},
      {Retorno240({T("06"), U(), y}),
       "Linha 5 do retorno: esperado o segmento T, mas o registro é do tipo "
       "\"3\", segmento \"Y\""},
      {contagemLote,
       "Linha 5 do retorno: o campo quantidade de registros do lote diz 5, mas o arquivo tem 4"},
      {contagemArquivo,
       "Linha 6 do retorno: o campo quantidade de registros diz 7, mas o arquivo tem 6"},
      {lotes, "Linha 6 do retorno: o campo quantidade de lotes diz 2, mas o arquivo tem 1"},
      {letras,
       "Linha 6 do retorno, campo quantidade de registros (posições 24 a 29): \"00000X\" não é "
       "um número"},
      {Retorno240({T("06"), U("0000000000004,1")}),
       "Linha 4 do retorno, campo juros de mora (posições 18 a 32): \"0000000000004,1\" não é "
       "um valor em centavos"},
      // The title's amount: blank would post a payment of nothing.
      {Retorno240({Semeado(T("06"), 82, "               "), U()}),
       "Linha 3 do retorno, campo valor do documento (posições 82 a 96): está em branco"},
      // Every segment is bank 104's and stands at its number in the batch.
      {Retorno240({Semeado(T("06"), 1, "341"), U()}),
       "Linha 3 do retorno: o código do banco (posições 1 a 3) é \"341\", mas o retorno é do "
       "banco 104"},
      {Retorno240({T("06"), Semeado(U(), 1, "001")}),
       "Linha 4 do retorno: o código do banco (posições 1 a 3) é \"001\", mas o retorno é do "
       "banco 104"},
      {Retorno240({Semeado(T("06"), 9, "00001"), Semeado(U(), 9, "00002"),
                   Semeado(T("09"), 9, "00001"), Semeado(U(), 9, "00002")}),
       "Linha 5 do retorno: o campo número do registro no lote diz 1, mas o arquivo tem 3"},
      {Retorno240({Semeado(T("06"), 9, "00001"), Semeado(U(), 9, "00003")}),
       "Linha 4 do retorno: o campo número do registro no lote diz 3, mas o arquivo tem 2"},
      {Retorno240({Semeado(T("06"), 9, "0000A"), U()}),
       "Linha 3 do retorno, campo número do registro no lote (posições 9 a 13): \"0000A\" não é "
       "um número"},
  };
  for (const auto& [retorno, mensagem] : casos) {
    TfvlCobranca c;
    ExpectError([&, &retorno = retorno] { LerRetorno(QStringLiteral("104"), c, retorno); },
                mensagem);
  }
}

// The records that hold no title are read too (the file's number and date, the counts), so
// one cut, grown or of another bank is refused naming it, as a detail is; so is a detail whose
// record type is not "3".
TEST_F(CaixaFiles, DamagedCnab240RecordsRefusedByName) {
  // The return of one title with line `n` (from 1) changed by `mudar`.
  const auto com = [](int n, const std::function<void(QString&)>& mudar) {
    TStringList retorno = Retorno240({T("06"), U()});
    mudar(retorno[n - 1]);
    return retorno;
  };
  const auto tamanho = [](int n) {
    return [n](QString& l) { l = l.leftJustified(n, QLatin1Char('0'), true); };
  };
  const auto banco = [](QString& l) { l.replace(0, 3, QStringLiteral("X04")); };
  const char* const kX04 =
      "o código do banco (posições 1 a 3) é \"X04\", mas o retorno é do banco 104";
  const std::pair<TStringList, QString> casos[] = {
      {com(2, tamanho(239)), QStringLiteral("Linha 2 do retorno tem 239 caracteres em vez de 240")},
      {com(2, tamanho(241)), QStringLiteral("Linha 2 do retorno tem 241 caracteres em vez de 240")},
      {com(2, banco), QStringLiteral("Linha 2 do retorno: %1").arg(QString::fromUtf8(kX04))},
      {com(5, tamanho(239)), QStringLiteral("Linha 5 do retorno tem 239 caracteres em vez de 240")},
      {com(5, tamanho(241)), QStringLiteral("Linha 5 do retorno tem 241 caracteres em vez de 240")},
      {com(5, banco), QStringLiteral("Linha 5 do retorno: %1").arg(QString::fromUtf8(kX04))},
      {com(6, tamanho(239)), QStringLiteral("Linha 6 do retorno tem 239 caracteres em vez de 240")},
      {com(6, tamanho(241)), QStringLiteral("Linha 6 do retorno tem 241 caracteres em vez de 240")},
      {com(6, banco), QStringLiteral("Linha 6 do retorno: %1").arg(QString::fromUtf8(kX04))},
      {com(3, [](QString& l) { l[7] = QLatin1Char('A'); }),
       QStringLiteral("Linha 3 do retorno: esperado o segmento T, mas o registro é do tipo \"A\", "
                      "segmento \"T\"")},
      {com(4, [](QString& l) { l[7] = QLatin1Char('B'); }),
       QStringLiteral("Linha 4 do retorno: esperado o segmento U, mas o registro é do tipo \"B\", "
                      "segmento \"U\"")},
  };
  for (const auto& [retorno, mensagem] : casos) {
    TfvlCobranca c;
    EXPECT_EQ(MessageOf([&, &retorno = retorno] { LerRetorno(QStringLiteral("104"), c, retorno); }),
              mensagem);
    EXPECT_EQ(c.Titulos().Count(), 0) << mensagem.toStdString();
  }
}

TStringList Retorno400(std::initializer_list<QString> detalhes) {
  return ReturnFile({Line(400, {{1, "02RETORNO01COBRANCA"},
                                {47, "FRIGORIFICO NORVEX LTDA"},
                                {77, "104"},
                                {95, "150399"},
                                {390, "00042"}})},
                    detalhes, {Line(400, {{1, "9"}})});
}

QString Detalhe400(const char* ocorrencia, const char* credito = "161226") {
  return Line(400, Fields{{1, "1"},
                          {2, "02"},
                          {4, "12345678000190"},
                          {18, "1234"},
                          {22, "00000067890"},
                          {33, "1"},
                          {38, "PED-0001"},
                          {63, "0000012345"},
                          {80, ocorrencia},
                          {107, "14"},
                          {294, credito}} +
                       ReturnAmounts400());
}

TEST_F(CaixaFiles, Cnab400Return) {
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("104"), c,
                         Retorno400({Detalhe400("021"), Detalhe400("099", "000000")})));
  EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB400);
  EXPECT_EQ(c.DataArquivo, EncodeDate(1999, 3, 15));
  EXPECT_EQ(c.NumeroArquivo, 42);
  ASSERT_EQ(c.Titulos().Count(), 2);
  const TfvlTitulo& t = c.Titulos()[0];
  EXPECT_EQ(t.Cedente.TipoInscricao, TTipoInscricao::tiPessoaJuridica);
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190"));
  EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO NORVEX LTDA"));
  EXPECT_EQ(t.Cedente.ContaBancaria->Banco.Codigo(), QStringLiteral("104"));
  EXPECT_EQ(t.Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("1234"));
  EXPECT_EQ(t.Cedente.ContaBancaria->NumeroConta, QStringLiteral("00000067890"));
  EXPECT_EQ(t.Cedente.ContaBancaria->DigitoConta, QStringLiteral("1"));
  EXPECT_TRUE(t.Cedente.CodigoCedente.isEmpty());
  EXPECT_EQ(t.SeuNumero, Padded("PED-0001", 25));
  EXPECT_EQ(t.NossoNumero, QStringLiteral("0000012345"));
  EXPECT_EQ(t.TipoOcorrencia, O::toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("021"));
  EXPECT_EQ(t.Carteira, QStringLiteral("14"));
  ExpectReturnAmounts400(t);
  EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiPessoaFisica);
  EXPECT_EQ(c.Titulos()[1].TipoOcorrencia, O::toRetornoRegistroRecusado);
  EXPECT_TRUE(c.Titulos()[1].DataCredito.IsZero());

  const std::pair<const char*, O> casos[] = {
      {"001", O::toRetornoRegistroConfirmado},
      {"002", O::toRetornoBaixado},
      {"023", O::toRetornoBaixado},
      {"024", O::toRetornoBaixado},
      {"003", O::toRetornoAbatimentoConcedido},
      {"004", O::toRetornoAbatimentoCancelado},
      {"005", O::toRetornoVencimentoAlterado},
      {"006", O::toRetornoDadosAlterados},
      {"012", O::toRetornoDadosAlterados},
      {"030", O::toRetornoDadosAlterados},
      {"020", O::toRetornoTituloEmSer},
      {"022", O::toRetornoLiquidado},
      {"025", O::toRetornoProtestado},
      {"026", O::toRetornoEncaminhadoACartorio},
      {"027", O::toRetornoProtestoSustado},
      {"028", O::toRetornoProtestoOuSustacaoEstornado},
      {"029", O::toRetornoProtestoOuSustacaoEstornado},
      {"031", O::toRetornoDebitoTarifas},
      {"032", O::toRetornoDebitoTarifas},
      {"033", O::toRetornoBaixaOuLiquidacaoEstornada},
      {"013", O::toRetornoOutrasOcorrencias},
      {"100", O::toRetornoOutrasOcorrencias},
  };
  ExpectOccurrences(QStringLiteral("104"), casos,
                    [](const char* codigo) { return Retorno400({Detalhe400(codigo)}); });
}

// The bank's two layouts of its CNAB 400 return, both with the occurrence at 109-110 and a
// refusal's reason at 80-82: the older one with the beneficiary's 16-digit code in the header
// (27-42) and the detail (18-33, blanks after it), the reference at 38-62 and an 11-digit nosso
// número at 63-73; the newer one with agency and a 6-digit code (27-36 of the header, blanks
// after it; 18-27 of the detail), the reference at 32-56 and the nosso número with its modality
// at 57-73, and no account.
enum class Leiaute { Codigo16, Modalidade };

TStringList RetornoBanco400(Leiaute leiaute, std::initializer_list<QString> detalhes) {
  const Fields comuns{{1, "02RETORNO01COBRANCA"},
                      {47, "FRIGORIFICO NORVEX LTDA"},
                      {77, "104"},
                      {80, "C ECON FEDERAL"},
                      {95, "161226"},
                      {390, "00043"}};
  const Fields beneficiario = leiaute == Leiaute::Codigo16 ? Fields{{27, "1234000000678901"}}
                                                           : Fields{{27, "1234"}, {31, "654321"}};
  return ReturnFile({Line(400, comuns + beneficiario)}, detalhes, {Line(400, {{1, "9"}})});
}

QString DetalheBanco400(Leiaute leiaute, const char* ocorrencia, const char* motivo,
                        const char* seuNumero, const char* nossoNumero) {
  const Fields comuns{{1, "1"},     {2, "02"},   {4, "12345678000190"}, {18, "1234"},
                      {80, motivo}, {107, "01"}, {109, ocorrencia},     {294, "161226"}};
  const Fields proprios =
      leiaute == Leiaute::Codigo16
          ? Fields{{22, "00000067890"}, {33, "1"}, {38, seuNumero}, {63, nossoNumero}}
          : Fields{{22, "654321"}, {32, seuNumero}, {57, nossoNumero}};
  return Line(400, comuns + proprios + ReturnAmounts400());
}

// Each of the bank's layouts, a file of an accepted, a paid and a refused title read whole
// through the batch from its file, as the user reads a return: every field of every line in
// that file's layout, a refusal's reason kept (also one that is a code of the table: "021"
// would be a payment) and shown in the report.
TEST_F(CaixaFiles, Cnab400ReturnInEachOfTheBanksLayouts) {
  struct Caso {
    Leiaute leiaute;
    const char* nossos[3];
    const char* conta;
    const char* digito;
  };
  const Caso casos[] = {
      {Leiaute::Codigo16, {"00000012345", "00000012346", "00000012347"}, "00000067890", "1"},
      {Leiaute::Modalidade,
       {"14000000000012345", "14000000000012346", "24000000000012347"},
       "",
       ""},
  };
  struct Linha {
    const char* ocorrencia;
    const char* motivo;
    const char* seuNumero;
    O membro;
  };
  const Linha linhas[] = {{"01", "000", "PED-0001", O::toRetornoRegistroConfirmado},
                          {"21", "000", "PED-0002", O::toRetornoLiquidado},
                          {"99", "021", "PED-0003", O::toRetornoRegistroRecusado}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nossos[0]);
    auto detalhe = [&](int i) {
      return DetalheBanco400(caso.leiaute, linhas[i].ocorrencia, linhas[i].motivo,
                             linhas[i].seuNumero, caso.nossos[i]);
    };
    TfvlCobranca c;
    c.NomeArquivo =
        WriteFile(dir, "retorno.ret",
                  BytesOf(RetornoBanco400(caso.leiaute, {detalhe(0), detalhe(1), detalhe(2)})));
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 43);
    ASSERT_EQ(c.Titulos().Count(), 3);
    for (int i = 0; i < 3; ++i) {
      const TfvlTitulo& t = c.Titulos()[i];
      EXPECT_EQ(t.TipoOcorrencia, linhas[i].membro) << i;
      EXPECT_EQ(t.MotivoRejeicaoComando, QString::fromUtf8(linhas[i].motivo)) << i;
      EXPECT_EQ(t.SeuNumero, Padded(linhas[i].seuNumero, 25)) << i;
      EXPECT_EQ(t.NossoNumero, QString::fromUtf8(caso.nossos[i])) << i;
      EXPECT_EQ(t.Cedente.ContaBancaria->CodigoAgencia, QStringLiteral("1234"));
      EXPECT_EQ(t.Cedente.ContaBancaria->NumeroConta, QString::fromUtf8(caso.conta));
      EXPECT_EQ(t.Cedente.ContaBancaria->DigitoConta, QString::fromUtf8(caso.digito));
      EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000190"));
      EXPECT_EQ(t.Carteira, QStringLiteral("01"));
      ExpectReturnAmounts400(t);
    }
    const auto relatorio = c.Relatorio();
    const int recusado =
        relatorio->IndexOf(QStringLiteral("Tipo ocorrência  : Registro do título foi recusado"));
    ASSERT_GE(recusado, 0);
    EXPECT_EQ((*relatorio)[recusado + 1], QStringLiteral("Motivo rejeição  : 021"));
    EXPECT_GE(relatorio->IndexOf(QStringLiteral("Tipo ocorrência  : O título foi liquidado")), 0);
  }
}

// A file that fits both of the bank's layouts, mixes them, or fits neither is refused, as is
// a code that does not convert: either reading could lose a payment or match it to another
// title. The read that fails leaves no titles.
TEST_F(CaixaFiles, Cnab400ReturnOfNoSingleLayoutRefused) {
  const Leiaute antigo = Leiaute::Codigo16, novo = Leiaute::Modalidade;
  // Read in its own layout only: the reference's blanks at 57-62, or its text at 34-35.
  const QString soAntigo = DetalheBanco400(antigo, "21", "000", "PED-0001", "00000012345");
  const QString soNovo = DetalheBanco400(novo, "21", "000", "PED-0002", "14000000000012346");
  const char* const kAntigo = "seu número nas posições 38 a 62 e nosso número nas posições 63 a 73";
  const char* const kNovo = "seu número nas posições 32 a 56 e nosso número nas posições 57 a 73";
  const std::pair<TStringList, QString> casos[] = {
      {RetornoBanco400(antigo, {soAntigo, soNovo}),
       QStringLiteral("Linha 2 do retorno está no leiaute com %1, e a linha 3 no leiaute com "
                      "%2: um retorno tem um leiaute só")
           .arg(QString::fromUtf8(kAntigo), QString::fromUtf8(kNovo))},
      // The newer layout's header, blank after its 6-digit code.
      {RetornoBanco400(novo, {soAntigo}),
       QStringLiteral("O header do retorno (linha 1) está no leiaute com %1, e a linha 2 no "
                      "leiaute com %2: um retorno tem um leiaute só")
           .arg(QString::fromUtf8(kNovo), QString::fromUtf8(kAntigo))},
      // Without a reference, a nosso número with its modality fits both.
      {RetornoBanco400(antigo, {DetalheBanco400(novo, "21", "000", "", "14000000000012346")}),
       QStringLiteral("O retorno pode ser lido em dois leiautes do banco, com %1 ou com %2, e "
                      "não se sabe qual deles vale")
           .arg(QString::fromUtf8(kAntigo), QString::fromUtf8(kNovo))},
      {RetornoBanco400(antigo,
                       {DetalheBanco400(novo, "21", "000", "PED-0002", "00000000000012346")}),
       QStringLiteral("Linha 2 do retorno não está em nenhum leiaute do banco: no leiaute com "
                      "%1, as posições 34 a 35 estão em branco; no leiaute com %2, as posições "
                      "57 a 73 são a modalidade e os 15 dígitos do nosso número")
           .arg(QString::fromUtf8(kAntigo), QString::fromUtf8(kNovo))},
      // The system's own layout, the occurrence at 80-82, beside the bank's.
      {RetornoBanco400(antigo, {Detalhe400("021"), soAntigo}),
       QStringLiteral("Linha 3 do retorno tem o código de ocorrência nas posições 109 a 110, e a "
                      "linha 2 nas posições 80 a 82: um retorno tem um leiaute só")},
      {RetornoBanco400(antigo, {soAntigo, DetalheBanco400(antigo, "2X", "000", "PED", "1")}),
       QStringLiteral("Linha 3 do retorno, campo código de ocorrência (posições 109 a 110): "
                      "\"2X\" não é um número")},
      {RetornoBanco400(antigo, {Detalhe400("   ")}),
       QStringLiteral("Linha 2 do retorno, campo código de ocorrência (posições 80 a 82): \"   \" "
                      "não é um número")},
  };
  for (const auto& [retorno, mensagem] : casos) {
    TfvlCobranca c;
    AddTitle(c, QStringLiteral("104"), {});
    c.NomeArquivo = WriteFile(dir, "retorno.ret", BytesOf(retorno));
    EXPECT_EQ(MessageOf([&] { c.LerRetorno(); }), mensagem);
    EXPECT_EQ(c.Titulos().Count(), 0) << mensagem.toStdString();
  }
}

// Cut before its trailers, a return would lose its last title and still be read.
TEST_F(CaixaFiles, ReturnCutBeforeItsTrailerRefused) {
  auto semUltimas = [](TStringList linhas, int n) {
    for (int i = 0; i < n; ++i)
      linhas.Delete(linhas.Count() - 1);
    return linhas;
  };
  const TStringList cnab240 = Retorno240({T("06"), U(), T("09"), U()});
  const TStringList cnab400 = Retorno400({Detalhe400("021"), Detalhe400("099")});
  const std::pair<TStringList, const char*> casos[] = {
      {semUltimas(cnab240, 2),
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 6)"},
      {semUltimas(cnab240, 1),
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 7)"},
      {semUltimas(cnab240, 3),
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 5)"},
      {[&] {
         TStringList l = cnab240;
         l.Delete(l.Count() - 2);
         return l;
       }(),
       "O retorno está incompleto: falta o registro trailer do lote (linha 6)"},
      {semUltimas(cnab400, 1),
       "O retorno está incompleto: falta o registro trailer no fim do arquivo (linha 3)"},
      {[&] {
         TStringList l = cnab400;
         l[l.Count() - 1] = l[l.Count() - 1].left(390);
         return l;
       }(),
       "Linha 4 do retorno tem 390 caracteres em vez de 400"},
  };
  for (const auto& [retorno, mensagem] : casos) {
    TfvlCobranca c;
    ExpectError([&, &retorno = retorno] { LerRetorno(QStringLiteral("104"), c, retorno); },
                mensagem);
    EXPECT_EQ(c.Titulos().Count(), 0) << mensagem;
  }
  // Blank lines after the trailer are not records.
  TStringList comBrancos = cnab240;
  comBrancos.Add(QString());
  TfvlCobranca c;
  ASSERT_TRUE(LerRetorno(QStringLiteral("104"), c, comBrancos));
  EXPECT_EQ(c.Titulos().Count(), 2);
}

}  // namespace
}  // namespace bankslip::tests
