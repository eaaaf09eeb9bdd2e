// Bar code and typeable line for 100,000 titles across all banks, and the bar picture for
// 10,000, each against a reference in the same run: the bare check-digit arithmetic of a code
// and its line (no bank lookup, no free field, no text fitting). FichaBench.cpp: the
// compensation pictures against the PDF files of the same slips.

#include "bankslip/BankslipLoad.h"
#include "bankslip/SlipRoutines.h"
#include "bankslip/TitleProperties.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobranca.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTitulos = 100'000;
constexpr int kImagens = 10'000;
const char* const kBancos[] = {"707", "237", "001", "004", "275", "356", "033", "341", "453", "422",
                               "399", "479", "409", "347", "653", "745", "748", "756", "104", "246",
                               "212", "643", "224", "021", "604", "329", "457", "094", "229"};

// 40 titles per bank with varied numbers; the runs walk this pool round-robin.
const std::vector<std::unique_ptr<TfvlTitulo>>& Pool() {
  static const auto pool = [] {
    bankslip::BankslipLoad();
    std::vector<std::unique_ptr<TfvlTitulo>> titulos;
    for (int i = 0; i < 40; ++i) {
      for (const char* banco : kBancos) {
        auto t = std::make_unique<TfvlTitulo>();
        const auto set = [&](const char* caminho, const QString& valor) {
          bankslip::SetPropriedadeTitulo(*t, QLatin1String(caminho), valor);
        };
        set("Cedente.ContaBancaria.Banco.Codigo", QLatin1String(banco));
        set("Cedente.ContaBancaria.CodigoAgencia", QString::number(1000 + i * 37));
        set("Cedente.ContaBancaria.DigitoAgencia", QString::number(i % 10));
        set("Cedente.ContaBancaria.NumeroConta", QString::number(20000 + i * 113));
        set("Cedente.ContaBancaria.DigitoConta", QString::number((i * 7) % 10));
        set("Cedente.CodigoCedente", QString::number(300000 + i * 997));
        set("Cedente.DigitoCodigoCedente", QString::number((i * 3) % 10));
        set("Cedente.CodigoConvenio", i % 2 ? QStringLiteral("1234567") : QStringLiteral("123456"));
        set("Carteira", QString::number(1 + i % 20));
        set("NossoNumero", QString::number(1000003LL * (i + 1)));
        set("DataVencimento",
            QStringLiteral("2026-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
        set("ValorDocumento", QString::number(10 + i * 123.45, 'f', 2));
        titulos.push_back(std::move(t));
      }
    }
    return titulos;
  }();
  return pool;
}

void BM_Referencia(benchmark::State& state) {
  std::vector<QString> codigos;
  for (const auto& t : Pool())
    codigos.push_back(t->CodigoBarra()->Codigo);
  for (auto _ : state) {
    for (int i = 0; i < kTitulos; ++i) {
      const QString& c = codigos[size_t(i) % codigos.size()];
      benchmark::DoNotOptimize(CalcularModulo11(c.left(4) + c.mid(5), 9, false));
      benchmark::DoNotOptimize(CalcularModulo10(c.left(4) + c.mid(19, 5)));
      benchmark::DoNotOptimize(CalcularModulo10(c.mid(24, 10)));
      benchmark::DoNotOptimize(CalcularModulo10(c.mid(34, 10)));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_CodigoBarraELinha(benchmark::State& state) {
  const auto& pool = Pool();
  for (auto _ : state) {
    for (int i = 0; i < kTitulos; ++i) {
      const auto codigo = pool[size_t(i) % pool.size()]->CodigoBarra();
      benchmark::DoNotOptimize(codigo->LinhaDigitavel());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_Imagem(benchmark::State& state) {
  std::vector<TfvlCobCodBar> codigos;
  for (const auto& t : Pool())
    codigos.push_back(*t->CodigoBarra());
  for (auto _ : state) {
    for (int i = 0; i < kImagens; ++i)
      benchmark::DoNotOptimize(codigos[size_t(i) % codigos.size()].Imagem());
  }
  state.SetItemsProcessed(state.iterations() * kImagens);
}

BENCHMARK(BM_Referencia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodigoBarraELinha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Imagem)->Unit(benchmark::kMillisecond);

// Keeps each run's time per item so the ratios can be printed after the table.
class Relator : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const auto itens = r.counters.find("items_per_second");
      if (itens != r.counters.end()) porSegundo[r.run_name.function_name] = itens->second.value;
    }
  }
  std::map<std::string, double> porSegundo;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Relator relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  const auto& r = relator.porSegundo;
  const auto valor = [&](const char* nome) {
    const auto it = r.find(nome);
    return it == r.end() ? 0.0 : it->second;
  };
  const double referencia = valor("BM_Referencia");
  const double codigos = valor("BM_CodigoBarraELinha");
  const double imagens = valor("BM_Imagem");
  if (codigos > 0)
    std::printf(
        "\nbar code + typeable line: %.0f titles/s (%.2fx the reference's time per title)\n",
        codigos, referencia / codigos);
  if (imagens > 0)
    std::printf("bar picture: %.0f pictures/s (%.2fx the reference's time per title)\n", imagens,
                referencia / imagens);
  benchmark::Shutdown();
  return 0;
}
