// Bar code and typeable line for 100,000 titles across all banks, and the bar picture for
// 10,000, each against a reference in the same run: the bare check-digit arithmetic of a code
// and its line (no bank lookup, no free field, no text fitting). FichaBench.cpp: the
// compensation pictures against the PDF files of the same slips.

#include "bankslip/AjustarTexto.h"
#include "bankslip/BankslipLoad.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/PropriedadeTitulo.h"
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

constexpr int kTitles = 100'000;
constexpr int kPictures = 10'000;
// Every row of the bank table, and 229, which is issued on 237's rules.
std::vector<QString> Banks() {
  std::vector<QString> banks;
  for (const bankslip::LinhaFace& row : bankslip::FacesDosBancos())
    banks.push_back(QLatin1String(row.codigo));
  banks.push_back(QStringLiteral("229"));
  return banks;
}

// 40 titles per bank with varied numbers; the runs walk this pool round-robin.
const std::vector<std::unique_ptr<TfvlTitulo>>& Pool() {
  static const auto pool = [] {
    bankslip::BankslipLoad();
    const std::vector<QString> banks = Banks();
    std::vector<std::unique_ptr<TfvlTitulo>> titles;
    for (int i = 0; i < 40; ++i) {
      for (const QString& bank : banks) {
        auto t = std::make_unique<TfvlTitulo>();
        const auto set = [&](const char* path, const QString& value) {
          bankslip::SetPropriedadeTitulo(*t, QLatin1String(path), value);
        };
        set("Cedente.ContaBancaria.Banco.Codigo", bank);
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
        titles.push_back(std::move(t));
      }
    }
    return titles;
  }();
  return pool;
}

void BM_Reference(benchmark::State& state) {
  std::vector<QString> codes;
  for (const auto& t : Pool())
    codes.push_back(t->CodigoBarra()->Codigo);
  for (auto _ : state) {
    for (int i = 0; i < kTitles; ++i) {
      const QString& c = codes[size_t(i) % codes.size()];
      benchmark::DoNotOptimize(CalcularModulo11(c.left(4) + c.mid(5), 9, false));
      benchmark::DoNotOptimize(CalcularModulo10(c.left(4) + c.mid(19, 5)));
      benchmark::DoNotOptimize(CalcularModulo10(c.mid(24, 10)));
      benchmark::DoNotOptimize(CalcularModulo10(c.mid(34, 10)));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitles);
}

void BM_BarCodeAndLine(benchmark::State& state) {
  const auto& pool = Pool();
  for (auto _ : state) {
    for (int i = 0; i < kTitles; ++i) {
      const auto code = pool[size_t(i) % pool.size()]->CodigoBarra();
      benchmark::DoNotOptimize(code->LinhaDigitavel());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitles);
}

void BM_Picture(benchmark::State& state) {
  std::vector<TfvlCobCodBar> codes;
  for (const auto& t : Pool())
    codes.push_back(*t->CodigoBarra());
  for (auto _ : state) {
    for (int i = 0; i < kPictures; ++i)
      benchmark::DoNotOptimize(codes[size_t(i) % codes.size()].Imagem());
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}

BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarCodeAndLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture)->Unit(benchmark::kMillisecond);

// Keeps each run's time per item so the ratios can be printed after the table.
class PerSecondReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const auto items = r.counters.find("items_per_second");
      if (items != r.counters.end()) perSecond[r.run_name.function_name] = items->second.value;
    }
  }
  std::map<std::string, double> perSecond;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PerSecondReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& r = reporter.perSecond;
  const auto value = [&](const char* name) {
    const auto it = r.find(name);
    return it == r.end() ? 0.0 : it->second;
  };
  const double reference = value("BM_Reference");
  const double codes = value("BM_BarCodeAndLine");
  const double pictures = value("BM_Picture");
  if (codes > 0)
    std::printf(
        "\nbar code + typeable line: %.0f titles/s (%.2fx the reference's time per title)\n", codes,
        reference / codes);
  if (pictures > 0)
    std::printf("bar picture: %.0f pictures/s (%.2fx the reference's time per title)\n", pictures,
                reference / pictures);
  benchmark::Shutdown();
  return 0;
}
