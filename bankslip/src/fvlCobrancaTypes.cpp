#include "bankslip/fvlCobrancaTypes.h"

#include <array>

namespace bankslip {

using namespace std::string_view_literals;

namespace {
constexpr std::array kTTipoOcorrencia{
    "toRemessaRegistrar"sv,
    "toRemessaBaixar"sv,
    "toRemessaDebitarEmConta"sv,
    "toRemessaConcederAbatimento"sv,
    "toRemessaCancelarAbatimento"sv,
    "toRemessaConcederDesconto"sv,
    "toRemessaCancelarDesconto"sv,
    "toRemessaAlterarVencimento"sv,
    "toRemessaProtestar"sv,
    "toRemessaCancelarInstrucaoProtesto"sv,
    "toRemessaDispensarJuros"sv,
    "toRemessaAlterarNomeEnderecoSacado"sv,
    "toRemessaAlterarNumeroControle"sv,
    "toRemessaOutrasOcorrencias"sv,
    "toRetornoRegistroConfirmado"sv,
    "toRetornoRegistroRecusado"sv,
    "toRetornoComandoRecusado"sv,
    "toRetornoLiquidado"sv,
    "toRetornoLiquidadoEmCartorio"sv,
    "toRetornoLiquidadoParcialmente"sv,
    "toRetornoLiquidadoSaldoRestante"sv,
    "toRetornoLiquidadoSemRegistro"sv,
    "toRetornoLiquidadoPorConta"sv,
    "toRetornoBaixaSolicitada"sv,
    "toRetornoBaixado"sv,
    "toRetornoBaixadoPorDevolucao"sv,
    "toRetornoBaixadoFrancoPagamento"sv,
    "toRetornoBaixaPorProtesto"sv,
    "toRetornoRecebimentoInstrucaoBaixar"sv,
    "toRetornoBaixaOuLiquidacaoEstornada"sv,
    "toRetornoTituloEmSer"sv,
    "toRetornoRecebimentoInstrucaoConcederAbatimento"sv,
    "toRetornoAbatimentoConcedido"sv,
    "toRetornoRecebimentoInstrucaoCancelarAbatimento"sv,
    "toRetornoAbatimentoCancelado"sv,
    "toRetornoRecebimentoInstrucaoConcederDesconto"sv,
    "toRetornoDescontoConcedido"sv,
    "toRetornoRecebimentoInstrucaoCancelarDesconto"sv,
    "toRetornoDescontoCancelado"sv,
    "toRetornoRecebimentoInstrucaoAlterarDados"sv,
    "toRetornoDadosAlterados"sv,
    "toRetornoRecebimentoInstrucaoAlterarVencimento"sv,
    "toRetornoVencimentoAlterado"sv,
    "toRetornoAlteracaoDadosNovaEntrada"sv,
    "toRetornoAlteracaoDadosBaixa"sv,
    "toRetornoRecebimentoInstrucaoProtestar"sv,
    "toRetornoProtestado"sv,
    "toRetornoRecebimentoInstrucaoSustarProtesto"sv,
    "toRetornoProtestoSustado"sv,
    "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente"sv,
    "toRetornoDebitoEmConta"sv,
    "toRetornoRecebimentoInstrucaoAlterarNomeSacado"sv,
    "toRetornoNomeSacadoAlterado"sv,
    "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado"sv,
    "toRetornoEnderecoSacadoAlterado"sv,
    "toRetornoEncaminhadoACartorio"sv,
    "toRetornoRetiradoDeCartorio"sv,
    "toRetornoRecebimentoInstrucaoDispensarJuros"sv,
    "toRetornoJurosDispensados"sv,
    "toRetornoManutencaoTituloVencido"sv,
    "toRetornoRecebimentoInstrucaoAlterarTipoCobranca"sv,
    "toRetornoTipoCobrancaAlterado"sv,
    "toRetornoDespesasProtesto"sv,
    "toRetornoDespesasSustacaoProtesto"sv,
    "toRetornoDebitoCustasAntecipadas"sv,
    "toRetornoCustasCartorioDistribuidor"sv,
    "toRetornoCustasEdital"sv,
    "toRetornoProtestoOuSustacaoEstornado"sv,
    "toRetornoDebitoTarifas"sv,
    "toRetornoAcertoDepositaria"sv,
    "toRetornoOutrasOcorrencias"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TTipoOcorrencia>() {
  return kTTipoOcorrencia;
}

namespace {
constexpr std::array kTEspecieDocumento{
    "edAluguel"sv,
    "edApoliceSeguro"sv,
    "edCheque"sv,
    "edContrato"sv,
    "edContribuicaoConfederativa"sv,
    "edCosseguros"sv,
    "edDividaAtivaEstado"sv,
    "edDividaAtivaMunicipio"sv,
    "edDividaAtivaUniao"sv,
    "edDuplicataMercantil"sv,
    "edDuplicataMercantialIndicacao"sv,
    "edDuplicataRural"sv,
    "edDuplicataServico"sv,
    "edDuplicataServicoIndicacao"sv,
    "edFatura"sv,
    "edLetraCambio"sv,
    "edMensalidadeEscolar"sv,
    "edNotaCreditoComercial"sv,
    "edNotaCreditoExportacao"sv,
    "edNotaCreditoIndustrial"sv,
    "edNotaCreditoRural"sv,
    "edNotaDebito"sv,
    "edNotaPromissoria"sv,
    "edNotaPromissoriaRural"sv,
    "edNotaSeguro"sv,
    "edOutros"sv,
    "edParcelaConsorcio"sv,
    "edRecibo"sv,
    "edTriplicataMercantil"sv,
    "edTriplicataServico"sv,
    "edWarrant"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TEspecieDocumento>() {
  return kTEspecieDocumento;
}

namespace {
constexpr std::array kTAceiteDocumento{
    "adSim"sv,
    "adNao"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TAceiteDocumento>() {
  return kTAceiteDocumento;
}

namespace {
constexpr std::array kTImprimeComprovanteEntrega{
    "aSim"sv,
    "aNao"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TImprimeComprovanteEntrega>() {
  return kTImprimeComprovanteEntrega;
}

namespace {
constexpr std::array kTImprimeFichaRegistro{
    "tSim"sv,
    "tNao"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TImprimeFichaRegistro>() {
  return kTImprimeFichaRegistro;
}

namespace {
constexpr std::array kTEmissaoBoleto{
    "ebBancoEmite"sv,
    "ebClienteEmite"sv,
    "ebBancoReemite"sv,
    "ebBancoNaoReemite"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TEmissaoBoleto>() {
  return kTEmissaoBoleto;
}

namespace {
constexpr std::array kTTipoInscricao{
    "tiPessoaFisica"sv,
    "tiPessoaJuridica"sv,
    "tiOutro"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TTipoInscricao>() {
  return kTTipoInscricao;
}

namespace {
constexpr std::array kTLayoutArquivo{
    "laCNAB240"sv,
    "laCNAB400"sv,
    "laOutro"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TLayoutArquivo>() {
  return kTLayoutArquivo;
}

namespace {
constexpr std::array kTTipoMovimento{
    "tmRemessa"sv, "tmRetorno"sv, "tmRemessaTeste"sv, "tmRetornoTeste"sv, "tmOutro"sv,
};
}  // namespace

template <>
std::span<const std::string_view> EnumMemberNames<TTipoMovimento>() {
  return kTTipoMovimento;
}

}  // namespace bankslip
