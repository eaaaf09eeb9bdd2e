#pragma once

// Fields of the fixed-width CNAB records: building a record position by position, and reading
// amounts, dates and codes back from a return line.

#include "bankslip/AjustarTexto.h"
#include "bankslip/LinhasRetorno.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Palavras.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"
#include "rtl/TextBlocks.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

class TfvlCobranca;

namespace bankslip::cnab {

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
// A remittance needs at least one title, a return at least one line.
void ExigirTitulos(const TfvlTituloList& titulos);
void ExigirRetorno(const LinhasRetorno& retorno);
// A return whose header names another bank.
[[noreturn]] void OutroBanco(const QString& codigo, const QString& nome);

// The texts that the lines of one file repeat at the same place (the beneficiary's document,
// agency and account, the portfolio): a field with the same bytes as the last one read at its
// place is that same text, so reading it makes no new string and the titles hold one copy of
// it. The bytes are the file's, which outlive the reading.
class TrechosRepetidos {
 public:
  // The text last read at `posicao` when `fatia` has its bytes, otherwise null; `guardar`
  // then says whether the new text is to be kept (Guardar) for the next lines.
  const QString* Igual(int posicao, QByteArrayView fatia, bool& guardar) {
    guardar = false;
    if (size_t(posicao) > m_ultimos.size()) [[unlikely]]
      m_ultimos.resize(size_t(posicao));
    Ultimo& ultimo = m_ultimos[size_t(posicao - 1)];
    // A place that differs line after line (the nosso número) holds a text of each title: it
    // is compared again only now and then.
    if (ultimo.diferentes >= kDiferentes && ++ultimo.diferentes % kDiferentes != 0) return nullptr;
    if (palavras::MesmosBytes(ultimo.bytes, fatia)) {
      ultimo.diferentes = 0;
      return &ultimo.texto;
    }
    guardar = true;
    return nullptr;
  }
  void Guardar(int posicao, QByteArrayView fatia, const QString& texto);
  // The file's new texts, in blocks that the texts of many lines share (one allocation for
  // them all, freed with the last of them).
  rtl::TextBlocks& Textos() { return m_textos; }

 private:
  struct Ultimo {
    QString texto;
    QByteArrayView bytes;
    unsigned diferentes = 0;  // lines in a row on which the place held another text
  };
  static constexpr unsigned kDiferentes = 16;
  std::vector<Ultimo> m_ultimos;  // by position
  rtl::TextBlocks m_textos{2048};
};

// One line of a return (`indice` from 0), its fields read by position from 1 as the layouts
// give them, straight from the line's bytes; only the fields that become texts are widened. A
// field that does not convert raises EConvertError naming the line, the field, its positions
// and what it holds.
class LinhaRetorno {
 public:
  LinhaRetorno(BytesDaLinha linha, int indice, TrechosRepetidos* repetidos = nullptr)
      : m_bytes(linha.bytes), m_texto(linha.texto), m_indice(indice), m_repetidos(repetidos) {
    // Texts taken from the line as text are not the bytes' own: they are not kept.
    if (m_texto) m_repetidos = nullptr;
  }
  LinhaRetorno(const LinhasRetorno& retorno, int indice, TrechosRepetidos* repetidos = nullptr)
      : LinhaRetorno(retorno.Bytes(indice), indice, repetidos) {}

  int Indice() const { return m_indice; }
  // The line's length in characters, and its bytes (a character a byte).
  qsizetype Tamanho() const { return m_bytes.size(); }
  QByteArrayView Bytes() const { return m_bytes; }
  // The characters at posicao..posicao+n-1 as a text of their own (QString::mid of the line).
  QString Trecho(int posicao, int n) const {
    QString proprio;
    const QString& trecho = Trecho(posicao, n, proprio);
    return &trecho == &proprio ? std::move(proprio) : trecho;
  }
  // The same field without a copy where it repeats the last line's text: that text itself
  // (valid until the next field is read), or else the new text, kept in `proprio`.
  // `doArquivo`: a field that every line of the file repeats (the beneficiary's), whose new
  // text is made permanent (Permanente.h).
  const QString& Trecho(int posicao, int n, QString& proprio, bool doArquivo = false) const {
    const QByteArrayView fatia = Fatia(posicao, n);
    // An empty field stays as the line gives it (null past its end).
    if (!m_repetidos || fatia.isEmpty() || posicao < 1) return proprio = Texto(posicao, n);
    bool guardar = false;
    if (const QString* igual = m_repetidos->Igual(posicao, fatia, guardar)) return *igual;
    return proprio = TrechoNovo(posicao, n, guardar, doArquivo);
  }
  // A field of the line for Trechos; `aparado` without the blanks at both ends (as Trim).
  struct Destino {
    QString* texto;
    int posicao;
    int n;
    bool aparado = false;
    bool doArquivo = false;  // as Trecho's (not with aparado)
  };
  // Several fields at once, as Trecho reads each: those that repeat the last line's take its
  // text, the others are parts of one new text, a single allocation for all of them.
  void Trechos(std::initializer_list<Destino> destinos) const;
  // The same field as bytes, for codes compared with ASCII.
  QByteArrayView Fatia(int posicao, int n) const {
    // As mid cuts a text: null from past the end, cut at the end (and at the start).
    qsizetype de = posicao - 1, tamanho = n;
    const qsizetype total = m_bytes.size();
    if (de > total) return {};
    if (de < 0) {
      if (tamanho + de <= 0) return {};
      tamanho += de;
      de = 0;
    }
    return m_bytes.sliced(de, std::min(tamanho, total - de));
  }
  // Cents to an amount; blank reads as 0.
  Currency Valor(int posicao, int n, const char* campo) const {
    return Centavos<false>(posicao, n, campo);
  }
  // The amount of the title itself: blank is refused, read as 0 it would post a payment of
  // nothing.
  Currency ValorExigido(int posicao, int n, const char* campo) const {
    return Centavos<true>(posicao, n, campo);
  }
  // ddmmyy (a year above 69 is 19yy, otherwise 20yy) and ddmmyyyy; all zeros or blank is 0.
  TDateTime DDMMAA(int posicao, const char* campo) const;
  TDateTime DDMMAAAA(int posicao, const char* campo) const;
  // Trimmed digits as an integer.
  int Inteiro(int posicao, int n, const char* campo) const;
  // Digits when the field holds any; a blank field gives -1.
  int InteiroOuBranco(int posicao, int n, const char* campo) const;
  // The line must have the length of its layout before fields are read from it.
  void ExigirTamanho(int tamanho) const;

