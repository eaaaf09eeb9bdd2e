// Remittance and return files of 100,000 titles of bank 341's CNAB 400 and 49,999 (the most a
// file holds) of bank 104's CNAB 240.
// Each ratio times its two sides alternately, round after round (bench/support/Pareado.h).
// The remittance is set against a hand-written formatter of the same bytes that writes and
// syncs them as the batch does (341), or against writing and syncing the bytes alone (104);
// the return read against reading the file's bytes into a warm buffer. Memory: the heap a read
// batch holds per title. The whole slip-tool process is set against node (bench/cnab/peers):
// --remessa against JSON.parse of the same titles and writing the same bytes, --retorno against
// a peer that reads the same return file. NV_CNAB_SAIDA=DIR writes the files there and keeps
// them (the returns, the titles' JSON, the remittances), to compare outputs across changes.

#include "Pareado.h"
#include "Processo.h"
#include "bankslip/BankslipLoad.h"
#include "bankslip/TitleProperties.h"
#include "bankslip/fvlCobrancaBatch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QStandardPaths>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using nvbench::Executar;

constexpr int kTitulos = 100'000;
// A CNAB 240 batch numbers its records in five digits, two a title: the most one file holds.
constexpr int kTitulosCnab240 = 49'999;

QString Pasta() {
  static QTemporaryDir temporaria;
  static const QString saida = qEnvironmentVariable("NV_CNAB_SAIDA");
  if (!saida.isEmpty() && !QDir().mkpath(saida)) std::abort();
  return saida.isEmpty() ? temporaria.path() : saida;
}

QString Caminho(const char* nome) {
  return QDir(Pasta()).filePath(QString::fromLatin1(nome));
}

// A batch of titles with varied numbers, amounts, dates and payers.
std::unique_ptr<TfvlCobranca> Lote(const char* banco, TLayoutArquivo layout) {
  bankslip::BankslipLoad();
  auto c = std::make_unique<TfvlCobranca>();
  c->LayoutArquivo = layout;
  c->NumeroArquivo = 12;
  c->DataArquivo = EncodeDateTime(2026, 12, 15, 9, 30, 0);
  TfvlTitulo t;
  const auto set = [&](const char* caminho, const QString& valor) {
    bankslip::SetPropriedadeTitulo(t, QLatin1String(caminho), valor);
  };
  set("Cedente.ContaBancaria.Banco.Codigo", QLatin1String(banco));
  set("Cedente.ContaBancaria.CodigoAgencia", QStringLiteral("1234"));
  set("Cedente.ContaBancaria.NumeroConta", QStringLiteral("67890"));
  set("Cedente.ContaBancaria.DigitoConta", QStringLiteral("1"));
  set("Cedente.CodigoCedente", QStringLiteral("432100"));
  set("Cedente.Nome", QStringLiteral("Frigorífico Norvex Ltda"));
  set("Cedente.TipoInscricao", QStringLiteral("tiPessoaJuridica"));
  set("Cedente.NumeroCPFCGC", QStringLiteral("12345678000190"));
  set("Carteira", QStringLiteral("109"));
  set("DataDocumento", QStringLiteral("2026-12-01"));
  set("Sacado.Endereco.Rua", QStringLiteral("Rua das Flores"));
  set("Sacado.Endereco.Bairro", QStringLiteral("Centro"));
  set("Sacado.Endereco.Cidade", QStringLiteral("Florianópolis"));
  set("Sacado.Endereco.Estado", QStringLiteral("SC"));
  set("Sacado.Endereco.CEP", QStringLiteral("88010000"));
  const int titulos = layout == TLayoutArquivo::laCNAB240 ? kTitulosCnab240 : kTitulos;
  for (int i = 0; i < titulos; ++i) {
    t.NossoNumero = QString::number(1000 + i);
    t.SeuNumero = QStringLiteral("PED-%1").arg(i);
    t.NumeroDocumento = QStringLiteral("NF%1").arg(i);
    t.ValorDocumento = Currency::FromCents(1000 + 37 * int64_t(i));
    t.ValorMoraJuros = Currency::FromCents(i % 50);
    t.DataVencimento = EncodeDate(2027, 1 + i % 12, 1 + i % 28);
    t.Sacado.Nome = QStringLiteral("Cliente açougue %1").arg(i);
    t.Sacado.NumeroCPFCGC = QString::number(10000000000LL + i);
    t.Sacado.Endereco->Numero = QString::number(i % 900);
    c->Titulos().Add(t);
  }
  return c;
}

