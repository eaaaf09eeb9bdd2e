/*
 * Reads and writes the members of a title as text, each under a dotted path such as
 * "Cedente.Nome". A table built on first use pairs every path with a setter, which parses the text
 * by the member's kind and throws when it is refused, and a getter, which formats the member or
 * points at its string. A lookup by path gives a handle, and the handle calls that pair on
 * whichever title it is given. Handles point into the table, which does not change once built, so
 * they can be kept and used again until the program ends.
 */
#include "bankslip/PropriedadeTitulo.h"

#include "bankslip/Citar.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bankslip {

namespace {

using Setter = std::function<void(TfvlTitulo&, const QString&)>;
using Leitura = PropriedadeTitulo::Leitura;
using Espaco = PropriedadeTitulo::Espaco;
using Direto = std::function<Leitura(const TfvlTitulo&, Espaco&)>;

// `motivo`, when given, says why ("não cabe em um valor").
[[noreturn]] void ValorInvalido(const QString& caminho, const QString& valor,
                                const QString& motivo = {}) {
  // Both arguments go in a single call, so a "%1" or "%2" inside the refused text is shown as it
  // is and not replaced in turn.
  QString mensagem =
      QStringLiteral("Valor inválido para a propriedade %1: \"%2\"").arg(caminho, Citar(valor));
  if (!motivo.isEmpty()) mensagem += QStringLiteral(" (%1)").arg(motivo);
  throw EConvertError(mensagem);
}

// "-123.45": digits, at most four decimals; read exactly, as the general conversion would.
bool ValorSimples(const QString& valor, Currency& c) {
  // `raw` counts ten-thousandths: "-123.45" collects 12345 with two decimals, two more tens make
  // it 1234500, and the sign goes on last. Digits of other scripts, which isDigit accepts, are
  // kept out by the 0x80 test. False means only that this quick form does not fit, and `c` is then
  // untouched.
  const qsizetype n = valor.size();
  qsizetype i = n > 0 && valor[0] == QLatin1Char('-') ? 1 : 0;
  const bool negativo = i == 1;
  int64_t raw = 0;
  int inteiros = 0, decimais = 0;
  // Too many digits leave before they can overflow: the general conversion judges them.
  for (; i < n && valor[i].isDigit() && valor[i].unicode() < 0x80; ++i, ++inteiros) {
    // Fourteen digits here and four decimals make at most eighteen, which an int64_t always holds.
    if (inteiros == 14) return false;
    raw = raw * 10 + (valor[i].unicode() - u'0');
  }
  if (inteiros == 0) return false;
  if (i < n && valor[i] == QLatin1Char('.')) {
    for (++i; i < n && valor[i].isDigit() && valor[i].unicode() < 0x80; ++i, ++decimais) {
      if (decimais == 4) return false;
      raw = raw * 10 + (valor[i].unicode() - u'0');
    }
    // "5." is left to LerDecimal, which takes it as 5; ".5" leaves a little earlier for the same
    // reason.
    if (decimais == 0) return false;
  }
  if (i != n) return false;
  for (; decimais < 4; ++decimais)
    raw *= 10;
  c = Currency::FromRaw(negativo ? -raw : raw);
  return true;
}

// A number with an exponent or more decimals ("1e-10", "10.123456", "1.5E2") as its digits
// (no zeros on the left) and the power of ten that makes them ten-thousandths: "1.5E2" is 15
// and 3. False when the text is not of that form.
struct Decimal {
  QString digitos;
  int deslocamento = 0;
  bool negativo = false;
};

// Digits are appended to `d`, so it must come in fresh. On false it may hold part of the text and
// must not be used.
bool LerDecimal(const QString& texto, Decimal& d) {
  const QString v = Trim(texto);
  qsizetype i = 0;
  const qsizetype n = v.size();
  d.negativo = i < n && v[i] == QLatin1Char('-');
  if (i < n && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) ++i;
  int escala = 0;  // digits after the point
  bool ponto = false;
  for (; i < n; ++i) {
    const QChar ch = v[i];
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
      d.digitos += ch;
      if (ponto) ++escala;
    } else if (ch == QLatin1Char('.') && !ponto) {
      ponto = true;
    } else {
      break;
    }
  }
  if (d.digitos.isEmpty()) return false;
  int expoente = 0;
  if (i < n && (v[i] == QLatin1Char('e') || v[i] == QLatin1Char('E'))) {
    ++i;
    const bool menos = i < n && v[i] == QLatin1Char('-');
    if (i < n && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) ++i;
    const qsizetype inicio = i;
    // At most six digits are taken, which keeps the exponent far from overflow; a seventh leaves
    // `i` short of the end and the text is refused.
    for (; i < n && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9') && i - inicio < 6; ++i)
      expoente = expoente * 10 + (v[i].unicode() - u'0');
    if (i == inicio) return false;
    if (menos) expoente = -expoente;
  }
  if (i != n) return false;
  // One digit is left, so zero in any spelling ("0.00", "000") ends up as "0", the text that the
  // callers compare with.
  while (d.digitos.size() > 1 && d.digitos.startsWith(QLatin1Char('0')))
    d.digitos.remove(0, 1);
  // The 4 turns units into ten-thousandths. "1.5E2" gives 2 - 1 + 4 = 5, so 15 * 10^5
  // ten-thousandths, which is 150; "10.123456" gives 0 - 6 + 4 = -2.
  d.deslocamento = expoente - escala + 4;
  // Zeros beyond the fourth decimal say nothing, and dropping them keeps the value exact:
  // "1.500000" goes from 1500000 and -2 to 15000 and 0. A negative power left after this means a
  // real fifth decimal.
  while (d.deslocamento < 0 && d.digitos.size() > 1 && d.digitos.endsWith(QLatin1Char('0'))) {
    d.digitos.chop(1);
    ++d.deslocamento;
  }
  return true;
}

// Whole numbers as a JSON writer may give them too ("3.0", "1e2"); a fraction or a number
// beyond an integer is refused saying so.
int ComoInteiro(const QString& caminho, const QString& valor) {
  // Plain integers take the first exit; the decimal reading is for the other spellings and for
  // telling apart the reasons of a refusal.
  int n = 0;
  if (TryStrToInt(Trim(valor), n)) return n;
  Decimal d;
  if (!LerDecimal(valor, d)) ValorInvalido(caminho, valor);
  // Zero leaves before the checks on size: "0e20" would count as 21 digits and be refused, though
  // its value is 0.
  if (d.digitos == QLatin1String("0")) return 0;
  // A power of 4 means whole units. "3.0" comes as 30 and 3, and giving up its zero makes it 3 and
  // 4; "2.5" stays at 25 and 3 and is refused below.
  while (d.deslocamento < 4 && d.digitos.size() > 1 && d.digitos.endsWith(QLatin1Char('0'))) {
    d.digitos.chop(1);
    ++d.deslocamento;
  }
  // The value is digitos * 10^(deslocamento - 4).
  const qsizetype inteiros = d.digitos.size() + d.deslocamento - 4;
  if (d.deslocamento < 4) ValorInvalido(caminho, valor, QStringLiteral("não é um número inteiro"));
  // More than ten digits cannot fit 32 bits. Stopping here also bounds the loops below, whose
  // result stays under 10^10 and cannot overflow `v`.
  if (inteiros > 10) ValorInvalido(caminho, valor, QStringLiteral("não cabe em um inteiro"));
  int64_t v = 0;
  for (const QChar c : std::as_const(d.digitos))
    v = v * 10 + (c.unicode() - u'0');
  for (int k = 4; k < d.deslocamento; ++k)
    v *= 10;
  // The sign is applied in 64 bits before the range test, so "-2147483648.0" is accepted while
  // "2147483648" is not.
  if (d.negativo) v = -v;
  if (v < INT32_MIN || v > INT32_MAX)
    ValorInvalido(caminho, valor, QStringLiteral("não cabe em um inteiro"));
  return int(v);
}

// `d` rounded half away from zero to whole multiples of 10^casas ten-thousandths (casas 2:
// cents); false when an amount cannot hold it.
bool Arredondado(const Decimal& d, int casas, Currency& c) {
  // Zero has no size to check: with a large exponent, as in "0e30", the count of zeros below would
  // refuse it.
  if (d.digitos == QLatin1String("0")) {
    c = Currency();
    return true;
  }
  // For "0.82304" to cents, the digits are 82304 and the power -1, so 2 + 1 = 3 digits drop and 82
  // is kept; two zeros then make it 8200 ten-thousandths, which is 0.82. When nothing drops, all
  // digits stay and the power itself says how many zeros follow.
  const qsizetype corte = qsizetype(casas) - d.deslocamento;  // digits dropped
  const qsizetype tamanho = d.digitos.size();
  const qsizetype mantidos = corte > 0 ? std::max<qsizetype>(tamanho - corte, 0) : tamanho;
  const int zeros = corte > 0 ? casas : d.deslocamento;  // appended after the digits kept
  // Up to eighteen digits fit an int64_t, even when rounding carries them to 10^18.
  if (mantidos + zeros > 18) return false;
  int64_t raw = 0;
  for (qsizetype k = 0; k < mantidos; ++k)
    raw = raw * 10 + (d.digitos[k].unicode() - u'0');
  // The first dropped digit alone decides. In "0.005" to cents the only digit drops and still
  // rounds up, to 0.01; when more places drop than there are digits, the value is under a tenth of
  // the unit and stays 0.
  if (corte > 0 && corte <= tamanho && d.digitos[tamanho - corte] >= QLatin1Char('5')) ++raw;
  for (int k = 0; k < zeros; ++k)
    raw *= 10;
  // The sign comes after the rounding, which therefore works on the magnitude: a half goes away
  // from zero on both sides.
  c = Currency::FromRaw(d.negativo ? -raw : raw);
  return true;
}

// An amount worked out in floating point comes as the shortest text of a double
// (0.30000000000000004, 300.29999999999995). Within the noise of that arithmetic of a value of
// four decimals (a few hundred units in the double's last place, never more than a millionth
// of a real), it is that value; a real fraction beyond the fourth decimal is far out of it.
bool RuidoDeQuatroCasas(const QString& texto, Currency& c) {
  bool ok = false;
  const double x = Trim(texto).toDouble(&ok);
  const double u = x * 1e4;
  // Ten-thousandths beyond 9e17 are refused, so the cast to int64_t below is always in range.
  if (!ok || !std::isfinite(u) || std::fabs(u) > 9e17) return false;
  const double k = std::nearbyint(u);
  // The tolerance is in ten-thousandths, relative to the value but held between 1e-4 and 1e-2.
  // 300.29999999999995 lies well within 1e-4 of 3003000 and becomes 300.30; 0.82304 is 8230.4, off
  // by 0.4, and is not noise.
  if (std::fabs(u - k) > std::clamp(std::fabs(u) * 0x1p-44, 1e-4, 1e-2)) return false;
  c = Currency::FromRaw(int64_t(k));
  return true;
}

// `aoCentavo`: an amount the bank charges in cents (a daily interest worked out as a rate,
// 0.82304), rounded half up to the cent when it has more than four decimals.
Currency ComoValor(const QString& caminho, const QString& valor, bool aoCentavo) {
  // The readings go from strict to lenient, and the first that holds wins: plain digits, an exact
  // decimal, floating point noise, then cents if the member allows it. Swapping them would round
  // amounts that have an exact reading.
  Currency c;
  if (ValorSimples(valor, c)) return c;
  Decimal d;
  // "1e13" has 1 + 17 - 4 = 14 digits before the point and passes; "1e14" has 15 and is refused
  // with that reason.
  if (LerDecimal(valor, d)) {
    // digitos * 10^(deslocamento - 4): an amount holds 14 digits before the point.
    if (d.digitos != QLatin1String("0") && d.digitos.size() + d.deslocamento - 4 > 14)
      ValorInvalido(caminho, valor,
                    QStringLiteral("não cabe em um valor: no máximo 14 dígitos antes do ponto"));
    // A power of zero or more means no digit beyond the fourth decimal, so nothing is rounded
    // here.
    if (d.deslocamento >= 0 && Arredondado(d, 0, c)) return c;
    // Comes before the rounding to cents, so 0.12340000000000001 keeps its four decimals as 0.1234
    // and does not become 0.12. A tiny remainder such as "1e-10" is within the noise of zero and
    // reads as 0.
    if (RuidoDeQuatroCasas(valor, c)) return c;
    if (aoCentavo && Arredondado(d, 2, c)) return c;
    ValorInvalido(caminho, valor, QStringLiteral("um valor tem no máximo quatro casas decimais"));
  }
  // Only text that is not a decimal number at all reaches the general conversion, with settings
  // that do not depend on the machine's locale.
  if (!TryStrToCurr(Trim(valor), c, TFormatSettings::Invariant())) ValorInvalido(caminho, valor);
  return c;
}

TDateTime ComoData(const QString& caminho, const QString& valor) {
  // The usual "yyyy-mm-dd" read directly.
  if (valor.size() == 10 && valor[4] == QLatin1Char('-') && valor[7] == QLatin1Char('-')) {
    // Positions 4 and 7 hold the dashes and move on to the next part: "2027-03-15" fills 2027, 3
    // and 15. A date that does not exist, such as "2027-02-30", falls through to the slower
    // reading, which refuses it with an error.
    int partes[3] = {0, 0, 0};
    bool digitos = true;
    for (int i = 0, parte = 0; i < 10; ++i) {
      if (i == 4 || i == 7) {
        ++parte;
      } else if (valor[i] >= QLatin1Char('0') && valor[i] <= QLatin1Char('9')) {
        partes[parte] = partes[parte] * 10 + (valor[i].unicode() - u'0');
      } else {
        digitos = false;
      }
    }
    const QDate d(partes[0], partes[1], partes[2]);
    if (digitos && d.isValid()) return TDateTime::FromQDate(d);
  }
  const QString v = Trim(valor);
  // Blank text and "0" clear the date: they give the unset value, which TextoData writes as empty
  // text.
  if (v.isEmpty() || v == QLatin1String("0")) return TDateTime();
  // The date alone, or with a time after it ("2027-01-01T00:00:00"); nothing else after it
  // ("2027-01-01junk"), which the ISO reading would pass over.
  QDate d;
  if (v.size() == 10)
    d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
  else if (v.size() > 10 && v[10] == QLatin1Char('T'))
    d = QDateTime::fromString(v, Qt::ISODate).date();
  // `d` is still null here for text of another length or with something other than a "T" after the
  // date, so those are refused too. The time of day in an accepted text is dropped.
  if (!d.isValid()) ValorInvalido(caminho, valor);
  return TDateTime::FromQDate(d);
}

bool ComoBooleano(const QString& caminho, const QString& valor) {
  // Case and surrounding blanks do not matter, but empty text is not taken as false: it is
  // refused.
  const QString v = Trim(valor).toLower();
  if (v == QLatin1String("true") || v == QLatin1String("1")) return true;
  if (v == QLatin1String("false") || v == QLatin1String("0")) return false;
  ValorInvalido(caminho, valor);
}

template <class E>
E ComoEnum(const QString& caminho, const QString& valor) {
  E e{};
  if (!EnumFromName(Trim(valor), e)) ValorInvalido(caminho, valor);
  return e;
}

// The getters give back what the setters take: "123.45", "yyyy-mm-dd" (empty when not set),
// written at the end of `fim` (room for 24 characters); the text starts at the result.
char* TextoValor(Currency v, char* fim) {
  // Whole cents, half away from zero, as Currency::ToCents.
  const int64_t raw = v.Raw();
  // Negated as unsigned, since the lowest int64_t has no positive counterpart.
  const uint64_t absoluto = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);
  // 123.455 is 1234550 ten-thousandths: 12345 cents and a rest of 50, which rounds up to 12346 and
  // is written "123.46".
  uint64_t a = absoluto / 100 + (absoluto % 100 >= 50 ? 1 : 0);
  char* p = fim;
  // Digits are written backwards, and at least three passes run so that the units digit is there:
  // 5 cents give '5', '0', then '.' and '0', which read "0.05".
  for (int i = 0; i < 2 || a > 0 || i == 2; ++i) {
    if (i == 2) *--p = '.';
    *--p = char('0' + a % 10);
    a /= 10;
  }
  if (raw < 0) *--p = '-';
  return p;
}

