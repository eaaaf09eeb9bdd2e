#include "RegisteredBanks.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/fvlCobCodBar.h"
#include "rtl/Exceptions.h"

#include <QSet>

#include <functional>

namespace bankslip::tests {
namespace {

// The codes of the bank table's rows, in its order: a new row is tested without a list here.
QStringList CodigosDaTabela() {
  QStringList codigos;
  for (const LinhaFace& linha : FacesDosBancos())
    codigos << QLatin1String(linha.codigo);
  return codigos;
}

class BankRegistryTest : public RegisteredBanks {};

TEST_F(BankRegistryTest, EveryRowOfTheBankTableInLoadOrder) {
  const QStringList codigos = CodigosDaTabela();
  ASSERT_FALSE(codigos.isEmpty());
  EXPECT_EQ(codigos.first(), QLatin1String("707"));  // Daycoval registers first
  EXPECT_EQ(codigos.size(), QSet<QString>(codigos.begin(), codigos.end()).size());
  QStringList esperado;
  for (const QString& codigo : codigos)
    esperado << BankClassName(codigo);
  EXPECT_EQ(BankClassRegistry().ClassNames(), esperado);

  BankRegistry proprio;
  RegisterBankClasses(proprio);
  RegisterBankClasses(proprio);  // a second load registers nothing again
  EXPECT_EQ(proprio.ClassNames(), esperado);

  const QStringList seis = {"GetNomeBanco",
                            "CalcularDigitoNossoNumero",
                            "GetCampoLivreCodigoBarra",
                            "FormatarBoleto",
                            "GerarRemessa",
                            "LerRetorno"};
  for (const QString& codigo : codigos) {
    QStringList ops = proprio.FindClass(BankClassName(codigo))->OperationNames();
    if (codigo == QLatin1String("399")) {
      EXPECT_EQ(ops.takeLast(), QLatin1String("DataJuliano"));
    }
    EXPECT_EQ(ops, seis) << codigo.toStdString();
  }
}

TEST_F(BankRegistryTest, BankNames) {
  // Each row's code reaches its own class's name, however the code is written.
  TfvlBanco banco;
  for (const QString& codigo : CodigosDaTabela()) {
    BankCall call;
    DispatchBank(codigo, QStringLiteral("GetNomeBanco"), call, QStringLiteral("%1"),
                 QStringLiteral("%1"));
    EXPECT_FALSE(call.Texto.trimmed().isEmpty()) << codigo.toStdString();
    banco.SetCodigo(QString::number(codigo.toInt()));
    EXPECT_EQ(banco.Nome(), call.Texto) << codigo.toStdString();
  }
  // The names as the bank rules spell them: case, accents and 212's leading blank kept.
  const struct {
    const char* codigo;
    const char* nome;
  } nomes[] = {{"001", "Banco do Brasil SA"},  {"004", "BANCO DO NORDESTE"},
               {"104", "Caixa Econ. Federal"}, {"212", " Banco Original S/A"},
               {"229", "BRADESCO S.A."},  // issued on 237's rules, so its slip can be filled
               {"341", "Banco Itaú S.A."},     {"653", "Banco Indusval S. A. - Voiter"}};
  for (const auto& n : nomes) {
    banco.SetCodigo(QLatin1String(n.codigo));
    EXPECT_EQ(banco.Nome(), QString::fromUtf8(n.nome)) << n.codigo;
  }
}

TEST_F(BankRegistryTest, CodeFittedAndMapped) {
  auto um = MakeTitle("1", {{"Cedente.CodigoConvenio", "123456"}});
  EXPECT_EQ(CodigoBancoTitulo(*um), QLatin1String("001"));
  EXPECT_EQ(um->CodigoBarra()->Codigo.left(3), QLatin1String("001"));

  auto bradesco = MakeTitle("237", {{"Carteira", "6"}, {"NossoNumero", "55"}});
  auto correspondente = MakeTitle("229", {{"Carteira", "6"}, {"NossoNumero", "55"}});
  EXPECT_EQ(correspondente->DigitoNossoNumero(), bradesco->DigitoNossoNumero());
  EXPECT_EQ(correspondente->CodigoBarra()->Codigo, bradesco->CodigoBarra()->Codigo);
  EXPECT_EQ(correspondente->CodigoBarra()->Codigo.left(3), QLatin1String("237"));
}

TEST_F(BankRegistryTest, BankWithoutClassInTheLibrary) {
  const QString livre = CodigoSemClasse();
  auto t = MakeTitle(livre);
  EXPECT_EQ(MessageOf([&] { t->DigitoNossoNumero(); }),
            QString::fromUtf8("Os boletos para o banco %1 não estão disponíveis").arg(livre));
  EXPECT_EQ(MessageOf([&] { t->CodigoBarra(); }),
            QString::fromUtf8("Os boletos para o banco %1 não estão disponíveis").arg(livre));
  EXPECT_EQ(MessageOf([&] { t->Cedente.ContaBancaria->Banco.Nome(); }),
            QString::fromUtf8("O banco %1 não está disponível").arg(livre));

  TfvlTitulo semBanco;
  EXPECT_EQ(MessageOf([&] { semBanco.Cedente.ContaBancaria->Banco.Nome(); }),
            QString::fromUtf8("O banco 000 não está disponível"));
  EXPECT_EQ(MessageOf([&] { semBanco.DigitoNossoNumero(); }),
            QString::fromUtf8("Os boletos para o banco 000 não estão disponíveis"));

  TextosBoleto textos = MontarTextosBoleto(*t);  // the slip goes on with its defaults
  EXPECT_EQ(textos.AgenciaCodigoCedente, QLatin1String("1234/4321"));
  EXPECT_EQ(textos.NossoNumero, QLatin1String("12345"));
}

// A test-only bank: counts its instances; one operation published, which raises.
class TestBank : public BankClass {
 public:
  TestBank() { ++vivos; }
  ~TestBank() override { --vivos; }
  static inline int vivos = 0;
};

TEST_F(BankRegistryTest, ClassWithoutOperationAndInstanceFreedOnEveryPath) {
  BankRegistry teste;
  teste
      .RegisterClass(QStringLiteral("TfvlBanco999"),
                     [] { return std::unique_ptr<BankClass>(std::make_unique<TestBank>()); })
      .Publish(QStringLiteral("GetCampoLivreCodigoBarra"),
               [](BankClass&, BankCall&) { throw Exception(QStringLiteral("falha do banco")); });
  const ScopedBankRegistry escopo(teste);

  auto t = MakeTitle("999");
  EXPECT_EQ(MessageOf([&] { t->DigitoNossoNumero(); }),
            QString::fromUtf8(
                "O cálculo do dígito do nosso número para o banco 999 não está disponível"));
  EXPECT_EQ(MessageOf([&] { t->Cedente.ContaBancaria->Banco.Nome(); }),
            QString::fromUtf8("O nome do banco 999 não está disponível"));
  EXPECT_EQ(MessageOf([&] { t->CodigoBarra(); }), QLatin1String("falha do banco"));
  EXPECT_EQ(TestBank::vivos, 0);

  BankCall call;
  EXPECT_EQ(MessageOf([&] {
              DispatchBank(QStringLiteral("999"), QStringLiteral("GerarRemessa"), call,
                           QStringLiteral("sem classe %1"), QStringLiteral("sem remessa %1"));
            }),
            QLatin1String("sem remessa 999"));
  EXPECT_EQ(TestBank::vivos, 0);

  auto outro = MakeTitle("341");  // not in the test registry
  EXPECT_EQ(MessageOf([&] { outro->CodigoBarra(); }),
            QString::fromUtf8("Os boletos para o banco 341 não estão disponíveis"));
}

TEST_F(BankRegistryTest, FilesOfBanksWithoutLayout) {
  const auto remessa = [](const char* codigo, bool& resultado, TStringList& linhas) {
    BankCall call;
    call.Remessa = &linhas;
    DispatchBank(QLatin1String(codigo), QStringLiteral("GerarRemessa"), call, QStringLiteral("%1"),
                 QStringLiteral("%1"));
    resultado = call.Booleano;
  };
  const auto retorno = [](const char* codigo, bool& resultado) {
    const LinhasRetorno linhas(TStringList(QStringList{QStringLiteral("linha")}));
    BankCall call;
    call.Retorno = &linhas;
    DispatchBank(QLatin1String(codigo), QStringLiteral("LerRetorno"), call, QStringLiteral("%1"),
                 QStringLiteral("%1"));
    resultado = call.Booleano;
  };
  bool resultado = true;
  TStringList linhas;
  EXPECT_EQ(
      MessageOf([&] { retorno("347", resultado); }),
      QString::fromUtf8(
          "Processamento de arquivo retorno não está disponível para o banco 347 - SUDAMERIS"));
  EXPECT_EQ(MessageOf([&] { remessa("604", resultado, linhas); }),
            QString::fromUtf8("Geração de arquivo remessa não está disponível para o banco 604 - "
                              "BANCO INDUSTRIAL DO BRASIL"));
  EXPECT_EQ(
      MessageOf([&] { remessa("275", resultado, linhas); }),
      QString::fromUtf8(
          "Geração de arquivo remessa não está disponível para o banco 275 - Banco Real S.A."));
  EXPECT_EQ(MessageOf([&] { retorno("356", resultado); }),
            QString::fromUtf8("Processamento de arquivo retorno não está disponível para o banco "
                              "356 - Banco Real ABN AMRO"));
  EXPECT_EQ(MessageOf([&] { remessa("001", resultado, linhas); }),
            QString::fromUtf8("Geração de arquivo remessa não está disponível para o banco 001 - "
                              "Banco do Brasil SA"));
  for (const char* codigo : {"094", "224", "237", "329", "457", "707", "748", "756"}) {
    resultado = true;
    remessa(codigo, resultado, linhas);
    EXPECT_FALSE(resultado) << codigo;
    EXPECT_EQ(linhas.Count(), 0) << codigo;
    resultado = true;
    retorno(codigo, resultado);
    EXPECT_FALSE(resultado) << codigo;
  }
}

TEST_F(BankRegistryTest, TwoCharacterDigitOnlyFor021) {
  for (const QString& codigo : CodigosDaTabela()) {
    auto t = MakeTitle(codigo, {{"Cedente.CodigoConvenio", "123456"}});
    EXPECT_EQ(t->DigitoNossoNumero().size(), codigo == QLatin1String("021") ? 2 : 1)
        << codigo.toStdString();
  }
}

TEST_F(BankRegistryTest, HsbcDataJuliano) {
  BankCall call;
  call.DT = EncodeDate(2026, 2, 1);
  DispatchBank(QStringLiteral("399"), QStringLiteral("DataJuliano"), call, QStringLiteral("%1"),
               QStringLiteral("%1"));
  EXPECT_EQ(call.Inteiro, 326);
}

}  // namespace
}  // namespace bankslip::tests
