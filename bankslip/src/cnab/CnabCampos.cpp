#include "cnab/CnabCampos.h"
#include "cnab/Palavras.h"

#include "bankslip/BankRegistry.h"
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

template <class C>
void Digitos(C* destino, int64_t valor, int n) {
  for (int i = n - 1; i >= 0; --i) {
    destino[i] = C(char16_t(u'0' + valor % 10));
    valor /= 10;
  }
}

bool SoDigitos(QStringView texto) {
  for (const QChar c : texto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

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

bool SoDigitos(QByteArrayView texto) {
  for (const char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// The number of a run of digits already checked.
int64_t Digitos(QByteArrayView texto) {
  int64_t n = 0;
  for (const char c : texto)
    n = n * 10 + (c - '0');
  return n;
}

QString Nome(const char* campo) {
  return QString::fromUtf8(campo);
}

// "1 dígito", "8 dígitos".
QString Quantos(int n, const char* unidade) {
  return QStringLiteral("%1 %2%3")
      .arg(n)
      .arg(Nome(unidade))
      .arg(QLatin1StringView(n == 1 ? "" : "s"));
}

// An amount as the user gave it: "10.1235", "-1.00".
QString TextoValor(Currency valor) {
  const int64_t raw = valor.Raw();
  const uint64_t absoluto = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);
  QString decimais = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
  while (decimais.size() > 2 && decimais.endsWith(QLatin1Char('0')))
    decimais.chop(1);
  return QStringLiteral("%1%2.%3")
      .arg(raw < 0 ? QStringLiteral("-") : QString())
      .arg(absoluto / 10000)
      .arg(decimais);
}

}  // namespace

Registro::~Registro() {
  if (!m_fechado && m_bytes.size() > m_inicio + m_escritos) m_bytes.truncate(m_inicio + m_escritos);
}

void Registro::ForaDeLugar(int posicao) const {
  throw Exception(QStringLiteral("Campo do registro na posição %1, mas o registro tem %2 "
                                 "caracteres")
                      .arg(posicao)
                      .arg(m_escritos));
}

// A record longer than its layout grows, so that Fechar can say by how much.
void Registro::Crescer() {
  m_bytes.resize(m_inicio + m_escritos);
  m_registro = m_bytes.data() + m_inicio;
}

void Registro::Recusar(const QString& motivo) const {
  if (!m_titulo) throw Exception(QStringLiteral("Arquivo remessa: %1").arg(motivo));
  throw Exception(QStringLiteral("Título %1 (nosso número \"%2\", seu número \"%3\"): %4")
                      .arg(m_indice + 1)
                      .arg(m_titulo->NossoNumero, m_titulo->SeuNumero, motivo));
}

void Registro::ExigirPreenchido(bool vazio, const char* campo, Vazio regra) const {
  if (vazio && regra == Vazio::Recusado)
    Recusar(QStringLiteral("o campo %1 está vazio").arg(Nome(campo)));
}

Registro& Registro::Campo(int posicao, QLatin1StringView valor) {
  std::copy_n(valor.data(), valor.size(), Reservar(posicao, int(valor.size())));
  return *this;
}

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

Registro& Registro::Texto(int posicao, const QString& v, int n, bool aDireita, char caracter) {
  AjustarTextoEm(Reservar(posicao, n), v, n, aDireita, QLatin1Char(caracter));
  return *this;
}

Registro& Registro::E(int posicao, const QString& v, int n, const char* campo, Vazio vazio) {
  ExigirPreenchido(Aparado(v).isEmpty(), campo, vazio);
  Texto(posicao, v, n, true, ' ');
  // "ÆØÅ" comes out as blanks: as empty as no text at all. The text is trimmed, so one that
  // writes anything writes it first.
  if (vazio == Vazio::Recusado && n > 0 && m_registro[posicao - 1] == ' ' &&
      EmBranco(QByteArrayView(m_registro + posicao - 1, n)))
    Recusar(QStringLiteral("o campo %1 \"%2\" não tem nenhum caractere que o arquivo aceite")
                .arg(Nome(campo), v));
  return *this;
}

Registro& Registro::Algarismos(int posicao, const QString& v, int n, const char* campo, Vazio vazio,
                               bool mascara) {
  QStringView digitos = Aparado(v);
  ExigirPreenchido(digitos.isEmpty(), campo, vazio);
  QString semMascara;
  if (!SoDigitos(digitos)) {
    if (mascara) {
      semMascara = digitos.toString();
      semMascara.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
      digitos = semMascara;
    }
    if (!mascara || digitos.isEmpty() || !SoDigitos(digitos))
      Recusar(QStringLiteral("o campo %1 aceita só dígitos: \"%2\"").arg(Nome(campo), v));
  }
  qsizetype zeros = 0;
  while (zeros < digitos.size() && digitos[zeros] == QLatin1Char('0'))
    ++zeros;
  if (digitos.size() - zeros > n)
    Recusar(QStringLiteral("o campo %1 \"%2\" não cabe em %3")
                .arg(Nome(campo), v, Quantos(n, "dígito")));
  // What AjustarTexto writes for digits: the last n, zeros on the left.
  const qsizetype tomados = std::min<qsizetype>(digitos.size(), n);
  char* d = std::fill_n(Reservar(posicao, n), n - tomados, '0');
  for (const QChar c : digitos.last(tomados))
    *d++ = char(c.unicode());
  return *this;
}

Registro& Registro::Codigo(int posicao, const QString& v, int n, const char* campo) {
  if (Aparado(v).size() > n)
    Recusar(QStringLiteral("o campo %1 \"%2\" não cabe em %3")
                .arg(Nome(campo), v, Quantos(n, "caractere")));
  return Texto(posicao, v, n, true, ' ');
}

Registro& Registro::CodigoZ(int posicao, const QString& v, int n, const char* campo) {
  if (Aparado(v).size() > n)
    Recusar(QStringLiteral("o campo %1 \"%2\" não cabe em %3")
                .arg(Nome(campo), v, Quantos(n, "caractere")));
  return Texto(posicao, v, n, false, '0');
}

Registro& Registro::CEP(int posicao, const QString& v, const char* campo) {
  const QStringView digitos = Aparado(v);
  if (!digitos.isEmpty() && (!SoDigitos(digitos) || (digitos.size() != 8 && digitos.size() != 5)))
    Recusar(QStringLiteral("o campo %1 \"%2\" não é um CEP de 8 dígitos").arg(Nome(campo), v));
  return Texto(posicao, v, 8, true, '0');
}

Registro& Registro::Centavos(int posicao, Currency valor, int n, const char* campo, Vazio vazio) {
  ExigirPreenchido(valor == Currency(), campo, vazio);
  const int64_t raw = valor.Raw();
  if (raw % 100 != 0)
    Recusar(QStringLiteral("o valor %1 do campo %2 tem frações de centavo")
                .arg(TextoValor(valor), Nome(campo)));
  const int64_t centavos = raw / 100;
  if (centavos < 0 || centavos >= Limite(n))
    Recusar(QStringLiteral("o valor %1 do campo %2 não cabe em %3")
                .arg(TextoValor(valor), Nome(campo), Quantos(n, "dígito")));
  DigitosOuZeros(Reservar(posicao, n), centavos, n);
  return *this;
}

Registro& Registro::DDMMAA(int posicao, TDateTime data, const char* campo, Vazio vazio) {
  ExigirPreenchido(data.IsZero(), campo, vazio);
  char* texto = Reservar(posicao, 6);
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

QLatin1StringView Registro::Escrito(int posicao, int n) const {
  return QLatin1StringView(m_bytes.constData() + m_inicio + posicao - 1, n);
}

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
  m_fechado = true;
  if (m_saida) m_saida->Fechar(m_inicio);
}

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
  return QLatin1StringView("03");
}

void EnderecoDoSacado::operator()(Registro& r, int p) const {
  const TfvlEndereco& e = *t.Sacado.Endereco;
  // "street number complement", joined in a text kept from title to title.
  static thread_local QString rua;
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

void OcorrenciaInvalida(const TfvlTitulo& t) {
  throw Exception(
      QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
          .arg(t.NossoNumero, t.SeuNumero));
}

void ExigirTitulos(const TfvlTituloList& titulos) {
  if (titulos.Count() == 0) throw Exception(QStringLiteral("Não há títulos para gerar remessa"));
}

void ExigirRetorno(const LinhasRetorno& retorno) {
  if (retorno.Count() == 0)
    throw Exception(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

void OutroBanco(const QString& codigo, const QString& nome) {
  throw Exception(
      QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(codigo, nome));
}

QString LinhaRetorno::Texto(int posicao, int n) const {
  if (m_texto) return m_texto->mid(posicao - 1, n);
  // Null past the line's end, as mid gives it.
  return FromCp1252(Fatia(posicao, n));
}

void LinhaRetorno::Invalido(int posicao, int n, const char* campo, const char* oQue) const {
  throw EConvertError(
      QStringLiteral("Linha %1 do retorno, campo %2 (posições %3 a %4): \"%5\" não é %6")
          .arg(m_indice + 1)
          .arg(Nome(campo))
          .arg(posicao)
          .arg(posicao + n - 1)
          .arg(Texto(posicao, n), Nome(oQue)));
}

namespace {

constexpr int64_t kPotencias[] = {1,       10,        100,        1'000,      10'000,
                                  100'000, 1'000'000, 10'000'000, 100'000'000};

}  // namespace

void LinhaRetorno::Branco(int posicao, int n, const char* campo) const {
  throw EConvertError(QStringLiteral("Linha %1 do retorno, campo %2 (posições %3 a %4): está em "
                                     "branco")
                          .arg(m_indice + 1)
                          .arg(Nome(campo))
                          .arg(posicao)
                          .arg(posicao + n - 1));
}

template <bool exigido>
Currency LinhaRetorno::Centavos(int posicao, int n, const char* campo) const {
  const QByteArrayView fatia = Fatia(posicao, n);
  const qsizetype tamanho = fatia.size();
  // All digits, as the banks write an amount: the first eight and the last eight, which
  // overlap in a shorter field.
  if (tamanho >= 8 && tamanho <= 16) {
    const uint64_t primeiros = Oito(fatia.data());
    const uint64_t ultimos = Oito(fatia.data() + tamanho - 8);
    if (OitoDigitos(primeiros) && OitoDigitos(ultimos)) {
      const int64_t resto = kPotencias[tamanho - 8];
      return Currency::FromCents(int64_t(NumeroDeOito(primeiros)) * resto +
                                 int64_t(NumeroDeOito(ultimos)) % resto);
    }
    if (primeiros == kOitoBrancos && ultimos == kOitoBrancos) {
      if (exigido) Branco(posicao, n, campo);
      return Currency();
    }
  }
  return ValorAparado(posicao, n, campo, exigido);
}

template Currency LinhaRetorno::Centavos<false>(int, int, const char*) const;
template Currency LinhaRetorno::Centavos<true>(int, int, const char*) const;

Currency LinhaRetorno::ValorAparado(int posicao, int n, const char* campo, bool exigido) const {
  const QByteArrayView digitos = Aparado(Fatia(posicao, n));
  if (exigido && digitos.isEmpty()) Branco(posicao, n, campo);
  int64_t centavos = 0;
  for (const char c : digitos) {
    const unsigned digito = unsigned(uchar(c)) - '0';
    if (digito > 9) Invalido(posicao, n, campo, "um valor em centavos");
    centavos = centavos * 10 + digito;
  }
  return Currency::FromCents(centavos);
}

template <bool anoCompleto>
TDateTime LinhaRetorno::Data(int posicao, const char* campo) const {
  constexpr int n = anoCompleto ? 8 : 6;
  const char* formato = anoCompleto ? "uma data ddmmaaaa" : "uma data ddmmaa";
  const QByteArrayView texto = Fatia(posicao, n);
  if (texto.size() == n) {
    // The field as one word, ddmmyy with two zeros after it.
    uint64_t x = kOitoZeros;
    std::memcpy(&x, texto.data(), n);
    if (OitoDigitos(x)) {
      if (x == kOitoZeros) return TDateTime();
      const uint64_t d = x - kOitoZeros;
      const auto digito = [d](int k) { return int((d >> (8 * k)) & 0xF); };
      int ano = anoCompleto ? digito(4) * 1000 + digito(5) * 100 + digito(6) * 10 + digito(7)
                            : digito(4) * 10 + digito(5);
      if (!anoCompleto) ano += ano > 69 ? 1900 : 2000;
      TDateTime data;
      if (!TryEncodeDate(ano, digito(2) * 10 + digito(3), digito(0) * 10 + digito(1), data))
        Invalido(posicao, n, campo, formato);
      return data;
    }
  }
  // Not a whole field of digits: blank or zeros inside blanks is no date, anything else wrong.
  const QByteArrayView limpo = Aparado(texto);
  if (std::all_of(limpo.begin(), limpo.end(), [](char c) { return c == '0'; })) return TDateTime();
  Invalido(posicao, n, campo, formato);
}

TDateTime LinhaRetorno::DDMMAA(int posicao, const char* campo) const {
  return Data<false>(posicao, campo);
}

TDateTime LinhaRetorno::DDMMAAAA(int posicao, const char* campo) const {
  return Data<true>(posicao, campo);
}

int LinhaRetorno::Inteiro(int posicao, int n, const char* campo) const {
  const QByteArrayView fatia = Fatia(posicao, n);
  // Digits from end to end, as the banks write a code or a count.
  if (!fatia.isEmpty() && fatia.size() <= 9) {
    unsigned valor = 0;
    bool digitos = true;
    for (const char c : fatia) {
      const unsigned digito = unsigned(uchar(c)) - '0';
      digitos = digitos && digito <= 9;
      valor = valor * 10 + digito;
    }
    if (digitos) return int(valor);
  }
  const QByteArrayView limpo = Aparado(fatia);
  if (limpo.isEmpty() || !SoDigitos(limpo) || limpo.size() > 9)
    Invalido(posicao, n, campo, "um número");
  return int(Digitos(limpo));
}

int LinhaRetorno::InteiroOuBranco(int posicao, int n, const char* campo) const {
  const QByteArrayView fatia = Fatia(posicao, n);
  if (!fatia.isEmpty() && uchar(fatia.front()) > ' ') return Inteiro(posicao, n, campo);
  if (Aparado(fatia).isEmpty()) return -1;
  return Inteiro(posicao, n, campo);
}

void LinhaRetorno::ExigirTamanho(int tamanho) const {
  if (m_bytes.size() != tamanho)
    throw Exception(QStringLiteral("Linha %1 do retorno tem %2 caracteres em vez de %3")
                        .arg(m_indice + 1)
                        .arg(m_bytes.size())
                        .arg(tamanho));
}

int ExigirTrailer(const LinhasRetorno& retorno, const Trailers& trailers) {
  int ultima = retorno.Count() - 1;
  while (ultima > 0 && Trim(retorno[ultima]).isEmpty())
    --ultima;
  auto tipoDe = [&](int i, int posicao) {
    return i > 0 ? retorno[i].mid(posicao - 1, 1) : QString();
  };
  if (tipoDe(ultima, trailers.posicao) != QString(trailers.tipo))
    throw Exception(
        QStringLiteral("O retorno está incompleto: falta o registro trailer no fim do arquivo "
                       "(linha %1)")
            .arg(ultima + 1));
  if (trailers.lote && (ultima < 2 || tipoDe(ultima - 1, 8) != QLatin1String("5")))
    throw Exception(
        QStringLiteral("O retorno está incompleto: falta o registro trailer do lote (linha %1)")
            .arg(ultima));
  return ultima;
}

namespace {

void ContagemDiferente(const LinhaRetorno& linha, const char* campo, int lida, int contada) {
  throw Exception(QStringLiteral("Linha %1 do retorno: o campo %2 diz %3, mas o arquivo tem %4")
                      .arg(linha.Indice() + 1)
                      .arg(Nome(campo))
                      .arg(lida)
                      .arg(contada));
}

void Conferir(const LinhaRetorno& linha, int posicao, int n, const char* campo, int contada) {
  const int lida = linha.InteiroOuBranco(posicao, n, campo);
  if (lida >= 0 && lida != contada) ContagemDiferente(linha, campo, lida, contada);
}

}  // namespace

void ExigirSequencia400(const LinhaRetorno& linha) {
  Conferir(linha, 395, 6, "sequência do registro", linha.Indice() + 1);
}

void ExigirContagens240(const LinhasRetorno& retorno, int trailer) {
  const LinhaRetorno lote(retorno, trailer - 1);
  // The batch runs from its header (line 2) to its trailer.
  Conferir(lote, 18, 6, "quantidade de registros do lote", trailer - 1);
  const LinhaRetorno arquivo(retorno, trailer);
  Conferir(arquivo, 18, 6, "quantidade de lotes", 1);
  Conferir(arquivo, 24, 6, "quantidade de registros", trailer + 1);
}

void SegmentoRecusado(const LinhaRetorno& linha, QLatin1StringView codigo) {
  if (!MesmosBytes(linha.Fatia(1, 3), QByteArrayView(codigo.data(), codigo.size())))
    throw Exception(QStringLiteral("Linha %1 do retorno: o código do banco (posições 1 a 3) é "
                                   "\"%2\", mas o retorno é do banco %3")
                        .arg(linha.Indice() + 1)
                        .arg(linha.Trecho(1, 3), QString(codigo)));
  // The batch header is line 2 and the batch's record 0.
  Conferir(linha, 9, 5, "número do registro no lote", linha.Indice() - 1);
}

QString LinhaRetorno::TrechoNovo(int posicao, int n, bool guardar, bool permanente) const {
  QString texto = permanente ? Permanente(Texto(posicao, n)) : Texto(posicao, n);
  if (guardar) m_repetidos->Guardar(posicao, Fatia(posicao, n), texto);
  return texto;
}

void TrechosRepetidos::Guardar(int posicao, QByteArrayView fatia, const QString& texto) {
  Ultimo& ultimo = m_ultimos[size_t(posicao - 1)];
  ultimo.texto = texto;
  ultimo.bytes = fatia;
  ++ultimo.diferentes;
}

void LinhaRetorno::Trechos(std::initializer_list<Destino> destinos) const {
  // A line whose texts are its own text's.
  if (m_texto) {
    for (const Destino& d : destinos)
      *d.texto = d.aparado ? Trim(Texto(d.posicao, d.n)) : Texto(d.posicao, d.n);
    return;
  }
  struct Novo {
    const Destino* destino;
    QByteArrayView fatia;
    bool guardar;
  };
  Novo novos[8];
  size_t quantos = 0;
  qsizetype total = 0;
  for (const Destino& d : destinos) {
    QByteArrayView fatia = Fatia(d.posicao, d.n);
    if (d.aparado) {
      fatia = Aparado(fatia);
      // Blank: empty, as Trim leaves it (null past the line's end).
      if (fatia.isEmpty()) {
        *d.texto = FromCp1252(fatia);
        continue;
      }
    }
    // An empty field stays as the line gives it (null past its end), as Trecho reads it.
    if (fatia.isEmpty() || d.posicao < 1 || quantos == std::size(novos)) {
      *d.texto = d.aparado ? Trim(Trecho(d.posicao, d.n)) : Trecho(d.posicao, d.n);
      continue;
    }
    bool guardar = false;
    const QString* igual = m_repetidos ? m_repetidos->Igual(d.posicao, fatia, guardar) : nullptr;
    if (igual) {
      *d.texto = *igual;
      continue;
    }
    if (d.doArquivo && !d.aparado) {
      *d.texto = TrechoNovo(d.posicao, d.n, guardar, true);
      continue;
    }
    novos[quantos++] = {&d, fatia, guardar};
    total += fatia.size() + 1;
  }
  if (quantos == 0) return;
  // One text holds them all, each part ended by a null as a text of its own is; each field is
  // a text sharing it, its own part in view. Changing one makes it a copy of its own.
  rtl::TextBlocks proprios(total);
  rtl::TextBlocks& textos = m_repetidos ? m_repetidos->Textos() : proprios;
  char16_t* p = textos.Room(total);
  textos.Count(int(quantos));
  for (size_t k = 0; k < quantos; ++k) {
    const Novo& novo = novos[k];
    WidenCp1252(novo.fatia, p);
    *novo.destino->texto = textos.TakeCounted(novo.fatia.size());
    p += novo.fatia.size() + 1;
  }
  // Only once every counted text is handed out.
  for (size_t k = 0; k < quantos; ++k)
    if (novos[k].guardar)
      m_repetidos->Guardar(novos[k].destino->posicao, novos[k].fatia, *novos[k].destino->texto);
}

namespace {

// The very same characters: one text, or two views of one (isSharedWith would also take two
// fields of one line's text, which are different texts).
bool MesmoTexto(const QString& a, const QString& b) {
  return a.size() == b.size() && a.constData() == b.constData();
}

}  // namespace

const QString& EscreverConta(TfvlCedente& c, QString TfvlContaBancaria::*campo,
                             const QString& valor) {
  const TfvlContaBancaria& atual = *std::as_const(c).ContaBancaria;
  // Read from the same place as the last line's, the two are often one text.
  const bool igual = MesmoTexto(atual.*campo, valor) || atual.*campo == valor;
  if (!c.ContaBancaria.Criada() || !igual) (*c.ContaBancaria).*campo = valor;
  return (*std::as_const(c).ContaBancaria).*campo;
}

void EscreverBanco(TfvlCedente& c, const QString& codigo) {
  if (!c.ContaBancaria.Criada() || std::as_const(c).ContaBancaria->Banco.Codigo() != codigo)
    c.ContaBancaria->Banco.SetCodigo(codigo);
}

void CompartilharCedente(TfvlTitulo& t, const TfvlTitulo& anterior) {
  const auto compartilhar = [](QString& texto, const QString& outro) {
    if (!MesmoTexto(texto, outro) && texto == outro) texto = outro;
  };
  TfvlCedente& c = t.Cedente;
  const TfvlCedente& a = anterior.Cedente;
  compartilhar(c.NumeroCPFCGC, a.NumeroCPFCGC);
  compartilhar(c.Nome, a.Nome);
  compartilhar(c.CodigoCedente, a.CodigoCedente);
  compartilhar(c.DigitoCodigoCedente, a.DigitoCodigoCedente);
  // The same account is one object for the whole file.
  if (c.ContaBancaria.CompartilhadaCom(a.ContaBancaria)) {
  } else if (*std::as_const(c).ContaBancaria == *a.ContaBancaria) {
    c.ContaBancaria.Compartilhar(a.ContaBancaria);
  } else {
    TfvlContaBancaria& conta = *c.ContaBancaria;
    const TfvlContaBancaria& outra = *a.ContaBancaria;
    compartilhar(conta.CodigoAgencia, outra.CodigoAgencia);
    compartilhar(conta.DigitoAgencia, outra.DigitoAgencia);
    compartilhar(conta.NumeroConta, outra.NumeroConta);
    compartilhar(conta.DigitoConta, outra.DigitoConta);
  }
  compartilhar(t.Carteira, anterior.Carteira);
}

TfvlCobranca& Lote(TfvlCobranca* ACobranca) {
  if (!ACobranca) throw Exception(QStringLiteral("Arquivo remessa / retorno sem a cobrança"));
  return *ACobranca;
}

}  // namespace bankslip::cnab
