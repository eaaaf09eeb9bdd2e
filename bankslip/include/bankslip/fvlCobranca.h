#pragma once

#include "bankslip/fvlCobrancaTypes.h"
#include "rtl/Component.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QImage>
#include <QString>

#include <memory>
#include <typeinfo>
#include <vector>

class TfvlCobCodBar;

// Short 8-bit texts of the class library: a longer value is cut to N characters.
template <int N>
class TShortText {
 public:
  TShortText() = default;
  TShortText(const QString& value) : m_value(value.left(N)) {}
  TShortText(const char* value) : TShortText(QString::fromUtf8(value)) {}
  TShortText& operator=(const QString& value) {
    m_value = value.left(N);
    return *this;
  }
  operator const QString&() const { return m_value; }
  const QString& Value() const { return m_value; }
  bool operator==(const TShortText&) const = default;

 private:
  QString m_value;
};

using TEstado = TShortText<2>;

// A postcode as its eight digits. Given as it is usually written, with its mask ("88010-000",
// "88.010-000"), it keeps its digits; any other longer value is cut as a short text is.
class TCEP : public TShortText<8> {
 public:
  TCEP() = default;
  TCEP(const QString& value) : TShortText<8>(SemMascara(value)) {}
  TCEP(const char* value) : TCEP(QString::fromUtf8(value)) {}
  TCEP& operator=(const QString& value) {
    TShortText<8>::operator=(SemMascara(value));
    return *this;
  }
  bool operator==(const TCEP&) const = default;

 private:
  static QString SemMascara(const QString& value);
};

// An address.
class TfvlEndereco {
 public:
  TfvlEndereco() = default;
  Q_DISABLE_COPY_MOVE(TfvlEndereco)

  void Assign(const TfvlEndereco& AEndereco);

  QString Rua;
  QString Numero;
  QString Complemento;
  QString Bairro;
  QString Cidade;
  TEstado Estado;
  TCEP CEP;  // eight digits, no separator
  QString EMail;
};

// The bank of an account. The name comes from the bank class of the code.
class TfvlBanco {
 public:
  TfvlBanco() = default;
  TfvlBanco& operator=(const TfvlBanco&) = delete;

  void Assign(const TfvlBanco& ABanco);
  bool operator==(const TfvlBanco&) const = default;

  const QString& Codigo() const { return m_codigo; }
  // Fitted to three digits ("1" is "001"); "000" leaves the code empty.
  void SetCodigo(const QString& Value);
  QString Digito() const;
  QString Nome() const;

 private:
  friend class TfvlContaBancaria;
  TfvlBanco(const TfvlBanco&) = default;

  QString m_codigo;
};

class TfvlContaBancaria {
 public:
  TfvlContaBancaria() = default;
  TfvlContaBancaria& operator=(const TfvlContaBancaria&) = delete;

  // Leaves the correspondent fields, CIP, BoletoResponsabilidade, ImprimirDigitoBoleto and
  // NossoNumeroRegraPadrao of this account as they are.
  void Assign(const TfvlContaBancaria& AContaBancaria);
  bool operator==(const TfvlContaBancaria&) const = default;

  TfvlBanco Banco;
  QString CodigoAgencia;
  QString DigitoAgencia;
  QString PostoAgencia;
  QString NumeroConta;
  QString DigitoConta;
  QString BancoCorrespondente;
  QString CodigoAgenciaCorrespondente;
  QString DigitoAgenciaCorrespondente;
  QString NumeroContaCorrespondente;
  QString DigitoContaCorrespondente;
  QString CIP;
  QString NomeCliente;
  QString TipoConta;
  QString UsoBanco;
  QString TipoContrato;
  QString NumeroContrato;
  QString DigitoContrato;
  int ImprimirDigitoBoleto = 0;  // 1: the nosso número is shown with "-" and its digit
  int NossoNumeroRegraPadrao = 0;
  QString BoletoResponsabilidade;

 private:
  template <class T>
  friend class TParteComum;
  TfvlContaBancaria(const TfvlContaBancaria&) = default;  // a shared part made one's own
};

