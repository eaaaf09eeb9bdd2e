// Bank 104 (Caixa): CNAB 400 remittance and return.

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

// The bank writes the occurrence at 109-110 (the codes of the same table, in two digits), the
// motive of a refusal at 80-82 ("000" when there is none), the nosso número with its modality
// at 57-73 and the company's reference at 32-56. Returns laid out as this reader first took
// them carry the occurrence at 80-82, the reference at 38-62 and the nosso número at 63-72,
// with 109-110 blank. Each detail says which it is: a code of the table at 80-82 is the
// occurrence unless 109-110 holds another one. A refusal ("99" at 109-110) is the bank's
// whatever its motive: motives 1 to 22 are also codes of the table, and a refused title's
// motive "021" read as the occurrence would be a payment. A detail with two different
// occurrences is refused: either reading could lose a payment or make one up.
struct Posicoes {
  bool doBanco;
  int seuNumero, nossoNumero, tamanhoNossoNumero;
};
constexpr Posicoes kAntigas{false, 38, 63, 10};
constexpr Posicoes kDoBanco{true, 32, 57, 17};

// The number a code field holds, blanks around it aside; -1 when it holds none.
int CodigoEm(QByteArrayView fatia) {
  const QByteArrayView codigo = palavras::Aparado(fatia);
  if (codigo.isEmpty() || !palavras::SoDigitos(codigo)) return -1;
  return int(palavras::Digitos(codigo));
}

const Posicoes& PosicoesDoDetalhe(const LinhaRetorno& l) {
  const QByteArrayView banco = l.Fatia(109, 2);
  if (palavras::EmBranco(banco)) return kAntigas;
  const int antigo = CodigoEm(l.Fatia(80, 3));
  if (antigo < 0 || OcorrenciaRetorno(antigo) == O::toRetornoOutrasOcorrencias) return kDoBanco;
  const int codigo = CodigoEm(banco);
  if (codigo == 99) return kDoBanco;
  if (codigo == antigo) return kAntigas;
  throw Exception(QStringLiteral("Linha %1 do retorno: o código de ocorrência é \"%2\" nas "
                                 "posições 80 a 82 e \"%3\" nas posições 109 a 110; não se sabe "
                                 "qual deles vale")
                      .arg(l.Numero())
                      .arg(l.Trecho(80, 3), l.Trecho(109, 2)));
}

// The movements of this layout, whose codes are not CNAB 240's ("04" here cancels a rebate).
// A movement it has no code for is refused rather than sent as another.
constexpr Codigo<O, const char*> kMovimentos[] = {
    {O::toRemessaRegistrar, "01"},
    {O::toRemessaBaixar, "02"},
    {O::toRemessaConcederAbatimento, "03"},
    {O::toRemessaCancelarAbatimento, "04"},
    {O::toRemessaAlterarVencimento, "05"},
    {O::toRemessaAlterarNumeroControle, "06"},      // the company's own use field
    {O::toRemessaAlterarNomeEnderecoSacado, "09"},  // other data of the title
};

QLatin1StringView Movimento(const TfvlTitulo& t) {
  const char* codigo = Traduzir(kMovimentos, t.TipoOcorrencia, nullptr);
  if (!codigo) OcorrenciaInvalida(t);
  return QLatin1StringView(codigo);
}

using V = Registro::Vazio;

void Cabecalho(Registro& r, const TfvlCobranca& c, const TfvlTitulo& t) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  r.Campo(1, QLatin1StringView("01REMESSA01"))
      .E(12, QStringLiteral("COBRANCA"), 15)
      .N(27, conta.CodigoAgencia, 4, "agência", V::Recusado)
      .N(31, conta.NumeroConta, 11, "conta", V::Recusado)
      .Codigo(42, conta.DigitoConta, 1, "dígito da conta")
      .Repetir(43, 4, ' ')
      .E(47, t.Cedente.Nome, 30)
      .CodigoZ(77, conta.Banco.Codigo(), 3, "banco")
      .E(80, QStringLiteral("C ECON FEDERAL"), 15)
      .DoLote([&](Registro& lote) { lote.DDMMAA(95, c.DataArquivo, "data do arquivo"); })
      .Repetir(101, 289, ' ')
      .NumeroArquivo(390, c.NumeroArquivo, 5)
      .Campo(395, QLatin1StringView("000001"));
}