QByteArray Ler(const QString& caminho) {
  QFile f(caminho);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void GravarESincronizar(const QString& caminho, const char* bytes, size_t n) {
  const int fd = ::open(qPrintable(caminho), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes, n) != ssize_t(n) || ::fdatasync(fd) != 0) std::abort();
  ::close(fd);
}

// The reference: the same bytes as the 341 remittance of the batch, made by plain code from the
// titles' fields, then written and synced. Its fitting knows only what the batch's texts need
// (ASCII, and the few accented letters of its names); the bytes are compared once before timing.
class Formatador341 {
 public:
  explicit Formatador341(const TfvlCobranca& c) : m_c(c) {
    m_bytes.reserve(410 * size_t(kTitulos + 2));
  }

  const std::string& Formatar() {
    m_bytes.clear();
    const TfvlTitulo& p = m_c.Titulos()[0];
    const TfvlContaBancaria& conta = *p.Cedente.ContaBancaria;
    Lit("01REMESSA01");
    Texto(QStringLiteral("COBRANCA"), 15, true, ' ');
    Texto(conta.CodigoAgencia, 4, false, '0');
    Lit("00");
    Texto(conta.NumeroConta, 5, false, '0');
    Texto(conta.DigitoConta, 1, true, ' ');
    Rep(8, ' ');
    Texto(p.Cedente.Nome, 30, true, ' ');
    Lit("341");
    Texto(conta.Banco.Nome(), 15, true, ' ');
    Data(m_c.DataArquivo);
    Rep(294, ' ');
    Lit("000001\r\n");
    const TfvlTituloList& titulos = m_c.Titulos();
    for (int i = 0; i < titulos.Count(); ++i) {
      const TfvlTitulo& t = titulos[i];
      const TfvlContaBancaria& ct = *t.Cedente.ContaBancaria;
      const TfvlEndereco& e = *t.Sacado.Endereco;
      Lit("102");
      Texto(t.Cedente.NumeroCPFCGC, 14, false, '0');
      Texto(ct.CodigoAgencia, 4, false, '0');
      Lit("00");
      Texto(ct.NumeroConta, 5, false, '0');
      Texto(ct.DigitoConta, 1, true, ' ');
      Rep(8, ' ');
      Texto(t.SeuNumero, 25, true, ' ');
      Texto(t.NossoNumero, 8, false, '0');
      Rep(13, '0');
      Texto(t.Carteira, 3, false, '0');
      Rep(21, ' ');
      Lit("I01");
      Texto(t.NumeroDocumento, 10, true, ' ');
      Data(t.DataVencimento);
      Numero(t.ValorDocumento.ToCents(), 13);
      Lit("34100000");
      Lit("05N");
      Data(t.DataDocumento);
      Rep(4, ' ');
      Numero(t.ValorMoraJuros.ToCents(), 13);
      Data(t.DataDesconto);
      Numero(t.ValorDesconto.ToCents(), 13);
      Numero(t.ValorIOF.ToCents(), 13);
      Numero(t.ValorAbatimento.ToCents(), 13);
      Lit("01");
      Texto(t.Sacado.NumeroCPFCGC, 14, false, '0');
      Texto(t.Sacado.Nome, 30, true, ' ');
      Rep(10, ' ');
      Texto(e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento, 40, true, ' ');
      Texto(e.Bairro, 12, true, ' ');
      Texto(e.CEP, 8, true, '0');
      Texto(e.Cidade, 15, true, ' ');
      Texto(e.Estado, 2, false, ' ');
      Rep(43, ' ');
      Numero(i + 2, 6);
      Lit("\r\n");
    }
    Lit("9");
    Rep(393, ' ');
    Numero(titulos.Count() + 2, 6);
    Lit("\r\n");
    return m_bytes;
  }

