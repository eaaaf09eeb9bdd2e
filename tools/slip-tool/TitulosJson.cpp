#include "TitulosJson.h"

#include "bankslip/MappedFile.h"
#include "bankslip/TitleProperties.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QVariant>

#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

namespace od = simdjson::ondemand;

[[noreturn]] void NaoEArray(const QString& arquivo, simdjson::error_code erro) {
  throw Exception(QStringLiteral("%1 não é um array JSON de títulos: %2")
                      .arg(arquivo, QString::fromUtf8(simdjson::error_message(erro))));
}

// What the field at the same place of the previous title had: titles of one file repeat their
// keys in the same order and many of their texts (the beneficiary, the city), which are then
// neither looked up nor converted again, and the title holds the previous title's text.
struct CampoAnterior {
  std::string chave;
  const bankslip::PropriedadeTitulo* propriedade = nullptr;
  std::string bruto;
  QString texto;
  bool eTexto = false;
};

// A value as the property table takes it: numbers in their shortest form (99.9, 100).
QString ComoTexto(od::value valor, CampoAnterior& anterior, simdjson::error_code& erro) {
  od::json_type tipo;
  if ((erro = valor.type().get(tipo))) return {};
  if (tipo != od::json_type::string) anterior.eTexto = false;
  switch (tipo) {
    case od::json_type::string: {
      std::string_view s;
      if ((erro = valor.get_string().get(s))) return {};
      if (!anterior.eTexto || anterior.bruto != s) {
        anterior.bruto.assign(s);
        anterior.texto = QString::fromUtf8(s.data(), qsizetype(s.size()));
        anterior.eTexto = true;
      }
      return anterior.texto;
    }
    case od::json_type::number: {
      od::number n;
      if ((erro = valor.get_number().get(n))) return {};
      if (n.is_int64()) return QString::number(n.get_int64());
      if (n.is_uint64()) return QString::number(n.get_uint64());
      return QVariant(n.get_double()).toString();
    }
    case od::json_type::boolean: {
      bool b = false;
      if ((erro = valor.get_bool().get(b))) return {};
      return b ? QStringLiteral("true") : QStringLiteral("false");
    }
    case od::json_type::null:
      return {};
    default:
      throw Exception(QStringLiteral("valor que não é texto, número nem booleano"));
  }
}

// Which properties the current title has set: the title's number where it set them.
struct Vistos {
  std::vector<uint32_t> titulo = std::vector<uint32_t>(bankslip::PropriedadesTitulo().size());
  uint32_t atual = 0;
};

// The fields of one object into a new title. Errors of the file itself come back in `erro`;
// a field that does not fit the title raises, and so does a key given twice: which of the two
// values the bank should get is not for the reader to guess.
void LerTitulo(od::object objeto, TfvlTitulo& t, std::vector<CampoAnterior>& anteriores,
               Vistos& vistos, simdjson::error_code& erro) {
  ++vistos.atual;
  size_t posicao = 0;
  for (auto campo : objeto) {
    std::string_view chave;
    if ((erro = campo.unescaped_key().get(chave))) return;
    od::value valor;
    if ((erro = campo.value().get(valor))) return;
    if (posicao == anteriores.size()) anteriores.emplace_back();
    CampoAnterior& anterior = anteriores[posicao++];
    if (anterior.chave != chave) {
      anterior = CampoAnterior{};
      anterior.chave.assign(chave);
    }
    QString texto;
    try {
      texto = ComoTexto(valor, anterior, erro);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("%1: %2").arg(QString::fromUtf8(chave), e.Message));
    }
    if (erro) return;
    if (!anterior.propriedade) {
      anterior.propriedade = bankslip::AcharPropriedadeTitulo(
          QLatin1StringView(chave.data(), qsizetype(chave.size())));
      if (!anterior.propriedade)
        throw Exception(
            QStringLiteral("Propriedade desconhecida: %1").arg(QString::fromUtf8(chave)));
    }
    uint32_t& visto = vistos.titulo[size_t(anterior.propriedade->Indice())];
    if (visto == vistos.atual)
      throw Exception(
          QStringLiteral("a chave %1 aparece duas vezes no título").arg(QString::fromUtf8(chave)));
    visto = vistos.atual;
    anterior.propriedade->Escrever(t, texto);
  }
}

// The beneficiary's account, the same on the titles of a file, held once while it stays so.
void CompartilharConta(TfvlTitulo& titulo, const TfvlTitulo* anterior) {
  auto& conta = titulo.Cedente.ContaBancaria;
  if (!anterior || !conta.Criada()) return;
  const auto& outra = anterior->Cedente.ContaBancaria;
  if (outra.Criada() && *std::as_const(conta) == *outra) conta.Compartilhar(outra);
}

