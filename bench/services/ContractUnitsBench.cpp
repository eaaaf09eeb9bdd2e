/*
 * Measures what registering the service units costs, both in process and through modules opened
 * with dlopen. The in-process benchmarks start each iteration with empty registries, so the time
 * of building those alone can be deducted from the others. The module benchmarks share one routine
 * that loads, optionally calls a hook and unloads. A console reporter gathers the best figure for
 * each benchmark name as runs arrive, then prints ratios, shares and growth once they are
 * finished. Renaming a benchmark means changing the names the reporter looks up.
 */
#include "services/ContractUnits.h"
#include "services/Registration.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// The baseline: construction and destruction of empty registries, both inside the loop.
void FreshRegistries(benchmark::State& state) {
  for (auto _ : state) {
    soap::Registries r;
    benchmark::DoNotOptimize(&r);
  }
}
BENCHMARK(FreshRegistries);

void UnitListIntoFreshRegistries(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew each time so that registrations don't pile up from one iteration to the next.
    soap::Registries r;
    services::InitializeContractUnits(r);
    benchmark::DoNotOptimize(r.journal.Entries().data());
  }
}
BENCHMARK(UnitListIntoFreshRegistries);

// One unit of the list into fresh registries: what each unit adds to the plug-in's load.
void UnitIntoFreshRegistries(benchmark::State& state) {
  const services::UnitDescriptor& unit = *services::ContractUnits()[size_t(state.range(0))];
  size_t calls = 0;
  for (auto _ : state) {
    soap::Registries r;
    services::InitializeUnit(unit, r);
    // Every iteration registers the same unit into empty registries, so the last count stands for
    // all.
    calls = r.journal.Entries().size();
  }
  // The reporter's per-unit table takes the unit's name from this label, as the benchmark's own
  // name holds only the index.
  state.SetLabel(std::string(unit.name));
  state.counters["calls"] = double(calls);
}
// DenseRange includes its upper end, hence the minus one. The list is read here during static
// initialisation, so it must be usable before main() starts.
BENCHMARK(UnitIntoFreshRegistries)->DenseRange(0, int(services::ContractUnits().size()) - 1);

// Loads the module, runs its hook if asked and unloads it, returning the hook's count or 0 without
// one. With runHook set, the module must export nv_bench_load_hook, taking nothing and returning
// int.
int loadModule(const char* path, bool runHook) {
  // RTLD_NOW resolves all symbols during the load, so that cost is counted here and not at a first
  // call later.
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
  // Without this the next dlopen would only raise a reference count, and the loop would stop
  // measuring loads.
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

// Leaves the hook out, which separates the cost of mapping and relocating the module from that of
// registering its units.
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
  // push_back on a deque leaves existing elements where they are, so anything that refers to an
  // earlier name stays valid while the list grows.
  std::deque<std::string> names;
  // Sized once before the loop, so the entries handed to the registries by reference keep their
  // addresses.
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
  // Each type makes two registrations, so 1000 types count as 2000 items per iteration. The single
  // lookup is timed but not counted.
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(RegisterManyTypes)->Arg(100)->Arg(1000)->Arg(10000);

// Prints the ratios against the references measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The best of the repetitions: the machine's other load only ever adds time.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With repetitions the framework also reports means, medians and deviations. Those are
      // skipped, as they aren't measurements to pick a best from.
      if (r.run_type != Run::RT_Iteration) continue;
      // Rebuilds names such as "RegisterManyTypes/100", the form in which Finalize() looks them
      // up.
      const std::string name =
          r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      // Time per iteration in nanoseconds, since no benchmark here sets another unit. The
      // divisions in Finalize() depend on that.
      const double t = r.GetAdjustedRealTime();
      if (!realTime.count(name) || t < realTime[name]) realTime[name] = t;
      if (!r.report_label.empty()) labels[name] = r.report_label;
      if (r.counters.count("items_per_second")) {
        const double ips = r.counters.at("items_per_second");
        // For a rate the best run is the highest, where for a time it is the lowest.
        if (!itemsPerSecond.count(name) || ips > itemsPerSecond[name]) itemsPerSecond[name] = ips;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* label, const char* a, const char* b) {
      // A benchmark left out by a filter has no entry, and its ratio is then not printed. Testing
      // with count() first also avoids the empty entry that operator[] would add.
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
    // Each unit's share of the whole list, and the list against the load-time goal.
    const std::string prefix = "UnitIntoFreshRegistries/";
    std::printf("\nPer unit, fresh registries deducted (share of the whole list):\n");
    // Deducted from both the unit and the whole. With 10 us for empty registries, 28 us for a unit
    // and 110 us for the list, the unit's own time is 18 us and its share 18 / 100 = 0.18.
    const double fresh = realTime.count("FreshRegistries") ? realTime["FreshRegistries"] : 0;
    const double whole = realTime.count("UnitListIntoFreshRegistries")
                             ? realTime["UnitListIntoFreshRegistries"] - fresh
                             : 0;
    for (size_t i = 0; i < services::ContractUnits().size(); ++i) {
      const std::string name = prefix + std::to_string(i);
      if (!realTime.count(name) || whole <= 0) continue;
      const double own = realTime[name] - fresh;
      std::printf("  %-32s %10.1f us %8.2f\n", labels[name].c_str(), own / 1e3, own / whole);
    }
    auto goal = [](const char* label, double ns) {
      std::printf("%-58s %8.2f ms (goal under 20 ms)\n", label, ns / 1e6);
    };
    if (whole > 0) goal("whole unit list into fresh registries", whole);
    if (realTime.count("DlopenUnitsModuleWithRegistration") &&
        realTime.count("DlopenEmptyModule")) {
      goal("dlopen with every unit, less the empty module's dlopen",
           realTime["DlopenUnitsModuleWithRegistration"] - realTime["DlopenEmptyModule"]);
    }
    // Growth of the time per call with the number of types: 1 is linear, 100 quadratic.
    auto growth = [&](const char* label, const char* smaller, const char* larger) {
      // Time per call is the inverse of the rate, so dividing the smaller size's rate by the
      // larger's gives the growth: 2.0 million a second against 1.6 million gives 1.25.
      if (itemsPerSecond.count(smaller) && itemsPerSecond.count(larger) &&
          itemsPerSecond[larger] > 0) {
        std::printf("%-58s %8.2f\n", label, itemsPerSecond[smaller] / itemsPerSecond[larger]);
      }
    };
    growth("time per call at 1000 types / at 100 types", "RegisterManyTypes/100",
           "RegisterManyTypes/1000");
    growth("time per call at 10000 types / at 1000 types", "RegisterManyTypes/1000",
           "RegisterManyTypes/10000");
  }

 private:
  std::map<std::string, double> realTime;
  std::map<std::string, double> itemsPerSecond;
  std::map<std::string, std::string> labels;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  // A writable array, because Initialize takes plain char pointers. It goes right after the
  // program name, ahead of the user's own arguments.
  char repetitions[] = "--benchmark_repetitions=5";
  args.insert(args.begin() + 1, repetitions);  // the command line may override
  argc = int(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