 private:
  void Lit(const char* s) { m_bytes += s; }
  void Rep(int n, char c) { m_bytes.append(size_t(n), c); }
  void Numero(int64_t v, int n) {
    char d[20];
    for (int i = n - 1; i >= 0; --i, v /= 10)
      d[i] = char('0' + v % 10);
    m_bytes.append(d, size_t(n));
  }
  void Data(TDateTime data) {
    if (data.IsZero()) return Rep(6, '0');
    int a = 0, m = 0, d = 0;
    DecodeDate(data, a, m, d);
    Numero(d, 2);
    Numero(m, 2);
    Numero(a % 100, 2);
  }
  static char Letra(char16_t c) {
    if (c >= 'a' && c <= 'z') return char(c - 32);
    if (c < 0x80) return char(c);
    switch (c) {
      case u'á':
      case u'à':
      case u'ã':
      case u'â':
        return 'A';
      case u'é':
      case u'ê':
        return 'E';
      case u'í':
        return 'I';
      case u'ó':
      case u'õ':
      case u'ô':
        return 'O';
      case u'ú':
        return 'U';
      case u'ç':
        return 'C';
    }
    return ' ';
  }
  void Texto(const QString& s, int n, bool esquerda, char enche) {
    qsizetype de = 0, ate = s.size();
    while (de < ate && s[de] <= QLatin1Char(' '))
      ++de;
    while (ate > de && s[ate - 1] <= QLatin1Char(' '))
      --ate;
    const qsizetype len = std::min<qsizetype>(ate - de, n);
    if (!esquerda) Rep(int(n - len), enche);
    const qsizetype inicio = esquerda ? de : ate - len;
    for (qsizetype i = inicio; i < inicio + len; ++i)
      m_bytes += Letra(s[i].unicode());
    if (esquerda) Rep(int(n - len), enche);
  }

  const TfvlCobranca& m_c;
  std::string m_bytes;
};

void Remessa(benchmark::State& state, const char* banco, TLayoutArquivo layout) {
  const auto c = Lote(banco, layout);
  c->NomeArquivo = Caminho("remessa.txt");
  c->GerarRemessa();
  const QByteArray bytes = Ler(c->NomeArquivo);
  const QString referencia = Caminho("referencia.txt");
  Formatador341 formatador(*c);
  const bool comFormatador = QLatin1String(banco) == QLatin1String("341");
  if (comFormatador && formatador.Formatar() != bytes.toStdString()) {
    state.SkipWithError("the reference formatter does not write the remittance's bytes");
    return;
  }
  nvbench::Pareado p;
  for (auto _ : state) {
    p.Rodada([&] { benchmark::DoNotOptimize(c->GerarRemessa()); },
             [&] {
               if (comFormatador) {
                 const std::string& b = formatador.Formatar();
                 GravarESincronizar(referencia, b.data(), b.size());
               } else {
                 GravarESincronizar(referencia, bytes.constData(), size_t(bytes.size()));
               }
             });
  }
  p.Relatar(state, comFormatador ? "ratio_vs_formatador_fsync" : "ratio_vs_write_fsync", "remessa",
            "referencia");
  state.counters["MB_arquivo"] = double(bytes.size()) / 1e6;
}