// The output in blocks: each piece is written in place at the end of the block, which goes to
// the file when the next piece does not fit.
class Saida {
 public:
  explicit Saida(std::FILE* f) : m_f(f), m_bloco(kBloco) {}
  // Room for `n` more bytes; what is written there counts from Avancar on.
  char* Reservar(size_t n) {
    if (m_fim + n > m_bloco.size()) {
      Escrever();
      if (n > m_bloco.size()) m_bloco.resize(n);
    }
    return m_bloco.data() + m_fim;
  }
  void Avancar(const char* ate) { m_fim = size_t(ate - m_bloco.data()); }
  void Literal(std::string_view s) {
    char* d = Reservar(s.size());
    std::memcpy(d, s.data(), s.size());
    Avancar(d + s.size());
  }
  void Escrever() {
    if (std::fwrite(m_bloco.data(), 1, m_fim, m_f) != m_fim)
      throw Exception(QStringLiteral("não foi possível escrever a saída"));
    m_fim = 0;
  }

 private:
  static constexpr size_t kBloco = 256 * 1024;
  std::FILE* m_f;
  std::vector<char> m_bloco;
  size_t m_fim = 0;
};

bool Simples(char16_t u) {
  return u >= 0x20 && u < 0x80 && u != '"' && u != '\\';
}

// The leading run of printable ASCII without quotes or backslashes, most of every text, copied
// as bytes to `d`; how many characters it had.
size_t CopiarSimples(const char16_t* c, size_t n, char* d) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i base = _mm_set1_epi16(0x20);
  const __m128i faixa = _mm_set1_epi16(0x80 - 0x20 - 1);
  const __m128i aspas = _mm_set1_epi16('"');
  const __m128i barra = _mm_set1_epi16('\\');
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    // Outside 0x20..0x7f the offset from 0x20 saturates above the range.
    const __m128i fora = _mm_subs_epu16(_mm_sub_epi16(v, base), faixa);
    const __m128i ruins = _mm_or_si128(
        _mm_andnot_si128(_mm_cmpeq_epi16(fora, _mm_setzero_si128()), _mm_set1_epi16(-1)),
        _mm_or_si128(_mm_cmpeq_epi16(v, aspas), _mm_cmpeq_epi16(v, barra)));
    const int mascara = _mm_movemask_epi8(ruins);
    if (mascara != 0) {
      const size_t bons = size_t(__builtin_ctz(unsigned(mascara))) / 2;
      for (size_t k = 0; k < bons; ++k)
        d[i + k] = char(c[i + k]);
      return i + bons;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(v, v));
  }
#endif
  for (; i < n && Simples(c[i]); ++i)
    d[i] = char(c[i]);
  return i;
}

// JSON text as the batch's writer always wrote it: UTF-8, the escapes of control characters,
// quotes and backslashes, a lone surrogate as \u.
void Texto(Saida& saida, const QString& texto) {
  static const char kHex[] = "0123456789abcdef";
  const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
  const char16_t* const fim = c + texto.size();
  // Room for the worst case, six bytes a character.
  char* d = saida.Reservar(2 + 6 * size_t(texto.size()));
  *d++ = '"';
  const auto escape = [&](char16_t u) {
    *d++ = '\\';
    *d++ = 'u';
    for (int desloc = 12; desloc >= 0; desloc -= 4)
      *d++ = kHex[(u >> desloc) & 0xf];
  };
  while (c != fim) {
    const size_t simples = CopiarSimples(c, size_t(fim - c), d);
    c += simples;
    d += simples;
    if (c == fim) break;
    const char16_t u = *c++;
    if (Simples(u)) {
      *d++ = char(u);
    } else if (u < 0x80) {
      const char* curto = nullptr;
      switch (u) {
        case '"':
          curto = "\\\"";
          break;
        case '\\':
          curto = "\\\\";
          break;
        case '\b':
          curto = "\\b";
          break;
        case '\f':
          curto = "\\f";
          break;
        case '\n':
          curto = "\\n";
          break;
        case '\r':
          curto = "\\r";
          break;
        case '\t':
          curto = "\\t";
          break;
      }
      if (curto) {
        *d++ = curto[0];
        *d++ = curto[1];
      } else {
        escape(u);
      }
    } else if (u < 0x800) {
      *d++ = char(0xc0 | (u >> 6));
      *d++ = char(0x80 | (u & 0x3f));
    } else if (QChar::isSurrogate(u)) {
      if (QChar::isHighSurrogate(u) && c != fim && QChar::isLowSurrogate(*c)) {
        const char32_t cp = QChar::surrogateToUcs4(u, *c++);
        *d++ = char(0xf0 | (cp >> 18));
        *d++ = char(0x80 | ((cp >> 12) & 0x3f));
        *d++ = char(0x80 | ((cp >> 6) & 0x3f));
        *d++ = char(0x80 | (cp & 0x3f));
      } else {
        escape(u);
      }
    } else {
      *d++ = char(0xe0 | (u >> 12));
      *d++ = char(0x80 | ((u >> 6) & 0x3f));
      *d++ = char(0x80 | (u & 0x3f));
    }
  }
  *d++ = '"';
  saida.Avancar(d);
}

