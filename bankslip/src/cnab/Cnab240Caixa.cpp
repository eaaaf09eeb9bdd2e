// Bank 104 (Caixa): choice of layout, and the CNAB 240 remittance and return.

#include "bankslip/Citar.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Cnab.h"
#include "cnab/LinhaRetorno.h"
#include "cnab/Permanente.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <memory>

namespace bankslip::cnab {

namespace {

using O = TTipoOcorrencia;
using D = TEspecieDocumento;

const QString kCodigo = QStringLiteral("104");

constexpr QLatin1StringView kCodigoLatin1("104");
constexpr QLatin1StringView kNumeroLote("0001");

// "1" natural person, "2" company, `outro` for anything else.
QLatin1StringView TipoInscricao(TTipoInscricao tipo, const char* outro) {
  switch (tipo) {
    case TTipoInscricao::tiPessoaFisica:
      return QLatin1StringView("1");
    case TTipoInscricao::tiPessoaJuridica:
      return QLatin1StringView("2");
    case TTipoInscricao::tiOutro:
      break;
  }
  return QLatin1StringView(outro);
}

TTipoInscricao InscricaoRetorno(QByteArrayView codigo) {
  if (codigo.size() == 1 && codigo[0] == '1') return TTipoInscricao::tiPessoaFisica;
  if (codigo.size() == 1 && codigo[0] == '2') return TTipoInscricao::tiPessoaJuridica;
  return TTipoInscricao::tiOutro;
}

using V = Registro::Vazio;

// The account of a title as the segments carry it, with its check digit (of the agency and the
// account as written).
struct Conta {
  void operator()(Registro& r, int p) const {
    const TfvlContaBancaria& c = *t.Cedente.ContaBancaria;
    r.N(p, c.CodigoAgencia, 5, "agência", V::Recusado)
        .CodigoZ(p + 5, c.DigitoAgencia, 1, "dígito da agência")
        .N(p + 6, c.NumeroConta, 12, "conta", V::Recusado)
        .CodigoZ(p + 18, c.DigitoConta, 1, "dígito da conta");
    const QString agenciaConta = r.Escrito(p, 5) + r.Escrito(p + 6, 12);
    r.Campo(p + 19, CalcularModulo11(agenciaConta, 9));
  }
  const TfvlTitulo& t;
};

// The beneficiary as both headers carry it, its registration number `n` digits long.
struct Beneficiario {
  void operator()(Registro& r, int p) const {
    const TfvlCedente& ced = t.Cedente;
    r.Campo(p, TipoInscricao(ced.TipoInscricao, "3"))
        .Inscricao(p + 1, ced.NumeroCPFCGC, n, "CPF/CNPJ do cedente")
        .N(p + 1 + n, ced.CodigoCedente, 16, "código do cedente")
        .Repetir(p + 17 + n, 4, ' ')
        .Campos(p + 21 + n, Conta{t})
        .E(p + 41 + n, ced.Nome, 30);
  }
  const TfvlTitulo& t;
  int n;
};

constexpr Codigo<D, const char*> kEspecies[] = {
    {D::edCheque, "01"},
    {D::edDuplicataMercantil, "02"},
    {D::edDuplicataMercantialIndicacao, "03"},
    {D::edDuplicataServico, "04"},
    {D::edDuplicataServicoIndicacao, "05"},
    {D::edDuplicataRural, "06"},
    {D::edLetraCambio, "07"},
    {D::edNotaCreditoComercial, "08"},
    {D::edNotaCreditoExportacao, "09"},
    {D::edNotaCreditoIndustrial, "10"},
    {D::edNotaCreditoRural, "11"},
    {D::edNotaPromissoria, "12"},
    {D::edNotaPromissoriaRural, "13"},
    {D::edTriplicataMercantil, "14"},
    {D::edTriplicataServico, "15"},
    {D::edNotaSeguro, "16"},
    {D::edRecibo, "17"},
    {D::edFatura, "18"},
    {D::edNotaDebito, "19"},
    {D::edApoliceSeguro, "20"},
    {D::edMensalidadeEscolar, "21"},
    {D::edParcelaConsorcio, "22"},
};

QLatin1StringView Especie(D especie) {
  return QLatin1StringView(Traduzir(kEspecies, especie, "99"));
}

QLatin1StringView Emissao(TEmissaoBoleto emissao) {
  switch (emissao) {
    case TEmissaoBoleto::ebBancoEmite:
      return QLatin1StringView("11");
    case TEmissaoBoleto::ebClienteEmite:
      return QLatin1StringView("22");
    case TEmissaoBoleto::ebBancoReemite:
      return QLatin1StringView("41");
    case TEmissaoBoleto::ebBancoNaoReemite:
      break;
  }
  return QLatin1StringView("52");
}

constexpr Codigo<int, O> kOcorrencias[] = {
    {2, O::toRetornoRegistroConfirmado},
    {3, O::toRetornoRegistroRecusado},
    {30, O::toRetornoRegistroRecusado},
    {6, O::toRetornoLiquidado},
    {17, O::toRetornoLiquidado},
    {9, O::toRetornoBaixado},
    {12, O::toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, O::toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoRetiradoDeCartorio},
    {25, O::toRetornoProtestado},
    {26, O::toRetornoComandoRecusado},
    {27, O::toRetornoRecebimentoInstrucaoAlterarDados},
    {28, O::toRetornoDebitoTarifas},
    {36, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {43, O::toRetornoProtestoOuSustacaoEstornado},
    {44, O::toRetornoBaixaOuLiquidacaoEstornada},
    {45, O::toRetornoDadosAlterados},
};

O OcorrenciaRetorno(int codigo) {
  return Traduzir(kOcorrencias, codigo, O::toRetornoOutrasOcorrencias);
}

// The days of a protest or write-off instruction, after its flag ("1" with a date after the due
// date, otherwise `sem` and zeros); a count the field cannot hold is refused rather than cut to
// its last digits.
struct Prazo {
  void operator()(Registro& r, int p) const {
    if (!(data > t.DataVencimento)) {
      r.Campo(p, QLatin1StringView(sem)).Repetir(p + 1, n, '0');
      return;
    }
    const int dias = Dias(t.DataVencimento, data);
    if (QString::number(dias).size() > n)
      throw Exception(
          QStringLiteral("Prazo de %1 de %2 dias não cabe no arquivo remessa (máximo "
                         "%3) - Nosso número: %4 / Seu número: %5")
              .arg(QString::fromUtf8(qual))
              .arg(dias)
              .arg(QString(n, QLatin1Char('9')), Citar(t.NossoNumero), Citar(t.SeuNumero)));
    r.Campo(p, QLatin1StringView("1")).Numero(p + 1, dias, n, qual);
  }
  const TfvlTitulo& t;
  TDateTime data;
  int n;
  const char* sem;
  const char* qual;
};

void CabecalhoArquivo(Registro& r, const TfvlCobranca& c, const TfvlTitulo& t) {
  r.Campo(1, kCodigoLatin1)
      .Campo(4, QLatin1StringView("0000"))
      .Campo(8, QLatin1StringView("0"))
      .Repetir(9, 9, ' ')
      .Campos(18, Beneficiario{t, 14})
      .E(103, QStringLiteral("CAIXA ECONOMICA FEDERAL"), 30)
      .Repetir(133, 10, ' ')
      .Campo(143, QLatin1StringView("1"))
      .DoLote([&](Registro& lote) { lote.DDMMAAAA(144, c.DataArquivo, "data do arquivo"); })
      .HHMMSS(152, c.DataArquivo)
      .NumeroArquivo(158, c.NumeroArquivo, 6)
      .Campo(164, QLatin1StringView("030"))
      .Repetir(167, 5, '0')
      .Repetir(172, 20, ' ')
      .E(192,
         c.TipoMovimento == TTipoMovimento::tmRemessaTeste ? QStringLiteral("REMESSA-TESTE")
                                                           : QString(),
         20)
      .Repetir(212, 29, ' ');
}

void CabecalhoLote(Registro& r, const TfvlCobranca& c, const TfvlTitulo& t) {
  r.Campo(1, kCodigoLatin1)
      .Campo(4, kNumeroLote)
      .Campo(8, QLatin1StringView("1"))
      .Campo(9, QLatin1StringView("R"))
      .Campo(10, QLatin1StringView("01"))
      .Campo(12, QLatin1StringView("00"))
      .Campo(14, QLatin1StringView("020"))
      .Repetir(17, 1, ' ')
      .Campos(18, Beneficiario{t, 15})
      .Repetir(104, 80, ' ')
      .NumeroArquivo(184, c.NumeroArquivo, 6, 8)
      .DoLote([&](Registro& lote) { lote.DDMMAAAA(192, c.DataArquivo, "data do arquivo"); })
      .Repetir(200, 41, ' ');
}

void SegmentoP(Registro& r, const TfvlTitulo& t, int i, QLatin1StringView movimento) {
  // The bank charges the daily interest in cents: one worked out as a rate is rounded.
  const Currency mora = ArredondadoAoCentavo(t.ValorMoraJuros);
  const bool juros = mora > Currency();
  const bool desconto = t.ValorDesconto > Currency();
  r.Campo(1, kCodigoLatin1)
      .Campo(4, kNumeroLote)
      .Campo(8, QLatin1StringView("3"))
      .Numero(9, 2 * i + 1, 5, "número do registro")
      .Campo(14, QLatin1StringView("P"))
      .Repetir(15, 1, ' ')
      .Campo(16, movimento)
      .Campos(18, Conta{t})
      .Repetir(38, 9, ' ')
      .N(47, t.NossoNumero, 11, "nosso número", V::Recusado)
      .Campo(58, QLatin1StringView("111"))
      .Campo(61, Emissao(t.EmissaoBoleto))
      .Z(63, t.SeuNumero, 11)
      .Repetir(74, 4, ' ')
      .DDMMAAAA(78, t.DataVencimento, "vencimento", V::Recusado)
      .Centavos(86, t.ValorDocumento, 15, "valor do documento", V::Recusado)
      .Repetir(101, 5, '0')
      .Repetir(106, 1, ' ')
      .Campo(107, Especie(t.EspecieDocumento))
      .Campo(109, QLatin1StringView(t.AceiteDocumento == TAceiteDocumento::adSim ? "A" : "N"))
      .DDMMAAAA(110, t.DataDocumento, "data do documento")
      .Campo(118, QLatin1StringView(juros ? "1" : "4"))
      .DDMMAAAA(119, juros ? t.DataMoraJuros : TDateTime(), "data dos juros")
      .Centavos(127, juros ? mora : Currency(), 15, "juros de mora")
      .Campo(142, QLatin1StringView(desconto ? "1" : "0"))
      .DDMMAAAA(143, desconto ? t.DataDesconto : TDateTime(), "data do desconto")
      .Centavos(151, desconto ? t.ValorDesconto : Currency(), 15, "desconto")
      .Centavos(166, t.ValorIOF, 15, "IOF")
      .Centavos(181, t.ValorAbatimento, 15, "abatimento")
      .E(196, t.SeuNumero, 25)
      .Campos(221, Prazo{t, t.DataProtesto, 2, "3", "protesto"})
      .Campos(224, Prazo{t, t.DataBaixa, 3, "2", "baixa"})
      .Campo(228, QLatin1StringView("09"))
      .Repetir(230, 11, ' ');
}

void SegmentoQ(Registro& r, const TfvlTitulo& t, int i, QLatin1StringView movimento) {
  const TfvlPessoa& sacado = t.Sacado;
  r.Campo(1, kCodigoLatin1)
      .Campo(4, kNumeroLote)
      .Campo(8, QLatin1StringView("3"))
      .Numero(9, 2 * i + 2, 5, "número do registro")
      .Campo(14, QLatin1StringView("Q"))
      .Repetir(15, 1, ' ')
      .Campo(16, movimento)
      .Campo(18, TipoInscricao(sacado.TipoInscricao, "9"))
      .Inscricao(19, sacado.NumeroCPFCGC, 15, "CPF/CNPJ do sacado")
      .E(34, sacado.Nome, 40, "nome do sacado", V::Recusado)
      .Campos(74, EnderecoDoSacado{t, 15})
      .Campo(154, QLatin1StringView("0"))
      .Repetir(155, 15, '0')
      .Repetir(170, 71, ' ');
}

void NaoPertence(const TfvlTitulo& t, const QString& nome) {
  throw Exception(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
                      .arg(Citar(t.NossoNumero), kCodigo, nome));
}

// The beneficiary of the file header, which every title of the return carries.
struct CedenteRetorno {
  explicit CedenteRetorno(const LinhaRetorno& h)
      : tipo(InscricaoRetorno(h.Fatia(18, 1))),
        inscricao(Permanente(h.Trecho(19, 14))),
        codigo(Permanente(h.Trecho(33, 16))),
        agencia(Permanente(h.Trecho(53, 5))),
        digitoAgencia(Permanente(h.Trecho(58, 1))),
        conta(Permanente(h.Trecho(59, 12))),
        digitoConta(Permanente(h.Trecho(71, 1))),
        nome(Permanente(Trim(h.Trecho(73, 30)))) {}

  void Preencher(TfvlTitulo& t) const {
    TfvlCedente& ced = t.Cedente;
    ced.TipoInscricao = tipo;
    ced.NumeroCPFCGC = inscricao;
    ced.CodigoCedente = codigo;
    EscreverBanco(ced, kCodigo);
    EscreverConta(ced, &TfvlContaBancaria::CodigoAgencia, agencia);
    EscreverConta(ced, &TfvlContaBancaria::DigitoAgencia, digitoAgencia);
    EscreverConta(ced, &TfvlContaBancaria::NumeroConta, conta);
    EscreverConta(ced, &TfvlContaBancaria::DigitoConta, digitoConta);
    ced.Nome = nome;
  }

  TTipoInscricao tipo;
  QString inscricao, codigo, agencia, digitoAgencia, conta, digitoConta, nome;
};

// A detail of the batch (record type "3") of the given segment.
bool Segmento(const LinhaRetorno& linha, char segmento) {
  return linha.Tamanho() >= 14 && linha.Bytes()[7] == '3' && linha.Bytes()[13] == segmento;
}

void LerSegmentoT(const LinhaRetorno& l, TfvlTitulo& t) {
  t.TipoOcorrencia = OcorrenciaRetorno(l.Inteiro(16, 2, "código de movimento"));
  l.Trechos({{&t.NossoNumero, 47, 10},
             {&t.SeuNumero, 59, 11},
             {&t.Sacado.NumeroCPFCGC, 134, 15},
             {&t.Sacado.Nome, 149, 40, true},
             {&t.MotivoRejeicaoComando, 214, 10}});
  t.DataVencimento = l.DDMMAAAA(74, "vencimento");
  t.ValorDocumento = l.ValorExigido(82, 15, "valor do documento");
  t.Sacado.TipoInscricao = InscricaoRetorno(l.Fatia(133, 1));
  t.ValorDespesaCobranca = l.Valor(199, 15, "despesa de cobrança");
}

void LerSegmentoU(const LinhaRetorno& l, TfvlTitulo& t) {
  t.ValorMoraJuros = l.Valor(18, 15, "juros de mora");
  t.ValorDesconto = l.Valor(33, 15, "desconto");
  t.ValorAbatimento = l.Valor(48, 15, "abatimento");
  t.ValorIOF = l.Valor(63, 15, "IOF");
  t.ValorOutrasDespesas = l.Valor(108, 15, "outras despesas");
  t.ValorOutrosCreditos = l.Valor(123, 15, "outros créditos");
  t.DataCredito = l.DDMMAAAA(146, "data do crédito");
}

[[noreturn]] void SegmentoEsperado(const LinhaRetorno& l, const char* esperado) {
  throw Exception(QStringLiteral("Linha %1 do retorno: esperado o segmento %2, mas o registro é "
                                 "do tipo \"%3\", segmento \"%4\"")
                      .arg(l.Numero())
                      .arg(QString::fromUtf8(esperado), l.Trecho(8, 1), l.Trecho(14, 1)));
}

}  // namespace

QLatin1StringView MovimentoCaixa(const TfvlTitulo& t) {
  static constexpr Codigo<O, const char*> kMovimentos[] = {
      {O::toRemessaRegistrar, "01"},
      {O::toRemessaBaixar, "02"},
      {O::toRemessaConcederAbatimento, "04"},
      {O::toRemessaCancelarAbatimento, "05"},
      {O::toRemessaAlterarVencimento, "06"},
      {O::toRemessaConcederDesconto, "07"},
      {O::toRemessaCancelarDesconto, "08"},
      {O::toRemessaProtestar, "09"},
      {O::toRemessaCancelarInstrucaoProtesto, "10"},
      {O::toRemessaDispensarJuros, "31"},
      {O::toRemessaAlterarNomeEnderecoSacado, "31"},
  };
  const char* codigo = Traduzir(kMovimentos, t.TipoOcorrencia, nullptr);
  if (!codigo) OcorrenciaInvalida(t);
  return QLatin1StringView(codigo);
}

bool GerarRemessaCaixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome) {
  switch (ACobranca.LayoutArquivo) {
    case TLayoutArquivo::laCNAB240:
      return GerarRemessaCNAB240Caixa(ACobranca, Remessa, nome);
    case TLayoutArquivo::laCNAB400:
      return GerarRemessaCNAB400Caixa(ACobranca, Remessa, nome);
    case TLayoutArquivo::laOutro:
      break;
  }
  return false;
}

bool LerRetornoCaixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno, const QString& nome) {
  ACobranca.Titulos().Clear();
  ExigirRetorno(Retorno);
  const qsizetype tamanho = Retorno[0].size();
  if (tamanho == 240) {
    ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB240;
    LerRetornoCNAB240Caixa(ACobranca, Retorno, nome);
  } else if (tamanho == 400) {
    ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB400;
    LerRetornoCNAB400Caixa(ACobranca, Retorno, nome);
  } else {
    ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
    throw Exception(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
  }
  return true;
}

bool GerarRemessaCNAB240Caixa(TfvlCobranca& ACobranca, SaidaRemessa& Remessa, const QString& nome) {
  Remessa.Clear();
  const TfvlTituloList& titulos = ACobranca.Titulos();
  ExigirTitulos(titulos);
  const TfvlTitulo& primeiro = titulos[0];
  if (CodigoBanco(primeiro) != kCodigo) NaoPertence(primeiro, nome);
  // Each record is written in place at the end of the remittance's buffer.
  const auto gravar = [&Remessa](auto&& escrever, const TfvlTitulo* t = nullptr, int i = 0) {
    Registro r(240, Remessa, t, i);
    escrever(r);
    r.Fechar();
  };
  gravar([&](Registro& r) { CabecalhoArquivo(r, ACobranca, primeiro); }, &primeiro);
  gravar([&](Registro& r) { CabecalhoLote(r, ACobranca, primeiro); }, &primeiro);
  for (int i = 0; i < titulos.Count(); ++i) {
    const TfvlTitulo& t = titulos[i];
    if (CodigoBanco(t) != kCodigo) NaoPertence(t, nome);
    const QLatin1StringView movimento = MovimentoCaixa(t);
    gravar([&](Registro& r) { SegmentoP(r, t, i, movimento); }, &t, i);
    gravar([&](Registro& r) { SegmentoQ(r, t, i, movimento); }, &t, i);
  }
  const int n = titulos.Count();
  gravar([&](Registro& r) {
    r.Campo(1, kCodigoLatin1)
        .Campo(4, kNumeroLote)
        .Campo(8, QLatin1StringView("5"))
        .Repetir(9, 9, ' ')
        .Numero(18, 2 * n + 2, 6, "quantidade de registros do lote")
        .Repetir(24, 6, '0')
        .Repetir(30, 17, '0')
        .Repetir(47, 23, ' ')
        .Repetir(70, 6, '0')
        .Repetir(76, 17, '0')
        .Repetir(93, 148, ' ');
  });
  gravar([&](Registro& r) {
    r.Campo(1, kCodigoLatin1)
        .Campo(4, QLatin1StringView("9999"))
        .Campo(8, QLatin1StringView("9"))
        .Repetir(9, 9, ' ')
        .Campo(18, QLatin1StringView("000001"))
        .Numero(24, 2 * n + 4, 6, "quantidade de registros")
        .Repetir(30, 211, ' ');
  });
  return true;
}

bool LerRetornoCNAB240Caixa(TfvlCobranca& ACobranca, const LinhasRetorno& Retorno,
                            const QString& nome) {
  TfvlTituloList& titulos = ACobranca.Titulos();
  titulos.Clear();
  ExigirRetorno(Retorno);
  const LinhaRetorno cabecalho(Retorno, 0);
  if (cabecalho.Tamanho() != 240) {
    ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
    throw Exception(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes")
                        .arg(cabecalho.Tamanho()));
  }
  ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB240;
  if (cabecalho.Trecho(143, 1) != QLatin1String("2"))
    throw Exception(ACobranca.NomeArquivo +
                    QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
  if (cabecalho.Trecho(1, 3) != kCodigo) OutroBanco(kCodigo, nome);
  if (cabecalho.Trecho(8, 1) != QLatin1String("0"))
    throw Exception(
        QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno "
                       "de cobrança com layout CNAB240"));
  const LinhaRetorno lote(Retorno.Count() > 1 ? Retorno.Bytes(1) : BytesDaLinha(), 1);
  if (lote.Trecho(9, 3) != QLatin1String("T01"))
    throw Exception(QStringLiteral("Este não é um lote de retorno de cobrança"));
  ExigirRegistro240(lote, kCodigoLatin1);
  const int trailer = ExigirTrailer(Retorno, {8, u'9', true});
  ExigirRegistro240(LinhaRetorno(Retorno, trailer - 1), kCodigoLatin1);
  ExigirRegistro240(LinhaRetorno(Retorno, trailer), kCodigoLatin1);
  ExigirContagens240(Retorno, trailer);
  ACobranca.NumeroArquivo = lote.Inteiro(184, 8, "número do arquivo");
  ACobranca.DataArquivo = lote.DDMMAAAA(192, "data do arquivo");

  const CedenteRetorno cedente(cabecalho);
  const int fim = trailer - 1;
  TrechosRepetidos repetidos;
  titulos.Reserve((fim - 2) / 2);
  for (int i = 2; i < fim; ++i) {
    // A title is its T segment and the U that follows it; any other record between the batch
    // header and trailer would leave a title out or half read.
    const LinhaRetorno t(Retorno, i, &repetidos);
    if (!Segmento(t, 'T')) SegmentoEsperado(t, "T");
    t.ExigirTamanho(240);
    ExigirSegmento240(t, kCodigoLatin1);
    if (i + 1 >= fim) SegmentoEsperado(LinhaRetorno(Retorno, i + 1), "U");
    ++i;
    const LinhaRetorno u(Retorno, i);
    if (!Segmento(u, 'U')) SegmentoEsperado(u, "U");
    u.ExigirTamanho(240);
    ExigirSegmento240(u, kCodigoLatin1);
    auto titulo = std::make_unique<TfvlTitulo>();
    const TfvlTitulo* anterior = titulos.Count() > 0 ? &titulos[titulos.Count() - 1] : nullptr;
    if (anterior) titulo->Cedente.ContaBancaria.Compartilhar(anterior->Cedente.ContaBancaria);
    cedente.Preencher(*titulo);
    LerSegmentoT(t, *titulo);
    LerSegmentoU(u, *titulo);
    if (anterior) CompartilharCedente(*titulo, *anterior);
    titulos.Insert(titulos.Count(), std::move(titulo));
  }
  return true;
}

}  // namespace bankslip::cnab
