#include "cnab/CnabCampos.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <algorithm>
#include <utility>

namespace bankslip::cnab {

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

void Data(char* texto, TDateTime data, bool anoCompleto) {
  const int n = anoCompleto ? 8 : 6;
  std::fill_n(texto, n, '0');
  if (data.IsZero()) return;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  Digitos(texto, dia, 2);
  Digitos(texto + 2, mes, 2);
  Digitos(texto + 4, anoCompleto ? ano : ano % 100, n - 4);
}

QString Data(TDateTime data, bool anoCompleto) {
  char texto[8];
  Data(texto, data, anoCompleto);
  return QString::fromLatin1(texto, anoCompleto ? 8 : 6);
}

int64_t Limite(int n) {
  int64_t limite = 1;
  for (int i = 0; i < n; ++i)
    limite *= 10;
  return limite;
}

int64_t CentavosQueCabem(Currency valor, int n) {
  const int64_t centavos = valor.ToCents();
  if (centavos < 0 || centavos >= Limite(n))
    throw Exception(QStringLiteral("O valor %1 não cabe no campo de %2 dígitos do arquivo remessa")
                        .arg(FormatCurr(QStringLiteral("#,##0.00"), valor))
                        .arg(n));
  return centavos;
}

void ExigirDigitos(const QString& valor, const char* campo) {
  if (!SoDigitos(QStringView(valor).trimmed()))
    throw Exception(QStringLiteral("O campo %1 do arquivo remessa aceita só dígitos: \"%2\"")
                        .arg(QString::fromUtf8(campo), valor));
}

// The number of a run of digits already checked.
int64_t Digitos(QStringView texto) {
  int64_t n = 0;
  for (const QChar c : texto)
    n = n * 10 + (c.unicode() - u'0');
  return n;
}

[[noreturn]] void NaoNumerico(const QString& texto) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
}

}  // namespace

void Registro::Posicao(int posicao) const {
  const qsizetype escritos = m_bytes.size() - m_inicio;
  if (escritos != posicao - 1)
    throw Exception(QStringLiteral("Campo do registro na posição %1, mas o registro tem %2 "
                                   "caracteres")
                        .arg(posicao)
                        .arg(escritos));
}

char* Registro::Reservar(int posicao, int n) {
  Posicao(posicao);
  const qsizetype de = m_bytes.size();
  m_bytes.resize(de + n);
  return m_bytes.data() + de;
}

Registro& Registro::Campo(int posicao, const QString& valor) {
  char* d = Reservar(posicao, int(valor.size()));
  for (const QChar c : valor)
    *d++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
  return *this;
}

Registro& Registro::Campo(int posicao, QLatin1StringView valor) {
  std::copy_n(valor.data(), valor.size(), Reservar(posicao, int(valor.size())));
  return *this;
}

Registro& Registro::Repetir(int posicao, int quantidade, char caracter) {
  std::fill_n(Reservar(posicao, quantidade), quantidade, caracter);
  return *this;
}

Registro& Registro::Ajustado(int posicao, const QString& v, int n, bool aDireita, char caracter) {
  AjustarTextoEm(Reservar(posicao, n), v, n, aDireita, QLatin1Char(caracter));
  return *this;
}

Registro& Registro::N(int posicao, const QString& v, int n, const char* campo) {
  ExigirDigitos(v, campo);
  return Z(posicao, v, n);
}

Registro& Registro::Centavos(int posicao, Currency valor, int n) {
  Digitos(Reservar(posicao, n), CentavosQueCabem(valor, n), n);
  return *this;
}

Registro& Registro::DDMMAA(int posicao, TDateTime data) {
  Data(Reservar(posicao, 6), data, false);
  return *this;
}

Registro& Registro::DDMMAAAA(int posicao, TDateTime data) {
  Data(Reservar(posicao, 8), data, true);
  return *this;
}

Registro& Registro::Numero(int posicao, int64_t valor, int n) {
  if (valor < 0) return Z(posicao, QString::number(valor), n);
  Digitos(Reservar(posicao, n), valor % Limite(n), n);
  return *this;
}

void Registro::ExigirTamanho() const {
  const qsizetype escritos = m_bytes.size() - m_inicio;
  if (escritos != m_tamanho)
    throw Exception(
        QStringLiteral("Registro de %1 caracteres em vez de %2").arg(escritos).arg(m_tamanho));
}

QString Registro::Texto() const {
  ExigirTamanho();
  return QString::fromLatin1(m_bytes.constData() + m_inicio, m_tamanho);
}

void Registro::Fechar() {
  ExigirTamanho();
  if (m_saida) m_saida->Fechar(m_inicio);
}

QString N(const QString& valor, int n, const char* campo) {
  ExigirDigitos(valor, campo);
  return Z(valor, n);
}

QString NumeroArquivo(int numero, int n) {
  const QString texto = QString::number(numero);
  if (numero < 0 || texto.size() > n)
    throw Exception(
        QStringLiteral("O número do arquivo remessa %1 não cabe em %2 dígitos").arg(texto).arg(n));
  return Z(texto, n);
}

QString Centavos(Currency valor, int n) {
  const int64_t centavos = CentavosQueCabem(valor, n);
  QString texto(n, QLatin1Char('0'));
  Digitos(texto.data(), centavos, n);
  return texto;
}

QString DDMMAA(TDateTime data) {
  return Data(data, false);
}

