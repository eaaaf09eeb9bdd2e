#pragma once

// A record of a fixed-width CNAB remittance, built position by position, and what the layouts'
// writers share.

#include "bankslip/AjustarTexto.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

class TfvlCobranca;

namespace bankslip::cnab {

// A field's name as the messages of the bank files give it.
QString Nome(const char* campo);

// `o campo <campo> "<v>" não cabe em <n> dígitos`: what the remittance says of a number too
// long for its field, and the slip of the same number.
QString NaoCabe(const char* campo, const QString& v, int n);

// One record, written as bytes in the file's code page (Latin-1) at the end of a remittance's
// buffer, or of its own. Each field names the position it starts at, so a slip in the layout
// shows up as an error at the first field out of place instead of a shifted file. Every field is
// written in place, without a string each.
//
// A remittance is what the bank registers: texts (names, addresses) are fitted to their width,
// but a number, a code, an amount or a date that the field cannot hold as it is raises, naming
// the title, the field and the value, and so does a required field left empty.
class Registro {
 public:
  // Whether an empty value is written as the layout's zeros or blanks, or refused.
  enum class Vazio { Aceito, Recusado };

  explicit Registro(int tamanho) : Registro(tamanho, m_proprios, nullptr, nullptr, 0) {}
  // `titulo` (the `indice`-th of the batch, from 0) is the one the fields come from.
  Registro(int tamanho, SaidaRemessa& saida, const TfvlTitulo* titulo = nullptr, int indice = 0)
      : Registro(tamanho, saida.Bytes(), &saida, titulo, indice) {}
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;
  // A record left unfinished keeps what its fields wrote, no more.
  ~Registro();

  Registro& Campo(int posicao, QLatin1StringView valor);
  Registro& Campo(int posicao, const QString& valor);
  Registro& Repetir(int posicao, int quantidade, char caracter);
  // Texts fitted to n (AjustarTexto): E left-aligned with blanks, BD right-aligned with blanks,
  // Z right-aligned with zeros. A required text refuses one that is empty, or that the fitting
  // leaves blank (only characters the file cannot hold).
  Registro& E(int posicao, const QString& v, int n, const char* campo = nullptr,
              Vazio vazio = Vazio::Aceito);
  Registro& BD(int posicao, const QString& v, int n) { return Texto(posicao, v, n, false, ' '); }
  Registro& Z(int posicao, const QString& v, int n) { return Texto(posicao, v, n, false, '0'); }
  // Digits right-aligned in n, zeros on the left; leading zeros beyond n are dropped, any other
  // digit that does not fit raises, and so does any character but a digit.
  Registro& N(int posicao, const QString& v, int n, const char* campo,
              Vazio vazio = Vazio::Aceito) {
    return Algarismos(posicao, v, n, campo, vazio, false);
  }
  // A CPF or CNPJ as N, given bare or with its mask's dots, dashes and slashes
  // ("123.456.789-01", "12.345.678/0001-90").
  Registro& Inscricao(int posicao, const QString& v, int n, const char* campo) {
    return Algarismos(posicao, v, n, campo, Vazio::Aceito, true);
  }
  // A code written as AjustarTexto writes it (left-aligned with blanks, or right-aligned with
  // zeros), refused when it is longer than n.
  Registro& Codigo(int posicao, const QString& v, int n, const char* campo);
  Registro& CodigoZ(int posicao, const QString& v, int n, const char* campo);
  // The payer's postcode: its eight digits, or the five of an old one with "000" after them;
  // empty is eight zeros.
  Registro& CEP(int posicao, const QString& v, const char* campo);
  // An amount as whole cents, zero-filled to n digits; a negative amount, one with more digits
  // or with a fraction of a cent raises (and zero, when required).
  Registro& Centavos(int posicao, Currency valor, int n, const char* campo,
                     Vazio vazio = Vazio::Aceito);
  // Dates; an unset date (0) is written as zeros unless required. ddmmyy holds the years the
  // returns read back (1970 to 2069); another year raises.
  Registro& DDMMAA(int posicao, TDateTime data, const char* campo, Vazio vazio = Vazio::Aceito);
  Registro& DDMMAAAA(int posicao, TDateTime data, const char* campo, Vazio vazio = Vazio::Aceito);
  Registro& HHMMSS(int posicao, TDateTime data);
  // A count or a sequence number in n digits; one that does not fit raises.
  Registro& Numero(int posicao, int64_t valor, int n, const char* campo);
  // The batch's file number, zero-filled in `largura`; a negative one or one of more than n
  // digits (the smallest field that carries it) is refused: cut, the headers that carry it in
  // fields of different sizes would disagree.
  Registro& NumeroArquivo(int posicao, int numero, int n, int largura = 0);
  // Fields of the batch itself (its date, its number) in a record of a title: a refusal names
  // the batch, not the title.
  template <class Campos>
  Registro& DoLote(const Campos& campos) {
    const bool antes = m_doLote;
    m_doLote = true;
    campos(*this);
    m_doLote = antes;
    return *this;
  }
  // A block of fields that several records carry, written from `posicao` by `bloco`.
  template <class Bloco>
  Registro& Campos(int posicao, const Bloco& bloco) {
    bloco(*this, posicao);
    return *this;
  }
  // What the record holds at `posicao`, n characters already written.
  QLatin1StringView Escrito(int posicao, int n) const;
  // The finished record; raises unless it is exactly as long as the layout says.
  QString Texto() const;
  // The same check, then the record goes to its remittance.
  void Fechar();

