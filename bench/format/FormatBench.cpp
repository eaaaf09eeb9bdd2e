// FormatFloat against QString::number on the same values: the "ratio" counter is the time of
// FormatFloat over the time of QString::number with the same decimals, measured in this run.
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

struct Pattern {
  const char* format;
  int decimals;  // what QString::number is asked for
};

// The benchmark's first argument is an index into this table, and the registration takes its range
// from the table's size, so a new row is measured without further change. Keep decimals equal to
// the digits after the point in the format, as "#,##0.00" has 2, or the two sides round to
// different places.
const Pattern kPatterns[] = {
    {"#,0.000;-#,0.000", 3}, {"#,##0.00", 2}, {"0.00", 2},        {"0", 0},
    {"000000", 0},           {"Total:,0", 0}, {"R$ #,##0.00", 2},
};

// Set 0: amounts with up to three decimals, as stored; set 1: computed quotients (rates,
// averages) whose shortest text has 15-17 digits.
const std::vector<double>& values(int set) {
  // Both sets are built on the first call and then shared. The fixed seeds repeat the same values
  // in every run.
  static const std::vector<double> sets[2] = {
      [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> amount(-100000.0, 100000.0);
        std::vector<double> out(1024);
        // Scales, rounds and scales back to keep three decimals: 12.34567 becomes 12345.67, then
        // 12346, then 12.346.
        for (double& x : out)
          x = std::round(amount(rng) * 1000) / 1000;
        // Zero and two exact binary fractions replace the first draws. 0.125 lies exactly halfway
        // at two decimals and 2.5 at none, so ties are part of the work.
        out[0] = 0;
        out[1] = 0.125;
        out[2] = 2.5;
        return out;
      }(),
      [] {
        std::mt19937_64 rng(43);
        std::uniform_real_distribution<double> amount(-100000.0, 100000.0);
        std::vector<double> out(1024);
        for (double& x : out)
          x = amount(rng) / 7.0;
        return out;
      }(),
  };
  return sets[set];
}

using Clock = std::chrono::steady_clock;

// Averages over rounds passes through v, loop overhead included. Both v and rounds must be
// non-empty, since their product is the divisor: 200 rounds of 1024 values make 204800 calls.
template <class F>
double nanosPerCall(const std::vector<double>& v, F&& f, int rounds) {
  const auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (double x : v)
      benchmark::DoNotOptimize(f(x));
  }
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  return elapsed.count() / (double(rounds) * double(v.size()));
}

void BM_FormatFloat(benchmark::State& state) {
  const Pattern& p = kPatterns[state.range(0)];
  const QString format = QString::fromLatin1(p.format);
  const auto& v = values(int(state.range(1)));
  size_t i = 0;
  // The function keeps its own clock and call count because the ratio is worked out here, before
  // the framework reports its time.
  const auto start = Clock::now();
  int64_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFloat(format, v[i]));
    i = (i + 1) % v.size();
    ++calls;
  }
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  const double ours = elapsed.count() / double(calls);
  // Runs after the state loop, so the framework's time for this benchmark covers FormatFloat
  // alone.
  const double reference = nanosPerCall(
      v, [&](double x) { return QString::number(x, 'f', p.decimals); }, 200);
  state.SetLabel(QStringLiteral("%1 %2")
                     .arg(QLatin1String(p.format),
                          state.range(1) ? QStringLiteral("computed") : QStringLiteral("amounts"))
                     .toStdString());
  state.counters["ns_FormatFloat"] = ours;
  state.counters["ns_QString_number"] = reference;
  state.counters["ratio"] = ours / reference;
}
// CreateDenseRange includes its upper end, hence the minus one: seven patterns give 0 to 6, and
// two value sets make 14 runs.
BENCHMARK(BM_FormatFloat)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kPatterns) - 1, 1), {0, 1}});

void BM_QStringNumber(benchmark::State& state) {
  const auto& v = values(0);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QString::number(v[i], 'f', 2));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_QStringNumber);

void BM_FloatToStr(benchmark::State& state) {
  const auto& v = values(0);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloatToStr(v[i]));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatDateTime(benchmark::State& state) {
  const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9);
  const QString format = QStringLiteral("dd/mm/yyyy hh:nn");
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatDateTime(format, t));
}
BENCHMARK(BM_FormatDateTime);

}  // namespace

BENCHMARK_MAIN();
