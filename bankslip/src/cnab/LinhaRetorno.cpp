#include "cnab/LinhaRetorno.h"
#include "cnab/Palavras.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "cnab/Permanente.h"
#include "cnab/Registro.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

namespace bankslip::cnab {

using namespace palavras;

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
          .arg(m_numero)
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
                          .arg(m_numero)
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
                        .arg(m_numero)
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
            .arg(retorno.Numero(ultima)));
  if (trailers.lote && (ultima < 2 || tipoDe(ultima - 1, 8) != QLatin1String("5")))
    throw Exception(
        QStringLiteral("O retorno está incompleto: falta o registro trailer do lote (linha %1)")
            .arg(ultima > 0 ? retorno.Numero(ultima - 1) : 0));
  return ultima;
}

namespace {

void ContagemDiferente(const LinhaRetorno& linha, const char* campo, int lida, int contada) {
  throw Exception(QStringLiteral("Linha %1 do retorno: o campo %2 diz %3, mas o arquivo tem %4")
                      .arg(linha.Numero())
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

namespace {

void ExigirBanco(const LinhaRetorno& linha, QLatin1StringView codigo) {
  if (!MesmosBytes(linha.Fatia(1, 3), QByteArrayView(codigo.data(), codigo.size())))
    throw Exception(QStringLiteral("Linha %1 do retorno: o código do banco (posições 1 a 3) é "
                                   "\"%2\", mas o retorno é do banco %3")
                        .arg(linha.Numero())
                        .arg(linha.Trecho(1, 3), QString(codigo)));
}

}  // namespace

void ExigirRegistro240(const LinhaRetorno& linha, QLatin1StringView codigo) {
  linha.ExigirTamanho(240);
  ExigirBanco(linha, codigo);
}

void SegmentoRecusado(const LinhaRetorno& linha, QLatin1StringView codigo) {
  ExigirBanco(linha, codigo);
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

}  // namespace bankslip::cnab
