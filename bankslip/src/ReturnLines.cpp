/*
 * Loads a bank return file and hands it out line by line. Input recognised as Unicode is decoded
 * whole and split at once; other bytes stay as read, with a table of line offsets, and a line is
 * converted from code page 1252 only when it is asked for. The index operator hides which of the
 * two forms was filled.
 */
#include "bankslip/ReturnLines.h"

#include "rtl/Exceptions.h"

#include <QFile>
#include <QStringConverter>

#include <cstring>

namespace bankslip {

LinhasRetorno LinhasRetorno::DoArquivo(const QString& arquivo) {
  QFile file(arquivo);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(arquivo, file.errorString()));
  LinhasRetorno r;
  QByteArray bytes = file.readAll();
  if (QStringConverter::encodingForData(bytes)) {
    TStringList linhas;
    linhas.SetText(DecodeText(bytes, TTextEncoding::Auto));
    r.m_texto = linhas.Lines();
    return r;
  }
  // Each line up to the next CR or LF; CR LF ends one line. The next LF is found once and
  // kept while lone CRs end lines before it.
  const char* const base = bytes.constData();
  const qsizetype n = bytes.size();
  r.m_linhas.reserve(size_t(n / 128 + 1));
  qsizetype i = 0;
  qsizetype lf = -1;
  while (i < n) {
    if (lf < i) {
      const void* p = std::memchr(base + i, '\n', size_t(n - i));
      // With no LF left, n stands in and the search is not repeated. For A CR B CR LF, lf stays 4
      // while the spans {0,1} and {2,1} are cut.
      lf = p ? static_cast<const char*>(p) - base : n;
    }
    const void* cr = std::memchr(base + i, '\r', size_t(lf - i));
    const qsizetype fim = cr ? static_cast<const char*>(cr) - base : lf;
    r.m_linhas.push_back({i, fim - i});
    i = fim;
    if (i < n && base[i] == '\r') ++i;
    if (i < n && base[i] == '\n') ++i;
  }
  // The spans are offsets, not pointers, so they still hold once the buffer has moved.
  r.m_bytes = std::move(bytes);
  return r;
}

QString LinhasRetorno::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  if (!m_texto.isEmpty()) return m_texto[index];
  const Trecho& t = m_linhas[size_t(index)];
  return FromCp1252(QByteArrayView(m_bytes.constData() + t.inicio, t.tamanho));
}

}  // namespace bankslip
