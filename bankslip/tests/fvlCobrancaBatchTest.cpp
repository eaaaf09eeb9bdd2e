// The collection batch: remittance and return through the bank classes, what a failing file
// leaves behind, the file's encoding, and the text report.

#include "CnabFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "testsupport/Golden.h"

#include <QPointer>

namespace bankslip::tests {
namespace {

class Batch : public RegisteredBanks {
 protected:
  QString Caminho(const char* nome) const {
    return QDir(dir.path()).filePath(QString::fromUtf8(nome));
  }

  // A batch that already holds the titles of an earlier file, to see what a read leaves
  // behind: a read that fails leaves none, neither the earlier file's (a caller would post its
  // payments again) nor those the failing file gave before it failed.
  static void ComTituloAntigo(TfvlCobranca& c) {
    AddTitle(c, QStringLiteral("341"), {{"NossoNumero", "999"}});
  }
  static void EsperarSemTitulos(const TfvlCobranca& c) { EXPECT_EQ(c.Titulos().Count(), 0); }

  QTemporaryDir dir;
};

TEST_F(Batch, RemittanceByTheFirstTitlesBank) {
  TfvlCobranca vazia;
  EXPECT_EQ(MessageOf([&] { vazia.GerarRemessa(); }),
            QString::fromUtf8("Não há títulos para gerar arquivo remessa. A coleção de títulos "
                              "está vazia"));

  const std::pair<TTipoMovimento, TTipoMovimento> movimentos[] = {
      {TTipoMovimento::tmRetornoTeste, TTipoMovimento::tmRemessa},
      {TTipoMovimento::tmRetorno, TTipoMovimento::tmRemessa},
      {TTipoMovimento::tmRemessaTeste, TTipoMovimento::tmRemessaTeste},
  };
  for (const auto& [antes, depois] : movimentos) {
    TfvlCobranca c;
    c.NomeArquivo = Caminho("remessa.txt");
    c.TipoMovimento = antes;
    AddTitle(c, QStringLiteral("341"), {});
    EXPECT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, depois);
  }

  // A bank that writes nothing: False, and the file already there stays as it was.
  TfvlCobranca bradesco;
  bradesco.NomeArquivo = WriteFile(dir, "237.txt", "anterior");
  AddTitle(bradesco, QStringLiteral("237"), {});
  EXPECT_FALSE(bradesco.GerarRemessa());
  EXPECT_EQ(ReadFile(bradesco.NomeArquivo), QByteArray("anterior"));

  // A file that cannot be written is reported, not passed over.
  TfvlCobranca semPasta;
  semPasta.NomeArquivo = Caminho("nao-existe/remessa.txt");
  AddTitle(semPasta, QStringLiteral("341"), {});
  EXPECT_EQ(MessageOf([&] { semPasta.GerarRemessa(); }),
            QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": a pasta não existe.")
                .arg(semPasta.NomeArquivo));

  TfvlCobranca semBanco;
  const QString livre = CodigoSemClasse();
  AddTitle(semBanco, livre, {});
  EXPECT_EQ(MessageOf([&] { semBanco.GerarRemessa(); }),
            QString::fromUtf8("Processamento de arquivos remessa / retorno para o banco %1 não "
                              "está disponível")
                .arg(livre));
}

// The records stream to the file while they are made: a title refused after many have been
// written still leaves the old file whole, and no temporary file behind.
TEST_F(Batch, RemittanceRefusedAtTheEndKeepsThePreviousFile) {
  TfvlCobranca c;
  c.NomeArquivo = WriteFile(dir, "remessa.txt", "anterior");
  for (int i = 0; i < 2000; ++i)
    AddTitle(c, QStringLiteral("341"), {{"NossoNumero", "123"}});
  AddTitle(c, QStringLiteral("341"), {{"NossoNumero", "12A"}});
  EXPECT_TRUE(MessageOf([&] { c.GerarRemessa(); }).contains(QLatin1String("12A")));
  EXPECT_EQ(ReadFile(c.NomeArquivo), QByteArray("anterior"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("remessa.txt")});

  c.Titulos().Delete(c.Titulos().Count() - 1);
  EXPECT_TRUE(c.GerarRemessa());
  EXPECT_EQ(ReadFile(c.NomeArquivo).size(), qsizetype(2002) * 402);
}

