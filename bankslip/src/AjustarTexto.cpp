#include "bankslip/AjustarTexto.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsAsciiLetter(QChar c) {
  return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool IsAcceptedPunctuation(QChar c) {
  static constexpr char16_t kMarks[] = u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";
  for (const char16_t m : kMarks) {
    if (m && c.unicode() == m) return true;
  }
  return false;
}

// Accented capitals fold to their letter; every other character outside the set becomes a blank.
QChar FoldCharacter(QChar c) {
  if (c == QLatin1Char(' ') || IsAsciiDigit(c) || IsAsciiLetter(c) || IsAcceptedPunctuation(c))
    return c;
  const char16_t u = c.unicode();
  if (u >= 0xC0 && u <= 0xC4) return QLatin1Char('A');
  if (u == 0xC7) return QLatin1Char('C');
  if (u >= 0xC8 && u <= 0xCB) return QLatin1Char('E');
  if (u >= 0xCC && u <= 0xCF) return QLatin1Char('I');
  if (u == 0xD1) return QLatin1Char('N');
  if (u >= 0xD2 && u <= 0xD6) return QLatin1Char('O');
  if (u >= 0xD9 && u <= 0xDC) return QLatin1Char('U');
  return QLatin1Char(' ');
}

// Latin-1 folded once: upper-cased as QString::toUpper does, then through FoldCharacter. 0 marks
// the one character whose capital is two letters (ß, "SS"), which takes the whole-text path.
struct Latin1Dobrado {
  Latin1Dobrado() {
    for (int c = 0; c < 256; ++c) {
      const QString upper = QString(QChar(char16_t(c))).toUpper();
      tabela[size_t(c)] = upper.size() == 1 ? char(FoldCharacter(upper[0]).unicode()) : 0;
    }
    for (int c = 0x20; c < 0x7f; ++c)
      asciiSimples = asciiSimples && tabela[size_t(c)] == DobrarAscii(char(c));
  }
  // Printable ASCII as the table folds it, eight characters at a time where it can.
  static char DobrarAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c == '?' ? ' ' : c;
  }
  char tabela[256];
  bool asciiSimples = true;  // the table agrees with DobrarAscii
};

#if defined(__SSE2__)
// Whether the eight characters at `c` are all printable ASCII (0x20 to 0x7e).
bool AsciiImprimivel(__m128i v) {
  const __m128i fora =
      _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(0x7e - 0x20));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(fora, _mm_setzero_si128())) == 0xffff;
}

// DobrarAscii on eight printable ASCII characters, written as bytes to `d`.
void DobrarAscii8(__m128i v, char* d) {
  const __m128i minuscula = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('a' - 1)),
                                          _mm_cmplt_epi16(v, _mm_set1_epi16('z' + 1)));
  v = _mm_sub_epi16(v, _mm_and_si128(minuscula, _mm_set1_epi16('a' - 'A')));
  const __m128i interrogacao = _mm_cmpeq_epi16(v, _mm_set1_epi16('?'));
  v = _mm_or_si128(_mm_andnot_si128(interrogacao, v),
                   _mm_and_si128(interrogacao, _mm_set1_epi16(' ')));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
}
#endif

const Latin1Dobrado& Latin1() {
  static const Latin1Dobrado tabela;
  return tabela;
}

// Whether every character of `c` has a one-character capital in Latin-1.
bool SoLatin1(const char16_t* c, qsizetype n) {
  const Latin1Dobrado& t = Latin1();
  qsizetype i = 0;
#if defined(__SSE2__)
  if (t.asciiSimples) {
    for (; i + 8 <= n; i += 8) {
      if (!AsciiImprimivel(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)))) break;
    }
  }
#endif
  for (; i < n; ++i) {
    if (c[i] >= 0x100 || t.tabela[c[i]] == 0) return false;
  }
  return true;
}

// `n` Latin-1 characters of `c` folded into `d`.
void DobrarLatin1(const char16_t* c, qsizetype n, char* d) {
  const Latin1Dobrado& t = Latin1();
  qsizetype i = 0;
#if defined(__SSE2__)
  if (t.asciiSimples) {
    for (; i + 8 <= n; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      if (!AsciiImprimivel(v)) break;
      DobrarAscii8(v, d + i);
    }
  }
#endif
  for (; i < n; ++i)
    d[i] = t.tabela[c[i]];
}