// "yyyy-mm-dd" in `texto`; its length, 0 when not set.
int TextoData(TDateTime d, char* texto) {
  if (d.IsZero()) return 0;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(d, ano, mes, dia);
  // Fills exactly `n` places from the right with zeros in front, so March is "03". No terminator
  // is written; the caller goes by the returned length.
  const auto digitos = [](char* p, int v, int n) {
    for (int i = n - 1; i >= 0; --i, v /= 10)
      p[i] = char('0' + v % 10);
  };
  digitos(texto, ano, 4);
  texto[4] = '-';
  digitos(texto + 5, mes, 2);
  texto[7] = '-';
  digitos(texto + 8, dia, 2);
  return 10;
}

template <class E>
std::string_view NomeMembro(E e) {
  // The value is used as a position in the list of names, so the enumerators must run from zero
  // without gaps and in the order of that list. A value outside it gives an empty name instead of
  // a read past the end.
  const auto nomes = EnumMemberNames<E>();
  const auto i = static_cast<size_t>(e);
  return i < nomes.size() ? nomes[i] : std::string_view();
}

// What the return readers fill, by path.
const char* const kRetorno[] = {
    "TipoOcorrencia",
    "MotivoRejeicaoComando",
    "SeuNumero",
    "NossoNumero",
    "Carteira",
    "EspecieDocumento",
    "DataVencimento",
    "DataCredito",
    "ValorDocumento",
    "ValorDespesaCobranca",
    "ValorAbatimento",
    "ValorDesconto",
    "ValorMoraJuros",
    "ValorIOF",
    "ValorOutrasDespesas",
    "ValorOutrosCreditos",
    "Cedente.TipoInscricao",
    "Cedente.NumeroCPFCGC",
    "Cedente.Nome",
    "Cedente.CodigoCedente",
    "Cedente.DigitoCodigoCedente",
    "Cedente.ContaBancaria.Banco.Codigo",
    "Cedente.ContaBancaria.CodigoAgencia",
    "Cedente.ContaBancaria.DigitoAgencia",
    "Cedente.ContaBancaria.NumeroConta",
    "Cedente.ContaBancaria.DigitoConta",
    "Sacado.TipoInscricao",
    "Sacado.NumeroCPFCGC",
    "Sacado.Nome",
};

}  // namespace

