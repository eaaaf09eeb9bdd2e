#include "ReadTitlesJson.h"

#include "bankslip/Citar.h"
#include "bankslip/MappedFile.h"
#include "bankslip/PropriedadeTitulo.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/NativeFileName.h"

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

[[noreturn]] void NotAnArray(const QString& file, simdjson::error_code error) {
  throw Exception(QStringLiteral("%1 não é um array JSON de títulos: %2")
                      .arg(file, QString::fromUtf8(simdjson::error_message(error))));
}

// What the field at the same place of the previous title had: titles of one file repeat their
// keys in the same order and many of their texts (the beneficiary, the city), which are then
// neither looked up nor converted again, and the title holds the previous title's text. `raw`
// points into the file, which stays mapped while it is read.
struct PreviousField {
  std::string key;
  bool plainKey = false;  // without backslashes, so its raw form is itself
  const bankslip::PropriedadeTitulo* property = nullptr;
  std::string_view raw;
  QString text;
  bool isText = false;
};

// A number's text as the file has it, or empty when it is not a JSON number.
std::string_view NumberText(od::value& value) {
  std::string_view token = value.raw_json_token();
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
      ++i;
    return i > from;
  };
  if (i < token.size() && token[i] == '-') ++i;
  if (i < token.size() && token[i] == '0')
    ++i;
  else if (!digits())
    return {};
  if (i < token.size() && token[i] == '.' && (++i, !digits())) return {};
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return {};
  }
  const std::string_view number = token.substr(0, i);
  for (; i < token.size(); ++i)
    if (token[i] != ' ' && token[i] != '\n' && token[i] != '\r' && token[i] != '\t') return {};
  return number;
}

// A string's bytes as the file has them, between its quotes (the parser has already checked
// its UTF-8 and that it holds no control characters).
std::string_view RawString(od::value& value) {
  std::string_view token = value.raw_json_token();
  while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                            token.back() == '\t'))
    token.remove_suffix(1);
  return token.size() < 2 ? std::string_view() : token.substr(1, token.size() - 2);
}

// `s` into `text`: in the text's own buffer where no title holds it (what a property converts
// and lets go: amounts, dates, member names), as a new text otherwise.
void AssignUtf8(QString& text, std::string_view s) {
  const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return uchar(c) < 0x80; });
  if (ascii && text.isDetached()) {
    text.resize(qsizetype(s.size()));
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    for (size_t i = 0; i < s.size(); ++i)
      d[i] = char16_t(s[i]);
    return;
  }
  text = ascii ? QString::fromLatin1(s.data(), qsizetype(s.size()))
               : QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A value as the property table takes it, held in `previous.text`: numbers as the file writes
// them, which the property reads as exactly as a text. A text equal to the previous title's at this
// place is that same text.
const QString& AsText(od::value value, PreviousField& previous, simdjson::error_code& error) {
  od::json_type type;
  if ((error = value.type().get(type))) return previous.text;
  if (type != od::json_type::string) previous.isText = false;
  switch (type) {
    case od::json_type::string: {
      std::string_view s = RawString(value);
      if (previous.isText && previous.raw == s) return previous.text;
      // Only a text with escapes is unescaped; it lives in the parser's buffer, which the next
      // one overwrites, so it is not remembered.
      previous.isText = s.empty() || !std::memchr(s.data(), '\\', s.size());
      if (!previous.isText && (error = value.get_string().get(s))) return previous.text;
      previous.raw = s;
      AssignUtf8(previous.text, s);
      return previous.text;
    }
    case od::json_type::number: {
      // The number as written: the property reads its digits exactly ("150.0000000000000000",
      // 19 digits and more, lose them in the parser's own conversion).
      std::string_view s = NumberText(value);
      if (s.empty()) {
        od::number n;
        error = value.get_number().get(n);
        if (!error) error = simdjson::NUMBER_ERROR;
        return previous.text;
      }
      AssignUtf8(previous.text, s);
      return previous.text;
    }
    case od::json_type::boolean: {
      bool b = false;
      if ((error = value.get_bool().get(b))) return previous.text;
      previous.text = b ? QStringLiteral("true") : QStringLiteral("false");
      return previous.text;
    }
    case od::json_type::null:
      previous.text = QString();
      return previous.text;
    default:
      throw Exception(QStringLiteral("valor que não é texto, número nem booleano"));
  }
}