// A part that the titles of one file may hold in common (a return's beneficiary account, the
// same on every line), kept out of line. Read through a const holder it may be shared; reached
// for writing it is the holder's own, copied first when shared, created at the first write
// (read before that, it is an empty one).
template <class T>
class TParteComum {
 public:
  T& operator*() {
    if (!m_parte)
      m_parte = std::make_shared<T>();
    else if (m_parte.use_count() > 1)
      m_parte = std::shared_ptr<T>(new T(*m_parte));
    return *m_parte;
  }
  const T& operator*() const { return m_parte ? *m_parte : Vazia(); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }
  bool Criada() const { return m_parte != nullptr; }
  // Holds the part of `outra` from now on.
  void Compartilhar(const TParteComum& outra) { m_parte = outra.m_parte; }
  bool CompartilhadaCom(const TParteComum& outra) const { return m_parte == outra.m_parte; }

 private:
  static const T& Vazia() {
    static const T vazia;
    return vazia;
  }
  std::shared_ptr<T> m_parte;
};

// An owned part that few titles use, kept out of line and created at its first write; read
// before that, it is an empty one. A return file's titles stay small this way.
template <class T>
class TParteRara {
 public:
  T& operator*() {
    if (!m_parte) m_parte = std::make_unique<T>();
    return *m_parte;
  }
  const T& operator*() const { return m_parte ? *m_parte : Vazia(); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }
  bool Criada() const { return m_parte != nullptr; }

 private:
  static const T& Vazia() {
    static const T vazia;
    return vazia;
  }
  std::unique_ptr<T> m_parte;
};

// A person or company.
class TfvlPessoa {
 public:
  TfvlPessoa() = default;
  Q_DISABLE_COPY_MOVE(TfvlPessoa)

  void Assign(const TfvlPessoa& APessoa);

  TTipoInscricao TipoInscricao = TTipoInscricao::tiPessoaFisica;
  QString NumeroCPFCGC;
  QString Nome;
  QString EnderecoCedente;
  QString RazaoSocial;
  TParteRara<TfvlEndereco> Endereco;  // a return's titles have none
  TParteComum<TfvlContaBancaria> ContaBancaria;
};

// The beneficiary (issuer) of slips.
class TfvlCedente : public TfvlPessoa {
 public:
  TfvlCedente() = default;
  Q_DISABLE_COPY_MOVE(TfvlCedente)

  using TfvlPessoa::Assign;
  // Leaves IdentificacaoEmpresa and CodigoEmpresaBanco of this beneficiary as they are.
  void Assign(const TfvlCedente& ACedente);

  QString CodigoConvenio;
  QString IdentificacaoEmpresa;
  QString CodigoEmpresaBanco;
  QString CodigoCedente;
  QString DigitoCodigoCedente;
  QString LinhaDigitavelRecibPagador;
  bool Cedente7posicoes = false;  // bank 104: the issuer code has seven positions
};

// One bank slip. An owner given at creation frees it, as the class library's components do.
class TfvlTitulo : public TComponent {
 public:
  explicit TfvlTitulo(TComponent* AOwner = nullptr);
  ~TfvlTitulo() override;

  // Titles are made in blocks of their own (a return file makes one a line).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;

  // Copies the slip's data; DataJuliana, ChaveASBACE, owner and Name stay.
  void Assign(const TfvlTitulo& ATitulo);

  // A new bar code on every call, owned by the caller; rewrites ChaveASBACE.
  std::unique_ptr<TfvlCobCodBar> CodigoBarra();
  QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
  QString CalcularDigitoNossoNumero() const;

  // Slip output; reached through the print forms, which install themselves at load.
  void Visualizar();
  void Imprimir();
  QString GerarPDF(const QString& Operacao, const QString& OrigemGeracao,
                   TStringList& MensagemInstrucao);
  QImage ImagemBoleto();
  QImage ImagemFichaCompensacao();
  // The three texts read as numbers with the process's settings, added, written back.
  QString ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const;

