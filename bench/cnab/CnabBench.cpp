// Remittance and return files of 100,000 titles of bank 341's CNAB 400 and 49,999 (the most a
// file holds) of bank 104's CNAB 240.
// Each ratio times its two sides alternately, round after round (bench/support/Paired.h).
// The remittance is set against a hand-written formatter of the same bytes that writes and
// syncs them as the batch does (341), or against writing and syncing the bytes alone (104);
// the return read against reading the file's bytes into a warm buffer. Memory: the heap a read
// batch holds per title, and that with the title's own slot (titles lie in blocks of their own,
// outside the heap). The whole slip-tool process is set against node (bench/cnab/peers):
// --remessa against JSON.parse of the same titles and writing the same bytes, --retorno against
// a peer that reads the same return file. NV_CNAB_SAIDA=DIR writes the files there and keeps
// them (the returns, the titles' JSON, the remittances), to compare outputs across changes.

#include "Paired.h"
#include "RunProgram.h"
#include "bankslip/BankslipLoad.h"
#include "bankslip/PropriedadeTitulo.h"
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

using nvbench::RunProgram;

constexpr int kTitles = 100'000;
// A CNAB 240 batch numbers its records in five digits, two a title: the most one file holds.
constexpr int kTitlesCnab240 = 49'999;

QString WorkDir() {
  static QTemporaryDir temp;
  static const QString kept = qEnvironmentVariable("NV_CNAB_SAIDA");
  if (!kept.isEmpty() && !QDir().mkpath(kept)) std::abort();
  return kept.isEmpty() ? temp.path() : kept;
}

QString PathOf(const char* name) {
  return QDir(WorkDir()).filePath(QString::fromLatin1(name));
}

