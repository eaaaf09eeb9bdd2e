#include "bankslip/fvlPropriedades.h"

#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QDate>
#include <QHash>

#include <functional>

namespace bankslip {

namespace {

using Setter = std::function<void(TfvlTitulo&, const QString&)>;

[[noreturn]] void ValorInvalido(const QString& caminho, const QString& valor) {
  throw EConvertError(
      QStringLiteral("Valor inválido para a propriedade %1: \"%2\"").arg(caminho, valor));
}

int ComoInteiro(const QString& caminho, const QString& valor) {
  int n = 0;
  if (!TryStrToInt(Trim(valor), n)) ValorInvalido(caminho, valor);
  return n;
}

Currency ComoValor(const QString& caminho, const QString& valor) {
  Currency c;
  if (!TryStrToCurr(Trim(valor), c, TFormatSettings::Invariant())) ValorInvalido(caminho, valor);
  return c;
}

TDateTime ComoData(const QString& caminho, const QString& valor) {
  if (Trim(valor).isEmpty() || Trim(valor) == QLatin1String("0")) return TDateTime();
  const QDate d = QDate::fromString(Trim(valor), Qt::ISODate);
  if (!d.isValid()) ValorInvalido(caminho, valor);
  return TDateTime::FromQDate(d);
}

bool ComoBooleano(const QString& caminho, const QString& valor) {
  const QString v = Trim(valor).toLower();
  if (v == QLatin1String("true") || v == QLatin1String("1")) return true;
  if (v == QLatin1String("false") || v == QLatin1String("0")) return false;
  ValorInvalido(caminho, valor);
}

template <class E>
E ComoEnum(const QString& caminho, const QString& valor) {
  E e{};
  if (!EnumFromName(Trim(valor), e)) ValorInvalido(caminho, valor);
  return e;
}

class Tabela {
 public:
  Tabela() {
    Titulo();
    Pessoa(QStringLiteral("Cedente."), [](TfvlTitulo& t) -> TfvlPessoa& { return t.Cedente; });
    Cedente();
    Pessoa(QStringLiteral("Sacado."), [](TfvlTitulo& t) -> TfvlPessoa& { return t.Sacado; });
    Pessoa(QStringLiteral("SacadoAvalista."),
           [](TfvlTitulo& t) -> TfvlPessoa& { return t.SacadoAvalista; });
  }

  const Setter* Find(const QString& caminho) const {
    const auto it = m_setters.constFind(caminho);
    return it == m_setters.constEnd() ? nullptr : &it.value();
  }
  const QStringList& Caminhos() const { return m_caminhos; }

 private:
  void Add(const QString& caminho, Setter setter) {
    m_caminhos.append(caminho);
    m_setters.insert(caminho, std::move(setter));
  }

  // A member of the title (or of an object reached from it) of one of the value kinds.
  template <class Get>
  void Texto(const QString& c, Get get) {
    Add(c, [get](TfvlTitulo& t, const QString& v) { get(t) = v; });
  }
  template <class Get>
  void Inteiro(const QString& c, Get get) {
    Add(c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoInteiro(c, v); });
  }
  template <class Get>
  void Valor(const QString& c, Get get) {
    Add(c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoValor(c, v); });
  }
  template <class Get>
  void Data(const QString& c, Get get) {
    Add(c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoData(c, v); });
  }
  template <class E, class Get>
  void Enum(const QString& c, Get get) {
    Add(c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoEnum<E>(c, v); });
  }

