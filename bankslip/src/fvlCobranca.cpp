#include "bankslip/fvlCobranca.h"

#include "PaginasGrandes.h"
#include "bankslip/AjustarTexto.h"
#include "bankslip/BankRegistry.h"
#include "bankslip/SlipOutput.h"
#include "bankslip/fvlCobCodBar.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

bankslip::SlipOutput* g_slipOutput = nullptr;

bankslip::SlipOutput& RequireSlipOutput() {
  if (!g_slipOutput) throw Exception(QStringLiteral("A impressão de boletos não está disponível"));
  return *g_slipOutput;
}

// The value carried in positions 10-19: whole cents, ten digits.
QString ValorCodigoBarra(const Currency& valor) {
  static const Currency kLimite = Currency::FromCents(10'000'000'000LL);
  if (valor < Currency() || valor >= kLimite) {
    throw Exception(QStringLiteral("Valor do documento %1 fora do que o código de barras "
                                   "comporta (de 0,00 a 99.999.999,99)")
                        .arg(FormatCurr(QStringLiteral("#,##0.00"), valor)));
  }
  return QString::number(valor.ToCents()).rightJustified(10, QLatin1Char('0'));
}

}  // namespace

namespace bankslip {

void SetSlipOutput(SlipOutput* output) {
  g_slipOutput = output;
}
SlipOutput* CurrentSlipOutput() {
  return g_slipOutput;
}

}  // namespace bankslip

QString TCEP::SemMascara(const QString& value) {
  // Most postcodes come as their digits: nothing to take out, no new text.
  if (std::none_of(value.begin(), value.end(),
                   [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('.'); }))
    return value;
  QString digitos;
  for (const QChar c : Trim(value)) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digitos += c;
    else if (c != QLatin1Char('.') && c != QLatin1Char('-'))
      return value;
  }
  // Anything but a whole postcode is kept as typed, for the file to refuse naming it.
  return digitos.size() == 8 || digitos.size() == 5 ? digitos : value;
}

void TfvlEndereco::Assign(const TfvlEndereco& AEndereco) {
  Rua = AEndereco.Rua;
  Numero = AEndereco.Numero;
  Complemento = AEndereco.Complemento;
  Bairro = AEndereco.Bairro;
  Cidade = AEndereco.Cidade;
  Estado = AEndereco.Estado;
  CEP = AEndereco.CEP;
  EMail = AEndereco.EMail;
}

void TfvlBanco::Assign(const TfvlBanco& ABanco) {
  SetCodigo(ABanco.Codigo());
}

void TfvlBanco::SetCodigo(const QString& Value) {
  QString codigo = bankslip::CodigoBancoAjustado(Value);
  if (codigo == QLatin1String("000")) codigo.clear();
  if (codigo != m_codigo) m_codigo = codigo;
}

QString TfvlBanco::Digito() const {
  if (m_codigo.isEmpty()) return {};
  return CalcularModulo11(m_codigo, 9, false);
}

QString TfvlBanco::Nome() const {
  const QString codigo = bankslip::CodigoBancoEfetivo(m_codigo);
  bankslip::BankCall call;
  bankslip::DispatchBank(codigo, QStringLiteral("GetNomeBanco"), call,
                         QStringLiteral("O banco %1 não está disponível"),
                         QStringLiteral("O nome do banco %1 não está disponível"));
  return call.Texto;
}

void TfvlContaBancaria::Assign(const TfvlContaBancaria& AContaBancaria) {
  Banco.Assign(AContaBancaria.Banco);
  CodigoAgencia = AContaBancaria.CodigoAgencia;
  DigitoAgencia = AContaBancaria.DigitoAgencia;
  PostoAgencia = AContaBancaria.PostoAgencia;
  NumeroConta = AContaBancaria.NumeroConta;
  DigitoConta = AContaBancaria.DigitoConta;
  NomeCliente = AContaBancaria.NomeCliente;
  TipoConta = AContaBancaria.TipoConta;
  UsoBanco = AContaBancaria.UsoBanco;
  TipoContrato = AContaBancaria.TipoContrato;
  NumeroContrato = AContaBancaria.NumeroContrato;
  DigitoContrato = AContaBancaria.DigitoContrato;
}

void TfvlPessoa::Assign(const TfvlPessoa& APessoa) {
  TipoInscricao = APessoa.TipoInscricao;
  NumeroCPFCGC = APessoa.NumeroCPFCGC;
  Nome = APessoa.Nome;
  EnderecoCedente = APessoa.EnderecoCedente;
  RazaoSocial = APessoa.RazaoSocial;
  if (Endereco.Criada() || APessoa.Endereco.Criada()) Endereco->Assign(*APessoa.Endereco);
  if (ContaBancaria.Criada() || APessoa.ContaBancaria.Criada())
    ContaBancaria->Assign(*APessoa.ContaBancaria);
}