TEST_F(Batch, FailedReturnLeavesNoTitles) {
  const QString detalheRuim = Line(400, {{1, "1"}, {109, "0X"}});
  const QString cabecalho341 = Line(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}, {109, "1"}});
  const QString rodape = Line(400, {{1, "9"}});
  struct Caso {
    const char* arquivo;
    QStringList linhas;
    const char* mensagem;  // %1: the file's path
    TLayoutArquivo layout;
  };
  const Caso casos[] = {
      {"399.ret",
       {QString(399, QLatin1Char('0')), rodape, rodape},
       "%1 não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400",
       TLayoutArquivo::laOutro},
      {"240.ret",
       {Line(240, {{1, "104"}, {143, "1"}}), rodape, rodape},
       "%1 não é um arquivo de retorno de cobrança com layout CNAB240",
       TLayoutArquivo::laCNAB240},
      {"400.ret",
       {Line(400, {{1, "01REMESSA01COBRANCA"}, {77, "341"}}), rodape, rodape},
       "%1 não é um arquivo de retorno de cobrança com layout CNAB400",
       TLayoutArquivo::laCNAB400},
      {"semclasse.ret",
       {Line(400, {{1, "02RETORNO01COBRANCA"}}), rodape, rodape},
       "Processamento de arquivos remessa / retorno para o banco     não está disponível",
       TLayoutArquivo::laCNAB400},
      {"digitos.ret",
       {cabecalho341, detalheRuim, rodape},
       "Linha 2 do retorno, campo código de ocorrência (posições 109 a 110): \"0X\" não é um "
       "número",
       TLayoutArquivo::laCNAB400},
      // Refused after a title was read: not even that one stays.
      {"meio.ret",
       {cabecalho341, Line(400, {{1, "1"}, {109, "02"}, {153, "0000000001250"}}), detalheRuim,
        rodape},
       "Linha 3 do retorno, campo código de ocorrência (posições 109 a 110): \"0X\" não é um "
       "número",
       TLayoutArquivo::laCNAB400},
      // A file of another layout under a header that passes: the field says where it failed.
      {"outro.ret",
       {Line(400, {{1, "02RETORNO01COBRANCA"}, {77, "104"}}), rodape, rodape},
       "Linha 1 do retorno, campo número do arquivo (posições 390 a 394): \"     \" não é um "
       "número",
       TLayoutArquivo::laCNAB400},
  };
  for (const Caso& caso : casos) {
    TfvlCobranca c;
    ComTituloAntigo(c);
    c.NomeArquivo = WriteFile(dir, caso.arquivo, BytesOf(TStringList(caso.linhas)));
    EXPECT_EQ(MessageOf([&] { c.LerRetorno(); }),
              QString::fromUtf8(caso.mensagem).replace(QLatin1String("%1"), c.NomeArquivo));
    EXPECT_EQ(c.LayoutArquivo, caso.layout) << caso.arquivo;
    EsperarSemTitulos(c);
  }

  TfvlCobranca ausente;
  ComTituloAntigo(ausente);
  ausente.NomeArquivo = Caminho("nao-existe.ret");
  EXPECT_EQ(MessageOf([&] { ausente.LerRetorno(); }),
            QString::fromUtf8("O arquivo %1 não foi localizado").arg(ausente.NomeArquivo));
  EsperarSemTitulos(ausente);
  // A loop of links is no missing file: it is said so.
  TfvlCobranca laco;
  ComTituloAntigo(laco);
  laco.NomeArquivo = Caminho("l1");
  ASSERT_TRUE(QFile::link(Caminho("l2"), laco.NomeArquivo));
  ASSERT_TRUE(QFile::link(laco.NomeArquivo, Caminho("l2")));
  EXPECT_EQ(MessageOf([&] { laco.LerRetorno(); }),
            QString::fromUtf8("Não foi possível abrir o arquivo \"%1\": há um laço de links "
                              "simbólicos.")
                .arg(laco.NomeArquivo));
  EsperarSemTitulos(laco);

  // Fewer than three lines, or a bank that reads nothing: False, and no titles.
  TfvlCobranca curto;
  ComTituloAntigo(curto);
  curto.NomeArquivo = WriteFile(dir, "curto.ret", BytesOf(TStringList({cabecalho341, rodape})));
  EXPECT_FALSE(curto.LerRetorno());
  EsperarSemTitulos(curto);
  TfvlCobranca bradesco;
  ComTituloAntigo(bradesco);
  bradesco.NomeArquivo = WriteFile(
      dir, "237.ret",
      BytesOf(TStringList({Line(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}}), rodape, rodape})));
  EXPECT_FALSE(bradesco.LerRetorno());
  EsperarSemTitulos(bradesco);
}