// Which properties the current title has set: the title's number where it set them.
struct Seen {
  std::vector<uint32_t> title = std::vector<uint32_t>(bankslip::PropriedadesTitulo().size());
  uint32_t current = 0;
};

// The fields of one object into a new title. Errors of the file itself come back in `error`;
// a field that does not fit the title raises, and so does a key given twice: which of the two
// values the bank should get is not for the reader to guess.
void ReadTitle(od::object object, TfvlTitulo& t, std::vector<PreviousField>& previousFields,
               Seen& seen, simdjson::error_code& error) {
  ++seen.current;
  size_t position = 0;
  for (auto field : object) {
    od::field f;
    if ((error = std::move(field).get(f))) return;
    if (position == previousFields.size()) previousFields.emplace_back();
    PreviousField& previous = previousFields[position++];
    // The same key as the previous title's at this place, compared as the file has it.
    std::string_view key = previous.key;
    if (!previous.plainKey || !f.key().unsafe_is_equal(previous.key)) {
      if ((error = f.unescaped_key().get(key))) return;
      if (previous.key != key) {
        previous = PreviousField{};
        previous.key.assign(key);
      }
      previous.plainKey = previous.key.find('\\') == std::string::npos;
      key = previous.key;
    }
    od::value value = f.value();
    const QString* text = nullptr;
    try {
      text = &AsText(value, previous, error);
    } catch (const Exception& e) {
      throw Exception(
          QStringLiteral("%1: %2").arg(bankslip::Citar(QString::fromUtf8(key)), e.Message));
    }
    if (error) return;
    if (!previous.property) {
      previous.property =
          bankslip::AcharPropriedadeTitulo(QLatin1StringView(key.data(), qsizetype(key.size())));
      if (!previous.property)
        throw Exception(QStringLiteral("Propriedade desconhecida: %1")
                            .arg(bankslip::Citar(QString::fromUtf8(key))));
    }
    uint32_t& seenAt = seen.title[size_t(previous.property->Indice())];
    if (seenAt == seen.current)
      throw Exception(QStringLiteral("a chave %1 aparece duas vezes no título")
                          .arg(bankslip::Citar(QString::fromUtf8(key))));
    seenAt = seen.current;
    previous.property->Escrever(t, *text);
  }
}

// The beneficiary's account, the same on the titles of a file, held once while it stays so.
void ShareAccount(TfvlTitulo& title, const TfvlTitulo* previous) {
  auto& account = title.Cedente.ContaBancaria;
  if (!previous || !account.Criada()) return;
  const auto& other = previous->Cedente.ContaBancaria;
  if (other.Criada() && *std::as_const(account) == *other) account.Compartilhar(other);
}

// The output in blocks: each piece is written in place at the end of the block, which goes to
// the file when the next piece does not fit.
class Output {
 public:
  explicit Output(std::FILE* f) : m_f(f), m_block(kBlock) {}
  // Room for `n` more bytes; what is written there counts from Advance on.
  char* Reserve(size_t n) {
    if (m_end + n > m_block.size()) {
      Flush();
      if (n > m_block.size()) m_block.resize(n);
    }
    return m_block.data() + m_end;
  }
  void Advance(const char* end) { m_end = size_t(end - m_block.data()); }
  void Literal(std::string_view s) {
    char* d = Reserve(s.size());
    std::memcpy(d, s.data(), s.size());
    Advance(d + s.size());
  }
  void Flush() {
    if (std::fwrite(m_block.data(), 1, m_end, m_f) != m_end)
      throw Exception(QStringLiteral("não foi possível escrever a saída"));
    m_end = 0;
  }

 private:
  static constexpr size_t kBlock = 256 * 1024;
  std::FILE* m_f;
  std::vector<char> m_block;
  size_t m_end = 0;
};

