#include "bankslip/fvlCobrancaBatch.h"

#include "bankslip/AjustarTexto.h"
#include "bankslip/BankRegistry.h"
#include "rtl/Exceptions.h"
#include "rtl/FailureReason.h"
#include "rtl/Format.h"
#include "rtl/NativeFileName.h"

#include <sys/stat.h>

#include <cerrno>

#include <utility>

namespace {

// Whether the name, by its bytes, is an ordinary file (a link followed): QFileInfo would take
// a name that is no UTF-8 for another one, and find nothing. A loop of links is said as such:
// the file may well be there, behind a link made wrong.
bool ArquivoComum(const QString& nome) {
  struct stat st {};
  if (::stat(NativeFileName(nome).constData(), &st) == 0) return S_ISREG(st.st_mode);
  if (errno == ELOOP)
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.")
                        .arg(nome, failureReason(ELOOP)));
  return false;
}

using O = TTipoOcorrencia;

struct TextoOcorrencia {
  O ocorrencia;
  const char* texto;
};

constexpr TextoOcorrencia kOcorrencias[] = {
    {O::toRemessaRegistrar, "Registrar o título no banco"},
    {O::toRemessaBaixar, "Baixar o título no banco"},
    {O::toRemessaDebitarEmConta, "Debitar em conta"},
    {O::toRemessaConcederAbatimento, "Conceder abatimento"},
    {O::toRemessaCancelarAbatimento, "Cancelar abatimento"},
    {O::toRemessaConcederDesconto, "Conceder desconto"},
    {O::toRemessaCancelarDesconto, "Cancelar desconto"},
    {O::toRemessaAlterarVencimento, "Alterar vencimento"},
    {O::toRemessaProtestar, "Protestar o título"},
    {O::toRemessaCancelarInstrucaoProtesto, "Cancelar instrução de protesto"},
    {O::toRemessaDispensarJuros, "Dispensar juros"},
    {O::toRemessaAlterarNomeEnderecoSacado, "Alterar nome e endereço do sacado"},
    {O::toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
    {O::toRetornoRegistroConfirmado, "Registro do título foi confirmado"},
    {O::toRetornoRegistroRecusado, "Registro do título foi recusado"},
    {O::toRetornoComandoRecusado, "Comando recusado"},
    {O::toRetornoLiquidado, "O título foi liquidado"},
    {O::toRetornoBaixado, "O título foi baixado"},
    {O::toRetornoRecebimentoInstrucaoBaixar, "Recebimento de instrução para baixar título"},
    {O::toRetornoBaixaOuLiquidacaoEstornada, "Baixa / liquidação estornada"},
    {O::toRetornoTituloEmSer, "Título em ser"},
    {O::toRetornoRecebimentoInstrucaoConcederAbatimento,
     "Recebimento de instrução para conceder abatimento"},
    {O::toRetornoAbatimentoConcedido, "Abatimento concedido"},
    {O::toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "Recebimento de instrução para cancelar abatimento"},
    {O::toRetornoAbatimentoCancelado, "Abatimento cancelado"},
    {O::toRetornoRecebimentoInstrucaoConcederDesconto,
     "Recebimento de instrução para conceder desconto"},
    {O::toRetornoDescontoConcedido, "Desconto concedido"},
    {O::toRetornoRecebimentoInstrucaoCancelarDesconto,
     "Recebimento de instrução para cancelar desconto"},
    {O::toRetornoDescontoCancelado, "Desconto cancelado"},
    {O::toRetornoRecebimentoInstrucaoAlterarDados, "Recebimento de instrução para alterar dados"},
    {O::toRetornoDadosAlterados, "Dados alterados"},
    {O::toRetornoRecebimentoInstrucaoAlterarVencimento,
     "Recebimento de instrução para alterar vencimento"},
    {O::toRetornoVencimentoAlterado, "Vencimento alterado"},
    {O::toRetornoRecebimentoInstrucaoProtestar, "Recebimento de instrução para protestar título"},
    {O::toRetornoProtestado, "Título protestado"},
    {O::toRetornoRecebimentoInstrucaoSustarProtesto,
     "Recebimento de instrução para sustar protesto"},
    {O::toRetornoProtestoSustado, "Protesto sustado"},
    {O::toRetornoDebitoEmConta, "Debitado em conta"},
    {O::toRetornoRecebimentoInstrucaoAlterarNomeSacado,
     "Recebimento de instrução para alterar nome do sacado"},
    {O::toRetornoNomeSacadoAlterado, "Nome do sacado alterado"},
    {O::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     "Recebimento instrução para alterar endereço do sacado"},
    {O::toRetornoEnderecoSacadoAlterado, "Endereço do sacado alterado"},
    {O::toRetornoEncaminhadoACartorio, "Título encaminhado para cartório"},
    {O::toRetornoRetiradoDeCartorio, "Título retirado do cartório"},
    {O::toRetornoRecebimentoInstrucaoDispensarJuros,
     "Recebimento de instrucão para dispensar juros"},
    {O::toRetornoJurosDispensados, "Juros dispensados"},
    {O::toRetornoManutencaoTituloVencido, "Manutenção de título vencido"},
    {O::toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
     "Recebimento de instrução para alterar tipo de cobrança"},
    {O::toRetornoTipoCobrancaAlterado, "Tipo de cobrança alterado"},
    {O::toRetornoDespesasProtesto, "Despesas com protesto"},
    {O::toRetornoDespesasSustacaoProtesto, "Despesas com sustação de protesto"},
    {O::toRetornoProtestoOuSustacaoEstornado, "Protesto ou sustação estornado"},
    {O::toRetornoDebitoTarifas, "Débito de tarifas"},
    {O::toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
};

QString TextoDaOcorrencia(O ocorrencia) {
  for (const TextoOcorrencia& o : kOcorrencias)
    if (o.ocorrencia == ocorrencia) return QString::fromUtf8(o.texto);
  return QStringLiteral("Outra ocorrência não identificada");
}

const QString kSemClasse = QStringLiteral(
    "Processamento de arquivos remessa / retorno para o banco %1 não está disponível");

bool Preenchido(const QString& v) {
  return !Trim(v).isEmpty();
}

// The report's lines of one title.
class LinhasRelatorio {
 public:
  LinhasRelatorio(TStringList& linhas, const TFormatSettings& settings)
      : m_linhas(linhas), m_settings(settings) {}

  void Titulo(const TfvlTitulo& t) {
    m_linhas.Add(QString());
    m_linhas.Add(QStringLiteral("Tipo ocorrência  : ") + TextoDaOcorrencia(t.TipoOcorrencia));
    Texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    Texto("Seu número       : ", t.SeuNumero);
    if (Preenchido(t.NossoNumero)) {
      QString nosso = t.NossoNumero;
      if (t.Cedente.ContaBancaria->ImprimirDigitoBoleto == 1) nosso += "-" + t.DigitoNossoNumero();
      Linha("Nosso número     : ", nosso);
    }
    Texto("Carteira         : ", t.Carteira);
    Texto("Número documento : ", t.NumeroDocumento);
    Data("Data documento   : ", t.DataDocumento);
    Data("Data vencimento  : ", t.DataVencimento);
    Data("Data ocorrência  : ", t.DataOcorrencia);
    Data("Data crédito     : ", t.DataCredito);
    Linha("Valor documento  : ", Valor(t.ValorDocumento));
    Montante("Despesa cobrança : ", t.ValorDespesaCobranca);
    Data("Abatimento até   : ", t.DataAbatimento);
    Montante("Valor abatimento : ", t.ValorAbatimento);
    if (t.ValorDesconto > Currency()) {
      if (!t.DataDesconto.IsZero()) {
        Data("Desconto até     : ", t.DataDesconto);
        Montante("Vr. desconto/dia : ", t.ValorDesconto);
      } else {
        Montante("Valor desconto   : ", t.ValorDesconto);
      }
    }
    if (t.ValorMoraJuros > Currency()) {
      if (!t.DataMoraJuros.IsZero()) {
        Data("Juros a partir de: ", t.DataMoraJuros);
        Montante("Valor juros/dia  : ", t.ValorMoraJuros);
      } else {
        Montante("Valor mora/juros : ", t.ValorMoraJuros);
      }
    }
    Montante("Outros acréscimos: ", t.ValorOutrosCreditos);
    Montante("Valor IOF        : ", t.ValorIOF);
    if (!t.DataCredito.IsZero()) {
      const Currency credito = t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                               t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                               t.ValorOutrasDespesas;
      Linha("Valor do crédito : ", Valor(credito));
    }
    Data("Protestar em     : ", t.DataProtesto);
    Data("Baixar em        : ", t.DataBaixa);

    m_linhas.Add(QStringLiteral("CEDENTE"));
    Pessoa(t.Cedente);
    const QString codigo = Trim(t.Cedente.CodigoCedente);
    const QString digito = Trim(t.Cedente.DigitoCodigoCedente);
    if (Preenchido(codigo + digito)) Linha(" Código cedente  : ", codigo + "-" + digito);
    m_linhas.Add(QStringLiteral("SACADO"));
    Pessoa(t.Sacado);
    const QString instrucoes = t.Instrucoes.Text();
    if (Preenchido(instrucoes)) {
      m_linhas.Add(QStringLiteral("<INSTRUÇÕES>     :"));
      m_linhas.Add(instrucoes);
    }
    m_linhas.Add(QString());
    m_linhas.Add(QString(80, QLatin1Char('-')));
  }

 private:
  void Linha(const char* rotulo, const QString& valor) {
    m_linhas.Add(QString::fromUtf8(rotulo) + valor);
  }
  void Texto(const char* rotulo, const QString& valor) {
    if (Preenchido(valor)) Linha(rotulo, valor);
  }
  void Data(const char* rotulo, TDateTime data) {
    if (!data.IsZero()) Linha(rotulo, DateToStr(data, m_settings));
  }
  void Montante(const char* rotulo, Currency valor) {
    if (valor > Currency()) Linha(rotulo, Valor(valor));
  }
  QString Valor(Currency valor) const {
    return FormatCurr(QStringLiteral("#,##0.00"), valor, m_settings);
  }

  void Pessoa(const TfvlPessoa& p) {
    switch (p.TipoInscricao) {
      case TTipoInscricao::tiPessoaFisica:
        Linha(
            " Nome / CPF      : ",
            p.Nome + " / " +
                AplicarMascara(QStringLiteral("!###\\.###\\.###\\.###\\-##;0; "), p.NumeroCPFCGC));
        break;
      case TTipoInscricao::tiPessoaJuridica:
        Linha(
            " Nome / CNPJ     : ",
            p.Nome + " / " +
                AplicarMascara(QStringLiteral("!##\\.###\\.###\\/####\\-##;0; "), p.NumeroCPFCGC));
        break;
      case TTipoInscricao::tiOutro:
        Linha(" Nome / Inscrição: ", p.Nome + " / " + p.NumeroCPFCGC);
        break;
    }
    const TfvlEndereco& e = *p.Endereco;
    const QString cep = e.CEP;
    const QString estado = e.Estado;
    if (Preenchido(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + estado + cep)) {
      Linha(" Endereço        : ", e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro +
                                       " - " + e.Cidade + " - " + estado + " - " +
                                       AplicarMascara(QStringLiteral("#####\\-##;0; "), cep));
    }
    const TfvlContaBancaria& conta = *p.ContaBancaria;
    if (Preenchido(conta.Banco.Codigo())) {
      Linha(" Banco/Ag./Conta : ", conta.Banco.Codigo() + "-" + conta.Banco.Digito() + " - " +
                                       conta.Banco.Nome() + " / " + Trim(conta.CodigoAgencia) +
                                       " / " + Trim(conta.NumeroConta) + "-" +
                                       Trim(conta.DigitoConta));
    }
  }

  TStringList& m_linhas;
  const TFormatSettings& m_settings;
};

QString TextoLayout(TLayoutArquivo layout) {
  switch (layout) {
    case TLayoutArquivo::laCNAB240:
      return QStringLiteral("CNAB240");
    case TLayoutArquivo::laCNAB400:
      return QStringLiteral("CNAB400");
    case TLayoutArquivo::laOutro:
      break;
  }
  return QStringLiteral("Outro");
}

QString TextoMovimento(TTipoMovimento movimento) {
  switch (movimento) {
    case TTipoMovimento::tmRemessa:
      return QStringLiteral("Remessa");
    case TTipoMovimento::tmRetorno:
      return QStringLiteral("Retorno");
    case TTipoMovimento::tmRemessaTeste:
      return QStringLiteral("Remessa - Teste");
    case TTipoMovimento::tmRetornoTeste:
      return QStringLiteral("Retorno - Teste");
    case TTipoMovimento::tmOutro:
      break;
  }
  return QStringLiteral("Outro");
}

}  // namespace

TfvlCobranca::TfvlCobranca(QObject* AOwner)
    : QObject(AOwner), m_titulos(std::make_unique<TfvlTituloList>()) {}

TfvlCobranca::~TfvlCobranca() = default;

bool TfvlCobranca::GerarRemessa() {
  if (m_titulos->Count() == 0)
    throw Exception(QStringLiteral(
        "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
  if (TipoMovimento != TTipoMovimento::tmRemessa && TipoMovimento != TTipoMovimento::tmRemessaTeste)
    TipoMovimento = TTipoMovimento::tmRemessa;

  // The records stream to the file as the bank writes them; nothing is replaced unless the
  // bank returns True and the file is written whole.
  bankslip::ArquivoRemessa arquivo(NomeArquivo);
  bankslip::BankCall call;
  call.ACobranca = this;
  call.Saida = &arquivo;
  bankslip::DispatchBank(
      bankslip::CodigoBancoAjustado(m_titulos->Items(0).Cedente.ContaBancaria->Banco.Codigo()),
      QStringLiteral("GerarRemessa"), call, kSemClasse,
      QStringLiteral("A geração de arquivo remessa para o banco %1 não está disponível"));
  if (call.Booleano) arquivo.Gravar();
  return call.Booleano;
}

bool TfvlCobranca::LerRetorno() {
  // Before anything is checked: a read that fails leaves no titles, so a caller cannot take
  // the previous file's payments for this one's.
  m_titulos->Clear();
  if (!ArquivoComum(NomeArquivo))
    throw Exception(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
  const auto retorno = bankslip::LinhasRetorno::DoArquivo(NomeArquivo);
  if (retorno.Count() < 3) return false;

  const QString& primeira = retorno[0];
  QString banco;
  if (primeira.size() == 240) {
    LayoutArquivo = TLayoutArquivo::laCNAB240;
    if (primeira.mid(142, 1) != QLatin1String("2"))
      throw Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    banco = primeira.left(3);
  } else if (primeira.size() == 400) {
    LayoutArquivo = TLayoutArquivo::laCNAB400;
    if (!primeira.startsWith(QLatin1String("02RETORNO01COBRANCA")))
      throw Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
    banco = primeira.mid(76, 3);
  } else {
    LayoutArquivo = TLayoutArquivo::laOutro;
    throw Exception(NomeArquivo + QString::fromUtf8(" não é um arquivo de retorno de cobrança com "
                                                    "layout CNAB240 ou CNAB400"));
  }
  TipoMovimento = TTipoMovimento::tmRetorno;

  // The bank reads into a batch of its own: a return that fails half way leaves none of its
  // titles either.
  TfvlCobranca leitura;
  leitura.NomeArquivo = NomeArquivo;
  leitura.NumeroArquivo = NumeroArquivo;
  leitura.DataArquivo = DataArquivo;
  leitura.LayoutArquivo = LayoutArquivo;
  leitura.TipoMovimento = TipoMovimento;
  bankslip::BankCall call;
  call.ACobranca = &leitura;
  call.Retorno = &retorno;
  bankslip::DispatchBank(
      banco, QStringLiteral("LerRetorno"), call, kSemClasse,
      QStringLiteral("O processamento de arquivo retorno do banco %1 não está disponível"));
  if (call.Booleano) {
    std::swap(m_titulos, leitura.m_titulos);
    NumeroArquivo = leitura.NumeroArquivo;
    DataArquivo = leitura.DataArquivo;
    LayoutArquivo = leitura.LayoutArquivo;
  }
  return call.Booleano;
}

std::unique_ptr<TStringList> TfvlCobranca::GerarRelatorio(const TFormatSettings& settings) const {
  auto linhas = std::make_unique<TStringList>();
  const QString igual(80, QLatin1Char('='));
  linhas->Add(igual);
  linhas->Add(QString());
  linhas->Add(QStringLiteral("Nome do arquivo  : ") + NomeArquivo);
  linhas->Add(QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo));
  linhas->Add(QStringLiteral("Data do arquivo  : ") + DateTimeToStr(DataArquivo, settings));
  linhas->Add(QStringLiteral("Layout do arquivo: ") + TextoLayout(LayoutArquivo));
  linhas->Add(QStringLiteral("Tipo de movimento: ") + TextoMovimento(TipoMovimento));
  linhas->Add(QString());
  linhas->Add(igual);
  LinhasRelatorio relatorio(*linhas, settings);
  for (int i = 0; i < m_titulos->Count(); ++i)
    relatorio.Titulo(m_titulos->Items(i));
  return linhas;
}

namespace bankslip {

void SaidaRemessa::Add(const QString& linha) {
  const qsizetype inicio = m_bytes.size();
  m_bytes.resize(inicio + linha.size());
  char* d = m_bytes.data() + inicio;
  for (const QChar c : linha)
    *d++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
  Fechar(inicio);
}

void LinhasRemessa::Fechar(qsizetype inicio) {
  m_linhas.Add(QString::fromLatin1(m_bytes.constData() + inicio, m_bytes.size() - inicio));
  m_bytes.truncate(inicio);
}

void LinhasRemessa::Clear() {
  m_linhas.Clear();
  m_bytes.clear();
}

namespace {
// Large enough that writing costs a few system calls per megabyte, small enough to stay cached.
constexpr qsizetype kBloco = 256 * 1024;
}  // namespace

ArquivoRemessa::ArquivoRemessa(const QString& arquivo) : m_arquivo(arquivo) {
  m_bytes.reserve(kBloco + 1024);
}

ArquivoRemessa::~ArquivoRemessa() = default;  // an uncommitted output leaves the old file

void ArquivoRemessa::Fechar(qsizetype) {
  m_bytes.append("\r\n", 2);
  if (m_bytes.size() >= kBloco) Escrever();
}

void ArquivoRemessa::Clear() {
  m_arquivo.discard();  // drops what was streamed
  m_bytes.clear();
}

void ArquivoRemessa::Escrever() {
  if (m_arquivo.device().write(m_bytes) != m_bytes.size()) m_arquivo.fail();
  m_bytes.clear();
}

void ArquivoRemessa::Gravar() {
  Escrever();
  m_arquivo.commit();
}

}  // namespace bankslip