struct PropriedadeTitulo::Acesso {
  Setter set;
  Direto direto;
};

void PropriedadeTitulo::Escrever(TfvlTitulo& titulo, const QString& valor) const {
  // The setters that convert work out the value before they assign it, so a refused text throws
  // and leaves the member as it was.
  m_acesso->set(titulo, valor);
}

// Every kind is read one way: Ler is LerDireto made a text.
QString PropriedadeTitulo::Ler(const TfvlTitulo& titulo) const {
  Espaco espaco;
  const Leitura lido = m_acesso->direto(titulo, espaco);
  // The text may have been built in this local scratch, and is then moved out before the scratch
  // dies. Otherwise it is the title's own string, which is copied, or characters that are turned
  // into a QString.
  if (lido.texto == &espaco.texto) return std::move(espaco.texto);
  if (lido.texto) return *lido.texto;
  return QString::fromLatin1(lido.ascii.data(), qsizetype(lido.ascii.size()));
}

// The result may point into `titulo` or into `espaco`, so both must outlive it, and the scratch
// must not serve another read while the result is in use.
PropriedadeTitulo::Leitura PropriedadeTitulo::LerDireto(const TfvlTitulo& titulo,
                                                        Espaco& espaco) const {
  return m_acesso->direto(titulo, espaco);
}