bool IsPlain(char16_t u) {
  return u >= 0x20 && u < 0x80 && u != '"' && u != '\\';
}

// The leading run of printable ASCII without quotes or backslashes, most of every text, copied
// as bytes to `d`; how many characters it had.
size_t CopyPlain(const char16_t* c, size_t n, char* d) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i base = _mm_set1_epi16(0x20);
  const __m128i range = _mm_set1_epi16(0x80 - 0x20 - 1);
  const __m128i quote = _mm_set1_epi16('"');
  const __m128i backslash = _mm_set1_epi16('\\');
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    // Outside 0x20..0x7f the offset from 0x20 saturates above the range.
    const __m128i outside = _mm_subs_epu16(_mm_sub_epi16(v, base), range);
    const __m128i bad = _mm_or_si128(
        _mm_andnot_si128(_mm_cmpeq_epi16(outside, _mm_setzero_si128()), _mm_set1_epi16(-1)),
        _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
    const int mask = _mm_movemask_epi8(bad);
    if (mask != 0) {
      const size_t good = size_t(__builtin_ctz(unsigned(mask))) / 2;
      for (size_t k = 0; k < good; ++k)
        d[i + k] = char(c[i + k]);
      return i + good;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(v, v));
  }
#endif
  for (; i < n && IsPlain(c[i]); ++i)
    d[i] = char(c[i]);
  return i;
}

// JSON text as the batch's writer always wrote it: UTF-8, the escapes of control characters,
// quotes and backslashes, a lone surrogate as \u.
void WriteText(Output& out, const QString& text) {
  static const char kHex[] = "0123456789abcdef";
  const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = c + text.size();
  // Room for the worst case, six bytes a character.
  char* d = out.Reserve(2 + 6 * size_t(text.size()));
  *d++ = '"';
  const auto escape = [&](char16_t u) {
    *d++ = '\\';
    *d++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
      *d++ = kHex[(u >> shift) & 0xf];
  };
  while (c != end) {
    const size_t plain = CopyPlain(c, size_t(end - c), d);
    c += plain;
    d += plain;
    if (c == end) break;
    const char16_t u = *c++;
    if (IsPlain(u)) {
      *d++ = char(u);
    } else if (u < 0x80) {
      const char* shortEscape = nullptr;
      switch (u) {
        case '"':
          shortEscape = "\\\"";
          break;
        case '\\':
          shortEscape = "\\\\";
          break;
        case '\b':
          shortEscape = "\\b";
          break;
        case '\f':
          shortEscape = "\\f";
          break;
        case '\n':
          shortEscape = "\\n";
          break;
        case '\r':
          shortEscape = "\\r";
          break;
        case '\t':
          shortEscape = "\\t";
          break;
      }
      if (shortEscape) {
        *d++ = shortEscape[0];
        *d++ = shortEscape[1];
      } else {
        escape(u);
      }
    } else if (u < 0x800) {
      *d++ = char(0xc0 | (u >> 6));
      *d++ = char(0x80 | (u & 0x3f));
    } else if (QChar::isSurrogate(u)) {
      if (QChar::isHighSurrogate(u) && c != end && QChar::isLowSurrogate(*c)) {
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
  out.Advance(d);
}

// A value that needs no escape, quoted.
void WriteAscii(Output& out, std::string_view s) {
  char* d = out.Reserve(s.size() + 2);
  *d++ = '"';
  std::memcpy(d, s.data(), s.size());
  d += s.size();
  *d++ = '"';
  out.Advance(d);
}

std::string KeyPrefix(int level, const char* key) {
  return std::string(size_t(4 * level), ' ') + '"' + key + "\": ";
}

QString DateText(TDateTime d) {
  return d.IsZero() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), d);
}

}  // namespace