// Sum of digit * weight, the weight running 2..Base from the rightmost digit.
int WeightedSumFromRight(const QString& valor, int base) {
  int sum = 0;
  int weight = 2;
  for (qsizetype i = valor.size() - 1; i >= 0; --i) {
    sum += bankslip::DigitValue(valor[i]) * weight;
    if (++weight > base) weight = 2;
  }
  return sum;
}

bool IsMaskPosition(QChar c) {
  switch (c.unicode()) {
    case u'#':
    case u'0':
    case u'9':
    case u'L':
    case u'l':
    case u'A':
    case u'a':
    case u'C':
    case u'c':
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace bankslip {

namespace {

// `text` trimmed of blanks and controls at both ends, then cut or filled to `tamanho` in
// `destino`, the characters kept through `dobrar`.
template <class Dobrar>
void Ajustar(char* destino, QStringView text, qsizetype tamanho, bool aDireita, char filler,
             Dobrar dobrar) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] <= QLatin1Char(' '))
    ++first;
  while (last > first && text[last - 1] <= QLatin1Char(' '))
    --last;
  const qsizetype length = last - first;
  const qsizetype fill = tamanho > length ? tamanho - length : 0;
  const qsizetype take = tamanho < length ? tamanho : length;
  const qsizetype from = aDireita ? first : last - take;

  if (!aDireita) destino = std::fill_n(destino, fill, filler);
  dobrar(text.utf16() + from, take, destino);
  if (aDireita) std::fill_n(destino + take, fill, filler);
}

}  // namespace

void AjustarTextoEm(char* destino, const QString& Texto, int Tamanho, bool ADireita,
                    QChar Caracter) {
  if (Tamanho <= 0) return;
  const char filler = IsAsciiDigit(Caracter)    ? char(Caracter.unicode())
                      : IsAsciiLetter(Caracter) ? char(Caracter.toUpper().unicode())
                                                : ' ';
  // Latin-1 text (the usual case) is upper-cased while it is copied, without a new string; its
  // capitals are one character each, so the blanks trimmed are the same.
  if (SoLatin1(reinterpret_cast<const char16_t*>(Texto.constData()), Texto.size())) {
    Ajustar(destino, Texto, Tamanho, ADireita, filler, DobrarLatin1);
  } else {
    // Composed first: "a" and a combining tilde are "ã", which folds to "A", not "A ".
    Ajustar(destino, Texto.normalized(QString::NormalizationForm_C).toUpper(), Tamanho, ADireita,
            filler, [](const char16_t* c, qsizetype n, char* d) {
              for (qsizetype i = 0; i < n; ++i)
                d[i] = char(FoldCharacter(QChar(c[i])).unicode());  // ASCII
            });
  }
}

int DigitValue(QChar c) {
  if (IsAsciiDigit(c)) return c.unicode() - u'0';
  StrToInt(QString(c));  // raises the class library's own conversion message
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c));
}

}  // namespace bankslip

QString ObterFatorVencimento(TDateTime Data) {
  static const TDateTime kBase = EncodeDate(1997, 10, 7);
  if (Data.IsZero())
    throw Exception(
        QStringLiteral("O título não tem data de vencimento: o fator de vencimento do "
                       "código de barras é contado dela"));
  if (Data < kBase) {
    throw Exception(
        QStringLiteral("Data de vencimento %1 anterior a 07/10/1997: o fator de vencimento do "
                       "código de barras não pode representá-la")
            .arg(FormatDateTime(QStringLiteral("dd/mm/yyyy"), Data)));
  }
  auto days = static_cast<long long>(std::trunc(Data - kBase));
  // The four digits ran out on 2025-02-21; the factor starts again at 1000 the day after.
  if (days >= 1000) days = 1000 + (days - 1000) % 9000;
  return QString::number(days);
}

QString CalcularModulo10(const QString& Valor) {
  int sum = 0;
  int weight = 2;
  for (qsizetype i = Valor.size() - 1; i >= 0; --i) {
    const int product = bankslip::DigitValue(Valor[i]) * weight;
    sum += product / 10 + product % 10;
    weight = weight == 2 ? 1 : 2;
  }
  const int digit = 10 - sum % 10;
  return QString::number(digit == 10 ? 0 : digit);
}

