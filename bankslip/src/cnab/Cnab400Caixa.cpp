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

// Where a detail holds the company's reference and the nosso número, and where its
// occurrence stands. This system's own layout (the remittance's positions read back) has the
// occurrence at 80-82 and 109-110 blank. The bank's two put the occurrence at 109-110 and a
// refusal's reason at 80-82, and differ on the rest: the older one (the beneficiary's code of
// 16 digits at 18-33, blanks after it) has the reference at 38-62 and the nosso número, 11
// digits, at 63-73; the newer one (agency and a code of 6 digits at 18-27) has the reference
// at 32-56 and the nosso número with its modality, 17 digits, at 57-73, and no account.
struct Leiaute {
  bool ocorrenciaDoBanco;  // at 109-110, the reason at 80-82
  bool conta;              // the account at 22-33
  int seuNumero, nossoNumero, tamanhoNossoNumero;
  const char* descricao;
};
constexpr Leiaute kProprio{false, true, 38, 63, 10, nullptr};
constexpr Leiaute kCodigo16{
    true, true, 38, 63, 11, "seu número nas posições 38 a 62 e nosso número nas posições 63 a 73"};
constexpr Leiaute kModalidade{
    true, false, 32, 57, 17, "seu número nas posições 32 a 56 e nosso número nas posições 57 a 73"};

QString Descricao(const Leiaute& l) {
  return QString::fromUtf8(l.descricao);
}

// The bank's layouts a detail can be read in, from what it holds where they differ: the older
// one's blanks after the code, the newer one's 17 digits beginning with the modality
// (registered or not, 1 or 2; issued by the bank or the beneficiary, 1 or 4), or blank.
enum : unsigned { kCabeCodigo16 = 1, kCabeModalidade = 2 };

unsigned LeiautesDoDetalhe(const LinhaRetorno& l) {
  unsigned cabe = 0;
  if (palavras::EmBranco(l.Fatia(34, 2))) cabe |= kCabeCodigo16;
  const QByteArrayView nosso = l.Fatia(57, 17);
  if (palavras::EmBranco(nosso) ||
      (palavras::SoDigitos(nosso) && (nosso[0] == '1' || nosso[0] == '2') &&
       (nosso[1] == '1' || nosso[1] == '4')))
    cabe |= kCabeModalidade;
  return cabe;
}

[[noreturn]] void DoisLeiautes(int linha, const Leiaute& a, int outra, const Leiaute& b) {
  if (outra < linha) DoisLeiautes(outra, b, linha, a);
  const QString primeira = linha == 1 ? QStringLiteral("O header do retorno (linha 1) está")
                                      : QStringLiteral("Linha %1 do retorno está").arg(linha);
  throw Exception(
      QStringLiteral("%1 no leiaute com %2, e a linha %3 no leiaute com %4: um retorno tem um "
                     "leiaute só")
          .arg(primeira, Descricao(a))
          .arg(outra)
          .arg(Descricao(b)));
}

// The file's layout, decided once from all its details and its header, so that no line is
// read with one field of each: a file that fits both of the bank's, or mixes them, is refused.
const Leiaute& LeiauteDoArquivo(const LinhasRetorno& retorno) {
  int comOcorrencia = 0, semOcorrencia = 0;  // the first detail of each kind, by its line
  // The first line that the layout does not fit: the header, with blanks where the older one
  // has the code's last digits, fits only the newer one.
  int foraCodigo16 = palavras::EmBranco(LinhaRetorno(retorno, 0).Fatia(37, 6)) ? 1 : 0;
  int foraModalidade = 0;
  for (int i = 1; i < retorno.Count(); ++i) {
    const LinhaRetorno l(retorno, i);
    // Other records, and a detail of another length, are the reader's to refuse or pass over.
    if (l.Tamanho() != 400 || l.Bytes().front() != '1') continue;
    if (palavras::EmBranco(l.Fatia(109, 2))) {
      if (!semOcorrencia) semOcorrencia = l.Numero();
      continue;
    }
    if (!comOcorrencia) comOcorrencia = l.Numero();
    const unsigned cabe = LeiautesDoDetalhe(l);
    if (cabe == 0)
      throw Exception(QStringLiteral("Linha %1 do retorno não está em nenhum leiaute do banco: "
                                     "no leiaute com %2, as posições 34 a 35 estão em branco; no "
                                     "leiaute com %3, as posições 57 a 73 são a modalidade e os "
                                     "15 dígitos do nosso número")
                          .arg(l.Numero())
                          .arg(Descricao(kCodigo16), Descricao(kModalidade)));
    if (!(cabe & kCabeCodigo16) && !foraCodigo16) foraCodigo16 = l.Numero();
    if (!(cabe & kCabeModalidade) && !foraModalidade) foraModalidade = l.Numero();
  }
  if (comOcorrencia && semOcorrencia)
    throw Exception(QStringLiteral("Linha %1 do retorno tem o código de ocorrência nas posições "
                                   "109 a 110, e a linha %2 nas posições 80 a 82: um retorno "
                                   "tem um leiaute só")
                        .arg(comOcorrencia)
                        .arg(semOcorrencia));
  if (!comOcorrencia) return kProprio;
  if (foraCodigo16 && foraModalidade)
    DoisLeiautes(foraCodigo16, kModalidade, foraModalidade, kCodigo16);
  if (foraCodigo16) return kModalidade;
  if (foraModalidade) return kCodigo16;
  throw Exception(QStringLiteral("O retorno pode ser lido em dois leiautes do banco, com %1 ou "
                                 "com %2, e não se sabe qual deles vale")
                      .arg(Descricao(kCodigo16), Descricao(kModalidade)));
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

template <const Leiaute& p>
void LerDetalhe(const LinhaRetorno& l, TfvlTitulo& t) {
  QString conta, digito;
  EscreverConta(t.Cedente, &TfvlContaBancaria::NumeroConta,
                p.conta ? l.Trecho(22, 11, conta, true) : conta);
  EscreverConta(t.Cedente, &TfvlContaBancaria::DigitoConta,
                p.conta ? l.Trecho(33, 1, digito, true) : digito);
  l.Trechos({{&t.SeuNumero, p.seuNumero, 25},
             {&t.NossoNumero, p.nossoNumero, p.tamanhoNossoNumero},
             {&t.MotivoRejeicaoComando, 80, 3},
             {&t.Carteira, 107, 2, false, true},
             {&t.Sacado.Nome, kPosicaoNomeSacado400, 30}});
  // Where the bank writes the occurrence, 80-82 is a refusal's reason and never an occurrence:
  // motives 1 to 22 are also codes of the table ("021" would be a payment).
  t.TipoOcorrencia =
      OcorrenciaRetorno(p.ocorrenciaDoBanco ? l.Inteiro(109, 2, "código de ocorrência")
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
  if (LinhaRetorno(Retorno, 0).Trecho(77, 3) != kCodigo) OutroBanco(kCodigo, nome);
  const Leiaute& leiaute = LeiauteDoArquivo(Retorno);
  const LeitorDetalhe400 ler = &leiaute == &kProprio    ? LerDetalhe<kProprio>
                               : &leiaute == &kCodigo16 ? LerDetalhe<kCodigo16>
                                                        : LerDetalhe<kModalidade>;
  LerRetorno400(ACobranca, Retorno, kCodigo, nome, 390, ler);
  return true;
}

}  // namespace bankslip::cnab