// A return file of the bank's layout for the same titles: the remittance written once, its
// detail lines turned into return lines by the few positions that differ.
QString ArquivoRetorno(const char* banco, TLayoutArquivo layout) {
  const auto c = Lote(banco, layout);
  c->NomeArquivo = Caminho("base.txt");
  c->GerarRemessa();
  TStringList linhas;
  linhas.LoadFromFile(c->NomeArquivo);
  const auto campo = [](QString& l, int posicao, const QString& valor) {
    l.replace(posicao - 1, valor.size(), valor);
  };
  if (layout == TLayoutArquivo::laCNAB400) {
    campo(linhas[0], 1, QStringLiteral("02RETORNO01COBRANCA"));
    campo(linhas[0], 109, QStringLiteral("00012"));
    for (int i = 1; i < linhas.Count() - 1; ++i) {
      const QString d = linhas[i];
      QString l(400, QLatin1Char(' '));
      campo(l, 1, d.left(37));      // beneficiary and account
      campo(l, 38, d.mid(37, 33));  // seu número, nosso número
      campo(l, 83, QStringLiteral("109"));
      campo(l, 109, QStringLiteral("06"));
      campo(l, 153, d.mid(126, 13));  // amount
      campo(l, 174, QStringLiteral("01"));
      campo(l, 176, QStringLiteral("0000000000250"));
      campo(l, 267, d.mid(160, 13));  // interest
      campo(l, 296, QStringLiteral("161226"));
      campo(l, 325, d.mid(234, 30));  // payer
      linhas[i] = l;
    }
  } else {
    campo(linhas[0], 143, QStringLiteral("2"));
    campo(linhas[1], 9, QStringLiteral("T01"));
    for (int i = 2; i < linhas.Count() - 2; ++i) {
      const QString d = linhas[i];
      QString l(240, QLatin1Char(' '));
      if (d[13] == QLatin1Char('P')) {
        campo(l, 1, QStringLiteral("1040001300000T 06"));
        campo(l, 47, d.mid(47, 10));  // nosso número
        campo(l, 59, d.mid(62, 11));  // seu número
        campo(l, 74, d.mid(77, 8));   // due date
        campo(l, 82, d.mid(85, 15));  // amount
        campo(l, 199, QStringLiteral("000000000000250"));
      } else {
        campo(l, 1, QStringLiteral("1040001300000U"));
        campo(l, 18, QStringLiteral("000000000000041"));
        campo(l, 146, QStringLiteral("16122026"));
      }
      linhas[i] = l;
    }
  }
  const QString caminho = Caminho(layout == TLayoutArquivo::laCNAB400 ? "r400.ret" : "r240.ret");
  linhas.SaveToFile(caminho);
  return caminho;
}

void Retorno(benchmark::State& state, const char* banco, TLayoutArquivo layout) {
  const QString arquivo = ArquivoRetorno(banco, layout);
  // Read into a buffer already touched, so the reference pays for the reading alone.
  std::string buffer(size_t(QFileInfo(arquivo).size()), '\0');
  nvbench::Pareado p;
  size_t heap = 0;
  int titulos = 0;
  for (auto _ : state) {
    auto c = std::make_unique<TfvlCobranca>();
    c->NomeArquivo = arquivo;
    const size_t antes = mallinfo2().uordblks;
    p.Rodada([&] { benchmark::DoNotOptimize(c->LerRetorno()); },
             [&] {
               const int fd = ::open(qPrintable(arquivo), O_RDONLY);
               if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != ssize_t(buffer.size()))
                 std::abort();
               ::close(fd);
             });
    const size_t depois = mallinfo2().uordblks;
    heap = depois > antes ? depois - antes : 0;
    titulos = c->Titulos().Count();
  }
  p.Relatar(state, "ratio_vs_read", "retorno", "read");
  state.counters["titulos"] = titulos;
  state.counters["heap_por_titulo_B"] = titulos ? double(heap) / titulos : 0;
}

// The titles of the batch as the JSON file slip-tool reads: the paths the batch sets.
QString ArquivoTitulos(const TfvlCobranca& c) {
  static const char* const kCaminhos[] = {"Cedente.ContaBancaria.Banco.Codigo",
                                          "Cedente.ContaBancaria.CodigoAgencia",
                                          "Cedente.ContaBancaria.NumeroConta",
                                          "Cedente.ContaBancaria.DigitoConta",
                                          "Cedente.CodigoCedente",
                                          "Cedente.Nome",
                                          "Cedente.TipoInscricao",
                                          "Cedente.NumeroCPFCGC",
                                          "Carteira",
                                          "DataDocumento",
                                          "Sacado.Endereco.Rua",
                                          "Sacado.Endereco.Bairro",
                                          "Sacado.Endereco.Cidade",
                                          "Sacado.Endereco.Estado",
                                          "Sacado.Endereco.CEP",
                                          "NossoNumero",
                                          "SeuNumero",
                                          "NumeroDocumento",
                                          "ValorDocumento",
                                          "ValorMoraJuros",
                                          "DataVencimento",
                                          "Sacado.Nome",
                                          "Sacado.NumeroCPFCGC",
                                          "Sacado.Endereco.Numero"};
  QByteArray json = "[\n";
  for (int i = 0; i < c.Titulos().Count(); ++i) {
    json += i ? ",\n  {" : "  {";
    for (size_t k = 0; k < std::size(kCaminhos); ++k) {
      const QString valor =
          bankslip::GetPropriedadeTitulo(c.Titulos()[i], QLatin1String(kCaminhos[k]));
      json += (k ? ",\n    \"" : "\n    \"") + QByteArray(kCaminhos[k]) + "\": \"" +
              valor.toUtf8() + '"';
    }
    json += "\n  }";
  }
  json += "\n]\n";
  const QString caminho = Caminho("titulos.json");
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size()) std::abort();
  return caminho;
}