void TfvlCedente::Assign(const TfvlCedente& ACedente) {
  TfvlPessoa::Assign(ACedente);
  CodigoConvenio = ACedente.CodigoConvenio;
  CodigoCedente = ACedente.CodigoCedente;
  DigitoCodigoCedente = ACedente.DigitoCodigoCedente;
  LinhaDigitavelRecibPagador = ACedente.LinhaDigitavelRecibPagador;
  Cedente7posicoes = ACedente.Cedente7posicoes;
}

namespace {

// Titles come from blocks of a large page each, handed out in order by the thread that creates
// them and given back whole when their last title goes: a return file creates a title a line,
// and its titles then lie together in few pages instead of scattered over what the last file's
// titles left. A slot freed is not handed out again; a block lives while any of its titles does.
// A block given back is kept for the next titles while the kept ones stay within kGuardados, so
// reading the next file touches no new memory (on a virtual machine the first touch of a page
// is a trap); the others go back to the system, and the kept ones when the library unloads.
// (Letting the system take a kept block's pages back under pressure made every later read
// half as slow again: the blocks are kept as they are.)
constexpr size_t kBloco = bankslip::kPaginaGrande;
constexpr size_t kGuardados = size_t(128) << 20;
constexpr size_t kCabecalho = 64;
constexpr size_t kVaga =
    (sizeof(TfvlTitulo) + alignof(TfvlTitulo) - 1) / alignof(TfvlTitulo) * alignof(TfvlTitulo);
constexpr size_t kPorBloco = (kBloco - kCabecalho) / kVaga;

struct BlocoTitulos {
  // Titles not yet freed, and one while the block still hands out slots. While it does, every
  // slot not yet handed out counts as well: a title made costs no atomic operation, and the
  // slots left over are taken off at once when the block is done with.
  std::atomic<size_t> vivos{kPorBloco + 1};
};
static_assert(sizeof(BlocoTitulos) <= kCabecalho);

#if defined(__SANITIZE_ADDRESS__)
#define NV_BLOCOS_DO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NV_BLOCOS_DO_HEAP 1
#endif
#endif

void LiberarBloco(void* bloco) {
#ifdef NV_BLOCOS_DO_HEAP
  ASAN_UNPOISON_MEMORY_REGION(bloco, kBloco);
  ::operator delete(bloco, std::align_val_t(kBloco));
#else
  bankslip::LiberarMemoriaGrande(bloco, kBloco);
#endif
}

// The kept blocks, the last given back first (the warmest); freed when the library unloads, so
// a host that loads it again does not lose them.
struct Guardados {
  ~Guardados() {
    while (quantos > 0)
      LiberarBloco(blocos[--quantos]);
  }
  std::mutex mutex;
  void* blocos[kGuardados / kBloco] = {};
  size_t quantos = 0;
} g_guardados;

void* NovoBloco() {
  {
    std::lock_guard lock(g_guardados.mutex);
    if (g_guardados.quantos > 0) return g_guardados.blocos[--g_guardados.quantos];
  }
#ifdef NV_BLOCOS_DO_HEAP
  // From the heap, so the leak checker sees a block that a title left behind.
  return ::operator new(kBloco, std::align_val_t(kBloco));
#else
  void* p = bankslip::NovaMemoriaGrande(kBloco);
  if (!p) throw std::bad_alloc();
  return p;
#endif
}

void Devolver(BlocoTitulos* bloco) {
  bloco->~BlocoTitulos();
  ASAN_POISON_MEMORY_REGION(bloco, kBloco);
  {
    std::lock_guard lock(g_guardados.mutex);
    if (g_guardados.quantos < std::size(g_guardados.blocos)) {
      g_guardados.blocos[g_guardados.quantos++] = bloco;
      return;
    }
  }
  LiberarBloco(bloco);
}

void Soltar(BlocoTitulos* bloco, size_t quantos = 1) {
  if (bloco->vivos.fetch_sub(quantos, std::memory_order_acq_rel) == quantos) Devolver(bloco);
}

char* Vagas(BlocoTitulos* bloco) {
  return reinterpret_cast<char*>(bloco) + kCabecalho;
}

// A title's block is the large page it lies in.
BlocoTitulos* BlocoDe(void* titulo) {
  return reinterpret_cast<BlocoTitulos*>(reinterpret_cast<uintptr_t>(titulo) &
                                         ~uintptr_t(kBloco - 1));
}

// The block the thread hands slots out of.
struct BlocoCorrente {
  ~BlocoCorrente() { Largar(); }
  // The slots not handed out and the thread's own count.
  void Largar() {
    if (bloco) Soltar(bloco, kPorBloco - usadas + 1);
  }
  BlocoTitulos* bloco = nullptr;
  size_t usadas = 0;
};

thread_local BlocoCorrente t_corrente;

}  // namespace

