// The whole load of a plug-in as the host does it: erp-host with a script that loads the
// plug-in (dlopen, its start-up block with the look-up forms, the session rows, DBSync), shows
// the menu and unloads it (LibExit, dlclose), against the same host showing its menu without a
// plug-in. Whole processes, timed alternately round after round.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Pareado.h"
#include "Processo.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("plugin_load_bench." + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

fs::path writeScript(const std::string& name, const std::string& text) {
  const fs::path p = workDir() / name;
  std::ofstream(p) << text;
  return p;
}

// Runs erp-host on the bench's database with `script`; its CPU time in seconds.
double runHost(const fs::path& script) {
  return nvbench::Executar({ERP_HOST, "--db", (workDir() / "db").string(), "--script",
                            script.string(), "--out", workDir().string()});
}

void PluginLoad(benchmark::State& state, const char* plugin) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "*.warning=false", 1);  // the offscreen platform's notes
  const fs::path bare = writeScript("bare.script", "menu\n");
  const fs::path loaded = writeScript(fs::path(plugin).filename().string() + ".script",
                                      std::string("load ") + plugin + "\nmenu\nunload\n");
  runHost(bare);  // creates the database, warms the caches
  runHost(loaded);
  for (auto _ : state) {
    nvbench::Pareado pares;
    std::vector<double> extra, extraCpu;
    for (int round = 0; round < int(state.range(0)); ++round) {
      double ta = 0, tb = 0, ca = 0, cb = 0;
      auto timed = [](double& t, double& cpu, const fs::path& script) {
        return [&t, &cpu, &script] {
          const auto t0 = std::chrono::steady_clock::now();
          cpu = runHost(script);
          t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
      };
      pares.Rodada(timed(ta, ca, loaded), timed(tb, cb, bare));
      extra.push_back(1000 * (ta - tb));
      extraCpu.push_back(1000 * (ca - cb));
    }
    pares.Relatar(state, "com_sem", "com_plugin", "sem_plugin");
    // What the plug-in adds, in ms: wall time and CPU time, min / median / max of the rounds.
    const auto report = [&](const std::string& name, const std::vector<double>& v) {
      const auto [lo, med, hi] = nvbench::Pareado::MinMedMax(v);
      state.counters[name + "_min"] = lo;
      state.counters[name + "_med"] = med;
      state.counters[name + "_max"] = hi;
    };
    report("ms_a_mais", extra);
    report("ms_cpu_a_mais", extraCpu);
  }
}

BENCHMARK_CAPTURE(PluginLoad, norvex, NORVEX_LIBRARY)
    ->Arg(21)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginLoad, norvex_2, NORVEX_2_LIBRARY)
    ->Arg(21)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(workDir());
  return 0;
}