 private:
  Registro(int tamanho, QByteArray& bytes, SaidaRemessa* saida, const TfvlTitulo* titulo,
           int indice)
      : m_tamanho(tamanho),
        m_bytes(bytes),
        m_inicio(bytes.size()),
        m_saida(saida),
        m_titulo(titulo),
        m_indice(indice) {
    // The record's room at once; each field then takes its part of it.
    m_bytes.resize(m_inicio + std::max(tamanho, 0));
    m_registro = m_bytes.data() + m_inicio;
  }
  // Where a field of n characters at `posicao` goes; a field out of place raises.
  char* Reservar(int posicao, int n) {
    if (m_escritos != posicao - 1) [[unlikely]]
      ForaDeLugar(posicao);
    const qsizetype de = m_escritos;
    m_escritos += n;
    if (m_inicio + m_escritos > m_bytes.size()) [[unlikely]]
      Crescer();
    return m_registro + de;
  }
  [[noreturn]] void ForaDeLugar(int posicao) const;
  void Crescer();
  Registro& Texto(int posicao, const QString& v, int n, bool aDireita, char caracter);
  Registro& Algarismos(int posicao, const QString& v, int n, const char* campo, Vazio vazio,
                       bool mascara);
  void ExigirTamanho() const;
  void ExigirPreenchido(bool vazio, const char* campo, Vazio regra) const;
  [[noreturn]] void Recusar(const QString& motivo) const;

  QByteArray m_proprios;
  int m_tamanho;
  QByteArray& m_bytes;
  qsizetype m_inicio;
  qsizetype m_escritos = 0;
  char* m_registro = nullptr;  // the record's first byte in m_bytes
  bool m_fechado = false;
  SaidaRemessa* m_saida;
  const TfvlTitulo* m_titulo;
  int m_indice;
  bool m_doLote = false;
};

// An amount charged in whole cents (a daily interest worked out as a rate), half a cent up;
// a negative one is left for the field to refuse.
inline Currency ArredondadoAoCentavo(Currency valor) {
  const int64_t raw = valor.Raw();
  if (raw < 0 || raw > INT64_MAX - 50) return valor;
  return Currency::FromCents((raw + 50) / 100);
}

// Whole days from `de` to `ate`, a fraction of a day dropped.
int Dias(TDateTime de, TDateTime ate);

// The payer's address block: street, number and complement (40), district (`bairro` long),
// postcode, city and state.
struct EnderecoDoSacado {
  void operator()(Registro& r, int p) const;
  const TfvlTitulo& t;
  int bairro;
};

// "01" natural person, "02" company, "03" other.
QLatin1StringView CodigoInscricao(TTipoInscricao tipo);
// The account's bank code fitted to three digits.
QString CodigoBanco(const TfvlTitulo& t);

// A line of a layout's code table.
template <class De, class Para>
struct Codigo {
  De de;
  Para para;
};

// What the table gives for `de`, or `senao` where it has no line for it.
template <class De, class Para, size_t N>
constexpr Para Traduzir(const Codigo<De, Para> (&tabela)[N], std::type_identity_t<De> de,
                        std::type_identity_t<Para> senao) {
  for (const auto& c : tabela)
    if (c.de == de) return c.para;
  return senao;
}

[[noreturn]] void OcorrenciaInvalida(const TfvlTitulo& t);
// A remittance needs at least one title.
void ExigirTitulos(const TfvlTituloList& titulos);

// The batch of a bank call; a call without one is reported, never dereferenced.
TfvlCobranca& Lote(TfvlCobranca* ACobranca);

}  // namespace bankslip::cnab
