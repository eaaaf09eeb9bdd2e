#pragma once

// The lines of a return file as the bank readers take them. A file in the 8-bit code page is
// kept as its bytes (FileBytes), which the readers take their fields from: a large return is
// neither copied nor held a second time as text, and only the fields that become texts are
// widened.

#include "bankslip/FileBytes.h"
#include "rtl/StringList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace bankslip {

// A line as its bytes in Windows-1252, a byte a character. `texto` is the line itself where a
// character has no byte in the code page (a file with a byte-order mark, or lines given as
// text): such a character stands as '?', neither blank nor a digit, and the line's texts are
// to be taken from `texto`.
struct BytesDaLinha {
  QByteArrayView bytes;
  const QString* texto = nullptr;
  int numero = 0;  // its line in the file, from 1 (0: not from a file's lines)
};

class LinhasRetorno {
 public:
  LinhasRetorno() = default;
  // Lines already read as text.
  explicit LinhasRetorno(const TStringList& linhas);

  // The file's records: a byte-order mark selects the encoding, otherwise Windows-1252, or
  // UTF-8 when the file is UTF-8 and only so are its lines as long as a record (240 or 400
  // characters: an editor saved it so); a file in UTF-8 whose lines are that long neither way
  // raises. LF, CR LF or CR end a line, and a run of CRs before a LF is one line end; blank
  // lines are passed over, so the records count as records. Raises when the file cannot be
  // read.
  static LinhasRetorno DoArquivo(const QString& arquivo);

  // The records (lines that are not blank).
  int Count() const { return int(m_linhas.size()); }
  // The line of the file the record `index` is, from 1.
  int Numero(int index) const { return m_numeros.empty() ? index + 1 : m_numeros[size_t(index)]; }
  // A new text on each call; out of range raises "List index out of bounds (%d)".
  QString operator[](int index) const;
  // The line's bytes, valid while these lines live; out of range raises as above.
  BytesDaLinha Bytes(int index) const {
    if (index < 0 || index >= Count()) [[unlikely]]
      ForaDosLimites(index);
    const Trecho& t = m_linhas[size_t(index)];
    return {QByteArrayView(Base() + t.inicio, t.tamanho),
            t.foraDoCodigo ? &m_texto[index] : nullptr, Numero(index)};
  }

 private:
  void ExigirIndice(int index) const;
  [[noreturn]] static void ForaDosLimites(int index);
  // The lines of m_texto as bytes in m_proprios, the blank ones passed over.
  void Codificar();
  // The lines of `texto` (a text decoded whole) into m_texto, then Codificar.
  void DoTexto(const QString& arquivo, const QString& texto);
  const char* Base() const { return m_mapa ? m_mapa->data() : m_proprios.constData(); }

  struct Trecho {
    qsizetype inicio;
    int32_t tamanho;
    bool foraDoCodigo;  // a character without a byte: the text is m_texto's line
  };

  QStringList m_texto;                      // the lines as text, when given so
  std::shared_ptr<const FileBytes> m_mapa;  // the file's bytes (Windows-1252), or else
  QByteArray m_proprios;                    // m_texto's lines as bytes
  std::vector<Trecho> m_linhas;             // each line in m_mapa or m_proprios
  std::vector<int32_t> m_numeros;           // each record's line, when a blank line was passed over
};

}  // namespace bankslip