namespace {

class Tabela {
 public:
  Tabela() {
    Titulo();
    Pessoa(
        QStringLiteral("Cedente."), [](auto& t) -> auto& { return t.Cedente; });
    Cedente();
    Pessoa(
        QStringLiteral("Sacado."), [](auto& t) -> auto& { return t.Sacado; });
    // SacadoAvalista is reached through a dereference at each access, so that object must exist
    // before a path under it is read or written.
    Pessoa(
        QStringLiteral("SacadoAvalista."), [](auto& t) -> auto& { return *t.SacadoAvalista; });
    // Comes after all the members are added: Find gives null for a path that is not in the table
    // yet, and that null would go into the list.
    for (const char* caminho : kRetorno)
      m_retorno.append(Find(QLatin1StringView(caminho)));
  }

  const PropriedadeTitulo* Find(QLatin1StringView caminho) const {
    // The view covers the caller's bytes without a copy, and the match is exact, with upper and
    // lower case told apart.
    const auto it = m_indice.find(std::string_view(caminho.data(), size_t(caminho.size())));
    return it == m_indice.end() ? nullptr : &m_propriedades[it->second];
  }
  const std::deque<PropriedadeTitulo>& Todas() const { return m_propriedades; }
  const QList<const PropriedadeTitulo*>& Retorno() const { return m_retorno; }