#define NV_T(m)                 \
  [](TfvlTitulo & t) -> auto& { \
    return t.m;                 \
  }

  void Titulo() {
    Enum<TTipoOcorrencia>(QStringLiteral("TipoOcorrencia"), NV_T(TipoOcorrencia));
    Texto(QStringLiteral("OcorrenciaOriginal"), NV_T(OcorrenciaOriginal));
    Texto(QStringLiteral("MotivoRejeicaoComando"), NV_T(MotivoRejeicaoComando));
    Texto(QStringLiteral("LocalPagamento"), NV_T(LocalPagamento));
    Texto(QStringLiteral("SeuNumero"), NV_T(SeuNumero));
    Texto(QStringLiteral("NossoNumero"), NV_T(NossoNumero));
    Texto(QStringLiteral("NumeroDocumento"), NV_T(NumeroDocumento));
    Texto(QStringLiteral("Carteira"), NV_T(Carteira));
    Enum<TAceiteDocumento>(QStringLiteral("AceiteDocumento"), NV_T(AceiteDocumento));
    Enum<TImprimeComprovanteEntrega>(QStringLiteral("ImprimeComprovanteEntrega"),
                                     NV_T(ImprimeComprovanteEntrega));
    Enum<TImprimeFichaRegistro>(QStringLiteral("ImprimeFichaRegistro"), NV_T(ImprimeFichaRegistro));
    Enum<TEspecieDocumento>(QStringLiteral("EspecieDocumento"), NV_T(EspecieDocumento));
    Data(QStringLiteral("DataProcessamento"), NV_T(DataProcessamento));
    Data(QStringLiteral("DataDocumento"), NV_T(DataDocumento));
    Data(QStringLiteral("DataVencimento"), NV_T(DataVencimento));
    Data(QStringLiteral("DataOcorrencia"), NV_T(DataOcorrencia));
    Data(QStringLiteral("DataCredito"), NV_T(DataCredito));
    Data(QStringLiteral("DataAbatimento"), NV_T(DataAbatimento));
    Data(QStringLiteral("DataDesconto"), NV_T(DataDesconto));
    Data(QStringLiteral("DataMoraJuros"), NV_T(DataMoraJuros));
    Data(QStringLiteral("DataProtesto"), NV_T(DataProtesto));
    Data(QStringLiteral("DataBaixa"), NV_T(DataBaixa));
    Valor(QStringLiteral("ValorDocumento"), NV_T(ValorDocumento));
    Valor(QStringLiteral("ValorDespesaCobranca"), NV_T(ValorDespesaCobranca));
    Valor(QStringLiteral("ValorAbatimento"), NV_T(ValorAbatimento));
    Valor(QStringLiteral("ValorDesconto"), NV_T(ValorDesconto));
    Valor(QStringLiteral("ValorMoraJuros"), NV_T(ValorMoraJuros));
    Valor(QStringLiteral("ValorIOF"), NV_T(ValorIOF));
    Valor(QStringLiteral("ValorOutrasDespesas"), NV_T(ValorOutrasDespesas));
    Valor(QStringLiteral("ValorOutrosCreditos"), NV_T(ValorOutrosCreditos));
    Add(QStringLiteral("Instrucoes"),
        [](TfvlTitulo& t, const QString& v) { t.Instrucoes.SetText(v); });
    Enum<TEmissaoBoleto>(QStringLiteral("EmissaoBoleto"), NV_T(EmissaoBoleto));
    Valor(QStringLiteral("DescontoAbatimento"), NV_T(DescontoAbatimento));
    Valor(QStringLiteral("ValorCobrado"), NV_T(ValorCobrado));
    Texto(QStringLiteral("Parcela"), NV_T(Parcela));
    Inteiro(QStringLiteral("TipoIdentificadorBoleto"), NV_T(TipoIdentificadorBoleto));
    Inteiro(QStringLiteral("CobrancaRegistrada"), NV_T(CobrancaRegistrada));
    Texto(QStringLiteral("DataJuliana"), NV_T(DataJuliana));
    Texto(QStringLiteral("ChaveASBACE"), NV_T(ChaveASBACE));
    Inteiro(QStringLiteral("GeraObsevacaoPadraoVariaveis"), NV_T(GeraObsevacaoPadraoVariaveis));
  }

  void Cedente() {
    const QString p = QStringLiteral("Cedente.");
    Texto(p + "CodigoConvenio", NV_T(Cedente.CodigoConvenio));
    Texto(p + "IdentificacaoEmpresa", NV_T(Cedente.IdentificacaoEmpresa));
    Texto(p + "CodigoEmpresaBanco", NV_T(Cedente.CodigoEmpresaBanco));
    Texto(p + "CodigoCedente", NV_T(Cedente.CodigoCedente));
    Texto(p + "DigitoCodigoCedente", NV_T(Cedente.DigitoCodigoCedente));
    Texto(p + "LinhaDigitavelRecibPagador", NV_T(Cedente.LinhaDigitavelRecibPagador));
    Add(p + "Cedente7posicoes", [c = p + "Cedente7posicoes"](TfvlTitulo& t, const QString& v) {
      t.Cedente.Cedente7posicoes = ComoBooleano(c, v);
    });
  }