// A value that needs no escape, quoted.
void Ascii(Saida& saida, std::string_view s) {
  char* d = saida.Reservar(s.size() + 2);
  *d++ = '"';
  std::memcpy(d, s.data(), s.size());
  d += s.size();
  *d++ = '"';
  saida.Avancar(d);
}

std::string Chave(int nivel, const char* chave) {
  return std::string(size_t(4 * nivel), ' ') + '"' + chave + "\": ";
}

QString Data(TDateTime d) {
  return d.IsZero() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), d);
}

}  // namespace

std::vector<TituloLido> LerTitulosJson(const QString& arquivo) {
  // Mapped with the parser's padding after it, instead of read into new memory.
  std::optional<bankslip::MappedFile> arquivoMapeado;
  try {
    arquivoMapeado.emplace(arquivo, simdjson::SIMDJSON_PADDING);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("não foi possível abrir %1").arg(arquivo));
  }
  const simdjson::padded_string_view json(arquivoMapeado->data(), arquivoMapeado->size(),
                                          arquivoMapeado->size() + simdjson::SIMDJSON_PADDING);
  od::parser parser;
  od::document documento;
  simdjson::error_code erro = parser.iterate(json).get(documento);
  od::array titulos;
  if (!erro) erro = documento.get_array().get(titulos);
  size_t total = 0;
  if (!erro) erro = titulos.count_elements().get(total);
  if (erro) NaoEArray(arquivo, erro);

  std::vector<TituloLido> lidos;
  lidos.reserve(total);
  std::vector<CampoAnterior> anteriores;
  Vistos vistos;
  const TfvlTitulo* anterior = nullptr;  // the last title read whole
  for (auto elemento : titulos) {
    od::value valor;
    if ((erro = elemento.get(valor))) NaoEArray(arquivo, erro);
    TituloLido lido{std::make_unique<TfvlTitulo>(), {}};
    od::object objeto;
    if (valor.get_object().get(objeto)) {
      lido.erro = QStringLiteral("o título não é um objeto JSON");
    } else {
      try {
        LerTitulo(objeto, *lido.titulo, anteriores, vistos, erro);
      } catch (const Exception& e) {
        lido.erro = e.Message;
      }
      if (erro) NaoEArray(arquivo, erro);
      if (lido.erro.isEmpty()) {
        CompartilharConta(*lido.titulo, anterior);
        anterior = lido.titulo.get();
      }
    }
    lidos.push_back(std::move(lido));
  }
  const char* resto = nullptr;
  if (documento.current_location().get(resto) != simdjson::OUT_OF_BOUNDS)
    NaoEArray(arquivo, simdjson::TRAILING_CONTENT);
  return lidos;
}

void EscreverRetornoJson(const TfvlCobranca& lote, std::FILE* f) {
  std::vector<const bankslip::PropriedadeTitulo*> campos(bankslip::PropriedadesRetorno().begin(),
                                                         bankslip::PropriedadesRetorno().end());
  std::sort(campos.begin(), campos.end(),
            [](const auto* a, const auto* b) { return a->Caminho() < b->Caminho(); });
  // Each title line's separator, indent and key, made once.
  std::vector<std::string> chaves;
  for (const auto* c : campos)
    chaves.push_back((chaves.empty() ? "" : ",\n") + Chave(3, c->Caminho().toLatin1().constData()));

  Saida saida(f);
  saida.Literal("{\n");
  saida.Literal(Chave(1, "DataArquivo"));
  Texto(saida, Data(lote.DataArquivo));
  saida.Literal(",\n");
  saida.Literal(Chave(1, "LayoutArquivo"));
  Texto(saida, bankslip::EnumName(lote.LayoutArquivo));
  saida.Literal(",\n");
  saida.Literal(Chave(1, "NomeArquivo"));
  Texto(saida, lote.NomeArquivo);
  saida.Literal(",\n");
  saida.Literal(Chave(1, "NumeroArquivo"));
  saida.Literal(std::to_string(lote.NumeroArquivo));
  saida.Literal(",\n");
  saida.Literal(Chave(1, "TipoMovimento"));
  Texto(saida, bankslip::EnumName(lote.TipoMovimento));
  saida.Literal(",\n");
  saida.Literal(Chave(1, "Titulos"));
  saida.Literal("[\n");
  const TfvlTituloList& titulos = lote.Titulos();
  bankslip::PropriedadeTitulo::Espaco espaco;
  for (int i = 0; i < titulos.Count(); ++i) {
    const TfvlTitulo& t = titulos[i];
    saida.Literal("        {\n");
    for (size_t c = 0; c < campos.size(); ++c) {
      saida.Literal(chaves[c]);
      const auto valor = campos[c]->LerDireto(t, espaco);
      if (valor.texto)
        Texto(saida, *valor.texto);
      else
        Ascii(saida, valor.ascii);
    }
    saida.Literal(i + 1 < titulos.Count() ? "\n        },\n" : "\n        }\n");
  }
  saida.Literal("    ]\n}\n");
  saida.Escrever();
  if (std::fflush(f) != 0) throw Exception(QStringLiteral("não foi possível escrever a saída"));
}