 private:
  // The order matters: the handle takes the address of the accessors just stored, and the index
  // takes a view of the key just stored. The number given to the handle is its position in
  // m_propriedades, the same one the index keeps. Were a path added twice, the index would go on
  // finding the first.
  void Add(const QString& caminho, Setter set, Direto direto) {
    m_acessos.push_back({std::move(set), std::move(direto)});
    m_propriedades.push_back(
        PropriedadeTitulo(caminho, &m_acessos.back(), int(m_propriedades.size())));
    m_chaves.push_back(caminho.toStdString());
    m_indice.emplace(m_chaves.back(), m_propriedades.size() - 1);
  }

  // A member of the title (or of an object reached from it) of one of the value kinds, read
  // and written through the same accessor.
  template <class Get>
  void Texto(const QString& c, Get get) {
    // Text is stored as it comes, with no trimming or check, and read by pointing at the member
    // itself, so no copy is made.
    Add(
        c, [get](TfvlTitulo& t, const QString& v) { get(t) = v; },
        [get](const TfvlTitulo& t, Espaco&) {
          const QString& texto = get(t);
          return Leitura{&texto, {}};
        });
  }
  template <class Get>
  void Inteiro(const QString& c, Get get) {
    // The path is captured by value for the error message, because the setter outlives the string
    // it was registered with.
    Add(
        c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoInteiro(c, v); },
        [get](const TfvlTitulo& t, Espaco& e) {
          // Written backwards from the end of the scratch, so the length need not be known first;
          // the do loop makes zero come out as "0".
          char* fim = e.ascii + sizeof e.ascii;
          int64_t v = get(t);
          uint64_t a = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
          char* p = fim;
          do {
            *--p = char('0' + a % 10);
            a /= 10;
          } while (a > 0);
          if (v < 0) *--p = '-';
          return Leitura{nullptr, std::string_view(p, size_t(fim - p))};
        });
  }
  template <class Get>
  void Valor(const QString& c, Get get, bool aoCentavo = false) {
    Add(
        c,
        [get, c, aoCentavo](TfvlTitulo& t, const QString& v) {
          get(t) = ComoValor(c, v, aoCentavo);
        },
        [get](const TfvlTitulo& t, Espaco& e) {
          char* fim = e.ascii + sizeof e.ascii;
          const char* p = TextoValor(get(t), fim);
          return Leitura{nullptr, std::string_view(p, size_t(fim - p))};
        });
  }
  template <class Get>
  void Data(const QString& c, Get get) {
    Add(
        c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoData(c, v); },
        [get](const TfvlTitulo& t, Espaco& e) {
          // An unset date has length 0 and gives an empty view, not a null text pointer's absence
          // of a value.
          return Leitura{nullptr, std::string_view(e.ascii, size_t(TextoData(get(t), e.ascii)))};
        });
  }
  template <class E, class Get>
  void Enum(const QString& c, Get get) {
    // `E` cannot be deduced from the accessor and is named at each call; it picks the list of
    // names used to parse the text.
    Add(
        c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoEnum<E>(c, v); },
        [get](const TfvlTitulo& t, Espaco&) {
          return Leitura{nullptr, NomeMembro(get(t))};
        });
  }
  template <class Get>
  void Booleano(const QString& c, Get get) {
    Add(
        c, [get, c](TfvlTitulo& t, const QString& v) { get(t) = ComoBooleano(c, v); },
        [get](const TfvlTitulo& t, Espaco&) {
          return Leitura{nullptr, get(t) ? std::string_view("true") : std::string_view("false")};
        });
  }