void* TfvlTitulo::operator new(size_t size) {
  if (size != sizeof(TfvlTitulo)) return ::operator new(size);  // a derived class
  BlocoCorrente& c = t_corrente;
  if (!c.bloco || c.usadas == kPorBloco) {
    void* memoria = NovoBloco();
    c.Largar();
    ASAN_POISON_MEMORY_REGION(memoria, kBloco);
    ASAN_UNPOISON_MEMORY_REGION(memoria, sizeof(BlocoTitulos));
    c.bloco = new (memoria) BlocoTitulos;
    c.usadas = 0;
  }
  char* vaga = Vagas(c.bloco) + c.usadas++ * kVaga;
  ASAN_UNPOISON_MEMORY_REGION(vaga, kVaga);
  return vaga;
}

void TfvlTitulo::operator delete(void* p, size_t size) noexcept {
  if (!p) return;
  if (size != sizeof(TfvlTitulo)) {
    ::operator delete(p);  // unsized: not every compiler declares the sized one by default
    return;
  }
  ASAN_POISON_MEMORY_REGION(p, kVaga);
  Soltar(BlocoDe(p));
}

TfvlTitulo::TfvlTitulo(TComponent* AOwner)
    : TComponent(AOwner),
      LocalPagamento(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")) {}

TfvlTitulo::~TfvlTitulo() = default;

void TfvlTitulo::Assign(const TfvlTitulo& ATitulo) {
  OcorrenciaOriginal = ATitulo.OcorrenciaOriginal;
  TipoOcorrencia = ATitulo.TipoOcorrencia;
  MotivoRejeicaoComando = ATitulo.MotivoRejeicaoComando;
  Cedente.Assign(ATitulo.Cedente);
  Sacado.Assign(ATitulo.Sacado);
  if (SacadoAvalista.Criada() || ATitulo.SacadoAvalista.Criada())
    SacadoAvalista->Assign(*ATitulo.SacadoAvalista);
  LocalPagamento = ATitulo.LocalPagamento;
  SeuNumero = ATitulo.SeuNumero;
  NossoNumero = ATitulo.NossoNumero;
  NumeroDocumento = ATitulo.NumeroDocumento;
  Carteira = ATitulo.Carteira;
  AceiteDocumento = ATitulo.AceiteDocumento;
  ImprimeComprovanteEntrega = ATitulo.ImprimeComprovanteEntrega;
  ImprimeFichaRegistro = ATitulo.ImprimeFichaRegistro;
  EspecieDocumento = ATitulo.EspecieDocumento;
  DataProcessamento = ATitulo.DataProcessamento;
  DataDocumento = ATitulo.DataDocumento;
  DataVencimento = ATitulo.DataVencimento;
  DataOcorrencia = ATitulo.DataOcorrencia;
  DataCredito = ATitulo.DataCredito;
  DataAbatimento = ATitulo.DataAbatimento;
  DataDesconto = ATitulo.DataDesconto;
  DataMoraJuros = ATitulo.DataMoraJuros;
  DataProtesto = ATitulo.DataProtesto;
  DataBaixa = ATitulo.DataBaixa;
  ValorDocumento = ATitulo.ValorDocumento;
  ValorDespesaCobranca = ATitulo.ValorDespesaCobranca;
  ValorAbatimento = ATitulo.ValorAbatimento;
  ValorDesconto = ATitulo.ValorDesconto;
  ValorMoraJuros = ATitulo.ValorMoraJuros;
  ValorIOF = ATitulo.ValorIOF;
  ValorOutrasDespesas = ATitulo.ValorOutrasDespesas;
  ValorOutrosCreditos = ATitulo.ValorOutrosCreditos;
  Instrucoes = ATitulo.Instrucoes;
  EmissaoBoleto = ATitulo.EmissaoBoleto;
  DescontoAbatimento = ATitulo.DescontoAbatimento;
  ValorCobrado = ATitulo.ValorCobrado;
  Parcela = ATitulo.Parcela;
  TipoIdentificadorBoleto = ATitulo.TipoIdentificadorBoleto;
  CobrancaRegistrada = ATitulo.CobrancaRegistrada;
  GeraObsevacaoPadraoVariaveis = ATitulo.GeraObsevacaoPadraoVariaveis;
}

QString TfvlTitulo::CalcularDigitoNossoNumero() const {
  bankslip::BankCall call;
  call.ATitulo = const_cast<TfvlTitulo*>(this);
  bankslip::DispatchBank(
      bankslip::CodigoBancoTitulo(*this), QStringLiteral("CalcularDigitoNossoNumero"), call,
      QStringLiteral("Os boletos para o banco %1 não estão disponíveis"),
      QStringLiteral("O cálculo do dígito do nosso número para o banco %1 não está disponível"));
  return call.Texto;
}

std::unique_ptr<TfvlCobCodBar> TfvlTitulo::CodigoBarra() {
  const QString fitted = bankslip::CodigoBancoAjustado(Cedente.ContaBancaria->Banco.Codigo());
  const QString banco = bankslip::CodigoBancoEfetivo(fitted);
  const QString fator =
      AjustarTexto(ObterFatorVencimento(DataVencimento), 4, false, QLatin1Char('0'));
  const QString valor = ValorCodigoBarra(ValorDocumento);

  bankslip::BankCall call;
  call.ATitulo = this;
  bankslip::DispatchBank(
      banco, QStringLiteral("GetCampoLivreCodigoBarra"), call,
      QStringLiteral("Os boletos para o banco %1 não estão disponíveis"),
      QStringLiteral("A geração de código de barras para títulos do banco %1 não está disponível"));
  const QString& campoLivre = call.Texto;

  const QString codigo = banco + QLatin1Char('9') + fator + valor + campoLivre;
  if (bankslip::GuardaChaveASBACE(fitted))
    ChaveASBACE = campoLivre;
  else
    ChaveASBACE.clear();

  QString digito = CalcularModulo11(codigo, 9, false);
  if (digito == QLatin1String("0")) digito = QStringLiteral("1");
  return std::make_unique<TfvlCobCodBar>(codigo.left(4) + digito + codigo.mid(4));
}

void TfvlTitulo::Visualizar() {
  RequireSlipOutput().Visualizar(*this);
}

void TfvlTitulo::Imprimir() {
  RequireSlipOutput().Imprimir(*this);
}

QString TfvlTitulo::GerarPDF(const QString& Operacao, const QString& OrigemGeracao,
                             TStringList& MensagemInstrucao) {
  return RequireSlipOutput().GerarPDF(*this, Operacao, OrigemGeracao, MensagemInstrucao);
}

QImage TfvlTitulo::ImagemBoleto() {
  return RequireSlipOutput().ImagemBoleto(*this);
}

QImage TfvlTitulo::ImagemFichaCompensacao() {
  return RequireSlipOutput().ImagemFichaCompensacao(*this);
}

QString TfvlTitulo::ModuloHsbc(const QString& Valor1, const QString& Valor2,
                               const QString& Valor3) const {
  return FloatToStr(StrToFloat(Valor1) + StrToFloat(Valor2) + StrToFloat(Valor3));
}

int TfvlTituloList::Add(const TfvlTitulo& ATitulo) {
  auto copy = std::make_unique<TfvlTitulo>();
  copy->Assign(ATitulo);
  m_items.push_back(std::move(copy));
  return Count() - 1;
}

void TfvlTituloList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TfvlTituloList::Insert(int Index, std::unique_ptr<TfvlTitulo> ATitulo) {
  CheckIndex(Index, Count() + 1);
  RequireTitulo(ATitulo.get());
  if (TComponent* owner = ATitulo->Owner()) owner->RemoveComponent(ATitulo.get());
  m_items.insert(m_items.begin() + Index, std::move(ATitulo));
}

void TfvlTituloList::RequireTitulo(const TfvlTitulo* ATitulo) {
  if (!ATitulo) throw Exception(QStringLiteral("A lista de títulos não aceita um título nulo"));
}

TfvlTitulo& TfvlTituloList::Items(int Index) const {
  CheckIndex(Index, Count());
  return *m_items[size_t(Index)];
}

void TfvlTituloList::SetItems(int Index, std::unique_ptr<TfvlTitulo> ATitulo) {
  CheckIndex(Index, Count());
  RequireTitulo(ATitulo.get());
  auto& slot = m_items[size_t(Index)];
  if (slot.get() == ATitulo.get()) {
    (void)ATitulo.release();  // already ours: keep one owner
    return;
  }
  if (TComponent* owner = ATitulo->Owner()) owner->RemoveComponent(ATitulo.get());
  slot = std::move(ATitulo);
}

int TfvlTituloList::IndexOf(const TfvlTitulo* ATitulo) const {
  for (int i = 0; i < Count(); ++i) {
    if (m_items[size_t(i)].get() == ATitulo) return i;
  }
  return -1;
}

int TfvlTituloList::Remove(const TfvlTitulo* ATitulo) {
  const int index = IndexOf(ATitulo);
  if (index >= 0) m_items.erase(m_items.begin() + index);
  return index;
}

void TfvlTituloList::Delete(int Index) {
  CheckIndex(Index, Count());
  m_items.erase(m_items.begin() + Index);
}