// A batch of titles with varied numbers, amounts, dates and payers.
std::unique_ptr<TfvlCobranca> Batch(const char* bank, TLayoutArquivo layout) {
  bankslip::BankslipLoad();
  auto c = std::make_unique<TfvlCobranca>();
  c->LayoutArquivo = layout;
  c->NumeroArquivo = 12;
  c->DataArquivo = EncodeDateTime(2026, 12, 15, 9, 30, 0);
  TfvlTitulo t;
  const auto set = [&](const char* path, const QString& value) {
    bankslip::SetPropriedadeTitulo(t, QLatin1String(path), value);
  };
  set("Cedente.ContaBancaria.Banco.Codigo", QLatin1String(bank));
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
  const int titles = layout == TLayoutArquivo::laCNAB240 ? kTitlesCnab240 : kTitles;
  for (int i = 0; i < titles; ++i) {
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

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void WriteAndSync(const QString& path, const char* bytes, size_t n) {
  const int fd = ::open(qPrintable(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes, n) != ssize_t(n) || ::fdatasync(fd) != 0) std::abort();
  ::close(fd);
}

// The reference: the same bytes as the 341 remittance of the batch, made by plain code from the
// titles' fields, then written and synced. Its fitting knows only what the batch's texts need
// (ASCII, and the few accented letters of its names); the bytes are compared once before timing.
class Formatter341 {
 public:
  explicit Formatter341(const TfvlCobranca& c) : m_c(c) {
    m_bytes.reserve(410 * size_t(kTitles + 2));
  }

  const std::string& Format() {
    m_bytes.clear();
    const TfvlTitulo& p = m_c.Titulos()[0];
    const TfvlContaBancaria& account = *p.Cedente.ContaBancaria;
    Lit("01REMESSA01");
    Text(QStringLiteral("COBRANCA"), 15, true, ' ');
    Text(account.CodigoAgencia, 4, false, '0');
    Lit("00");
    Text(account.NumeroConta, 5, false, '0');
    Text(account.DigitoConta, 1, true, ' ');
    Repeat(8, ' ');
    Text(p.Cedente.Nome, 30, true, ' ');
    Lit("341");
    Text(account.Banco.Nome(), 15, true, ' ');
    Date(m_c.DataArquivo);
    Repeat(294, ' ');
    Lit("000001\r\n");
    const TfvlTituloList& titles = m_c.Titulos();
    for (int i = 0; i < titles.Count(); ++i) {
      const TfvlTitulo& t = titles[i];
      const TfvlContaBancaria& ct = *t.Cedente.ContaBancaria;
      const TfvlEndereco& e = *t.Sacado.Endereco;
      Lit("102");
      Text(t.Cedente.NumeroCPFCGC, 14, false, '0');
      Text(ct.CodigoAgencia, 4, false, '0');
      Lit("00");
      Text(ct.NumeroConta, 5, false, '0');
      Text(ct.DigitoConta, 1, true, ' ');
      Repeat(8, ' ');
      Text(t.SeuNumero, 25, true, ' ');
      Text(t.NossoNumero, 8, false, '0');
      Repeat(13, '0');
      Text(t.Carteira, 3, false, '0');
      Repeat(21, ' ');
      Lit("I01");
      Text(t.NumeroDocumento, 10, true, ' ');
      Date(t.DataVencimento);
      Digits(t.ValorDocumento.ToCents(), 13);
      Lit("34100000");
      Lit("05N");
      Date(t.DataDocumento);
      Repeat(4, ' ');
      Digits(t.ValorMoraJuros.ToCents(), 13);
      Date(t.DataDesconto);
      Digits(t.ValorDesconto.ToCents(), 13);
      Digits(t.ValorIOF.ToCents(), 13);
      Digits(t.ValorAbatimento.ToCents(), 13);
      Lit("01");
      Text(t.Sacado.NumeroCPFCGC, 14, false, '0');
      Text(t.Sacado.Nome, 30, true, ' ');
      Repeat(10, ' ');
      Text(e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento, 40, true, ' ');
      Text(e.Bairro, 12, true, ' ');
      Text(e.CEP, 8, true, '0');
      Text(e.Cidade, 15, true, ' ');
      Text(e.Estado, 2, false, ' ');
      Repeat(43, ' ');
      Digits(i + 2, 6);
      Lit("\r\n");
    }
    Lit("9");
    Repeat(393, ' ');
    Digits(titles.Count() + 2, 6);
    Lit("\r\n");
    return m_bytes;
  }

 private:
  void Lit(const char* s) { m_bytes += s; }
  void Repeat(int n, char c) { m_bytes.append(size_t(n), c); }
  void Digits(int64_t v, int n) {
    char d[20];
    for (int i = n - 1; i >= 0; --i, v /= 10)
      d[i] = char('0' + v % 10);
    m_bytes.append(d, size_t(n));
  }
  void Date(TDateTime date) {
    if (date.IsZero()) return Repeat(6, '0');
    int a = 0, m = 0, d = 0;
    DecodeDate(date, a, m, d);
    Digits(d, 2);
    Digits(m, 2);
    Digits(a % 100, 2);
  }
  static char Letter(char16_t c) {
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
  void Text(const QString& s, int n, bool left, char fill) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] <= QLatin1Char(' '))
      ++from;
    while (to > from && s[to - 1] <= QLatin1Char(' '))
      --to;
    const qsizetype len = std::min<qsizetype>(to - from, n);
    if (!left) Repeat(int(n - len), fill);
    const qsizetype start = left ? from : to - len;
    for (qsizetype i = start; i < start + len; ++i)
      m_bytes += Letter(s[i].unicode());
    if (left) Repeat(int(n - len), fill);
  }

  const TfvlCobranca& m_c;
  std::string m_bytes;
};

void Remittance(benchmark::State& state, const char* bank, TLayoutArquivo layout) {
  const auto c = Batch(bank, layout);
  c->NomeArquivo = PathOf("remessa.txt");
  c->GerarRemessa();
  const QByteArray bytes = ReadAll(c->NomeArquivo);
  const QString reference = PathOf("reference.txt");
  Formatter341 formatter(*c);
  const bool withFormatter = QLatin1String(bank) == QLatin1String("341");
  if (withFormatter && formatter.Format() != bytes.toStdString()) {
    state.SkipWithError("the reference formatter does not write the remittance's bytes");
    return;
  }
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round([&] { benchmark::DoNotOptimize(c->GerarRemessa()); },
            [&] {
              if (withFormatter) {
                const std::string& b = formatter.Format();
                WriteAndSync(reference, b.data(), b.size());
              } else {
                WriteAndSync(reference, bytes.constData(), size_t(bytes.size()));
              }
            });
  }
  p.Report(state, withFormatter ? "ratio_vs_formatter_fsync" : "ratio_vs_write_fsync", "remittance",
           "reference");
  state.counters["MB_file"] = double(bytes.size()) / 1e6;
}