// A generic lambda that returns a reference: the same accessor gives the setter a member it can
// assign and the getter, whose title is const, one it can only read.
#define NV_T(m)          \
  [](auto& t) -> auto& { \
    return t.m;          \
  }

  // The order of these calls is the order in which PropriedadesTitulo lists the paths, and it also
  // decides the number each handle carries.
  void Titulo() {
    Enum<TTipoOcorrencia>(QStringLiteral("TipoOcorrencia"), NV_T(TipoOcorrencia));
    Texto(QStringLiteral("OcorrenciaOriginal"), NV_T(OcorrenciaOriginal));
    Texto(QStringLiteral("MotivoRejeicaoComando"), NV_T(MotivoRejeicaoComando));
    Texto(QStringLiteral("LocalPagamento"), NV_T(LocalPagamento));
    Texto(QStringLiteral("SeuNumero"), NV_T(SeuNumero));
    Texto(QStringLiteral("NossoNumero"), NV_T(NossoNumero));
    Texto(QStringLiteral("NumeroDocumento"), NV_T(NumeroDocumento));
    Texto(QStringLiteral("Carteira"), NV_T(Carteira));
    Enum<TAceiteDocumento>(QStringLiteral("AceiteDocumento"), NV_T(AceiteDocumento));
    Enum<TImprimeComprovanteEntrega>(QStringLiteral("ImprimeComprovanteEntrega"),
                                     NV_T(ImprimeComprovanteEntrega));
    Enum<TImprimeFichaRegistro>(QStringLiteral("ImprimeFichaRegistro"), NV_T(ImprimeFichaRegistro));
    Enum<TEspecieDocumento>(QStringLiteral("EspecieDocumento"), NV_T(EspecieDocumento));
    Data(QStringLiteral("DataProcessamento"), NV_T(DataProcessamento));
    Data(QStringLiteral("DataDocumento"), NV_T(DataDocumento));
    Data(QStringLiteral("DataVencimento"), NV_T(DataVencimento));
    Data(QStringLiteral("DataOcorrencia"), NV_T(DataOcorrencia));
    Data(QStringLiteral("DataCredito"), NV_T(DataCredito));
    Data(QStringLiteral("DataAbatimento"), NV_T(DataAbatimento));
    Data(QStringLiteral("DataDesconto"), NV_T(DataDesconto));
    Data(QStringLiteral("DataMoraJuros"), NV_T(DataMoraJuros));
    Data(QStringLiteral("DataProtesto"), NV_T(DataProtesto));
    Data(QStringLiteral("DataBaixa"), NV_T(DataBaixa));
    Valor(QStringLiteral("ValorDocumento"), NV_T(ValorDocumento));
    Valor(QStringLiteral("ValorDespesaCobranca"), NV_T(ValorDespesaCobranca));
    Valor(QStringLiteral("ValorAbatimento"), NV_T(ValorAbatimento));
    Valor(QStringLiteral("ValorDesconto"), NV_T(ValorDesconto));
    // The one amount that accepts rounding to the cent: 0.82304 is stored as 0.82 here and refused
    // by the other amounts.
    Valor(QStringLiteral("ValorMoraJuros"), NV_T(ValorMoraJuros), true);
    Valor(QStringLiteral("ValorIOF"), NV_T(ValorIOF));
    Valor(QStringLiteral("ValorOutrasDespesas"), NV_T(ValorOutrasDespesas));
    Valor(QStringLiteral("ValorOutrosCreditos"), NV_T(ValorOutrosCreditos));
    // The text comes from a call and not from a QString member, so it is kept in the scratch,
    // where the pointer stays good after the getter returns. This is the case in which Ler moves
    // the text out.
    Add(
        QStringLiteral("Instrucoes"),
        [](TfvlTitulo& t, const QString& v) { t.Instrucoes.SetText(v); },
        [](const TfvlTitulo& t, Espaco& e) {
          e.texto = t.Instrucoes.Text();
          return Leitura{&e.texto, {}};
        });
    Enum<TEmissaoBoleto>(QStringLiteral("EmissaoBoleto"), NV_T(EmissaoBoleto));
    Valor(QStringLiteral("DescontoAbatimento"), NV_T(DescontoAbatimento));
    Valor(QStringLiteral("ValorCobrado"), NV_T(ValorCobrado));
    Texto(QStringLiteral("Parcela"), NV_T(Parcela));
    Inteiro(QStringLiteral("TipoIdentificadorBoleto"), NV_T(TipoIdentificadorBoleto));
    Inteiro(QStringLiteral("CobrancaRegistrada"), NV_T(CobrancaRegistrada));
    Texto(QStringLiteral("DataJuliana"), NV_T(DataJuliana));
    Texto(QStringLiteral("ChaveASBACE"), NV_T(ChaveASBACE));
    Inteiro(QStringLiteral("GeraObsevacaoPadraoVariaveis"), NV_T(GeraObsevacaoPadraoVariaveis));
  }

  // Adds the members that only Cedente has, under the same prefix that Pessoa uses for the shared
  // ones.
  void Cedente() {
    const QString p = QStringLiteral("Cedente.");
    Texto(p + "CodigoConvenio", NV_T(Cedente.CodigoConvenio));
    Texto(p + "IdentificacaoEmpresa", NV_T(Cedente.IdentificacaoEmpresa));
    Texto(p + "CodigoEmpresaBanco", NV_T(Cedente.CodigoEmpresaBanco));
    Texto(p + "CodigoCedente", NV_T(Cedente.CodigoCedente));
    Texto(p + "DigitoCodigoCedente", NV_T(Cedente.DigitoCodigoCedente));
    Texto(p + "LinhaDigitavelRecibPagador", NV_T(Cedente.LinhaDigitavelRecibPagador));
    Booleano(p + "Cedente7posicoes", NV_T(Cedente.Cedente7posicoes));
  }

