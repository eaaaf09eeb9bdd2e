#include "TitulosJson.h"

#include "bankslip/TitleProperties.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QVariant>

#include <simdjson.h>

#include <algorithm>
#include <string>

namespace {

namespace od = simdjson::ondemand;

[[noreturn]] void NaoEArray(const QString& arquivo, simdjson::error_code erro) {
  throw Exception(QStringLiteral("%1 não é um array JSON de títulos: %2")
                      .arg(arquivo, QString::fromUtf8(simdjson::error_message(erro))));
}

// A value as the property table takes it: numbers in their shortest form (99.9, 100).
QString ComoTexto(od::value valor, simdjson::error_code& erro) {
  od::json_type tipo;
  if ((erro = valor.type().get(tipo))) return {};
  switch (tipo) {
    case od::json_type::string: {
      std::string_view s;
      if ((erro = valor.get_string().get(s))) return {};
      return QString::fromUtf8(s.data(), qsizetype(s.size()));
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

// The fields of one object into a new title. Errors of the file itself come back in `erro`;
// a field that does not fit the title raises.
void LerTitulo(od::object objeto, TfvlTitulo& t, simdjson::error_code& erro) {
  for (auto campo : objeto) {
    std::string_view chave;
    if ((erro = campo.unescaped_key().get(chave))) return;
    od::value valor;
    if ((erro = campo.value().get(valor))) return;
    const QLatin1StringView caminho(chave.data(), qsizetype(chave.size()));
    QString texto;
    try {
      texto = ComoTexto(valor, erro);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("%1: %2").arg(QString::fromUtf8(chave), e.Message));
    }
    if (erro) return;
    const bankslip::PropriedadeTitulo* p = bankslip::AcharPropriedadeTitulo(caminho);
    if (!p)
      throw Exception(QStringLiteral("Propriedade desconhecida: %1").arg(QString::fromUtf8(chave)));
    p->Escrever(t, texto);
  }
}

// JSON text as the batch's writer always wrote it: UTF-8, the escapes of control characters,
// quotes and backslashes, a lone surrogate as \u.
void Texto(std::string& s, const QString& texto) {
  static const char kHex[] = "0123456789abcdef";
  // Room for the worst case (six bytes a character), cut back to what was written.
  const size_t base = s.size();
  s.resize(base + 2 + 6 * size_t(texto.size()));
  char* d = s.data() + base;
  *d++ = '"';
  const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
  const char16_t* const fim = c + texto.size();
  const auto escape = [&](char16_t u) {
    *d++ = '\\';
    *d++ = 'u';
    for (int desloc = 12; desloc >= 0; desloc -= 4)
      *d++ = kHex[(u >> desloc) & 0xf];
  };
  while (c != fim) {
    const char16_t u = *c++;
    if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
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
  s.resize(size_t(d - s.data()));
}

void Chave(std::string& s, int nivel, const char* chave) {
  s.append(size_t(4 * nivel), ' ');
  s += '"';
  s += chave;
  s += "\": ";
}

QString Data(TDateTime d) {
  return d.IsZero() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), d);
}

class Saida {
 public:
  explicit Saida(std::FILE* f) : m_f(f) { m_buffer.reserve(kBloco + 4096); }
  std::string& Buffer() { return m_buffer; }
  void Talvez() {
    if (m_buffer.size() >= kBloco) Escrever();
  }
  void Escrever() {
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_f) != m_buffer.size())
      throw Exception(QStringLiteral("não foi possível escrever a saída"));
    m_buffer.clear();
  }

 private:
  static constexpr size_t kBloco = 64 * 1024;
  std::FILE* m_f;
  std::string m_buffer;
};

}  // namespace

std::vector<TituloLido> LerTitulosJson(const QString& arquivo) {
  simdjson::padded_string json;
  if (simdjson::padded_string::load(arquivo.toStdString()).get(json))
    throw Exception(QStringLiteral("não foi possível abrir %1").arg(arquivo));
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
  for (auto elemento : titulos) {
    od::value valor;
    if ((erro = elemento.get(valor))) NaoEArray(arquivo, erro);
    TituloLido lido{std::make_unique<TfvlTitulo>(), {}};
    od::object objeto;
    if (valor.get_object().get(objeto)) {
      lido.erro = QStringLiteral("o título não é um objeto JSON");
    } else {
      try {
        LerTitulo(objeto, *lido.titulo, erro);
      } catch (const Exception& e) {
        lido.erro = e.Message;
      }
      if (erro) NaoEArray(arquivo, erro);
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
  // Each title line's indent and key, made once.
  std::vector<std::string> chaves;
  for (const auto* c : campos) {
    std::string chave;
    Chave(chave, 3, c->Caminho().toLatin1().constData());
    chaves.push_back(std::move(chave));
  }

  Saida saida(f);
  std::string& s = saida.Buffer();
  s += "{\n";
  Chave(s, 1, "DataArquivo");
  Texto(s, Data(lote.DataArquivo));
  s += ",\n";
  Chave(s, 1, "LayoutArquivo");
  Texto(s, bankslip::EnumName(lote.LayoutArquivo));
  s += ",\n";
  Chave(s, 1, "NomeArquivo");
  Texto(s, lote.NomeArquivo);
  s += ",\n";
  Chave(s, 1, "NumeroArquivo");
  s += std::to_string(lote.NumeroArquivo);
  s += ",\n";
  Chave(s, 1, "TipoMovimento");
  Texto(s, bankslip::EnumName(lote.TipoMovimento));
  s += ",\n";
  Chave(s, 1, "Titulos");
  s += "[\n";
  const TfvlTituloList& titulos = lote.Titulos();
  for (int i = 0; i < titulos.Count(); ++i) {
    const TfvlTitulo& t = titulos[i];
    s += "        {\n";
    for (size_t c = 0; c < campos.size(); ++c) {
      s += chaves[c];
      Texto(s, campos[c]->Ler(t));
      s += c + 1 < campos.size() ? ",\n" : "\n";
    }
    s += i + 1 < titulos.Count() ? "        },\n" : "        }\n";
    saida.Talvez();
  }
  s += "    ]\n}\n";
  saida.Escrever();
  if (std::fflush(f) != 0) throw Exception(QStringLiteral("não foi possível escrever a saída"));
}
