// A module that needs QtCore and nothing of the contracts: separates the cost of binding to
// QtCore from the cost of the units themselves.
#include <QString>

extern "C" __attribute__((visibility("default"))) int nv_bench_load_hook() {
  return int(QString::number(31).size());
}
