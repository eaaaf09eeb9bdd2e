#include "services/ContractUnits.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

void FreshRegistries(benchmark::State& state) {
  for (auto _ : state) {
    soap::Registries r;
    benchmark::DoNotOptimize(&r);
  }
}
BENCHMARK(FreshRegistries);

void UnitListIntoFreshRegistries(benchmark::State& state) {
  for (auto _ : state) {
    soap::Registries r;
    services::InitializeContractUnits(r);
    benchmark::DoNotOptimize(r.journal.Entries().data());
  }
}
BENCHMARK(UnitListIntoFreshRegistries);

int loadModule(const char* path, bool runHook) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::abort();
  }
  int calls = 0;
  if (runHook) {
    auto hook = reinterpret_cast<int (*)()>(dlsym(handle, "nv_bench_load_hook"));
    calls = hook();
  }
  dlclose(handle);
  return calls;
}

void DlopenEmptyModule(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadModule(NV_EMPTY_MODULE, true));
}
BENCHMARK(DlopenEmptyModule);

void DlopenQtCoreModule(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadModule(NV_QTCORE_MODULE, true));
}
BENCHMARK(DlopenQtCoreModule);

void DlopenUnitsModuleBare(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadModule(NV_UNITS_MODULE, false));
}
BENCHMARK(DlopenUnitsModuleBare);

void DlopenUnitsModuleWithRegistration(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadModule(NV_UNITS_MODULE, true));
}
BENCHMARK(DlopenUnitsModuleWithRegistration);

// Synthetic registrations at two sizes: the time per call must not grow with the count.
void RegisterManyTypes(benchmark::State& state) {
  const int n = int(state.range(0));
  std::deque<std::string> names;
  std::vector<soap::TypeInfo> infos(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    names.push_back("Type" + std::to_string(i));
    infos[size_t(i)].kind = soap::TypeKind::Class;
    infos[size_t(i)].name = names.back();
  }
  const QString ns = QStringLiteral("http://schemas.datacontract.org/2004/07/Bench");
  for (auto _ : state) {
    soap::Registries r;
    for (int i = 0; i < n; ++i) {
      const QString name = QString::fromStdString(names[size_t(i)]);
      r.types.RegisterXSClass(infos[size_t(i)], ns, name, name + "X");
      r.types.RegisterExternalPropName(infos[size_t(i)], "Itens", "[ArrayItemName=\"Item\"]");
    }
    benchmark::DoNotOptimize(r.types.URIToClass(ns, "Type0X"));
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(RegisterManyTypes)->Arg(100)->Arg(10000);

// Prints the ratios against the references measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
      if (r.counters.count("items_per_second")) {
        itemsPerSecond[r.benchmark_name()] = r.counters.at("items_per_second");
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* label, const char* a, const char* b) {
      if (realTime.count(a) && realTime.count(b) && realTime[b] > 0) {
        std::printf("%-58s %8.2f\n", label, realTime[a] / realTime[b]);
      }
    };
    std::printf("\nRatios (same run):\n");
    ratio("unit list into fresh registries / fresh registries", "UnitListIntoFreshRegistries",
          "FreshRegistries");
    ratio("bare dlopen of the units module / empty module", "DlopenUnitsModuleBare",
          "DlopenEmptyModule");
    ratio("bare dlopen of the units module / QtCore-only module", "DlopenUnitsModuleBare",
          "DlopenQtCoreModule");
    ratio("dlopen of the units module with registration / empty",
          "DlopenUnitsModuleWithRegistration", "DlopenEmptyModule");
    const auto small = itemsPerSecond.find("RegisterManyTypes/100");
    const auto large = itemsPerSecond.find("RegisterManyTypes/10000");
    if (small != itemsPerSecond.end() && large != itemsPerSecond.end() && large->second > 0) {
      std::printf("%-58s %8.2f\n", "time per call at 10000 types / at 100 types",
                  small->second / large->second);
    }
  }

 private:
  std::map<std::string, double> realTime;
  std::map<std::string, double> itemsPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
