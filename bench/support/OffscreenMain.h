#pragma once

// The main of a benchmark program over widgets: an offscreen QApplication around Google
// Benchmark's run, with the heap kept as erp-host keeps it for the plug-ins' forms and prints.
// `atEnd` runs after the run, while Qt is still there.

#include <QApplication>

#include "rtl/KeepFreedMemory.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace nvbench {

inline int OffscreenMain(int argc, char** argv, const std::function<void()>& atEnd = {}) {
  rtl::KeepFreedMemory();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (atEnd) atEnd();
  return 0;
}

}  // namespace nvbench
