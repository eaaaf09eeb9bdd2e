// CNAB 400 remittance and return of banks 341 and 653: one layout, the bank's code and name as
// parameters.

#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Cnab.h"
#include "cnab/GerarRemessa400.h"
#include "cnab/LerRetorno400.h"
#include "cnab/LinhaRetorno.h"
#include "cnab/Palavras.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace bankslip::cnab {

using namespace palavras;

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

QLatin1StringView Movimento(const TfvlTitulo& t) {
  const char* codigo = Traduzir(kMovimentos, t.TipoOcorrencia, nullptr);
  if (!codigo) OcorrenciaInvalida(t);
  return QLatin1StringView(codigo);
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

QLatin1StringView Especie(D especie) {
  return QLatin1StringView(Traduzir(kEspecies, especie, "99"));
}

constexpr Codigo<int, D> kEspeciesRetorno[] = {
    {1, D::edDuplicataMercantil}, {2, D::edNotaPromissoria},  {3, D::edNotaSeguro},
    {4, D::edMensalidadeEscolar}, {5, D::edRecibo},           {6, D::edContrato},
    {7, D::edCosseguros},         {8, D::edDuplicataServico}, {9, D::edLetraCambio},
    {13, D::edNotaDebito},
};

D EspecieRetorno(const LinhaRetorno& l) {
  if (Aparado(l.Fatia(174, 2)).isEmpty()) return D::edOutros;
  return Traduzir(kEspeciesRetorno, l.Inteiro(174, 2, "espécie do documento"), D::edOutros);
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

using V = Registro::Vazio;

void Cabecalho(Registro& r, const TfvlCobranca& c, const TfvlTitulo& t) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  r.Campo(1, QLatin1StringView("01REMESSA01"))
      .E(12, QStringLiteral("COBRANCA"), 15)
      .N(27, conta.CodigoAgencia, 4, "agência", V::Recusado)
      .Campo(31, QLatin1StringView("00"))
      .N(33, conta.NumeroConta, 5, "conta", V::Recusado)
      .Codigo(38, conta.DigitoConta, 1, "dígito da conta")
      .Repetir(39, 8, ' ')
      .E(47, t.Cedente.Nome, 30)
      .CodigoZ(77, conta.Banco.Codigo(), 3, "banco")
      .E(80, conta.Banco.Nome(), 15)
      .DoLote([&](Registro& lote) { lote.DDMMAA(95, c.DataArquivo, "data do arquivo"); })
      .Repetir(101, 294, ' ')
      .Campo(395, QLatin1StringView("000001"));
}

void Detalhe(Registro& r, const TfvlTitulo& t, int i) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  const TfvlPessoa& sacado = t.Sacado;
  r.Campo(1, QLatin1StringView("1"))
      .Campo(2, CodigoInscricao(t.Cedente.TipoInscricao))
      .Inscricao(4, t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente")
      .N(18, conta.CodigoAgencia, 4, "agência", V::Recusado)
      .Campo(22, QLatin1StringView("00"))
      .N(24, conta.NumeroConta, 5, "conta", V::Recusado)
      .Codigo(29, conta.DigitoConta, 1, "dígito da conta")
      .Repetir(30, 8, ' ')
      .E(38, t.SeuNumero, 25)
      .N(63, t.NossoNumero, 8, "nosso número", V::Recusado)
      .Repetir(71, 13, '0')
      .N(84, t.Carteira, 3, "carteira", V::Recusado)
      .Repetir(87, 21, ' ')
      .Campo(108, QLatin1StringView("I"))
      .Campo(109, Movimento(t))
      .E(111, t.NumeroDocumento, 10)
      .DDMMAA(121, t.DataVencimento, "vencimento", V::Recusado)
      .Centavos(127, t.ValorDocumento, 13, "valor do documento", V::Recusado)
      .CodigoZ(140, conta.Banco.Codigo(), 3, "banco")
      .Repetir(143, 5, '0')
      .Campo(148, Especie(t.EspecieDocumento))
      .Campo(150, QLatin1StringView(t.AceiteDocumento == TAceiteDocumento::adSim ? "A" : "N"))
      .DDMMAA(151, t.DataDocumento, "data do documento")
      .Repetir(157, 4, ' ')
      .Centavos(161, ArredondadoAoCentavo(t.ValorMoraJuros), 13, "juros de mora")
      .DDMMAA(174, t.DataDesconto, "data do desconto")
      .Centavos(180, t.ValorDesconto, 13, "desconto")
      .Centavos(193, t.ValorIOF, 13, "IOF")
      .Centavos(206, t.ValorAbatimento, 13, "abatimento")
      .Campo(219, CodigoInscricao(sacado.TipoInscricao))
      .Inscricao(221, sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado")
      .E(235, sacado.Nome, 30, "nome do sacado", V::Recusado)
      .Repetir(265, 10, ' ')
      .Campos(275, EnderecoDoSacado{t, 12})
      .Repetir(352, 43, ' ')
      .Numero(395, i + 2, 6, "sequência do registro");
}

void LerDetalhe(const LinhaRetorno& l, TfvlTitulo& t) {
  TfvlCedente& ced = t.Cedente;
  QString conta, digito;
  ced.CodigoCedente =
      EscreverConta(ced, &TfvlContaBancaria::NumeroConta, l.Trecho(24, 5, conta, true));
  ced.DigitoCodigoCedente =
      EscreverConta(ced, &TfvlContaBancaria::DigitoConta, l.Trecho(29, 1, digito, true));
  l.Trechos({{&t.SeuNumero, 38, 25},
             {&t.NossoNumero, 63, 8},
             {&t.Carteira, 83, 3, false, true},
             {&t.Sacado.Nome, kPosicaoNomeSacado400, 30}});
  t.TipoOcorrencia = OcorrenciaRetorno(l.Inteiro(109, 2, "código de ocorrência"));
  t.ValorDocumento = l.ValorExigido(153, 13, "valor do documento");
  t.EspecieDocumento = EspecieRetorno(l);
  LerValores400(l, t);
  t.DataCredito = l.DDMMAA(296, "data do crédito");
  t.Sacado.TipoInscricao = TTipoInscricao::tiOutro;
}

}  // namespace

bool GerarRemessaCNAB400(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& codigo,
                         const QString& nome) {
  return GerarRemessa400(ACobranca, Remessa, codigo, nome, Cabecalho, Detalhe);
}

bool LerRetornoCNAB400(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& codigo,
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