#undef NV_T

  // Registers one set of members under the prefix `p` for each person of the title; `pessoa` says
  // how to get from a title to that person. A member added here appears under all three prefixes.
  template <class GetPessoa>
  void Pessoa(const QString& p, GetPessoa pessoa) {
// `pessoa` is captured by value, as these accessors are called long after this method has
// returned. The address and the bank account are reached through "->", so they must exist when
// their paths are used.
#define NV_P(m)                \
  [pessoa](auto& t) -> auto& { \
    return pessoa(t).m;        \
  }
    Enum<TTipoInscricao>(p + "TipoInscricao", NV_P(TipoInscricao));
    Texto(p + "NumeroCPFCGC", NV_P(NumeroCPFCGC));
    Texto(p + "Nome", NV_P(Nome));
    Texto(p + "EnderecoCedente", NV_P(EnderecoCedente));
    Texto(p + "RazaoSocial", NV_P(RazaoSocial));
    const QString e = p + "Endereco.";
    Texto(e + "Rua", NV_P(Endereco->Rua));
    Texto(e + "Numero", NV_P(Endereco->Numero));
    Texto(e + "Complemento", NV_P(Endereco->Complemento));
    Texto(e + "Bairro", NV_P(Endereco->Bairro));
    Texto(e + "Cidade", NV_P(Endereco->Cidade));
    Texto(e + "Estado", NV_P(Endereco->Estado));
    Texto(e + "CEP", NV_P(Endereco->CEP));
    Texto(e + "EMail", NV_P(Endereco->EMail));
    const QString c = p + "ContaBancaria.";
    // The code goes through SetCodigo and Codigo() rather than a plain member. The getter keeps
    // the address of what Codigo() returns, so that must remain a reference to a stored string.
    Add(
        c + "Banco.Codigo",
        [pessoa](TfvlTitulo& t, const QString& v) { pessoa(t).ContaBancaria->Banco.SetCodigo(v); },
        [pessoa](const TfvlTitulo& t, Espaco&) {
          return Leitura{&pessoa(t).ContaBancaria->Banco.Codigo(), {}};
        });
    Texto(c + "CodigoAgencia", NV_P(ContaBancaria->CodigoAgencia));
    Texto(c + "DigitoAgencia", NV_P(ContaBancaria->DigitoAgencia));
    Texto(c + "PostoAgencia", NV_P(ContaBancaria->PostoAgencia));
    Texto(c + "NumeroConta", NV_P(ContaBancaria->NumeroConta));
    Texto(c + "DigitoConta", NV_P(ContaBancaria->DigitoConta));
    Texto(c + "BancoCorrespondente", NV_P(ContaBancaria->BancoCorrespondente));
    Texto(c + "CodigoAgenciaCorrespondente", NV_P(ContaBancaria->CodigoAgenciaCorrespondente));
    Texto(c + "DigitoAgenciaCorrespondente", NV_P(ContaBancaria->DigitoAgenciaCorrespondente));
    Texto(c + "NumeroContaCorrespondente", NV_P(ContaBancaria->NumeroContaCorrespondente));
    Texto(c + "DigitoContaCorrespondente", NV_P(ContaBancaria->DigitoContaCorrespondente));
    Texto(c + "CIP", NV_P(ContaBancaria->CIP));
    Texto(c + "NomeCliente", NV_P(ContaBancaria->NomeCliente));
    Texto(c + "TipoConta", NV_P(ContaBancaria->TipoConta));
    Texto(c + "UsoBanco", NV_P(ContaBancaria->UsoBanco));
    Texto(c + "TipoContrato", NV_P(ContaBancaria->TipoContrato));
    Texto(c + "NumeroContrato", NV_P(ContaBancaria->NumeroContrato));
    Texto(c + "DigitoContrato", NV_P(ContaBancaria->DigitoContrato));
    Inteiro(c + "ImprimirDigitoBoleto", NV_P(ContaBancaria->ImprimirDigitoBoleto));
    Inteiro(c + "NossoNumeroRegraPadrao", NV_P(ContaBancaria->NossoNumeroRegraPadrao));
    Texto(c + "BoletoResponsabilidade", NV_P(ContaBancaria->BoletoResponsabilidade));
#undef NV_P
  }

  // Deques: the handles and the index point into them and nothing there ever moves.
  std::deque<PropriedadeTitulo::Acesso> m_acessos;
  std::deque<PropriedadeTitulo> m_propriedades;
  // A short std::string usually keeps its characters inside the object, so moving a key would
  // leave the views in m_indice dangling.
  std::deque<std::string> m_chaves;
  std::unordered_map<std::string_view, size_t> m_indice;
  // In the order of kRetorno, not the order of registration.
  QList<const PropriedadeTitulo*> m_retorno;
};

