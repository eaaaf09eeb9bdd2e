#pragma once

// Fields of the fixed-width CNAB records: building a record position by position, and reading
// amounts, dates and codes back from a return line.

#include "bankslip/SlipRoutines.h"
#include "bankslip/fvlCobranca.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QString>

#include <cstddef>
#include <type_traits>

class TfvlCobranca;

namespace bankslip::cnab {

// One record, written as bytes in the file's code page (Latin-1) at the end of a remittance's
// buffer, or of its own. Each field names the position it starts at, so a slip in the layout
// shows up as an error at the first field out of place instead of a shifted file. The fitted
// fields (Z, E, BD, EZ, N, Centavos, dates) are written in place, without a string each.
class Registro {
 public:
  explicit Registro(int tamanho) : Registro(tamanho, m_proprios, nullptr) {}
  Registro(int tamanho, SaidaRemessa& saida) : Registro(tamanho, saida.Bytes(), &saida) {}
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;

  Registro& Campo(int posicao, const QString& valor);
  Registro& Campo(int posicao, QLatin1StringView valor);
  Registro& Repetir(int posicao, int quantidade, char caracter);
  Registro& Z(int posicao, const QString& v, int n) { return Ajustado(posicao, v, n, false, '0'); }
  Registro& E(int posicao, const QString& v, int n) { return Ajustado(posicao, v, n, true, ' '); }
  Registro& BD(int posicao, const QString& v, int n) { return Ajustado(posicao, v, n, false, ' '); }
  Registro& EZ(int posicao, const QString& v, int n) { return Ajustado(posicao, v, n, true, '0'); }
  Registro& N(int posicao, const QString& v, int n, const char* campo);
  Registro& Centavos(int posicao, Currency valor, int n);
  Registro& DDMMAA(int posicao, TDateTime data);
  Registro& DDMMAAAA(int posicao, TDateTime data);
  Registro& Numero(int posicao, int64_t valor, int n);  // its last n digits, as Z of its text
  // A block of fields that several records carry, written from `posicao` by `bloco`.
  template <class Bloco>
  Registro& Campos(int posicao, const Bloco& bloco) {
    bloco(*this, posicao);
    return *this;
  }
  // The finished record; raises unless it is exactly as long as the layout says.
  QString Texto() const;
  // The same check, then the record goes to its remittance.
  void Fechar();

 private:
  Registro(int tamanho, QByteArray& bytes, SaidaRemessa* saida)
      : m_tamanho(tamanho), m_bytes(bytes), m_inicio(bytes.size()), m_saida(saida) {}
  void Posicao(int posicao) const;
  char* Reservar(int posicao, int n);
  Registro& Ajustado(int posicao, const QString& v, int n, bool aDireita, char caracter);
  void ExigirTamanho() const;

  QByteArray m_proprios;
  int m_tamanho;
  QByteArray& m_bytes;
  qsizetype m_inicio;
  SaidaRemessa* m_saida;
};

// Fitting texts, as every bank layout does (AjustarTexto).
inline QString Z(const QString& v, int n) {
  return AjustarTexto(v, n, false, QLatin1Char('0'));
}
inline QString E(const QString& v, int n) {  // left-aligned, blanks on the right
  return AjustarTexto(v, n, true, QLatin1Char(' '));
}
inline QString BD(const QString& v, int n) {  // right-aligned, blanks on the left
  return AjustarTexto(v, n, false, QLatin1Char(' '));
}
inline QString EZ(const QString& v, int n) {  // left-aligned, zeros on the right (postcodes)
  return AjustarTexto(v, n, true, QLatin1Char('0'));
}

// A numeric field fitted as Z does; a value with any other character than digits (blanks around
// aside) is refused naming `campo`: the bank would read another number.
QString N(const QString& valor, int n, const char* campo);
// The file's sequence number in n digits; a negative one or one longer than the field is
// refused: cut, the headers that carry it in fields of different sizes would disagree.
QString NumeroArquivo(int numero, int n);

// An amount as whole cents (half away from zero), zero-filled to n digits. A negative amount
// or one with more digits than the field raises: it would shift every later position.
QString Centavos(Currency valor, int n);
// Dates; an unset date (0) is written as zeros.
QString DDMMAA(TDateTime data);
QString DDMMAAAA(TDateTime data);
QString HHMMSS(TDateTime data);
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
QString CodigoInscricao(TTipoInscricao tipo);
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
// A return cut short loses its last titles: the last line that is not blank must be the trailer
// (`tipo` at `posicao`), and for CNAB 240 the batch trailer ("5" at 8) must stand before it.
void ExigirTrailer(const LinhasRetorno& retorno, int posicao, QChar tipo, bool loteAntes = false);
// A return whose header names another bank.
[[noreturn]] void OutroBanco(const QString& codigo, const QString& nome);

// Reading a return line; positions from 1, as in the layouts.
inline QString Trecho(const QString& linha, int posicao, int n) {
  return linha.mid(posicao - 1, n);
}
// The same field without a copy, for what is only read.
inline QStringView Fatia(QStringView linha, int posicao, int n) {
  return linha.mid(posicao - 1, n);
}
// Without the characters up to blank at both ends, as Trim.
QStringView Aparado(QStringView texto);
// Cents to an amount; blank reads as 0, other characters than digits raise EConvertError.
Currency LerValor(QStringView linha, int posicao, int n);
// ddmmyy (a year above 69 is 19yy, otherwise 20yy) and ddmmyyyy; all zeros or blank is 0.
TDateTime LerDDMMAA(QStringView linha, int posicao);
TDateTime LerDDMMAAAA(QStringView linha, int posicao);
// Trimmed text converted to an integer; raises EConvertError otherwise.
int LerInteiro(QStringView texto);
// A return line must have the length of its layout before fields are read from it.
void ExigirTamanho(QStringView linha, int indice, int tamanho);

// What the details of one file repeat (the beneficiary, its account, the portfolio), kept once
// for all its titles instead of a copy each: texts of `t` equal to those of `anterior` take
// them, and an account equal to its account becomes the same account.
void CompartilharCedente(TfvlTitulo& t, const TfvlTitulo& anterior);

// The batch of a bank call; a call without one is reported, never dereferenced.
TfvlCobranca& Lote(TfvlCobranca* ACobranca);

}  // namespace bankslip::cnab
