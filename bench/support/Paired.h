#pragma once

// The two sides of a ratio timed alternately in one run, round after round, the order swapped
// every round so neither side always runs on the other's warm caches; the ratio is reported
// per round as min, median and max, never as a ratio of separately taken averages.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace nvbench {

class Paired {
 public:
  template <class A, class B>
  void Round(A&& a, B&& b) {
    double ta = 0, tb = 0;
    if (m_a.size() % 2 == 0) {
      ta = Seconds(a);
      tb = Seconds(b);
    } else {
      tb = Seconds(b);
      ta = Seconds(a);
    }
    m_a.push_back(ta);
    m_b.push_back(tb);
  }

  // Counters `<ratio>_min`, `_med`, `_max` (a / b per round) and `ms_<a>_min`, `_med`, `_max`
  // and the same of b.
  void Report(benchmark::State& state, const std::string& ratio, const std::string& a,
              const std::string& b) const {
    std::vector<double> r;
    for (size_t i = 0; i < m_a.size(); ++i)
      r.push_back(m_a[i] / m_b[i]);
    const auto [rmin, rmed, rmax] = MinMedMax(r);
    state.counters[ratio + "_min"] = rmin;
    state.counters[ratio + "_med"] = rmed;
    state.counters[ratio + "_max"] = rmax;
    // Each side's spread too: a ratio's extreme shows which side moved.
    for (const auto& [name, times] : {std::pair{a, &m_a}, std::pair{b, &m_b}}) {
      const auto [tmin, tmed, tmax] = MinMedMax(*times);
      state.counters["ms_" + name + "_min"] = 1000 * tmin;
      state.counters["ms_" + name + "_med"] = 1000 * tmed;
      state.counters["ms_" + name + "_max"] = 1000 * tmax;
    }
  }

  static std::array<double, 3> MinMedMax(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), med, v.back()};
  }

 private:
  template <class F>
  static double Seconds(F& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  std::vector<double> m_a, m_b;
};

}  // namespace nvbench
