// Remittance and return files of 100,000 titles: bank 341's CNAB 400 and bank 104's CNAB 240.
// Writing is set against writing the same bytes with one fwrite, reading against reading the
// file's bytes with one fread, both in the same run. Memory: the heap the remittance's lines
// take while they are built, what a write leaves behind, and what a read batch holds per title.

#include "bankslip/BankslipLoad.h"
#include "bankslip/Cobranca.h"
#include "bankslip/fvlBancoRegistry.h"
#include "bankslip/fvlPropriedades.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTitulos = 100'000;

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point de) {
  return std::chrono::duration<double>(Relogio::now() - de).count();
}

QTemporaryDir& Pasta() {
  static QTemporaryDir dir;
  return dir;
}

QString Caminho(const char* nome) {
  return QDir(Pasta().path()).filePath(QString::fromLatin1(nome));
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
  for (int i = 0; i < kTitulos; ++i) {
    t.NossoNumero = QString::number(1000 + i);
    t.SeuNumero = QStringLiteral("PED-%1").arg(i);
    t.NumeroDocumento = QStringLiteral("NF%1").arg(i);
    t.ValorDocumento = Currency::FromCents(1000 + 37 * int64_t(i));
    t.ValorMoraJuros = Currency::FromCents(i % 50);
    t.DataVencimento = EncodeDate(2027, 1 + i % 12, 1 + i % 28);
    t.Sacado.Nome = QStringLiteral("Cliente açougue %1").arg(i);
    t.Sacado.NumeroCPFCGC = QString::number(10000000000LL + i);
    t.Sacado.Endereco.Numero = QString::number(i % 900);
    c->Titulos().Add(t);
  }
  return c;
}

QByteArray Ler(const QString& caminho) {
  QFile f(caminho);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void EscreverComFwrite(const QString& caminho, const QByteArray& bytes) {
  std::FILE* f = std::fopen(qPrintable(caminho), "wb");
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
  std::fclose(f);
}

QByteArray LerComFread(const QString& caminho) {
  std::FILE* f = std::fopen(qPrintable(caminho), "rb");
  std::fseek(f, 0, SEEK_END);
  QByteArray bytes(std::ftell(f), Qt::Uninitialized);
  std::fseek(f, 0, SEEK_SET);
  const size_t lidos = std::fread(bytes.data(), 1, size_t(bytes.size()), f);
  std::fclose(f);
  bytes.truncate(qsizetype(lidos));
  return bytes;
}

void Remessa(benchmark::State& state, const char* banco, TLayoutArquivo layout) {
  const auto c = Lote(banco, layout);
  c->NomeArquivo = Caminho("remessa.txt");
  c->GerarRemessa();
  const QByteArray bytes = Ler(c->NomeArquivo);
  const QString referencia = Caminho("referencia.txt");
  double gerar = 0, fwrite = 0, somenteLinhas = 0;
  size_t heapLinhas = 0;
  size_t heapMaximo = 0;
  for (auto _ : state) {
    const size_t antes = mallinfo2().uordblks;
    auto t0 = Relogio::now();
    benchmark::DoNotOptimize(c->GerarRemessa());
    gerar += Segundos(t0);
    const size_t depois = mallinfo2().uordblks;
    heapMaximo = std::max(heapMaximo, depois > antes ? depois - antes : 0);
    t0 = Relogio::now();
    EscreverComFwrite(referencia, bytes);
    fwrite += Segundos(t0);
    // The lines alone, through the bank class as the batch calls it.
    TStringList linhas;
    bankslip::BankCall call;
    call.ACobranca = c.get();
    call.Remessa = &linhas;
    const size_t semLinhas = mallinfo2().uordblks;
    t0 = Relogio::now();
    bankslip::DispatchBank(QLatin1String(banco), QStringLiteral("GerarRemessa"), call, {}, {});
    somenteLinhas += Segundos(t0);
    heapLinhas = mallinfo2().uordblks - semLinhas;
  }
  state.counters["ms_linhas"] = 1000 * somenteLinhas / double(state.iterations());
  state.counters["ms_remessa"] = 1000 * gerar / double(state.iterations());
  state.counters["ms_fwrite"] = 1000 * fwrite / double(state.iterations());
  state.counters["ratio_vs_fwrite"] = gerar / fwrite;
  state.counters["MB_arquivo"] = double(bytes.size()) / 1e6;
  state.counters["heap_retido_KB"] = double(heapMaximo) / 1024;
  state.counters["MB_linhas_em_memoria"] = double(heapLinhas) / 1e6;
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
  double ler = 0, fread = 0;
  size_t heap = 0;
  int titulos = 0;
  for (auto _ : state) {
    TfvlCobranca c;
    c.NomeArquivo = arquivo;
    const size_t antes = mallinfo2().uordblks;
    auto t0 = Relogio::now();
    benchmark::DoNotOptimize(c.LerRetorno());
    ler += Segundos(t0);
    const size_t depois = mallinfo2().uordblks;
    heap = depois > antes ? depois - antes : 0;
    titulos = c.Titulos().Count();
    t0 = Relogio::now();
    benchmark::DoNotOptimize(LerComFread(arquivo));
    fread += Segundos(t0);
  }
  state.counters["ms_retorno"] = 1000 * ler / double(state.iterations());
  state.counters["ms_fread"] = 1000 * fread / double(state.iterations());
  state.counters["ratio_vs_fread"] = ler / fread;
  state.counters["titulos"] = titulos;
  state.counters["heap_por_titulo_B"] = titulos ? double(heap) / titulos : 0;
}

}  // namespace

BENCHMARK_CAPTURE(Remessa, banco341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(Retorno, banco341_cnab400, "341", TLayoutArquivo::laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(Remessa, banco104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(Retorno, banco104_cnab240, "104", TLayoutArquivo::laCNAB240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