  TTipoOcorrencia TipoOcorrencia = TTipoOcorrencia::toRemessaRegistrar;
  QString OcorrenciaOriginal;
  QString MotivoRejeicaoComando;
  QString LocalPagamento;
  TfvlCedente Cedente;
  TfvlPessoa Sacado;
  TParteRara<TfvlPessoa> SacadoAvalista;
  QString SeuNumero;
  QString NossoNumero;
  QString NumeroDocumento;
  QString Carteira;
  TAceiteDocumento AceiteDocumento = TAceiteDocumento::adNao;
  TImprimeComprovanteEntrega ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aNao;
  TImprimeFichaRegistro ImprimeFichaRegistro = TImprimeFichaRegistro::tNao;
  TEspecieDocumento EspecieDocumento = TEspecieDocumento::edRecibo;
  TDateTime DataProcessamento;
  TDateTime DataDocumento;
  TDateTime DataVencimento;
  TDateTime DataOcorrencia;
  TDateTime DataCredito;
  TDateTime DataAbatimento;
  TDateTime DataDesconto;
  TDateTime DataMoraJuros;
  TDateTime DataProtesto;
  TDateTime DataBaixa;
  Currency ValorDocumento;
  Currency ValorDespesaCobranca;
  Currency ValorAbatimento;
  Currency ValorDesconto;
  Currency ValorMoraJuros;
  Currency ValorIOF;
  Currency ValorOutrasDespesas;
  Currency ValorOutrosCreditos;
  TStringList Instrucoes;
  TEmissaoBoleto EmissaoBoleto = TEmissaoBoleto::ebClienteEmite;
  Currency DescontoAbatimento;
  Currency ValorCobrado;
  QString Parcela;
  int TipoIdentificadorBoleto = 4;
  int CobrancaRegistrada = 1;  // 0 marks an unregistered slip
  QString DataJuliana;
  QString ChaveASBACE;                   // written by CodigoBarra for bank 021
  int GeraObsevacaoPadraoVariaveis = 0;  // 1 adds the standard instruction lines
};

// The titles of a batch; the list owns and frees its entries.
class TfvlTituloList {
 public:
  TfvlTituloList() = default;
  Q_DISABLE_COPY_MOVE(TfvlTituloList)

  // Appends a copy of ATitulo (TfvlTitulo::Assign); the caller keeps its own title.
  int Add(const TfvlTitulo& ATitulo);
  // Stores ATitulo itself; the list owns it from then on (any owner component is dropped).
  void Insert(int Index, std::unique_ptr<TfvlTitulo> ATitulo);

  // Out of range raises "List index out of bounds (%d)".
  TfvlTitulo& Items(int Index) const;
  TfvlTitulo& operator[](int Index) const { return Items(Index); }
  // Frees the title that was there unless it is the same object.
  void SetItems(int Index, std::unique_ptr<TfvlTitulo> ATitulo);

  int IndexOf(const TfvlTitulo* ATitulo) const;
  // Frees the entry that is this very object; its former index, -1 when absent.
  int Remove(const TfvlTitulo* ATitulo);
  void Delete(int Index);
  // The first index from AStartAt on whose entry is of class T (AExact) or derives from it.
  template <class T>
  int FindInstanceOf(bool AExact = true, int AStartAt = 0) const;

  int Count() const { return int(m_items.size()); }
  void Clear() { m_items.clear(); }
  void Reserve(int Capacity) { m_items.reserve(size_t(Capacity)); }

 private:
  void CheckIndex(int Index, int Limit) const;
  static void RequireTitulo(const TfvlTitulo* ATitulo);

  std::vector<std::unique_ptr<TfvlTitulo>> m_items;
};

template <class T>
int TfvlTituloList::FindInstanceOf(bool AExact, int AStartAt) const {
  for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
    const TfvlTitulo& item = *m_items[size_t(i)];
    if (AExact ? typeid(item) == typeid(T) : dynamic_cast<const T*>(&item) != nullptr) return i;
  }
  return -1;
}
