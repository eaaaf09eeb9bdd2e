#include "bankslip/LinhasRetorno.h"

#include "bankslip/FileBytes.h"
#include "rtl/Exceptions.h"

#include <QFile>
#include <QStringConverter>

#include <cstring>
#include <utility>

namespace bankslip {

namespace {

// A return holds at most what its six-digit record counts can number.
constexpr qsizetype kMaxRegistros = 999'999;
// The longest record (400 characters) and its line end.
constexpr qsizetype kMaxCaracteresPorLinha = 400 + 2;

// The largest file a return can be in the encoding its first bytes announce: each character is
// one byte without a byte-order mark, up to 3 in UTF-8, 2 in UTF-16, 4 in UTF-32.
qsizetype MaiorRetorno(QByteArrayView inicio) {
  qsizetype porCaracter = 1;
  if (const auto codificacao = QStringConverter::encodingForData(inicio)) {
    switch (*codificacao) {
      case QStringConverter::Utf8:
        porCaracter = 3;
        break;
      case QStringConverter::Utf32:
      case QStringConverter::Utf32LE:
      case QStringConverter::Utf32BE:
        porCaracter = 4;
        break;
      default:
        porCaracter = 2;
        break;
    }
  }
  return 4 + kMaxRegistros * kMaxCaracteresPorLinha * porCaracter;
}

[[noreturn]] void Grande(const QString& arquivo, const QString& motivo) {
  throw Exception(QStringLiteral("O arquivo %1 não é um arquivo retorno: %2").arg(arquivo, motivo));
}

void ExigirLinhas(const QString& arquivo, qsizetype linhas) {
  if (linhas > kMaxRegistros)
    Grande(arquivo, QStringLiteral("tem mais de %1 linhas").arg(kMaxRegistros));
}

}  // namespace

LinhasRetorno LinhasRetorno::DoArquivo(const QString& arquivo) {
  QFile file(arquivo);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(arquivo, file.errorString()));
  // The size is known before anything is read: a file larger than any return would only fill
  // the memory.
  const qsizetype maior = MaiorRetorno(file.peek(4));
  if (file.size() > maior)
    Grande(
        arquivo,
        QStringLiteral("tem %1 bytes, e um retorno tem no máximo %2").arg(file.size()).arg(maior));
  file.close();
  auto mapa = std::make_shared<const FileBytes>(arquivo);
  LinhasRetorno r;
  const QByteArrayView bytes(mapa->data(), qsizetype(mapa->size()));
  if (QStringConverter::encodingForData(bytes)) {
    const QString texto = DecodeText(bytes.toByteArray(), TTextEncoding::Auto);
    // Counted before they are split, each a text of its own.
    qsizetype fins = 0;
    for (qsizetype k = 0; k < texto.size(); ++k)
      if (texto[k] == QLatin1Char('\n') ||
          (texto[k] == QLatin1Char('\r') &&
           (k + 1 == texto.size() || texto[k + 1] != QLatin1Char('\n'))))
        ++fins;
    ExigirLinhas(arquivo, fins);
    TStringList linhas;
    linhas.SetText(texto);
    r.m_texto = linhas.Lines();
    r.Codificar();
    return r;
  }
  // Each line up to the next CR or LF; CR LF ends one line. The next LF is found once and
  // kept while lone CRs end lines before it.
  const char* const base = bytes.data();
  const qsizetype n = bytes.size();
  r.m_linhas.reserve(size_t(n / 128 + 1));
  qsizetype i = 0;
  qsizetype lf = -1;
  while (i < n) {
    if (lf < i) {
      const void* p = std::memchr(base + i, '\n', size_t(n - i));
      lf = p ? static_cast<const char*>(p) - base : n;
    }
    const void* cr = std::memchr(base + i, '\r', size_t(lf - i));
    const qsizetype fim = cr ? static_cast<const char*>(cr) - base : lf;
    if (qsizetype(r.m_linhas.size()) == kMaxRegistros) ExigirLinhas(arquivo, kMaxRegistros + 1);
    r.m_linhas.push_back({i, int32_t(fim - i), false});
    i = fim;
    if (i < n && base[i] == '\r') ++i;
    if (i < n && base[i] == '\n') ++i;
  }
  r.m_mapa = std::move(mapa);
  return r;
}

LinhasRetorno::LinhasRetorno(const TStringList& linhas) : m_texto(linhas.Lines()) {
  Codificar();
}

void LinhasRetorno::Codificar() {
  qsizetype total = 0;
  for (const QString& linha : std::as_const(m_texto))
    total += linha.size();
  m_proprios.resize(total);
  m_linhas.reserve(size_t(m_texto.size()));
  qsizetype inicio = 0;
  for (const QString& linha : std::as_const(m_texto)) {
    const bool todos = ToCp1252(linha, m_proprios.data() + inicio);
    m_linhas.push_back({inicio, int32_t(linha.size()), !todos});
    inicio += linha.size();
  }
}

QString LinhasRetorno::operator[](int index) const {
  ExigirIndice(index);
  if (!m_texto.isEmpty()) return m_texto[index];
  const Trecho& t = m_linhas[size_t(index)];
  return FromCp1252(QByteArrayView(Base() + t.inicio, t.tamanho));
}

void LinhasRetorno::ExigirIndice(int index) const {
  if (index < 0 || index >= Count()) ForaDosLimites(index);
}

void LinhasRetorno::ForaDosLimites(int index) {
  throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace bankslip
