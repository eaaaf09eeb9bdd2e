#pragma once

// The lines of a return file as the bank readers take them. A file in the 8-bit code page is
// kept as its mapped bytes and each line is decoded when a reader asks for it, so a large
// return is neither copied nor held a second time as text, line by line.

#include "rtl/StringList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace bankslip {

class MappedFile;

class LinhasRetorno {
 public:
  LinhasRetorno() = default;
  // Lines already read as text.
  explicit LinhasRetorno(const TStringList& linhas) : m_texto(linhas.Lines()) {}

  // The file's lines: a byte-order mark selects the encoding, otherwise Windows-1252; CR LF,
  // LF or CR end a line. Raises when the file cannot be read.
  static LinhasRetorno DoArquivo(const QString& arquivo);

  int Count() const { return int(m_texto.isEmpty() ? m_linhas.size() : size_t(m_texto.size())); }
  // A new text on each call; out of range raises "List index out of bounds (%d)".
  QString operator[](int index) const;
  // The same line into `destino`, whose buffer is reused when it is its own.
  void Ler(int index, QString& destino) const;

 private:
  void ExigirIndice(int index) const;

  struct Trecho {
    qsizetype inicio;
    qsizetype tamanho;
  };

  QStringList m_texto;                       // the lines as text, or else
  std::shared_ptr<const MappedFile> m_mapa;  // Windows-1252, split by m_linhas
  std::vector<Trecho> m_linhas;
};

}  // namespace bankslip
