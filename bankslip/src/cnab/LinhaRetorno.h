#pragma once

// A line of a fixed-width CNAB return, its amounts, dates and codes read back by position, and
// the checks of a return's records.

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

namespace bankslip::cnab {

// A return needs at least one line.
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
      : m_bytes(linha.bytes),
        m_texto(linha.texto),
        m_indice(indice),
        m_numero(linha.numero > 0 ? linha.numero : indice + 1),
        m_repetidos(repetidos) {
    // Texts taken from the line as text are not the bytes' own: they are not kept.
    if (m_texto) m_repetidos = nullptr;
  }
  LinhaRetorno(const LinhasRetorno& retorno, int indice, TrechosRepetidos* repetidos = nullptr)
      : LinhaRetorno(retorno.Bytes(indice), indice, repetidos) {}

  // Its place among the records, from 0, and its line in the file (blank lines passed over
  // count there), from 1, which messages name.
  int Indice() const { return m_indice; }
  int Numero() const { return m_numero; }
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
  int m_numero;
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
// CNAB 240: a record that holds no title (the batch's header and trailer, the file's trailer)
// is 240 characters long and of bank `codigo` (1-3), as the file's header.
void ExigirRegistro240(const LinhaRetorno& linha, QLatin1StringView codigo);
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

}  // namespace bankslip::cnab
