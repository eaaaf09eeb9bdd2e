// The reference module: the same exported hook, doing nothing.
extern "C" __attribute__((visibility("default"))) int nv_bench_load_hook() {
  return 0;
}