QString CalcularModulo11(const QString& Valor, int Base, bool Resto) {
  const int r = WeightedSumFromRight(Valor, Base) % 11;
  if (Resto) return QString::number(r);
  const int digit = 11 - r;
  return QString::number(digit > 9 ? 0 : digit);
}

QString CalcularModulo11Base9(const QString& Valor) {
  const int r = WeightedSumFromRight(Valor, 9) % 11;
  return QString::number(r <= 1 ? 0 : 11 - r);
}

QString CalcularModulo11B(const QString& Valor, int Base, bool Resto) {
  const int r = WeightedSumFromRight(Valor, Base) % 11;
  if (Resto) return QString::number(r);
  if (r == 0) return QStringLiteral("1");
  if (r == 1) return QStringLiteral("0");
  return QString::number(11 - r);
}

QString CalcularModulo10Peso3197(const QString& Valor) {
  static constexpr char kPesos[] = "019731973197319731973";
  constexpr qsizetype kMax = sizeof(kPesos) - 1;
  if (Valor.size() > kMax) {
    throw Exception(QStringLiteral("O dígito de módulo 10 com pesos 3197 aceita no máximo %1 "
                                   "dígitos; o valor \"%2\" tem %3")
                        .arg(kMax)
                        .arg(Valor)
                        .arg(Valor.size()));
  }
  int sum = 0;
  for (qsizetype i = 0; i < Valor.size(); ++i)
    sum += bankslip::DigitValue(Valor[i]) * (kPesos[i] - '0');
  return QString::number(sum % 10);
}

QString AjustarTexto(const QString& Texto, int Tamanho, bool ADireita, QChar Caracter) {
  if (Tamanho <= 0) return {};
  QByteArray bytes(Tamanho, Qt::Uninitialized);
  bankslip::AjustarTextoEm(bytes.data(), Texto, Tamanho, ADireita, Caracter);
  return QString::fromLatin1(bytes);
}

QString AplicarMascara(const QString& Mascara, const QString& Texto) {
  // Mask part, then the settings: literals saved or not, then the blank character.
  QString mask;
  QChar blank = QLatin1Char(' ');
  {
    qsizetype i = 0;
    for (; i < Mascara.size(); ++i) {
      if (Mascara[i] == QLatin1Char('\\') && i + 1 < Mascara.size()) {
        mask += Mascara[i];
        mask += Mascara[++i];
      } else if (Mascara[i] == QLatin1Char(';')) {
        break;
      } else {
        mask += Mascara[i];
      }
    }
    const QStringList settings = Mascara.mid(i + 1).split(QLatin1Char(';'));
    if (i < Mascara.size() && settings.size() >= 2 && !settings[1].isEmpty())
      blank = settings[1][0];
  }
  const bool fromRight = mask.startsWith(QLatin1Char('!'));
  if (fromRight) mask.remove(0, 1);

  struct Element {
    bool position;
    QChar literal;
  };
  QList<Element> elements;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    if (mask[i] == QLatin1Char('\\') && i + 1 < mask.size()) {
      elements.append({false, mask[++i]});
    } else if (mask[i] == QLatin1Char('>') || mask[i] == QLatin1Char('<')) {
      continue;  // case switches carry no character
    } else {
      elements.append({IsMaskPosition(mask[i]), mask[i]});
    }
  }

  QString result;
  if (!fromRight) {
    qsizetype next = 0;
    for (const Element& e : elements) {
      if (e.position)
        result += next < Texto.size() ? Texto[next++] : blank;
      else
        result += e.literal;
    }
    return result + Texto.mid(next);
  }
  qsizetype next = Texto.size() - 1;
  for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
    if (it->position)
      result.prepend(next >= 0 ? Texto[next--] : blank);
    else
      result.prepend(it->literal);
  }
  return Texto.left(next + 1) + result;
}

QString RemoverZerosEsquerda(const QString& Texto) {
  for (qsizetype i = 0; i < Texto.size(); ++i) {
    const QChar c = Texto[i];
    if (c == QLatin1Char('-') || (c >= QLatin1Char('1') && c <= QLatin1Char('9')))
      return Texto.mid(i);
  }
  return {};
}
