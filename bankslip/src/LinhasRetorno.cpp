#include "bankslip/LinhasRetorno.h"

#include "bankslip/FileBytes.h"
#include "rtl/Exceptions.h"
#include "rtl/NativeFileName.h"

#include <QFile>
#include <QStringConverter>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

namespace {

// A line as blank as Trim leaves nothing of.
template <class C>
bool EmBranco(const C* c, qsizetype n) {
  for (qsizetype k = 0; k < n; ++k)
    if (c[k] > C(' ')) return false;
  return true;
}

// Whether any byte is outside ASCII, eight at a time.
bool ForaDoAscii(const char* p, qsizetype n) {
  qsizetype k = 0;
  uint64_t alto = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t x = 0;
    std::memcpy(&x, p + k, 8);
    alto |= x;
  }
  for (; k < n; ++k)
    alto |= uchar(p[k]);
  return (alto & 0x8080'8080'8080'8080u) != 0;
}

// The characters of `p` read as UTF-8, or -1 when it is not UTF-8.
qsizetype CaracteresUtf8(const char* p, qsizetype n) {
  auto decoder = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString texto = decoder.decode(QByteArrayView(p, n));
  return decoder.hasError() ? -1 : texto.size();
}

bool TamanhoDeRegistro(qsizetype n) {
  return n == 240 || n == 400;
}

}  // namespace

LinhasRetorno LinhasRetorno::DoArquivo(const QString& arquivo) {
  // Opened by its bytes, as FileBytes reads it: QFile would take a name that is no UTF-8 for
  // another one.
  const int fd = ::open(NativeFileName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ArquivoInacessivel(arquivo, errno);
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(arquivo, file.errorString()));
  }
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
    r.DoTexto(arquivo, DecodeText(bytes.toByteArray(), TTextEncoding::Auto));
    return r;
  }
  // Each line up to the next CR or LF; CRs and the LF after them end one line. The next LF is
  // found once and kept while lone CRs end lines before it.
  const char* const base = bytes.data();
  const qsizetype n = bytes.size();
  r.m_linhas.reserve(size_t(n / 128 + 1));
  qsizetype i = 0;
  qsizetype lf = -1;
  int32_t numero = 0;
  bool foraDoAscii = false;
  while (i < n) {
    if (lf < i) {
      const void* p = std::memchr(base + i, '\n', size_t(n - i));
      lf = p ? static_cast<const char*>(p) - base : n;
    }
    const void* cr = std::memchr(base + i, '\r', size_t(lf - i));
    const qsizetype fim = cr ? static_cast<const char*>(cr) - base : lf;
    // Blank lines too: no return has that many lines.
    if (numero == kMaxRegistros) ExigirLinhas(arquivo, kMaxRegistros + 1);
    ++numero;
    const int32_t tamanho = int32_t(fim - i);
    if (tamanho > 0 && (uchar(base[i]) > ' ' || !EmBranco(base + i, tamanho))) {
      if (!r.m_numeros.empty() || numero != int32_t(r.m_linhas.size()) + 1) {
        // A blank line was passed over: from now on each record says its line.
        if (r.m_numeros.empty())
          for (size_t k = 0; k < r.m_linhas.size(); ++k)
            r.m_numeros.push_back(int32_t(k) + 1);
        r.m_numeros.push_back(numero);
      }
      r.m_linhas.push_back({i, tamanho, false});
      foraDoAscii = foraDoAscii || ForaDoAscii(base + i, tamanho);
    }
    i = fim;
    while (i < n && base[i] == '\r')
      ++i;
    if (i < n && base[i] == '\n') ++i;
  }
  // An editor's UTF-8: its accented letters take two bytes or more, so the records are longer
  // than their layout in the code page. Read so when the file is UTF-8 and then every line
  // outside ASCII has a record's length.
  const auto foraDoCodigo = [&](const Trecho& t) {
    return !TamanhoDeRegistro(t.tamanho) && ForaDoAscii(base + t.inicio, t.tamanho);
  };
  if (foraDoAscii && std::any_of(r.m_linhas.begin(), r.m_linhas.end(), foraDoCodigo)) {
    qsizetype linha = -1, caracteres = 0;
    bool emUtf8 = true;
    for (size_t k = 0; k < r.m_linhas.size() && emUtf8; ++k) {
      const Trecho& t = r.m_linhas[k];
      if (!ForaDoAscii(base + t.inicio, t.tamanho)) continue;
      const qsizetype c = CaracteresUtf8(base + t.inicio, t.tamanho);
      emUtf8 = c >= 0;
      if (emUtf8 && !TamanhoDeRegistro(c) && linha < 0) {
        linha = qsizetype(k);
        caracteres = c;
      }
    }
    if (emUtf8) {
      if (linha >= 0)
        throw Exception(QStringLiteral("O arquivo %1 não está no conjunto de caracteres do banco "
                                       "(Windows-1252): está em UTF-8, e a linha %2 tem %3 "
                                       "caracteres assim, e não 240 ou 400")
                            .arg(arquivo)
                            .arg(r.Numero(int(linha)))
                            .arg(caracteres));
      r.m_linhas.clear();
      r.m_numeros.clear();
      r.DoTexto(arquivo, QString::fromUtf8(bytes));
      return r;
    }
  }
  r.m_mapa = std::move(mapa);
  return r;
}

void LinhasRetorno::DoTexto(const QString& arquivo, const QString& texto) {
  // The lines as the bytes are cut: CRs and the LF after them end one line.
  const char16_t* const c = reinterpret_cast<const char16_t*>(texto.constData());
  const qsizetype n = texto.size();
  qsizetype i = 0;
  int32_t numero = 0;
  QList<int32_t> numeros;
  while (i < n) {
    const qsizetype inicio = i;
    while (i < n && c[i] != u'\r' && c[i] != u'\n')
      ++i;
    if (numero == kMaxRegistros) ExigirLinhas(arquivo, kMaxRegistros + 1);
    ++numero;
    if (!EmBranco(c + inicio, i - inicio)) {
      m_texto.append(texto.mid(inicio, i - inicio));
      numeros.append(numero);
    }
    while (i < n && c[i] == u'\r')
      ++i;
    if (i < n && c[i] == u'\n') ++i;
  }
  for (qsizetype k = 0; k < numeros.size(); ++k)
    if (numeros[k] != k + 1) {
      m_numeros.assign(numeros.begin(), numeros.end());
      break;
    }
  Codificar();
}

LinhasRetorno::LinhasRetorno(const TStringList& linhas) {
  const QStringList& todas = linhas.Lines();
  bool brancas = false;
  for (const QString& linha : todas)
    brancas =
        brancas || EmBranco(reinterpret_cast<const char16_t*>(linha.constData()), linha.size());
  if (!brancas) {
    m_texto = todas;
  } else {
    for (qsizetype k = 0; k < todas.size(); ++k) {
      const QString& linha = todas[k];
      if (EmBranco(reinterpret_cast<const char16_t*>(linha.constData()), linha.size())) continue;
      m_texto.append(linha);
      m_numeros.push_back(int32_t(k) + 1);
    }
  }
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