void Detalhe(Registro& r, const TfvlTitulo& t, int i) {
  const TfvlContaBancaria& conta = *t.Cedente.ContaBancaria;
  const TfvlPessoa& sacado = t.Sacado;
  r.Campo(1, QLatin1StringView("1"))
      .Campo(2, CodigoInscricao(t.Cedente.TipoInscricao))
      .Inscricao(4, t.Cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente")
      .N(18, conta.CodigoAgencia, 4, "agência", V::Recusado)
      .N(22, conta.NumeroConta, 11, "conta", V::Recusado)
      .Codigo(33, conta.DigitoConta, 1, "dígito da conta")
      .Repetir(34, 2, ' ')
      .Campo(36, QLatin1StringView("00"))
      .E(38, t.SeuNumero, 25)
      .N(63, t.NossoNumero, 10, "nosso número", V::Recusado)
      .CodigoZ(73, t.DigitoNossoNumero(), 1, "dígito do nosso número")
      .Repetir(74, 3, ' ')
      .E(77, t.Instrucoes.Text(), 30)
      .N(107, t.Carteira, 2, "carteira", V::Recusado)
      // The title's own movement: a fixed "01" would ask the bank to register again a title
      // the user meant to cancel or change.
      .Campo(109, Movimento(t))
      .E(111, t.SeuNumero, 10)
      .DDMMAA(121, t.DataVencimento, "vencimento", V::Recusado)
      .Centavos(127, t.ValorDocumento, 13, "valor do documento", V::Recusado)
      .CodigoZ(140, conta.Banco.Codigo(), 3, "banco")
      .Repetir(143, 5, '0')
      .Campo(148, QLatin1StringView("09"))
      .Campo(150, QLatin1StringView("N"))
      .DDMMAA(151, t.DataDocumento, "data do documento")
      .Repetir(157, 4, ' ')
      .Repetir(161, 13, '0')
      .Repetir(174, 6, '0')
      .Repetir(180, 13, '0')
      .Repetir(193, 13, '0')
      .Repetir(206, 13, '0')
      .Campo(219, CodigoInscricao(sacado.TipoInscricao))
      .Inscricao(221, sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado")
      .E(235, sacado.Nome, 40, "nome do sacado", V::Recusado)
      .Campos(275, EnderecoDoSacado{t, 12})
      .Repetir(352, 6, '0')
      .Repetir(358, 10, '0')
      .Repetir(368, 22, ' ')
      .Campo(390, QLatin1StringView("00"))
      .Campo(392, QLatin1StringView("00"))
      .Campo(394, QLatin1StringView("1"))
      .Numero(395, i + 2, 6, "sequência do registro");
}

void LerDetalhe(const LinhaRetorno& l, TfvlTitulo& t) {
  const Posicoes& p = PosicoesDoDetalhe(l);
  // The bank's detail has the company's reference where the account was: no account is read.
  QString conta, digito;
  EscreverConta(t.Cedente, &TfvlContaBancaria::NumeroConta,
                p.doBanco ? conta : l.Trecho(22, 11, conta, true));
  EscreverConta(t.Cedente, &TfvlContaBancaria::DigitoConta,
                p.doBanco ? digito : l.Trecho(33, 1, digito, true));
  l.Trechos({{&t.SeuNumero, p.seuNumero, 25},
             {&t.NossoNumero, p.nossoNumero, p.tamanhoNossoNumero},
             {&t.MotivoRejeicaoComando, 80, 3},
             {&t.Carteira, 107, 2, false, true},
             {&t.Sacado.Nome, kPosicaoNomeSacado400, 30}});
  t.TipoOcorrencia = OcorrenciaRetorno(p.doBanco ? l.Inteiro(109, 2, "código de ocorrência")
                                                 : l.Inteiro(80, 3, "código de ocorrência"));
  t.ValorDocumento = l.ValorExigido(153, 13, "valor do documento");
  LerValores400(l, t);
  t.DataCredito = l.DDMMAA(294, "data do crédito");
}

}  // namespace

bool GerarRemessaCNAB400Caixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome) {
  return GerarRemessa400(ACobranca, Remessa, kCodigo, nome, Cabecalho, Detalhe);
}

bool LerRetornoCNAB400Caixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno,
                            const QString& nome) {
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
  LerRetorno400(ACobranca, Retorno, kCodigo, nome, 390, LerDetalhe);
  return true;
}

}  // namespace bankslip::cnab