// What no return can be is refused before the file is read: larger than a million records of
// 400 characters, or with more lines than its counts can number.
TEST_F(Batch, ReturnLargerThanAnyReturnRefused) {
  const QString grande = Caminho("grande.ret");
  {
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Line(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}}).toLatin1());
    ASSERT_TRUE(f.resize(qint64(2) << 30));  // 2 GB, sparse: nothing of it is written
  }
  const QString linhas = WriteFile(dir, "linhas.ret", QByteArray(1'000'000, '\n'));
  const std::pair<QString, QString> casos[] = {
      {grande, QStringLiteral("tem 2147483648 bytes, e um retorno tem no máximo 401999602")},
      {linhas, QStringLiteral("tem mais de 999999 linhas")},
  };
  for (const auto& [arquivo, motivo] : casos) {
    TfvlCobranca c;
    ComTituloAntigo(c);
    c.NomeArquivo = arquivo;
    EXPECT_EQ(MessageOf([&] { c.LerRetorno(); }),
              QStringLiteral("O arquivo %1 não é um arquivo retorno: %2").arg(arquivo, motivo));
    EsperarSemTitulos(c);
  }
  QFile::remove(grande);
}

TEST_F(Batch, ReturnByBankCodeAndEncoding) {
  const QString cabecalho = Line(400, {{1, "02RETORNO01COBRANCA"},
                                       {47, "FRIGORIFICO NORVEX LTDA"},
                                       {77, "341"},
                                       {95, "010170"},
                                       {109, "00042"}});
  const QString detalhe = Line(
      400,
      {{1, "1"}, {109, "02"}, {153, "0000000001250"}, {296, "311269"}, {325, "AÇOUGUE SÃO JOSÉ"}});
  const QString rodape = Line(400, {{1, "9"}});
  const QString texto = cabecalho + "\n" + detalhe + "\r" + rodape + "\r\n";
  const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
  QByteArray cp1252 = texto.toLatin1();  // these accents are the same bytes in Windows-1252
  const std::pair<const char*, QByteArray> arquivos[] = {{"utf8.ret", utf8},
                                                         {"cp1252.ret", cp1252}};
  for (const auto& [nome, bytes] : arquivos) {
    TfvlCobranca c;
    ComTituloAntigo(c);
    c.TipoMovimento = TTipoMovimento::tmRemessa;
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    c.NomeArquivo = WriteFile(dir, nome, bytes);
    ASSERT_TRUE(c.LerRetorno()) << nome;
    EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRetorno);
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, EncodeDate(1970, 1, 1));
    ASSERT_EQ(c.Titulos().Count(), 1);
    const TfvlTitulo& t = c.Titulos()[0];
    EXPECT_EQ(Trim(t.Sacado.Nome), QString::fromUtf8("AÇOUGUE SÃO JOSÉ")) << nome;
    EXPECT_EQ(t.DataCredito, EncodeDate(2069, 12, 31));
    EXPECT_EQ(t.ValorDocumento, Currency::FromCents(1250));
    EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRetornoRegistroConfirmado);
  }

  // A CNAB 240 file goes to bank 104 by characters 1-3 of its header.
  const TStringList caixa(
      {Line(240, {{1, "10400000"}, {73, "FRIGORIFICO NORVEX LTDA"}, {143, "2"}}),
       Line(240, {{1, "10400011T01"}, {184, "00000005"}}),
       Line(240, {{1, "1040001300001T"}, {16, "02"}, {82, "000000000001250"}}),
       Line(240, {{1, "1040001300002U"}}), Line(240, {{1, "10400015"}}),
       Line(240, {{1, "10499999"}})});
  TfvlCobranca retorno;
  retorno.NomeArquivo = WriteFile(dir, "caixa.ret", BytesOf(caixa));
  ASSERT_TRUE(retorno.LerRetorno());
  EXPECT_EQ(retorno.LayoutArquivo, TLayoutArquivo::laCNAB240);
  EXPECT_EQ(retorno.NumeroArquivo, 5);
  ASSERT_EQ(retorno.Titulos().Count(), 1);
  EXPECT_EQ(retorno.Titulos()[0].Cedente.Nome, QStringLiteral("FRIGORIFICO NORVEX LTDA"));
  EXPECT_EQ(retorno.Titulos()[0].TipoOcorrencia, TTipoOcorrencia::toRetornoRegistroConfirmado);
}

