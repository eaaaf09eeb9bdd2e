/*
 * Builds one fixed-width record of a bank file, field by field, straight into a byte buffer, and
 * refuses values that a field cannot carry. The field methods take their bytes through Reservar,
 * which insists that fields come in order without a gap, and return the record so that calls
 * chain. Recusar words most refusals, naming the batch, the file or the title at hand. Fechar
 * checks the length and hands the finished record to its remittance, while the destructor cuts
 * back one left unfinished. The free functions at the end serve the layouts' writers, among them
 * the payer's address block.
 */
#include "cnab/Registro.h"
#include "cnab/Palavras.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/Citar.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Permanente.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

namespace bankslip::cnab {

using namespace palavras;

namespace {

// Writes from the last digit back, so 42 in four places gives "0042". Digits beyond n are dropped
// silently and a negative value gives characters that are not digits, which is why the amount and
// number fields test against Limite first.
template <class C>
void Digitos(C* destino, int64_t valor, int n) {
  for (int i = n - 1; i >= 0; --i) {
    destino[i] = C(char16_t(u'0' + valor % 10));
    valor /= 10;
  }
}

// True for an empty text, so emptiness is tested apart where it matters. Only ASCII digits pass,
// since each one is later written as a single byte.
bool SoDigitos(QStringView texto) {
  for (const QChar c : texto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The first value that no longer fits in n digits: 1000 for n = 3. An int64_t holds the result up
// to n = 18.
int64_t Limite(int n) {
  int64_t limite = 1;
  for (int i = 0; i < n; ++i)
    limite *= 10;
  return limite;
}

// Most amounts of a title are zero.
template <class C>
void DigitosOuZeros(C* destino, int64_t valor, int n) {
  if (valor == 0)
    std::fill_n(destino, n, C('0'));
  else
    Digitos(destino, valor, n);
}

// "1 dígito", "8 dígitos".
QString Quantos(int n, const char* unidade) {
  return QStringLiteral("%1 %2%3")
      .arg(n)
      .arg(Nome(unidade))
      .arg(QLatin1StringView(n == 1 ? "" : "s"));
}

}  // namespace

// Decoded as UTF-8 because names and units such as "dígito" carry accents.
QString Nome(const char* campo) {
  return QString::fromUtf8(campo);
}

QString NaoCabe(const char* campo, const QString& v, int n) {
  return QStringLiteral("o campo %1 \"%2\" não cabe em %3")
      .arg(Nome(campo), Citar(v), Quantos(n, "dígito"));
}

namespace {

// An amount as the user gave it: "10.1235", "-1.00".
QString TextoValor(Currency valor) {
  // Raw counts ten-thousandths: 101235 is "10.1235".
  const int64_t raw = valor.Raw();
  // Negating after the conversion to unsigned stays defined even for the smallest int64_t, which
  // has no positive counterpart.
  const uint64_t absoluto = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);
  QString decimais = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
  // Trailing zeros go, but two decimals stay: "5000" becomes "50", "1235" is kept whole.
  while (decimais.size() > 2 && decimais.endsWith(QLatin1Char('0')))
    decimais.chop(1);
  return QStringLiteral("%1%2.%3")
      .arg(raw < 0 ? QStringLiteral("-") : QString())
      .arg(absoluto / 10000)
      .arg(decimais);
}

}  // namespace

// The constructor makes room for the whole record at once, so after an exception the unwritten
// tail would stay in the remittance's buffer. Once Fechar has accepted the record, the buffer is
// left alone.
Registro::~Registro() {
  if (!m_fechado && m_bytes.size() > m_inicio + m_escritos) m_bytes.truncate(m_inicio + m_escritos);
}

// Positions count from 1: after 10 written characters only position 11 is accepted.
void Registro::ForaDeLugar(int posicao) const {
  throw Exception(QStringLiteral("Campo do registro na posição %1, mas o registro tem %2 "
                                 "caracteres")
                      .arg(posicao)
                      .arg(m_escritos));
}

// A record longer than its layout grows, so that Fechar can say by how much.
void Registro::Crescer() {
  // Reservar has already added the new field to m_escritos. Resizing may move the bytes, so
  // m_registro is taken again, and pointers got for earlier fields no longer hold.
  m_bytes.resize(m_inicio + m_escritos);
  m_registro = m_bytes.data() + m_inicio;
}

void Registro::Recusar(const QString& motivo) const {
  // Tested first because a record inside DoLote may have a title as well, and the message must not
  // blame it.
  if (m_doLote) throw Exception(QStringLiteral("Lote: %1").arg(motivo));
  if (!m_titulo) throw Exception(QStringLiteral("Arquivo remessa: %1").arg(motivo));
  throw Exception(QStringLiteral("Título %1 (nosso número \"%2\", seu número \"%3\"): %4")
                      .arg(m_indice + 1)
                      .arg(Citar(m_titulo->NossoNumero), Citar(m_titulo->SeuNumero), motivo));
}

void Registro::ExigirPreenchido(bool vazio, const char* campo, Vazio regra) const {
  if (vazio && regra == Vazio::Recusado)
    Recusar(QStringLiteral("o campo %1 está vazio").arg(Nome(campo)));
}

// The field is as wide as the value itself; nothing is fitted or padded, so the caller passes text
// of the layout's exact width.
Registro& Registro::Campo(int posicao, QLatin1StringView valor) {
  std::copy_n(valor.data(), valor.size(), Reservar(posicao, int(valor.size())));
  return *this;
}

// One byte for each UTF-16 unit keeps the width equal to valor.size(). What Latin-1 cannot hold
// becomes '?', two of them for a surrogate pair.
Registro& Registro::Campo(int posicao, const QString& valor) {
  char* d = Reservar(posicao, int(valor.size()));
  for (const QChar c : valor)
    *d++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
  return *this;
}

Registro& Registro::Repetir(int posicao, int quantidade, char caracter) {
  std::fill_n(Reservar(posicao, quantidade), quantidade, caracter);
  return *this;
}

// `aDireita` tells on which side the fill goes: true fills on the right, which leaves the text
// left-aligned.
Registro& Registro::Texto(int posicao, const QString& v, int n, bool aDireita, char caracter) {
  AjustarTextoEm(Reservar(posicao, n), v, n, aDireita, QLatin1Char(caracter));
  return *this;
}

Registro& Registro::E(int posicao, const QString& v, int n, const char* campo, Vazio vazio) {
  ExigirPreenchido(Aparado(v).isEmpty(), campo, vazio);
  // Written before the second check, because only the fitted bytes show whether any character
  // survived.
  Texto(posicao, v, n, true, ' ');
  // "ÆØÅ" comes out as blanks: as empty as no text at all. The text is trimmed, so one that
  // writes anything writes it first.
  if (vazio == Vazio::Recusado && n > 0 && m_registro[posicao - 1] == ' ' &&
      EmBranco(QByteArrayView(m_registro + posicao - 1, n)))
    Recusar(QStringLiteral("o campo %1 \"%2\" não tem nenhum caractere que o arquivo aceite")
                .arg(Nome(campo), Citar(v)));
  return *this;
}

// Shared by N and Inscricao. An empty value that is accepted passes every check below and comes
// out as n zeros.
Registro& Registro::Algarismos(int posicao, const QString& v, int n, const char* campo, Vazio vazio,
                               bool mascara) {
  QStringView digitos = Aparado(v);
  ExigirPreenchido(digitos.isEmpty(), campo, vazio);
  // Declared out here because `digitos` is only a view and may point into it until the last copy.
  QString semMascara;
  if (!SoDigitos(digitos)) {
    if (mascara) {
      semMascara = digitos.toString();
      semMascara.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
      digitos = semMascara;
    }
    // The emptiness test catches a value made of mask characters alone, such as "-", which
    // SoDigitos would let through once they are removed.
    if (!mascara || digitos.isEmpty() || !SoDigitos(digitos))
      Recusar(QStringLiteral("o campo %1 aceita só dígitos: \"%2\"").arg(Nome(campo), Citar(v)));
  }
  // Only significant digits count against the width: for n = 4, "000123" has three and is written
  // "0123", while "12345" is refused.
  qsizetype zeros = 0;
  while (zeros < digitos.size() && digitos[zeros] == QLatin1Char('0'))
    ++zeros;
  if (digitos.size() - zeros > n) Recusar(NaoCabe(campo, v, n));
  // What AjustarTexto writes for digits: the last n, zeros on the left.
  const qsizetype tomados = std::min<qsizetype>(digitos.size(), n);
  // fill_n returns the place after the zeros, where the digits continue: "7" in three places gets
  // two zeros first.
  char* d = std::fill_n(Reservar(posicao, n), n - tomados, '0');
  for (const QChar c : digitos.last(tomados))
    *d++ = char(c.unicode());
  return *this;
}

Registro& Registro::Codigo(int posicao, const QString& v, int n, const char* campo) {
  // The length is taken without the surrounding blanks, so padding typed around a code does not
  // get it refused. Checking before Texto matters, since fitting would cut a long code into a
  // different one.
  if (Aparado(v).size() > n)
    Recusar(QStringLiteral("o campo %1 \"%2\" não cabe em %3")
                .arg(Nome(campo), Citar(v), Quantos(n, "caractere")));
  return Texto(posicao, v, n, true, ' ');
}

Registro& Registro::CodigoZ(int posicao, const QString& v, int n, const char* campo) {
  if (Aparado(v).size() > n)
    Recusar(QStringLiteral("o campo %1 \"%2\" não cabe em %3")
                .arg(Nome(campo), Citar(v), Quantos(n, "caractere")));
  return Texto(posicao, v, n, false, '0');
}

Registro& Registro::CEP(int posicao, const QString& v, const char* campo) {
  const QStringView digitos = Aparado(v);
  // Empty passes and is zero-filled. A mask still present, as in "12345-678", is refused, and so
  // is a length such as 7, which the fill would turn into another postcode.
  if (!digitos.isEmpty() && (!SoDigitos(digitos) || (digitos.size() != 8 && digitos.size() != 5)))
    Recusar(
        QStringLiteral("o campo %1 \"%2\" não é um CEP de 8 dígitos").arg(Nome(campo), Citar(v)));
  return Texto(posicao, v, 8, true, '0');
}

Registro& Registro::Centavos(int posicao, Currency valor, int n, const char* campo, Vazio vazio) {
  // An amount is given, so it is not empty: it is zero.
  if (valor == Currency() && vazio == Vazio::Recusado)
    Recusar(QStringLiteral("o campo %1 é zero").arg(Nome(campo)));
  const int64_t raw = valor.Raw();
  // Must come before the range test below, which a negative amount would pass.
  if (raw < 0)
    Recusar(
        QStringLiteral("o valor %1 do campo %2 é negativo").arg(TextoValor(valor), Nome(campo)));
  // The last two digits of Raw are below a cent: 101200 is 1012 cents, while 101235 leaves 35 and
  // is refused rather than rounded.
  if (raw % 100 != 0)
    Recusar(QStringLiteral("o valor %1 do campo %2 tem frações de centavo")
                .arg(TextoValor(valor), Nome(campo)));
  const int64_t centavos = raw / 100;
  if (centavos >= Limite(n))
    Recusar(QStringLiteral("o valor %1 do campo %2 não cabe em %3")
                .arg(TextoValor(valor), Nome(campo), Quantos(n, "dígito")));
  DigitosOuZeros(Reservar(posicao, n), centavos, n);
  return *this;
}

Registro& Registro::DDMMAA(int posicao, TDateTime data, const char* campo, Vazio vazio) {
  ExigirPreenchido(data.IsZero(), campo, vazio);
  char* texto = Reservar(posicao, 6);
  // Zeros are the unset date, and they also keep the reserved bytes defined if the year is refused
  // below.
  std::fill_n(texto, 6, '0');
  if (data.IsZero()) return *this;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  // The returns read 70 to 99 as 19yy and the rest as 20yy: another year would come back as
  // a different date.
  if (ano < 1970 || ano > 2069)
    Recusar(QStringLiteral("a data %1 do campo %2 não cabe em ddmmaa (anos de 1970 a 2069)")
                .arg(FormatDateTime(QStringLiteral("dd/mm/yyyy"), data), Nome(campo)));
  Digitos(texto, dia, 2);
  Digitos(texto + 2, mes, 2);
  Digitos(texto + 4, ano % 100, 2);
  return *this;
}

// Four digits carry the century, so the range of years that DDMMAA needs is not tested here.
Registro& Registro::DDMMAAAA(int posicao, TDateTime data, const char* campo, Vazio vazio) {
  ExigirPreenchido(data.IsZero(), campo, vazio);
  char* texto = Reservar(posicao, 8);
  std::fill_n(texto, 8, '0');
  if (data.IsZero()) return *this;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  Digitos(texto, dia, 2);
  Digitos(texto + 2, mes, 2);
  Digitos(texto + 4, ano, 4);
  return *this;
}

// Milliseconds are decoded but not written, so the time is cut to the second, not rounded.
Registro& Registro::HHMMSS(int posicao, TDateTime data) {
  int hora = 0, minuto = 0, segundo = 0, ms = 0;
  DecodeTime(data, hora, minuto, segundo, ms);
  char* texto = Reservar(posicao, 6);
  Digitos(texto, hora, 2);
  Digitos(texto + 2, minuto, 2);
  Digitos(texto + 4, segundo, 2);
  return *this;
}

Registro& Registro::Numero(int posicao, int64_t valor, int n, const char* campo) {
  if (valor < 0 || valor >= Limite(n))
    Recusar(QStringLiteral("o campo %1 %2 não cabe em %3")
                .arg(Nome(campo))
                .arg(valor)
                .arg(Quantos(n, "dígito")));
  Digitos(Reservar(posicao, n), valor, n);
  return *this;
}

// A view into the buffer, not a copy: use it before writing further fields, since growing may move
// the bytes. The range is not checked.
QLatin1StringView Registro::Escrito(int posicao, int n) const {
  return QLatin1StringView(m_bytes.constData() + m_inicio + posicao - 1, n);
}

// Compares what the fields wrote, not the buffer's size, which has been full length since
// construction.
void Registro::ExigirTamanho() const {
  if (m_escritos != m_tamanho)
    throw Exception(
        QStringLiteral("Registro de %1 caracteres em vez de %2").arg(m_escritos).arg(m_tamanho));
}

QString Registro::Texto() const {
  ExigirTamanho();
  return QString::fromLatin1(m_bytes.constData() + m_inicio, m_tamanho);
}

void Registro::Fechar() {
  ExigirTamanho();
  // Set only after the length check, so a record of the wrong length is still trimmed by the
  // destructor.
  m_fechado = true;
  if (m_saida) m_saida->Fechar(m_inicio);
}

// With n = 5 and `largura` = 7, 123 is written "0000123", but 100000 is refused although seven
// places would hold it. A `largura` below n is raised to n.
Registro& Registro::NumeroArquivo(int posicao, int numero, int n, int largura) {
  if (numero < 0 || numero >= Limite(n))
    throw Exception(
        QStringLiteral("O número do arquivo remessa %1 não cabe em %2 dígitos").arg(numero).arg(n));
  largura = std::max(largura, n);
  Digitos(Reservar(posicao, largura), numero, largura);
  return *this;
}

int Dias(TDateTime de, TDateTime ate) {
  return int(ate - de);
}

QLatin1StringView CodigoInscricao(TTipoInscricao tipo) {
  switch (tipo) {
    case TTipoInscricao::tiPessoaFisica:
      return QLatin1StringView("01");
    case TTipoInscricao::tiPessoaJuridica:
      return QLatin1StringView("02");
    case TTipoInscricao::tiOutro:
      break;
  }
  // Reached by tiOutro and by any value outside the enumerators.
  return QLatin1StringView("03");
}

// The block takes 65 + `bairro` characters. With p = 1 and `bairro` = 12 the fields start at 1,
// 41, 53, 61 and 76 and end at 77. A changed width must move every later offset, or Reservar
// raises.
void EnderecoDoSacado::operator()(Registro& r, int p) const {
  const TfvlEndereco& e = *t.Sacado.Endereco;
  // "street number complement", joined in a text kept from title to title.
  static thread_local QString rua;
  // Empties the text but keeps its memory for the next title. Being thread_local, it is not shared
  // between threads.
  rua.resize(0);
  rua.append(e.Rua).append(u' ').append(e.Numero).append(u' ').append(e.Complemento);
  r.E(p, rua, 40)
      .E(p + 40, e.Bairro, bairro)
      .CEP(p + 40 + bairro, e.CEP, "CEP do sacado")
      .E(p + 48 + bairro, e.Cidade, 15)
      .BD(p + 63 + bairro, e.Estado, 2);
}

QString CodigoBanco(const TfvlTitulo& t) {
  return CodigoBancoAjustado(t.Cedente.ContaBancaria->Banco.Codigo());
}

// Always throws, so a caller needs no value to return after it.
void OcorrenciaInvalida(const TfvlTitulo& t) {
  throw Exception(
      QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
          .arg(Citar(t.NossoNumero), Citar(t.SeuNumero)));
}

void ExigirTitulos(const TfvlTituloList& titulos) {
  if (titulos.Count() == 0) throw Exception(QStringLiteral("Não há títulos para gerar remessa"));
}

TfvlCobranca& Lote(TfvlCobranca* ACobranca) {
  if (!ACobranca) throw Exception(QStringLiteral("Arquivo remessa / retorno sem a cobrança"));
  return *ACobranca;
}

}  // namespace bankslip::cnab
