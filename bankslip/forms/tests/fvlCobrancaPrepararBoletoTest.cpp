#include "SlipFixture.h"

#include "bankslip/FaceBoleto.h"
#include "report/PageStore.h"
#include "report/Units.h"

#include "bankslip/forms/fvlBoleto5.h"
#include "bankslip/forms/fvlCobrancaPrepararBoleto.h"
#include "bankslip/forms/fvlCobrancaSaidaBoleto.h"
#include "bankslip/fvlCobCodBar.h"

using namespace bankslip::forms;
using namespace bankslip::forms::tests;

namespace {

struct CasoCampos {
  const char* nome;
  const char* banco;
  Propriedades propriedades;
  const char* classe;
  std::vector<std::pair<const char*, const char*>> campos;  // field -> text
};

// Filled texts by bank family: the field rules, code texts and the bank box.
class FieldsByBank : public SlipFixture, public testing::WithParamInterface<CasoCampos> {};

TEST_P(FieldsByBank, FilledTexts) {
  const CasoCampos& c = GetParam();
  auto t = Titulo(c.banco, c.propriedades);
  const auto form = CriarBoletoPreenchido(*t);
  EXPECT_EQ(form->ClassName(), c.classe);
  for (const auto& [campo, texto] : c.campos)
    EXPECT_EQ(form->Texto(campo), QString::fromUtf8(texto)) << campo;
}

const CasoCampos kCasos[] = {
    {"itau",
     "341",
     {{"Carteira", "109"}, {"AceiteDocumento", "adSim"}, {"DescontoAbatimento", "0"}},
     "TBoleto",
     {{"txtCodigoBanco3", "341-7"},
      {"txtNomeBanco3", ""},
      {"lblLocalPagamento3",
       "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
      {"txtLocalPagamento3", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
      {"txtDataVencimento3", "20/12/2026"},
      {"txtValorDocumento3", "1.234,56"},
      {"txtValorDescontoAbatimento3", ""},
      {"txtAceite3", "S"},
      {"txtEspecieMoeda3", "R$"},
      {"txtDataProcessamento3", "16/12/2026"},
      {"txtDataDocumento", "30/11/2026"},
      {"txtNomeCedente3", "FRIGORÍFICO NORTE LTDA"},
      {"txtSacadoNome3", "AÇOUGUE SÃO JOÃO"},
      {"txtSacadoCPFCGC3", "CPF: 123.456.789-01"},
      {"txtSacadoRuaNumeroComplemento3", "RUA DAS FLORES, 10   SALA 2"},
      {"txtSacadoCEPBairroCidadeEstado3", "29000-100    CENTRO    VITÓRIA    ES"},
      {"txtSacadoAvalistaNome3", ""},
      {"lblSacadoAvalista3", ""}}},
    {"itau_unregistered",
     "341",
     {{"CobrancaRegistrada", "0"}, {"ValorCobrado", "10"}, {"ValorOutrosCreditos", "2"}},
     "TBoleto",
     {{"txtCarteira3", ""},
      {"txtValorCobrado3", ""},
      {"txtValorMoraMultaB", ""},
      {"lblOutrasDeducoes3", ""},
      {"lblOutrosAcrescimos", ""}}},
    {"bradesco_correspondent_229",
     "237",
     {{"Cedente.ContaBancaria.BancoCorrespondente", "229"}, {"ValorCobrado", "1300"}},
     "TBoleto",
     {{"txtCodigoBanco3", "237-2"},
      {"lblLocalPagamento3", "Local de Pagamento"},
      {"txtValorCobrado3", "1.300,00"}}},
    {"bank_229_with_texts_of_237",
     "229",
     {},
     "TBoleto",
     {{"txtCodigoBanco3", "237-2"}, {"txtNomeBanco3", "BRADESCO S.A."}}},
    {"bradesco_daycoval",
     "237",
     {{"Cedente.ContaBancaria.BancoCorrespondente", "707"}},
     "TBoleto",
     {{"txtCodigoBanco3", "237-4"},
      {"txtNomeCedente3", "FRIGORÍFICO NORTE LTDA / BANCO DAYCOVAL S.A"},
      {"lblLocalPagamento", "Local de Pagamento"}}},
    {"correspondent_637",
     "237",
     {{"Cedente.ContaBancaria.BancoCorrespondente", "637"}},
     "TBoleto",
     {{"txtNomeCedente3", "FRIGORÍFICO NORTE LTDA      CNPJ: 12345678000199"},
      {"lblLocalPagamento3",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)"}}},
    {"sicredi", "748", {}, "TBoleto", {{"txtCodigoBanco3", "748-X"}, {"txtNomeBanco", ""}}},
    {"qi", "329", {}, "TBoleto", {{"txtCodigoBanco3", "329-8"}}},
    {"santander_rcr",
     "033",
     {{"Carteira", "101"}},
     "TBoleto",
     {{"txtCarteira3", "RCR"},
      {"lblLocalPagamento3",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência )"}}},
    {"santander_102", "033", {{"Carteira", "102"}}, "TBoleto", {{"txtCarteira3", "102"}}},
    {"hsbc_registered",
     "399",
     {{"Sacado.TipoInscricao", "tiPessoaJuridica"}, {"Sacado.NumeroCPFCGC", "12345678000199"}},
     "TBoleto",
     {{"txtEspecieMoeda3", "REAL"},
      {"txtEspecieDocumento3", "PD"},
      {"txtNomeBanco3", "HSBC"},
      {"txtSacadoCPFCGC3", "CNPJ: 12.345.678/0001-99"},
      {"lblLocalPagamento3", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"}}},
    {"hsbc_unregistered",
     "399",
     {{"CobrancaRegistrada", "0"},
      {"Cedente.ContaBancaria.ImprimirDigitoBoleto", "1"},
      {"Parcela", "2/3"},
      {"Cedente.Endereco.Rua", "Av. Central, 100"},
      {"Cedente.Endereco.Complemento", "29000-000 ES"}},
     "TBoletoSemRegistro",
     {{"txtNossoNumero3", "12345"},
      {"txtAgenciaCodigoCedente3", "4321"},
      {"txtNomeCedente3", "FRIGORÍFICO NORTE LTDA      CNPJ: 12345678000199"},
      {"txtParcela3", "2/3"},
      {"txtParcela", "2/3"},
      {"txtEspecieMoeda3", "REAL"},
      {"txtEspecieDocumento3", ""},
      {"txtAceite3", ""},
      {"txtDataProcessamento3", ""},
      {"txtCodigoBaixa3", ""},
      {"txtCodigoBanco3", "399-9"},
      {"txtCedenteRuaNumeroComplementoBairro", "Av. Central, 100"},
      {"txtCedenteCEPEstado", "29000-000 ES"},
      {"lblInstrucoes3",
       "Instruções (Todas as informações deste bloqueto são de exclusiva "
       "responsabilidade do beneficiário.)"},
      {"lblLocalPagamento3", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"}}},
    {"caixa",
     "104",
     {{"NossoNumero", "14000000000000123"},
      {"Cedente.CodigoCedente", "123456"},
      {"Cedente.LinhaDigitavelRecibPagador", "0"},
      {"Cedente.ContaBancaria.BoletoResponsabilidade", "S"},
      {"ImprimeFichaRegistro", "tSim"}},
     "TBoleto104",
     {{"txtNomeBanco3", ""},
      {"lblLocalPagamento3", "Local de Pagamento"},
      {"txtEspecieMoeda3", "R$"},
      {"lblInstrucoes", "Instruções (Texto de Responsabilidade do Sacador/Avalista)"},
      {"lblInstrucoes2", "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"}}},
    {"banestes",
     "021",
     {{"Cedente.ContaBancaria.NumeroConta", "123"},
      {"Cedente.ContaBancaria.DigitoConta", "8"},
      {"Cedente.ContaBancaria.BancoCorrespondente", "637"},
      {"ImprimeFichaRegistro", "tSim"}},
     "TBoleto021",
     {{"txtCodigoBanco3", "021-3"},
      {"txtNomeCedente3", "FRIGORÍFICO NORTE LTDA"},
      {"txtNomeCedente", "FRIGORÍFICO NORTE LTDA"},
      {"txtNomeCedente2", "FRIGORÍFICO NORTE LTDA      CNPJ: 12345678000199"},
      {"lblLocalPagamento3",
       "Local de Pagamento (Pagável preferencialmente em qualquer agência "
       "até o vencimento)"}}},
};

INSTANTIATE_TEST_SUITE_P(Slips, FieldsByBank, testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SlipFixture, CaixaAlwaysShowsTheTypeableLineOnTheReceipt) {
  auto t = Titulo("104", {{"NossoNumero", "14000000000000123"},
                          {"Cedente.CodigoCedente", "123456"},
                          {"Cedente.LinhaDigitavelRecibPagador", "0"}});
  const auto form = CriarBoletoPreenchido(*t);
  const QString linha = t->CodigoBarra()->LinhaDigitavel();
  EXPECT_EQ(form->Texto("txtLinhaDigitavel4"), linha);
  EXPECT_EQ(form->Texto("txtLinhaDigitavel3"), linha);
  EXPECT_EQ(form->Texto("txtCodigoBaixa3"), form->Texto("txtNossoNumero3"));
  EXPECT_FALSE(form->Figura("imgNomeBanco3").picture().isNull());
}

// The ASBACE key is the bar code's free field on every part, computed before the lines are
// written even when nothing read the bar code before.
TEST_F(SlipFixture, BanestesPrintsTheAsbaceKeyOfTheBarCode) {
  auto t = Titulo("021", {{"Cedente.ContaBancaria.NumeroConta", "123"},
                          {"Cedente.ContaBancaria.DigitoConta", "8"},
                          {"ImprimeFichaRegistro", "tSim"},
                          {"Cedente.EnderecoCedente", "Rua do Porto, 1 - Vitória"}});
  ASSERT_TRUE(t->ChaveASBACE.isEmpty());
  const auto form = CriarBoletoPreenchido(*t);
  const QString chave = "CHAVE ASBACE: " + t->CodigoBarra()->Codigo.mid(19);
  for (const char* campo : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
    EXPECT_EQ(form->Texto(campo), chave) << campo;
  // The beneficiary's address on the receipt and registration slip, never on the
  // compensation slip.
  EXPECT_TRUE(form->Rotulo("txtEnderecoCedente").visible());
  EXPECT_TRUE(form->Rotulo("txtEnderecoCedente2").visible());
  EXPECT_FALSE(form->Rotulo("txtEnderecoCedente3").visible());
  EXPECT_EQ(form->Rotulo("txtNomeCedente3").top(), 72);
  EXPECT_FALSE(form->Figura("imgNomeBancoBanestes3").picture().isNull());
  EXPECT_FALSE(form->Tem("txtNomeBanco3"));
}

struct CasoEndereco {
  const char* campo;
  double comTopo, comEsquerda, semTopo, semEsquerda;
};

// The beneficiary block moves with its address.
TEST_F(SlipFixture, BeneficiaryNameFollowsTheAddress) {
  const CasoEndereco casos[] = {{"", 61, 48, 71, 8}, {"2", 59, 48, 68, 8}, {"3", 63, 48, 72, 8}};
  for (const bool comEndereco : {true, false}) {
    auto t = Titulo("341", {{"ImprimeFichaRegistro", "tSim"}});
    if (comEndereco) t->Cedente.EnderecoCedente = "Rod. BR 101, km 5 - Serra/ES";
    const auto form = CriarBoletoPreenchido(*t);
    for (const CasoEndereco& c : casos) {
      const QString suf = c.campo;
      const report::Label& nome = form->Rotulo("txtNomeCedente" + suf);
      const report::Label& endereco = form->Rotulo("txtEnderecoCedente" + suf);
      EXPECT_EQ(nome.top(), comEndereco ? c.comTopo : c.semTopo) << c.campo;
      EXPECT_EQ(nome.left(), comEndereco ? c.comEsquerda : c.semEsquerda) << c.campo;
      EXPECT_EQ(endereco.visible(), comEndereco);
      EXPECT_EQ(endereco.caption(), comEndereco ? t->Cedente.EnderecoCedente : QString());
    }
  }
}

TEST_F(SlipFixture, InstructionLinesInOrder) {
  const Propriedades padrao = {{"GeraObsevacaoPadraoVariaveis", "1"},
                               {"Instrucoes", "Linha própria"},
                               {"DataProtesto", "2027-01-10"},
                               {"ValorAbatimento", "5"},
                               {"ValorDesconto", "3.5"},
                               {"ValorMoraJuros", "0.41"},
                               {"DataMoraJuros", "2026-12-21"}};
  const QStringList esperadas = {
      "Protestar em 10/01/2027", "Conceder abatimento de R$ 5,00 para pagamento até 20/12/2026",
      "Conceder desconto de R$ 3,50",
      "Cobrar juros de R$ 0,41 por dia de atraso para pagamento a partir de 21/12/2026"};
  auto itau = Titulo("341", padrao);
  EXPECT_EQ(CriarBoletoPreenchido(*itau)->Memo("txtInstrucoes3").lines(),
            esperadas + QStringList{"Linha própria"});
  auto qi = Titulo("329", padrao);
  EXPECT_EQ(CriarBoletoPreenchido(*qi)->Memo("txtInstrucoes").lines(),
            QStringList{"Linha própria"} + esperadas);
  auto semPadrao = Titulo("341", padrao);
  semPadrao->GeraObsevacaoPadraoVariaveis = 2;
  EXPECT_EQ(CriarBoletoPreenchido(*semPadrao)->Memo("txtInstrucoes").lines(),
            QStringList{"Linha própria"});

  auto cedido = Titulo("341", {{"Cedente.ContaBancaria.BancoCorrespondente", "320"},
                               {"Cedente.RazaoSocial", "Norte Alimentos SA"},
                               {"Cedente.Endereco.Rua", "Rua A"},
                               {"Cedente.Endereco.Numero", "5"},
                               {"Cedente.Endereco.CEP", "29000100"},
                               {"Cedente.Endereco.Bairro", "Centro"},
                               {"Cedente.Endereco.Cidade", "Serra"},
                               {"Cedente.Endereco.Estado", "ES"}});
  EXPECT_EQ(CriarBoletoPreenchido(*cedido)->Memo("txtInstrucoes").lines(),
            (QStringList{
                "Titulo cedido fiduciariamente, não pagar diretamente a Norte Alimentos SA",
                "Norte Alimentos SA CNPJ: 12345678000199", "Rua A, 5 - 29000100 Centro Serra ES"}));
  EXPECT_TRUE(avisos.isEmpty());
}

// Band switches, the receipt's top right and the guarantor.
TEST_F(SlipFixture, PartsSwitchedAndPayersReceipt) {
  auto t = Titulo("756", {{"ImprimeComprovanteEntrega", "aSim"},
                          {"Cedente.LinhaDigitavelRecibPagador", "1"},
                          {"SacadoAvalista.Nome", "Garante Ltda"},
                          {"SacadoAvalista.NumeroCPFCGC", "11222333000144"}});
  auto form = CriarBoletoPreenchido(*t);
  EXPECT_TRUE(form->QRBandComprovanteEntrega().visible());
  EXPECT_FALSE(form->QRFichaRegistro().visible());
  EXPECT_EQ(form->Texto("txtNossoNumeroEntrega"), form->Texto("txtNossoNumero3"));
  EXPECT_FALSE(form->Figura("imgNomeBancoEntregaSicoob").picture().isNull());
  EXPECT_TRUE(form->Figura("imgNomeBancoEntregaItau").picture().isNull());
  EXPECT_EQ(form->Texto("txtLinhaDigitavel"), t->CodigoBarra()->LinhaDigitavel());
  EXPECT_TRUE(form->Rotulo("txtLinhaDigitavel").visible());
  EXPECT_FALSE(form->Rotulo("lblReciboSacado").visible());
  EXPECT_EQ(form->Texto("lblReciboPagador"), "Recibo Pagador");
  EXPECT_EQ(form->Texto("txtSacadoAvalistaNome3"), "GARANTE LTDA");
  EXPECT_EQ(form->Texto("txtSacadoAvalistaCPFCGC3"), "CNPJ: 11.222.333/0001-44");
  EXPECT_EQ(form->Texto("lblSacadoAvalista3"), "Sacador / Avalista ");
  EXPECT_EQ(form->Relatorio().reportTitle(),
            " Cobrança - NF1001  SICOOB - Sacado: Açougue São João");

  t->Cedente.LinhaDigitavelRecibPagador = "0";
  t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aNao;
  t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
  t->DataDocumento = TDateTime();
  form = CriarBoletoPreenchido(*t);
  EXPECT_EQ(form->Texto("txtDataDocumento3"), "");  // not set, not 30/12/1899
  EXPECT_FALSE(form->QRBandComprovanteEntrega().visible());
  EXPECT_TRUE(form->QRFichaRegistro().visible());
  EXPECT_EQ(form->Texto("txtLinhaDigitavel"), "");
  EXPECT_FALSE(form->Rotulo("txtLinhaDigitavel").visible());
  EXPECT_TRUE(form->Rotulo("lblReciboSacado").visible());
  EXPECT_EQ(form->Texto("lblReciboPagador"), "");
}

TEST_F(SlipFixture, InvalidNossoNumeroWritesNothing) {
  for (const char* nosso : {"", "000"}) {
    auto t = Titulo("341", {{"NossoNumero", nosso}});
    TBoleto form;
    try {
      PrepararBoleto(*t, form);
      ADD_FAILURE() << "sem exceção";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, QString("Nosso Número em branco ou Inválido (%1)!").arg(nosso));
    }
    EXPECT_EQ(form.Texto("txtCodigoBanco3"), "000-0");
    EXPECT_TRUE(form.Relatorio().reportTitle().isEmpty());
  }
  auto letras = Titulo("341", {{"NossoNumero", "12A"}});
  TBoleto form;
  EXPECT_THROW(PrepararBoleto(*letras, form), EConvertError);
}

// More lines than the memo shows: all of them stay on the form and reach the caller, and the
// user is told once.
TEST_F(SlipFixture, InstructionsPastTheNinthLineAreKept) {
  QStringList linhas;
  for (int i = 1; i <= 12; ++i)
    linhas << QString("Instrução %1").arg(i);
  auto t = Titulo("341", {{"ImprimeFichaRegistro", "tSim"}});
  t->Instrucoes.SetText(linhas.join('\n'));
  const auto form = CriarBoletoPreenchido(*t);
  EXPECT_EQ(form->Memo("txtInstrucoes3").lines(), linhas);
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos.first().contains("12 linhas")) << avisos.first().toStdString();
}

}  // namespace

namespace {

// Each bank shown by logo: in every full part only its own picture holds a logo; the delivery
// receipt of Daycoval and Fibra, which has no picture of them, keeps the bank's name.
TEST_F(SlipFixture, BankLogoInEachPart) {
  const char* const bancos[] = {"033", "094", "212", "224", "246", "329", "341", "356",
                                "399", "457", "604", "643", "653", "707", "748", "756"};
  for (const char* banco : bancos) {
    auto t =
        Titulo(banco, {{"ImprimeComprovanteEntrega", "aSim"}, {"ImprimeFichaRegistro", "tSim"}});
    TBoleto form;
    PrepararBoleto(*t, form);
    for (const Parte parte : {Parte::Entrega, Parte::Recibo, Parte::Registro, Parte::Compensacao}) {
      QStringList mostrados;
      for (const auto& e : form.Banda(parte).elements())
        if (auto* figura = dynamic_cast<const report::Image*>(e.get());
            figura && !form.BancoDoLogotipo(figura->name()).isEmpty() &&
            !figura->picture().isNull())
          mostrados << form.BancoDoLogotipo(figura->name());
      const bool semFiguraNaEntrega =
          parte == Parte::Entrega &&
          (QString(banco) == "707" || QString(banco) == "224" || QString(banco) == "033");
      EXPECT_EQ(mostrados, semFiguraNaEntrega ? QStringList() : QStringList{banco})
          << banco << " " << int(parte);
      const QString nome = form.Texto("txtNomeBanco" + SufixoParte(parte));
      const bool mantemNome = QString(banco) == "399" || QString(banco) == "356" ||
                              (semFiguraNaEntrega && QString(banco) != "033") ||
                              (parte == Parte::Entrega && QString(banco) == "033");
      EXPECT_EQ(nome.isEmpty(), !mantemNome) << banco << " " << int(parte);
    }
  }
  auto nordeste = Titulo("004");
  const auto form = CriarBoletoPreenchido(*nordeste);
  EXPECT_EQ(form->Rotulo("txtNomeBanco3").font().size, 8);
  EXPECT_EQ(form->Texto("txtNomeBanco3"), "BANCO DO NORDESTE");

  // Every row of the bank table that shows a logo has its picture in each full part.
  TBoleto geral;
  for (const bankslip::LinhaFace& linha : bankslip::FacesDosBancos()) {
    if (linha.face.quadroBanco == bankslip::ModoQuadroBanco::Nome ||
        linha.face.quadroBanco == bankslip::ModoQuadroBanco::NomePequeno)
      continue;
    for (const Parte parte : {Parte::Recibo, Parte::Registro, Parte::Compensacao}) {
      int figuras = 0;
      for (const auto& e : geral.Banda(parte).elements())
        figuras += geral.BancoDoLogotipo(e->name()) == QLatin1String(linha.codigo);
      EXPECT_EQ(figuras, 1) << linha.codigo << " " << int(parte);
    }
  }
}

}  // namespace

namespace {

// Every text of every form, filled for each bank of the table, fits its box at the font it is
// drawn with: no title, value or bank name is cut at its box.
TEST_F(SlipFixture, EveryTextFitsItsBox) {
  const Propriedades completo = {{"ImprimeComprovanteEntrega", "aSim"},
                                 {"ImprimeFichaRegistro", "tSim"},
                                 {"Cedente.EnderecoCedente", "Rua do Porto, 5 - Vitória"},
                                 {"SacadoAvalista.Nome", "Garantidora Sul"},
                                 {"SacadoAvalista.NumeroCPFCGC", "99888777000166"},
                                 {"Cedente.LinhaDigitavelRecibPagador", "1"}};
  std::vector<std::pair<QString, Propriedades>> casos;
  for (const bankslip::LinhaFace& linha : bankslip::FacesDosBancos()) {
    Propriedades p = completo;
    if (QLatin1String(linha.codigo) == QLatin1String("104"))
      p.push_back({"NossoNumero", "14000000000000123"});
    casos.push_back({QString::fromLatin1(linha.codigo), p});
  }
  Propriedades semRegistro = completo;
  semRegistro.push_back({"CobrancaRegistrada", "0"});
  casos.push_back({"399", semRegistro});
  for (const auto& [banco, propriedades] : casos) {
    auto t = Titulo(banco.toLatin1().constData(), propriedades);
    const auto form = CriarBoletoPreenchido(*t);
    const report::PageStore& paginas = form->Relatorio().layout();
    for (int n = 0; n < paginas.count(); ++n)
      for (const report::Primitive& p : paginas.page(n).items) {
        if (p.kind != report::Primitive::Kind::Text) continue;
        const QFontMetricsF fm(report::fontFor(paginas.fonts()[p.font], report::kDesignDpi));
        const QRectF precisa = p.wrap ? fm.boundingRect(QRectF(0, 0, p.rect.width(), 1e6),
                                                        int(Qt::TextWordWrap | p.align), p.text)
                                      : QRectF(0, 0, fm.horizontalAdvance(p.text), fm.height());
        const auto onde = [&, &banco = banco] {
          return form->ClassName().toStdString() + " " + banco.toStdString() + " \"" +
                 p.text.toStdString() + "\"";
        };
        EXPECT_LE(precisa.width(), p.rect.width() + 0.01) << onde() << " " << precisa.width();
        EXPECT_LE(precisa.height(), p.rect.height() + 0.01) << onde() << " " << precisa.height();
      }
  }
}

}  // namespace