// Its peak resident memory in KB, by GNU time (0 without it).
long Pico(const std::vector<std::string>& args) {
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/time"))) return 0;
  const std::string saida = Caminho("pico.txt").toStdString();
  std::vector<std::string> medido = {"/usr/bin/time", "-f", "%M", "-o", saida};
  medido.insert(medido.end(), args.begin(), args.end());
  Executar(medido);
  return std::stol(Ler(QString::fromStdString(saida)).trimmed().toStdString());
}

std::string Node() {
  return QStandardPaths::findExecutable(QStringLiteral("node")).toStdString();
}

std::string Peer(const char* nome) {
  return std::string(NV_PEERS_DIR) + "/" + nome;
}

// The whole `slip-tool --remessa` process against node reading the same titles with JSON.parse
// and writing the same bytes.
void SlipToolRemessa(benchmark::State& state) {
  if (Node().empty()) return state.SkipWithError("node is not installed");
  const auto c = Lote("341", TLayoutArquivo::laCNAB400);
  const std::string titulos = ArquivoTitulos(*c).toStdString();
  const std::string remessa = Caminho("tool-remessa.txt").toStdString();
  const std::string referencia = Caminho("node-remessa.txt").toStdString();
  Executar({NV_SLIP_TOOL, "--remessa", remessa, titulos});
  nvbench::Pareado p;
  for (auto _ : state) {
    p.Rodada(
        [&] {
          Executar({NV_SLIP_TOOL, "--remessa", remessa, titulos});
        },
        [&] {
          Executar({Node(), Peer("remessa.js"), titulos, remessa, referencia});
        });
  }
  p.Relatar(state, "ratio_vs_node", "slip_tool", "node");
  state.counters["MB_titulos"] = double(QFileInfo(QString::fromStdString(titulos)).size()) / 1e6;
}

// The whole `slip-tool --retorno` process against a node peer reading the same file: how many
// times faster; and the tool's peak memory per title, whole and between 20,000 and 100,000.
void SlipToolRetorno(benchmark::State& state) {
  if (Node().empty()) return state.SkipWithError("node is not installed");
  const std::string arquivo = ArquivoRetorno("341", TLayoutArquivo::laCNAB400).toStdString();
  TStringList linhas;
  linhas.LoadFromFile(QString::fromStdString(arquivo));
  TStringList menor;
  for (int i = 0; i <= 20'000; ++i)
    menor.Add(linhas[i]);
  // The trailer's sequence counts the records the smaller file holds.
  menor.Add(linhas[linhas.Count() - 1].left(394) + QStringLiteral("020002"));
  const QString pequeno = Caminho("r400-20k.ret");
  menor.SaveToFile(pequeno);
  // Linux counts a spawned child's peak from this process's size, so GNU time measures it.
  const long pico20k = Pico({NV_SLIP_TOOL, "--retorno", pequeno.toStdString()});
  const long pico = Pico({NV_SLIP_TOOL, "--retorno", arquivo});
  linhas.Clear();
  menor.Clear();
  nvbench::Pareado p;
  for (auto _ : state) {
    p.Rodada(
        [&] {
          Executar({Node(), Peer("retorno.js"), arquivo});
        },
        [&] {
          Executar({NV_SLIP_TOOL, "--retorno", arquivo});
        });
  }
  p.Relatar(state, "vezes_mais_rapido_que_node", "node", "slip_tool");
  state.counters["KB_pico_por_titulo"] = double(pico) / kTitulos;
  state.counters["KB_pico_por_titulo_20k_a_100k"] = double(pico - pico20k) / (kTitulos - 20'000);
}

}  // namespace

BENCHMARK_CAPTURE(Remessa, banco341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Retorno, banco341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Remessa, banco104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Retorno, banco104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

BENCHMARK(SlipToolRemessa)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SlipToolRetorno)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