// A return file of the bank's layout for the same titles: the remittance written once, its
// detail lines turned into return lines by the few positions that differ.
QString ReturnFile(const char* bank, TLayoutArquivo layout) {
  const auto c = Batch(bank, layout);
  c->NomeArquivo = PathOf("base.txt");
  c->GerarRemessa();
  TStringList lines;
  lines.LoadFromFile(c->NomeArquivo);
  const auto field = [](QString& l, int position, const QString& value) {
    l.replace(position - 1, value.size(), value);
  };
  if (layout == TLayoutArquivo::laCNAB400) {
    field(lines[0], 1, QStringLiteral("02RETORNO01COBRANCA"));
    field(lines[0], 109, QStringLiteral("00012"));
    for (int i = 1; i < lines.Count() - 1; ++i) {
      const QString d = lines[i];
      QString l(400, QLatin1Char(' '));
      field(l, 1, d.left(37));      // beneficiary and account
      field(l, 38, d.mid(37, 33));  // seu número, nosso número
      field(l, 83, QStringLiteral("109"));
      field(l, 109, QStringLiteral("06"));
      field(l, 153, d.mid(126, 13));  // amount
      field(l, 174, QStringLiteral("01"));
      field(l, 176, QStringLiteral("0000000000250"));
      field(l, 267, d.mid(160, 13));  // interest
      field(l, 296, QStringLiteral("161226"));
      field(l, 325, d.mid(234, 30));  // payer
      lines[i] = l;
    }
  } else {
    field(lines[0], 143, QStringLiteral("2"));
    field(lines[1], 9, QStringLiteral("T01"));
    for (int i = 2; i < lines.Count() - 2; ++i) {
      const QString d = lines[i];
      QString l(240, QLatin1Char(' '));
      if (d[13] == QLatin1Char('P')) {
        // Bank, batch, record type and the record's number in the batch, as the segment P's.
        field(l, 1, d.left(13) + QStringLiteral("T 06"));
        field(l, 47, d.mid(47, 10));  // nosso número
        field(l, 59, d.mid(62, 11));  // seu número
        field(l, 74, d.mid(77, 8));   // due date
        field(l, 82, d.mid(85, 15));  // amount
        field(l, 199, QStringLiteral("000000000000250"));
      } else {
        field(l, 1, d.left(13) + QStringLiteral("U"));
        field(l, 18, QStringLiteral("000000000000041"));
        field(l, 146, QStringLiteral("16122026"));
      }
      lines[i] = l;
    }
  }
  const QString path = PathOf(layout == TLayoutArquivo::laCNAB400 ? "r400.ret" : "r240.ret");
  lines.SaveToFile(path);
  return path;
}

void Return(benchmark::State& state, const char* bank, TLayoutArquivo layout) {
  const QString file = ReturnFile(bank, layout);
  // Read into a buffer already touched, so the reference pays for the reading alone.
  std::string buffer(size_t(QFileInfo(file).size()), '\0');
  nvbench::Paired p;
  size_t heap = 0;
  int titles = 0;
  for (auto _ : state) {
    auto c = std::make_unique<TfvlCobranca>();
    c->NomeArquivo = file;
    const size_t before = mallinfo2().uordblks;
    p.Round([&] { benchmark::DoNotOptimize(c->LerRetorno()); },
            [&] {
              const int fd = ::open(qPrintable(file), O_RDONLY);
              if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != ssize_t(buffer.size()))
                std::abort();
              ::close(fd);
            });
    const size_t after = mallinfo2().uordblks;
    heap = after > before ? after - before : 0;
    titles = c->Titulos().Count();
  }
  p.Report(state, "ratio_vs_read", "return", "read");
  state.counters["titles"] = titles;
  state.counters["heap_per_title_B"] = titles ? double(heap) / titles : 0;
  // The titles themselves lie in blocks of their own, outside the heap: a slot each.
  state.counters["memory_per_title_B"] = titles ? double(heap) / titles + sizeof(TfvlTitulo) : 0;
}

