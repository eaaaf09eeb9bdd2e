// CNAB 400 remittance and return of banks 341 and 653: one layout, the bank's code and name as
// parameters.

#include "bankslip/Cobranca.h"
#include "cnab/Cnab400Comum.h"
#include "cnab/CnabArquivos.h"
#include "cnab/CnabCampos.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace bankslip::cnab {

namespace {

using O = TTipoOcorrencia;
using D = TEspecieDocumento;

constexpr Codigo<O, const char*> kMovimentos[] = {
    {O::toRemessaRegistrar, "01"},          {O::toRemessaBaixar, "02"},
    {O::toRemessaConcederAbatimento, "04"}, {O::toRemessaCancelarAbatimento, "05"},
    {O::toRemessaAlterarVencimento, "06"},  {O::toRemessaAlterarNumeroControle, "08"},
    {O::toRemessaProtestar, "09"},          {O::toRemessaCancelarInstrucaoProtesto, "18"},
    {O::toRemessaDispensarJuros, "47"},
};

QString Movimento(const TfvlTitulo& t) {
  const char* codigo = Traduzir(kMovimentos, t.TipoOcorrencia, nullptr);
  if (!codigo) OcorrenciaInvalida(t);
  return QLatin1String(codigo);
}

constexpr Codigo<D, const char*> kEspecies[] = {
    {D::edDuplicataMercantil, "01"},
    {D::edDuplicataMercantialIndicacao, "01"},
    {D::edNotaPromissoria, "02"},
    {D::edNotaPromissoriaRural, "02"},
    {D::edNotaSeguro, "03"},
    {D::edMensalidadeEscolar, "04"},
    {D::edRecibo, "05"},
    {D::edContrato, "06"},
    {D::edCosseguros, "07"},
    {D::edDuplicataServico, "08"},
    {D::edDuplicataServicoIndicacao, "08"},
    {D::edLetraCambio, "09"},
    {D::edNotaDebito, "13"},
};

QString Especie(D especie) {
  return QLatin1String(Traduzir(kEspecies, especie, "99"));
}

constexpr Codigo<int, D> kEspeciesRetorno[] = {
    {1, D::edDuplicataMercantil}, {2, D::edNotaPromissoria},  {3, D::edNotaSeguro},
    {4, D::edMensalidadeEscolar}, {5, D::edRecibo},           {6, D::edContrato},
    {7, D::edCosseguros},         {8, D::edDuplicataServico}, {9, D::edLetraCambio},
    {13, D::edNotaDebito},
};

D EspecieRetorno(const QString& codigo) {
  if (Trim(codigo).isEmpty()) return D::edOutros;
  return Traduzir(kEspeciesRetorno, LerInteiro(codigo), D::edOutros);
}

constexpr Codigo<int, O> kOcorrencias[] = {
    {2, O::toRetornoRegistroConfirmado},
    {3, O::toRetornoRegistroRecusado},
    {6, O::toRetornoLiquidado},
    {8, O::toRetornoLiquidado},
    {9, O::toRetornoBaixado},
    {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado},
    {16, O::toRetornoComandoRecusado},
    {17, O::toRetornoComandoRecusado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEncaminhadoACartorio},
    {32, O::toRetornoProtestado},
    {34, O::toRetornoDespesasProtesto},
    {45, O::toRetornoDespesasProtesto},
    {35, O::toRetornoDespesasSustacaoProtesto},
    {46, O::toRetornoDespesasSustacaoProtesto},
};

// The table never gives "other occurrences"; the fee codes come in ranges.
O OcorrenciaRetorno(int codigo) {
  const O o = Traduzir(kOcorrencias, codigo, O::toRetornoOutrasOcorrencias);
  if (o != O::toRetornoOutrasOcorrencias) return o;
  if ((codigo >= 26 && codigo <= 30) || codigo == 33 || (codigo >= 36 && codigo <= 44) ||
      codigo == 48 || (codigo >= 51 && codigo <= 56))
    return O::toRetornoDebitoTarifas;
  return O::toRetornoOutrasOcorrencias;
}

QString Cabecalho(const TfvlCobranca& c, const TfvlTitulo& t) {
  const TfvlContaBancaria& conta = t.Cedente.ContaBancaria;
  return Registro(400)
      .Campo(1, QLatin1StringView("01REMESSA01"))
      .Campo(12, E(QStringLiteral("COBRANCA"), 15))
      .Campo(27, N(conta.CodigoAgencia, 4, "agência"))
      .Campo(31, QLatin1StringView("00"))
      .Campo(33, N(conta.NumeroConta, 5, "conta"))
      .Campo(38, E(conta.DigitoConta, 1))
      .Repetir(39, 8, ' ')
      .Campo(47, E(t.Cedente.Nome, 30))
      .Campo(77, Z(conta.Banco.Codigo(), 3))
      .Campo(80, E(conta.Banco.Nome(), 15))
      .Campo(95, DDMMAA(c.DataArquivo))
      .Repetir(101, 294, ' ')
      .Campo(395, QLatin1StringView("000001"))
      .Texto();
}

QString Detalhe(const TfvlTitulo& t, int i) {
  const TfvlContaBancaria& conta = t.Cedente.ContaBancaria;
  const TfvlPessoa& sacado = t.Sacado;
  return Registro(400)
      .Campo(1, QLatin1StringView("1"))
      .Campo(2, CodigoInscricao(t.Cedente.TipoInscricao))
      .Campo(4, N(t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente"))
      .Campo(18, N(conta.CodigoAgencia, 4, "agência"))
      .Campo(22, QLatin1StringView("00"))
      .Campo(24, N(conta.NumeroConta, 5, "conta"))
      .Campo(29, E(conta.DigitoConta, 1))
      .Repetir(30, 8, ' ')
      .Campo(38, E(t.SeuNumero, 25))
      .Campo(63, N(t.NossoNumero, 8, "nosso número"))
      .Repetir(71, 13, '0')
      .Campo(84, N(t.Carteira, 3, "carteira"))
      .Repetir(87, 21, ' ')
      .Campo(108, QLatin1StringView("I"))
      .Campo(109, Movimento(t))
      .Campo(111, E(t.NumeroDocumento, 10))
      .Campo(121, DDMMAA(t.DataVencimento))
      .Campo(127, Centavos(t.ValorDocumento, 13))
      .Campo(140, Z(conta.Banco.Codigo(), 3))
      .Repetir(143, 5, '0')
      .Campo(148, Especie(t.EspecieDocumento))
      .Campo(150, QLatin1StringView(t.AceiteDocumento == TAceiteDocumento::adSim ? "A" : "N"))
      .Campo(151, DDMMAA(t.DataDocumento))
      .Repetir(157, 4, ' ')
      .Campo(161, Centavos(t.ValorMoraJuros, 13))
      .Campo(174, DDMMAA(t.DataDesconto))
      .Campo(180, Centavos(t.ValorDesconto, 13))
      .Campo(193, Centavos(t.ValorIOF, 13))
      .Campo(206, Centavos(t.ValorAbatimento, 13))
      .Campo(219, CodigoInscricao(sacado.TipoInscricao))
      .Campo(221, N(sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado"))
      .Campo(235, E(sacado.Nome, 30))
      .Repetir(265, 10, ' ')
      .Campos(275, EnderecoDoSacado{t, 12})
      .Repetir(352, 43, ' ')
      .Campo(395, Z(QString::number(i + 2), 6))
      .Texto();
}

void LerDetalhe(const QString& linha, TfvlTitulo& t) {
  TfvlCedente& ced = t.Cedente;
  TfvlContaBancaria& conta = ced.ContaBancaria;
  conta.NumeroConta = Trecho(linha, 24, 5);
  ced.CodigoCedente = conta.NumeroConta;
  conta.DigitoConta = Trecho(linha, 29, 1);
  ced.DigitoCodigoCedente = conta.DigitoConta;
  t.SeuNumero = Trecho(linha, 38, 25);
  t.NossoNumero = Trecho(linha, 63, 8);
  t.Carteira = Trecho(linha, 83, 3);
  t.TipoOcorrencia = OcorrenciaRetorno(LerInteiro(Trecho(linha, 109, 2)));
  t.ValorDocumento = LerValor(linha, 153, 13);
  t.EspecieDocumento = EspecieRetorno(Trecho(linha, 174, 2));
  LerValores400(linha, t);
  t.DataCredito = LerDDMMAA(linha, 296);
  t.Sacado.TipoInscricao = TTipoInscricao::tiOutro;
}

}  // namespace

bool GerarRemessaCNAB400(TfvlCobranca& ACobranca, TStringList& Remessa, const QString& codigo,
                         const QString& nome) {
  return GerarRemessa400(ACobranca, Remessa, codigo, nome, Cabecalho, Detalhe);
}

bool LerRetornoCNAB400(TfvlCobranca& ACobranca, const TStringList& Retorno, const QString& codigo,
                       const QString& nome) {
  ACobranca.Titulos().Clear();
  ExigirRetorno(Retorno);
  if (!Retorno[0].startsWith(QLatin1String("02RETORNO01COBRANCA")))
    throw Exception(ACobranca.NomeArquivo +
                    QStringLiteral(" não é um arquivo de retorno de cobrança"));
  LerRetorno400(ACobranca, Retorno, codigo, nome, 109, LerDetalhe);
  return true;
}

}  // namespace bankslip::cnab
