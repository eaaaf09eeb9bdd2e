// Bank 104 (Caixa): CNAB 400 remittance and return.

#include "bancos/BankClasses.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Cnab400Comum.h"
#include "cnab/CnabArquivos.h"
#include "cnab/CnabCampos.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace bankslip::cnab {

namespace {

using O = TTipoOcorrencia;

const QString kCodigo = QStringLiteral("104");

constexpr Codigo<int, O> kOcorrencias[] = {
    {1, O::toRetornoRegistroConfirmado},
    {2, O::toRetornoBaixado},
    {23, O::toRetornoBaixado},
    {24, O::toRetornoBaixado},
    {3, O::toRetornoAbatimentoConcedido},
    {4, O::toRetornoAbatimentoCancelado},
    {5, O::toRetornoVencimentoAlterado},
    {6, O::toRetornoDadosAlterados},
    {7, O::toRetornoDadosAlterados},
    {8, O::toRetornoDadosAlterados},
    {9, O::toRetornoDadosAlterados},
    {10, O::toRetornoDadosAlterados},
    {11, O::toRetornoDadosAlterados},
    {12, O::toRetornoDadosAlterados},
    {30, O::toRetornoDadosAlterados},
    {20, O::toRetornoTituloEmSer},
    {21, O::toRetornoLiquidado},
    {22, O::toRetornoLiquidado},
    {25, O::toRetornoProtestado},
    {26, O::toRetornoEncaminhadoACartorio},
    {27, O::toRetornoProtestoSustado},
    {28, O::toRetornoProtestoOuSustacaoEstornado},
    {29, O::toRetornoProtestoOuSustacaoEstornado},
    {31, O::toRetornoDebitoTarifas},
    {32, O::toRetornoDebitoTarifas},
    {33, O::toRetornoBaixaOuLiquidacaoEstornada},
    {99, O::toRetornoRegistroRecusado},
};

O OcorrenciaRetorno(int codigo) {
  return Traduzir(kOcorrencias, codigo, O::toRetornoOutrasOcorrencias);
}

void Cabecalho(Registro& r, const TfvlCobranca& c, const TfvlTitulo& t) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  r.Campo(1, QLatin1StringView("01REMESSA01"))
      .Campo(12, E(QStringLiteral("COBRANCA"), 15))
      .Campo(27, N(conta.CodigoAgencia, 4, "agência"))
      .Campo(31, N(conta.NumeroConta, 11, "conta"))
      .Campo(42, E(conta.DigitoConta, 1))
      .Repetir(43, 4, ' ')
      .Campo(47, E(t.Cedente.Nome, 30))
      .Campo(77, Z(conta.Banco.Codigo(), 3))
      .Campo(80, E(QStringLiteral("C ECON FEDERAL"), 15))
      .Campo(95, DDMMAA(c.DataArquivo))
      .Repetir(101, 289, ' ')
      .Campo(390, NumeroArquivo(c.NumeroArquivo, 5))
      .Campo(395, QLatin1StringView("000001"));
}

void Detalhe(Registro& r, const TfvlTitulo& t, int i) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  const TfvlPessoa& sacado = t.Sacado;
  r.Campo(1, QLatin1StringView("1"))
      .Campo(2, CodigoInscricao(t.Cedente.TipoInscricao))
      .Campo(4, N(t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente"))
      .Campo(18, N(conta.CodigoAgencia, 4, "agência"))
      .Campo(22, N(conta.NumeroConta, 11, "conta"))
      .Campo(33, E(conta.DigitoConta, 1))
      .Repetir(34, 2, ' ')
      .Campo(36, QLatin1StringView("00"))
      .Campo(38, E(t.SeuNumero, 25))
      .Campo(63, N(t.NossoNumero, 10, "nosso número"))
      .Campo(73, Z(t.DigitoNossoNumero(), 1))
      .Repetir(74, 3, ' ')
      .Campo(77, E(t.Instrucoes.Text(), 30))
      .Campo(107, N(t.Carteira, 2, "carteira"))
      // The title's own movement, as the CNAB 240 file writes it: a fixed "01" would ask the
      // bank to register again a title the user meant to cancel or change.
      .Campo(109, MovimentoCaixa(t))
      .Campo(111, E(t.SeuNumero, 10))
      .Campo(121, DDMMAA(t.DataVencimento))
      .Campo(127, Centavos(t.ValorDocumento, 13))
      .Campo(140, Z(conta.Banco.Codigo(), 3))
      .Repetir(143, 5, '0')
      .Campo(148, QLatin1StringView("09"))
      .Campo(150, QLatin1StringView("N"))
      .Campo(151, DDMMAA(t.DataDocumento))
      .Repetir(157, 4, ' ')
      .Repetir(161, 13, '0')
      .Repetir(174, 6, '0')
      .Repetir(180, 13, '0')
      .Repetir(193, 13, '0')
      .Repetir(206, 13, '0')
      .Campo(219, CodigoInscricao(sacado.TipoInscricao))
      .Campo(221, N(sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado"))
      .Campo(235, E(sacado.Nome, 40))
      .Campos(275, EnderecoDoSacado{t, 12})
      .Repetir(352, 6, '0')
      .Repetir(358, 10, '0')
      .Repetir(368, 22, ' ')
      .Campo(390, QLatin1StringView("00"))
      .Campo(392, QLatin1StringView("00"))
      .Campo(394, QLatin1StringView("1"))
      .Campo(395, Z(QString::number(i + 2), 6));
}

void LerDetalhe(const QString& linha, TfvlTitulo& t) {
  TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  conta.NumeroConta = Trecho(linha, 22, 11);
  conta.DigitoConta = Trecho(linha, 33, 1);
  t.SeuNumero = Trecho(linha, 38, 25);
  t.NossoNumero = Trecho(linha, 63, 10);
  t.MotivoRejeicaoComando = Trecho(linha, 80, 3);
  t.TipoOcorrencia = OcorrenciaRetorno(LerInteiro(t.MotivoRejeicaoComando));
  t.Carteira = Trecho(linha, 107, 2);
  t.ValorDocumento = LerValor(linha, 153, 13);
  LerValores400(linha, t);
  t.DataCredito = LerDDMMAA(linha, 294);
}

}  // namespace

bool GerarRemessaCNAB400Caixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa) {
  return GerarRemessa400(ACobranca, Remessa, kCodigo, TfvlBanco104::GetNomeBanco(), Cabecalho,
                         Detalhe);
}

bool LerRetornoCNAB400Caixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno) {
  ACobranca.Titulos().Clear();
  ExigirRetorno(Retorno);
  const QString& cabecalho = Retorno[0];
  if (cabecalho.size() != 400) {
    ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
    throw Exception(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes")
                        .arg(cabecalho.size()));
  }
  ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB400;
  if (!cabecalho.startsWith(QLatin1String("02RETORNO01COBRANCA")))
    throw Exception(ACobranca.NomeArquivo +
                    QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
  LerRetorno400(ACobranca, Retorno, kCodigo, TfvlBanco104::GetNomeBanco(), 390, LerDetalhe);
  return true;
}

}  // namespace bankslip::cnab