// The titles of the batch as the JSON file slip-tool reads: the paths the batch sets.
QString TitlesFile(const TfvlCobranca& c) {
  static const char* const kPaths[] = {"Cedente.ContaBancaria.Banco.Codigo",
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
    for (size_t k = 0; k < std::size(kPaths); ++k) {
      const QString value =
          bankslip::GetPropriedadeTitulo(c.Titulos()[i], QLatin1String(kPaths[k]));
      json +=
          (k ? ",\n    \"" : "\n    \"") + QByteArray(kPaths[k]) + "\": \"" + value.toUtf8() + '"';
    }
    json += "\n  }";
  }
  json += "\n]\n";
  const QString path = PathOf("titles.json");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size()) std::abort();
  return path;
}

// Its peak resident memory in KB, by GNU time (0 without it).
long PeakKb(const std::vector<std::string>& args) {
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/time"))) return 0;
  const std::string out = PathOf("peak.txt").toStdString();
  std::vector<std::string> measured = {"/usr/bin/time", "-f", "%M", "-o", out};
  measured.insert(measured.end(), args.begin(), args.end());
  RunProgram(measured);
  return std::stol(ReadAll(QString::fromStdString(out)).trimmed().toStdString());
}

std::string Node() {
  return QStandardPaths::findExecutable(QStringLiteral("node")).toStdString();
}

std::string Peer(const char* name) {
  return std::string(NV_PEERS_DIR) + "/" + name;
}

// The whole `slip-tool --remessa` process against node reading the same titles with JSON.parse
// and writing the same bytes.
void SlipToolRemittance(benchmark::State& state) {
  if (Node().empty()) return state.SkipWithError("node is not installed");
  const auto c = Batch("341", TLayoutArquivo::laCNAB400);
  const std::string titles = TitlesFile(*c).toStdString();
  const std::string remittance = PathOf("tool-remessa.txt").toStdString();
  const std::string reference = PathOf("node-remessa.txt").toStdString();
  RunProgram({NV_SLIP_TOOL, "--remessa", remittance, titles});
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round(
        [&] {
          RunProgram({NV_SLIP_TOOL, "--remessa", remittance, titles});
        },
        [&] {
          RunProgram({Node(), Peer("remessa.js"), titles, remittance, reference});
        });
  }
  p.Report(state, "ratio_vs_node", "slip_tool", "node");
  state.counters["MB_titles"] = double(QFileInfo(QString::fromStdString(titles)).size()) / 1e6;
}

// The whole `slip-tool --retorno` process against a node peer reading the same file: how many
// times faster; and the tool's peak memory per title, whole and between 20,000 and 100,000.
void SlipToolReturn(benchmark::State& state) {
  if (Node().empty()) return state.SkipWithError("node is not installed");
  const std::string file = ReturnFile("341", TLayoutArquivo::laCNAB400).toStdString();
  TStringList lines;
  lines.LoadFromFile(QString::fromStdString(file));
  TStringList smaller;
  for (int i = 0; i <= 20'000; ++i)
    smaller.Add(lines[i]);
  // The trailer's sequence counts the records the smaller file holds.
  smaller.Add(lines[lines.Count() - 1].left(394) + QStringLiteral("020002"));
  const QString smallFile = PathOf("r400-20k.ret");
  smaller.SaveToFile(smallFile);
  // Linux counts a spawned child's peak from this process's size, so GNU time measures it.
  const long peak20k = PeakKb({NV_SLIP_TOOL, "--retorno", smallFile.toStdString()});
  const long peak = PeakKb({NV_SLIP_TOOL, "--retorno", file});
  lines.Clear();
  smaller.Clear();
  nvbench::Paired p;
  for (auto _ : state) {
    p.Round(
        [&] {
          RunProgram({Node(), Peer("retorno.js"), file});
        },
        [&] {
          RunProgram({NV_SLIP_TOOL, "--retorno", file});
        });
  }
  p.Report(state, "times_faster_than_node", "node", "slip_tool");
  state.counters["KB_peak_per_title"] = double(peak) / kTitles;
  state.counters["KB_peak_per_title_20k_to_100k"] = double(peak - peak20k) / (kTitles - 20'000);
}

}  // namespace

BENCHMARK_CAPTURE(Remittance, bank341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Return, bank341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Remittance, bank104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(Return, bank104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

BENCHMARK(SlipToolRemittance)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SlipToolReturn)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