std::vector<TitleEntry> ReadTitlesJson(const QString& file) {
  // Mapped with the parser's padding after it, instead of read into new memory.
  std::optional<bankslip::MappedFile> mapped;
  try {
    mapped.emplace(file, simdjson::SIMDJSON_PADDING);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("não foi possível abrir %1").arg(FileNameForDisplay(file)));
  }
  // Notepad and PowerShell start UTF-8 with a byte-order mark: the JSON comes after it.
  const std::string_view mark = "\xEF\xBB\xBF";
  const size_t skip =
      std::string_view(mapped->data(), mapped->size()).starts_with(mark) ? mark.size() : 0;
  const simdjson::padded_string_view json(mapped->data() + skip, mapped->size() - skip,
                                          mapped->size() - skip + simdjson::SIMDJSON_PADDING);
  od::parser parser;
  od::document document;
  simdjson::error_code error = parser.iterate(json).get(document);
  od::array titles;
  if (!error) error = document.get_array().get(titles);
  if (error) NotAnArray(file, error);

  std::vector<TitleEntry> entries;
  std::vector<PreviousField> previousFields;
  Seen seen;
  const TfvlTitulo* previous = nullptr;  // the last title read whole
  for (auto element : titles) {
    od::value value;
    if ((error = element.get(value))) NotAnArray(file, error);
    TitleEntry entry{std::make_unique<TfvlTitulo>(), {}};
    od::object object;
    if (value.get_object().get(object)) {
      entry.error = QStringLiteral("o título não é um objeto JSON");
    } else {
      try {
        ReadTitle(object, *entry.title, previousFields, seen, error);
      } catch (const Exception& e) {
        entry.error = e.Message;
      }
      if (error) NotAnArray(file, error);
      if (entry.error.isEmpty()) {
        ShareAccount(*entry.title, previous);
        previous = entry.title.get();
      }
    }
    entries.push_back(std::move(entry));
  }
  const char* rest = nullptr;
  if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
    NotAnArray(file, simdjson::TRAILING_CONTENT);
  return entries;
}

void WriteReturnJson(const TfvlCobranca& batch, std::FILE* f) {
  std::vector<const bankslip::PropriedadeTitulo*> fields(bankslip::PropriedadesRetorno().begin(),
                                                         bankslip::PropriedadesRetorno().end());
  std::sort(fields.begin(), fields.end(),
            [](const auto* a, const auto* b) { return a->Caminho() < b->Caminho(); });
  // Each title line's separator, indent and key, made once.
  std::vector<std::string> keys;
  for (const auto* c : fields)
    keys.push_back((keys.empty() ? "" : ",\n") + KeyPrefix(3, c->Caminho().toLatin1().constData()));

  Output out(f);
  out.Literal("{\n");
  out.Literal(KeyPrefix(1, "DataArquivo"));
  WriteText(out, DateText(batch.DataArquivo));
  out.Literal(",\n");
  out.Literal(KeyPrefix(1, "LayoutArquivo"));
  WriteText(out, bankslip::EnumName(batch.LayoutArquivo));
  out.Literal(",\n");
  out.Literal(KeyPrefix(1, "NomeArquivo"));
  WriteText(out, batch.NomeArquivo);
  out.Literal(",\n");
  out.Literal(KeyPrefix(1, "NumeroArquivo"));
  out.Literal(std::to_string(batch.NumeroArquivo));
  out.Literal(",\n");
  out.Literal(KeyPrefix(1, "TipoMovimento"));
  WriteText(out, bankslip::EnumName(batch.TipoMovimento));
  out.Literal(",\n");
  out.Literal(KeyPrefix(1, "Titulos"));
  out.Literal("[\n");
  const TfvlTituloList& titles = batch.Titulos();
  bankslip::PropriedadeTitulo::Espaco space;
  for (int i = 0; i < titles.Count(); ++i) {
    const TfvlTitulo& t = titles[i];
    out.Literal("        {\n");
    for (size_t c = 0; c < fields.size(); ++c) {
      out.Literal(keys[c]);
      const auto value = fields[c]->LerDireto(t, space);
      if (value.texto)
        WriteText(out, *value.texto);
      else
        WriteAscii(out, value.ascii);
    }
    out.Literal(i + 1 < titles.Count() ? "\n        },\n" : "\n        }\n");
  }
  out.Literal("    ]\n}\n");
  out.Flush();
}