// Built by the first call, with other threads waiting for it to finish, and only read afterwards.
const Tabela& TabelaPropriedades() {
  static const Tabela tabela;
  return tabela;
}

// `latin` owns the bytes that the lookup views, so it must stay a named variable until Find
// returns. The error quotes the path as the caller gave it.
const PropriedadeTitulo& Exigir(const QString& caminho) {
  const QByteArray latin = caminho.toLatin1();
  const PropriedadeTitulo* p = TabelaPropriedades().Find(QLatin1StringView(latin));
  if (!p) throw Exception(QStringLiteral("Propriedade desconhecida: %1").arg(Citar(caminho)));
  return *p;
}

}  // namespace

// An unknown path gives null here, where the two functions below throw. Keeping the handle saves
// the lookup when the same member is used on many titles.
const PropriedadeTitulo* AcharPropriedadeTitulo(QLatin1StringView caminho) {
  return TabelaPropriedades().Find(caminho);
}

void SetPropriedadeTitulo(TfvlTitulo& titulo, const QString& caminho, const QString& valor) {
  Exigir(caminho).Escrever(titulo, valor);
}

QString GetPropriedadeTitulo(const TfvlTitulo& titulo, const QString& caminho) {
  return Exigir(caminho).Ler(titulo);
}

QStringList PropriedadesTitulo() {
  QStringList caminhos;
  for (const PropriedadeTitulo& p : TabelaPropriedades().Todas())
    caminhos.append(p.Caminho());
  return caminhos;
}

// A reference to the table's own list, with nothing copied; the handles in it can be used on any
// title.
const QList<const PropriedadeTitulo*>& PropriedadesRetorno() {
  return TabelaPropriedades().Retorno();
}

}  // namespace bankslip