TEST_F(Batch, OwnerFreesTheBatch) {
  QPointer<TfvlCobranca> lote;
  {
    QObject dono;
    lote = new TfvlCobranca(&dono);
    AddTitle(*lote, QStringLiteral("341"), {});
  }
  EXPECT_TRUE(lote.isNull());
}

TEST_F(Batch, Report) {
  TfvlCobranca vazia;
  EXPECT_EQ(vazia.Relatorio()->Count(), 9);

  TfvlCobranca c;
  c.NomeArquivo = QStringLiteral("retorno.ret");
  c.NumeroArquivo = 42;
  c.DataArquivo = EncodeDateTime(2026, 12, 15, 14, 30, 5);
  c.TipoMovimento = TTipoMovimento::tmRetorno;
  auto a = MakeTitle(QStringLiteral("341"), {{"TipoOcorrencia", "toRetornoLiquidado"},
                                             {"MotivoRejeicaoComando", "AB"},
                                             {"SeuNumero", "PED-0001"},
                                             {"NumeroDocumento", "NF000123"},
                                             {"DataDocumento", "2026-12-01"},
                                             {"DataOcorrencia", "2026-12-18"},
                                             {"DataCredito", "2026-12-19"},
                                             {"ValorDespesaCobranca", "2.5"},
                                             {"DataAbatimento", "2026-12-05"},
                                             {"ValorAbatimento", "10"},
                                             {"ValorDesconto", "10"},
                                             {"ValorMoraJuros", "0.41"},
                                             {"DataMoraJuros", "2026-12-21"},
                                             {"ValorOutrosCreditos", "1"},
                                             {"ValorIOF", "0.1"},
                                             {"ValorOutrasDespesas", "0.5"},
                                             {"DataProtesto", "2027-01-19"},
                                             {"DataBaixa", "2027-03-20"},
                                             {"Cedente.TipoInscricao", "tiPessoaJuridica"},
                                             {"Cedente.Nome", "Frigorífico Norvex Ltda"},
                                             {"Cedente.NumeroCPFCGC", "12345678000190"},
                                             {"Cedente.Endereco.Rua", "Rodovia BR-101"},
                                             {"Cedente.Endereco.Numero", "km 5"},
                                             {"Cedente.Endereco.Bairro", "Distrito"},
                                             {"Cedente.Endereco.Cidade", "Itajaí"},
                                             {"Cedente.Endereco.Estado", "SC"},
                                             {"Cedente.Endereco.CEP", "88301000"},
                                             {"Sacado.Nome", "José da Conceição"},
                                             {"Sacado.NumeroCPFCGC", "12345678901"},
                                             {"Instrucoes", "PROTESTAR\nAPOS 5 DIAS"}});
  c.Titulos().Add(*a);
  auto b = MakeTitle(QStringLiteral("104"), {{"TipoOcorrencia", "toRemessaAlterarNumeroControle"},
                                             {"ValorDocumento", "0"},
                                             {"Cedente.Nome", "Caixa Cliente"},
                                             {"Cedente.NumeroCPFCGC", "00012345678901"},
                                             {"Sacado.TipoInscricao", "tiOutro"},
                                             {"Sacado.Nome", "Fulano"},
                                             {"Sacado.NumeroCPFCGC", "X-1"}});
  c.Titulos().Add(*b);
  // Not copied by Add: the account's print switch is set on the batch's own title.
  c.Titulos()[1].Cedente.ContaBancaria->ImprimirDigitoBoleto = 1;

  const QString igual(80, QLatin1Char('='));
  const QString traco(80, QLatin1Char('-'));
  const QStringList esperado = {
      igual,
      "",
      "Nome do arquivo  : retorno.ret",
      "Número do arquivo: 42",
      "Data do arquivo  : 15/12/2026 14:30:05",
      "Layout do arquivo: CNAB400",
      "Tipo de movimento: Retorno",
      "",
      igual,
      "",
      "Tipo ocorrência  : O título foi liquidado",
      "Motivo rejeição  : AB",
      "Seu número       : PED-0001",
      "Nosso número     : 12345",
      "Carteira         : 09",
      "Número documento : NF000123",
      "Data documento   : 01/12/2026",
      "Data vencimento  : 20/12/2026",
      "Data ocorrência  : 18/12/2026",
      "Data crédito     : 19/12/2026",
      "Valor documento  : 1.234,56",
      "Despesa cobrança : 2,50",
      "Abatimento até   : 05/12/2026",
      "Valor abatimento : 10,00",
      "Valor desconto   : 10,00",
      "Juros a partir de: 21/12/2026",
      "Valor juros/dia  : 0,41",
      "Outros acréscimos: 1,00",
      "Valor IOF        : 0,10",
      "Valor do crédito : 1.212,97",
      "Protestar em     : 19/01/2027",
      "Baixar em        : 20/03/2027",
      "CEDENTE",
      " Nome / CNPJ     : Frigorífico Norvex Ltda / 12.345.678/0001-90",
      " Endereço        : Rodovia BR-101 km 5  - Distrito - Itajaí - SC - 88301-000",
      " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 67890-1",
      " Código cedente  : 4321-7",
      "SACADO",
      " Nome / CPF      : José da Conceição /    .123.456.789-01",
      "<INSTRUÇÕES>     :",
      "PROTESTAR\r\nAPOS 5 DIAS\r\n",
      "",
      traco,
      "",
      "Tipo ocorrência  : Outra ocorrência não identificada",
      "Nosso número     : 12345-5",
      "Carteira         : 09",
      "Data vencimento  : 20/12/2026",
      "Valor documento  : 0,00",
      "CEDENTE",
      " Nome / CPF      : Caixa Cliente / 000.123.456.789-01",
      " Banco/Ag./Conta : 104-0 - Caixa Econ. Federal / 1234 / 67890-1",
      " Código cedente  : 4321-7",
      "SACADO",
      " Nome / Inscrição: Fulano / X-1",
      "",
      traco,
  };
  const auto relatorio = c.GerarRelatorio(TFormatSettings::PtBr());
  ASSERT_EQ(relatorio->Count(), esperado.size());
  for (int i = 0; i < relatorio->Count(); ++i)
    EXPECT_EQ((*relatorio)[i].toStdString(), esperado[i].toStdString()) << "linha " << i;
  EXPECT_GOLDEN(QStringLiteral("bankslip/tests/golden/relatorio-cobranca.txt"),
                relatorio->Text().toUtf8());

  // The separators come from the settings given, not from the process.
  TFormatSettings ingles = TFormatSettings::PtBr();
  ingles.DecimalSeparator = u'.';
  ingles.ThousandSeparator = u',';
  ingles.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  ingles.DateSeparator = u'-';
  const auto outro = c.GerarRelatorio(ingles);
  EXPECT_TRUE(outro->Lines().contains(QStringLiteral("Valor documento  : 1,234.56")));
  EXPECT_TRUE(outro->Lines().contains(QStringLiteral("Data vencimento  : 2026-12-20")));
}

}  // namespace
}  // namespace bankslip::tests