QString DDMMAAAA(TDateTime data) {
  return Data(data, true);
}

QString HHMMSS(TDateTime data) {
  int hora = 0, minuto = 0, segundo = 0, ms = 0;
  DecodeTime(data, hora, minuto, segundo, ms);
  QString texto(6, QLatin1Char('0'));
  Digitos(texto.data(), hora, 2);
  Digitos(texto.data() + 2, minuto, 2);
  Digitos(texto.data() + 4, segundo, 2);
  return texto;
}

int Dias(TDateTime de, TDateTime ate) {
  return int(ate - de);
}

QString CodigoInscricao(TTipoInscricao tipo) {
  switch (tipo) {
    case TTipoInscricao::tiPessoaFisica:
      return QStringLiteral("01");
    case TTipoInscricao::tiPessoaJuridica:
      return QStringLiteral("02");
    case TTipoInscricao::tiOutro:
      break;
  }
  return QStringLiteral("03");
}

void EnderecoDoSacado::operator()(Registro& r, int p) const {
  const TfvlEndereco& e = t.Sacado.Endereco;
  // "street number complement", joined in a text kept from title to title.
  static thread_local QString rua;
  rua.resize(0);
  rua.append(e.Rua).append(u' ').append(e.Numero).append(u' ').append(e.Complemento);
  r.E(p, rua, 40)
      .E(p + 40, e.Bairro, bairro)
      .EZ(p + 40 + bairro, e.CEP, 8)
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

void ExigirTrailer(const LinhasRetorno& retorno, int posicao, QChar tipo, bool loteAntes) {
  int ultima = retorno.Count() - 1;
  while (ultima > 0 && Trim(retorno[ultima]).isEmpty())
    --ultima;
  auto tipoDe = [&](int i) { return i > 0 ? Trecho(retorno[i], posicao, 1) : QString(); };
  if (tipoDe(ultima) != QString(tipo))
    throw Exception(
        QStringLiteral("O retorno está incompleto: falta o registro trailer no fim do arquivo "
                       "(linha %1)")
            .arg(ultima + 1));
  if (loteAntes && (ultima < 2 || Trecho(retorno[ultima - 1], 8, 1) != QLatin1String("5")))
    throw Exception(
        QStringLiteral("O retorno está incompleto: falta o registro trailer do lote (linha %1)")
            .arg(ultima));
}

void OutroBanco(const QString& codigo, const QString& nome) {
  throw Exception(
      QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(codigo, nome));
}

QStringView Aparado(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= u' ')
    ++b;
  while (e > b && s[e - 1].unicode() <= u' ')
    --e;
  return s.sliced(b, e - b);
}

Currency LerValor(QStringView linha, int posicao, int n) {
  const QStringView texto = Aparado(Fatia(linha, posicao, n));
  if (texto.isEmpty()) return Currency();
  if (!SoDigitos(texto)) NaoNumerico(texto.toString());
  return Currency::FromCents(Digitos(texto));
}

namespace {

TDateTime LerData(QStringView linha, int posicao, bool anoCompleto) {
  const QStringView texto = Fatia(linha, posicao, anoCompleto ? 8 : 6);
  const QStringView limpo = Aparado(texto);
  if (limpo.isEmpty() || (SoDigitos(limpo) && limpo.count(QLatin1Char('0')) == limpo.size()))
    return TDateTime();
  if (texto.size() != (anoCompleto ? 8 : 6) || !SoDigitos(texto)) NaoNumerico(texto.toString());
  const int dia = int(Digitos(texto.first(2)));
  const int mes = int(Digitos(texto.sliced(2, 2)));
  int ano = int(Digitos(texto.sliced(4)));
  if (!anoCompleto) ano += ano > 69 ? 1900 : 2000;
  return EncodeDate(ano, mes, dia);
}

}  // namespace

TDateTime LerDDMMAA(QStringView linha, int posicao) {
  return LerData(linha, posicao, false);
}

TDateTime LerDDMMAAAA(QStringView linha, int posicao) {
  return LerData(linha, posicao, true);
}

int LerInteiro(QStringView texto) {
  const QStringView limpo = Aparado(texto);
  if (limpo.isEmpty() || !SoDigitos(limpo) || limpo.size() > 9) NaoNumerico(limpo.toString());
  return int(Digitos(limpo));
}

void ExigirTamanho(QStringView linha, int indice, int tamanho) {
  if (linha.size() != tamanho)
    throw Exception(QStringLiteral("Linha %1 do retorno tem %2 caracteres em vez de %3")
                        .arg(indice + 1)
                        .arg(linha.size())
                        .arg(tamanho));
}

void CompartilharCedente(TfvlTitulo& t, const TfvlTitulo& anterior) {
  const auto compartilhar = [](QString& texto, const QString& outro) {
    if (texto == outro) texto = outro;
  };
  TfvlCedente& c = t.Cedente;
  const TfvlCedente& a = anterior.Cedente;
  compartilhar(c.NumeroCPFCGC, a.NumeroCPFCGC);
  compartilhar(c.Nome, a.Nome);
  compartilhar(c.CodigoCedente, a.CodigoCedente);
  compartilhar(c.DigitoCodigoCedente, a.DigitoCodigoCedente);
  // The same account is one object for the whole file.
  if (*std::as_const(c).ContaBancaria == *a.ContaBancaria) {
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
