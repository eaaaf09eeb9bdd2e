// The whole load of a plug-in as the host does it: erp-host given the plug-in loads it before
// its script (dlopen, its start-up block with the look-up forms, the session rows, DBSync),
// shows the menu and unloads it at the end (LibExit, dlclose), against the same host running the
// same script without a plug-in. Whole processes, timed alternately round after round. Both
// sides run one script, so they wait alike for the script's steps; a script with load and
// unload steps of its own would add the pauses between steps to the plug-in's side only.
// `no_plugin` times the bare host against itself: the spread the machine alone gives.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Paired.h"
#include "RunProgram.h"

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

// Runs erp-host on the bench's database with `script`, loading `plugin` first unless it is
// null; its CPU time in seconds.
double runHost(const fs::path& script, const char* plugin) {
  const std::string db = (workDir() / "db").string(), out = workDir().string();
  std::vector<std::string> args = {ERP_HOST, "--db", db, "--script", script.string(), "--out", out};
  if (plugin) args.insert(args.end(), {"--plugin", plugin});
  return nvbench::RunProgram(args);
}

void PluginLoad(benchmark::State& state, const char* plugin) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "*.warning=false", 1);  // the offscreen platform's notes
  const fs::path menu = writeScript("menu.script", "menu\n");
  runHost(menu, nullptr);  // creates the database, warms the caches
  runHost(menu, plugin);
  for (auto _ : state) {
    nvbench::Paired pairs;
    std::vector<double> extra, extraCpu;
    for (int round = 0; round < int(state.range(0)); ++round) {
      double ta = 0, tb = 0, ca = 0, cb = 0;
      auto timed = [&menu](double& t, double& cpu, const char* with) {
        return [&t, &cpu, &menu, with] {
          const auto t0 = std::chrono::steady_clock::now();
          cpu = runHost(menu, with);
          t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
      };
      pairs.Round(timed(ta, ca, plugin), timed(tb, cb, nullptr));
      extra.push_back(1000 * (ta - tb));
      extraCpu.push_back(1000 * (ca - cb));
    }
    pairs.Report(state, "with_without", "with_plugin", "without_plugin");
    // What the plug-in adds, in ms: wall time and CPU time, min / median / max of the rounds.
    const auto report = [&](const std::string& name, const std::vector<double>& v) {
      const auto [lo, med, hi] = nvbench::Paired::MinMedMax(v);
      state.counters[name + "_min"] = lo;
      state.counters[name + "_med"] = med;
      state.counters[name + "_max"] = hi;
    };
    report("ms_added", extra);
    report("ms_cpu_added", extraCpu);
  }
}

BENCHMARK_CAPTURE(PluginLoad, norvex, NORVEX_LIBRARY)
    ->Arg(31)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginLoad, norvex_2, NORVEX_2_LIBRARY)
    ->Arg(31)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginLoad, no_plugin, static_cast<const char*>(nullptr))
    ->Arg(31)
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