 private:
  template <bool anoCompleto>
  TDateTime Data(int posicao, const char* campo) const;
  [[noreturn]] void Invalido(int posicao, int n, const char* campo, const char* oQue) const;
  [[noreturn]] void Branco(int posicao, int n, const char* campo) const;
  template <bool exigido>
  Currency Centavos(int posicao, int n, const char* campo) const;
  Currency ValorAparado(int posicao, int n, const char* campo, bool exigido) const;
  // Trecho without the look-up of repeated texts; TrechoNovo then keeps it when `guardar`.
  QString Texto(int posicao, int n) const;
  QString TrechoNovo(int posicao, int n, bool guardar, bool permanente = false) const;

  QByteArrayView m_bytes;
  const QString* m_texto;
  int m_indice;
  TrechosRepetidos* m_repetidos;
};

// The records a return must hold whole. The last line that is not blank is the trailer
// (`tipo` at `posicao`; for CNAB 240 the batch trailer, "5" at 8, stands before it): a file cut
// short would lose its last titles. The record counts the bank writes (the sequence at 395-400
// of every CNAB 400 record, the counts of the CNAB 240 trailers) must agree with the lines
// read, where the bank filled them in.
struct Trailers {
  int posicao;
  QChar tipo;
  bool lote;
};
// The index of the trailer.
int ExigirTrailer(const LinhasRetorno& retorno, const Trailers& trailers);
// CNAB 400: each record's sequence, where it is not blank, is its line number.
void ExigirSequencia400(const LinhaRetorno& linha);
// CNAB 240: the batch trailer's record count (header to trailer of the batch) and the file
// trailer's batch and record counts.
void ExigirContagens240(const LinhasRetorno& retorno, int trailer);
// CNAB 240: a segment of the batch (240 characters long) is of bank `codigo` (1-3), and its
// number in the batch (9-13), where it is not blank, is its line's place after the batch
// header. The usual segment, right, in a few word operations: the bank's three bytes, and the
// number's five digits after three zeros as one word of eight digits.
void SegmentoRecusado(const LinhaRetorno& linha, QLatin1StringView codigo);
inline void ExigirSegmento240(const LinhaRetorno& linha, QLatin1StringView codigo) {
  const char* p = linha.Bytes().data();
  uint32_t banco = 0, esperado = 0;
  std::memcpy(&banco, p, 3);
  std::memcpy(&esperado, codigo.data(), 3);
  const uint64_t numero = (palavras::Oito(p + 8) << 24) | 0x30'3030u;
  if (banco != esperado || !palavras::OitoDigitos(numero) ||
      palavras::NumeroDeOito(numero) != uint64_t(linha.Indice() - 1)) [[unlikely]]
    SegmentoRecusado(linha, codigo);
}

// What the details of one file repeat (the beneficiary, its account, the portfolio), kept once
// for all its titles instead of a copy each: texts of `t` equal to those of `anterior` take
// them, and an account equal to its account becomes the same account.
void CompartilharCedente(TfvlTitulo& t, const TfvlTitulo& anterior);
// A new title of a return holds the previous title's account until a field of its own differs:
// a field of the account is written through here, which makes it the title's own only then.
const QString& EscreverConta(TfvlCedente& c, QString TfvlContaBancaria::*campo,
                             const QString& valor);
void EscreverBanco(TfvlCedente& c, const QString& codigo);

// The batch of a bank call; a call without one is reported, never dereferenced.
TfvlCobranca& Lote(TfvlCobranca* ACobranca);

}  // namespace bankslip::cnab