#undef NV_T

  using GetPessoa = TfvlPessoa& (*)(TfvlTitulo&);

  void Pessoa(const QString& p, GetPessoa pessoa) {
#define NV_P(m)                       \
  [pessoa](TfvlTitulo & t) -> auto& { \
    return pessoa(t).m;               \
  }
    Enum<TTipoInscricao>(p + "TipoInscricao", NV_P(TipoInscricao));
    Texto(p + "NumeroCPFCGC", NV_P(NumeroCPFCGC));
    Texto(p + "Nome", NV_P(Nome));
    Texto(p + "EnderecoCedente", NV_P(EnderecoCedente));
    Texto(p + "RazaoSocial", NV_P(RazaoSocial));
    const QString e = p + "Endereco.";
    Texto(e + "Rua", NV_P(Endereco.Rua));
    Texto(e + "Numero", NV_P(Endereco.Numero));
    Texto(e + "Complemento", NV_P(Endereco.Complemento));
    Texto(e + "Bairro", NV_P(Endereco.Bairro));
    Texto(e + "Cidade", NV_P(Endereco.Cidade));
    Texto(e + "Estado", NV_P(Endereco.Estado));
    Texto(e + "CEP", NV_P(Endereco.CEP));
    Texto(e + "EMail", NV_P(Endereco.EMail));
    const QString c = p + "ContaBancaria.";
    Add(c + "Banco.Codigo",
        [pessoa](TfvlTitulo& t, const QString& v) { pessoa(t).ContaBancaria.Banco.SetCodigo(v); });
    Texto(c + "CodigoAgencia", NV_P(ContaBancaria.CodigoAgencia));
    Texto(c + "DigitoAgencia", NV_P(ContaBancaria.DigitoAgencia));
    Texto(c + "PostoAgencia", NV_P(ContaBancaria.PostoAgencia));
    Texto(c + "NumeroConta", NV_P(ContaBancaria.NumeroConta));
    Texto(c + "DigitoConta", NV_P(ContaBancaria.DigitoConta));
    Texto(c + "BancoCorrespondente", NV_P(ContaBancaria.BancoCorrespondente));
    Texto(c + "CodigoAgenciaCorrespondente", NV_P(ContaBancaria.CodigoAgenciaCorrespondente));
    Texto(c + "DigitoAgenciaCorrespondente", NV_P(ContaBancaria.DigitoAgenciaCorrespondente));
    Texto(c + "NumeroContaCorrespondente", NV_P(ContaBancaria.NumeroContaCorrespondente));
    Texto(c + "DigitoContaCorrespondente", NV_P(ContaBancaria.DigitoContaCorrespondente));
    Texto(c + "CIP", NV_P(ContaBancaria.CIP));
    Texto(c + "NomeCliente", NV_P(ContaBancaria.NomeCliente));
    Texto(c + "TipoConta", NV_P(ContaBancaria.TipoConta));
    Texto(c + "UsoBanco", NV_P(ContaBancaria.UsoBanco));
    Texto(c + "TipoContrato", NV_P(ContaBancaria.TipoContrato));
    Texto(c + "NumeroContrato", NV_P(ContaBancaria.NumeroContrato));
    Texto(c + "DigitoContrato", NV_P(ContaBancaria.DigitoContrato));
    Inteiro(c + "ImprimirDigitoBoleto", NV_P(ContaBancaria.ImprimirDigitoBoleto));
    Inteiro(c + "NossoNumeroRegraPadrao", NV_P(ContaBancaria.NossoNumeroRegraPadrao));
    Texto(c + "BoletoResponsabilidade", NV_P(ContaBancaria.BoletoResponsabilidade));
#undef NV_P
  }

  QHash<QString, Setter> m_setters;
  QStringList m_caminhos;
};

const Tabela& TabelaPropriedades() {
  static const Tabela tabela;
  return tabela;
}

}  // namespace

void SetPropriedadeTitulo(TfvlTitulo& titulo, const QString& caminho, const QString& valor) {
  const Setter* setter = TabelaPropriedades().Find(caminho);
  if (!setter) throw Exception(QStringLiteral("Propriedade desconhecida: %1").arg(caminho));
  (*setter)(titulo, valor);
}

QStringList PropriedadesTitulo() {
  return TabelaPropriedades().Caminhos();
}

}  // namespace bankslip
