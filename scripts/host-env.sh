# Sourced by the scripts that run erp-host from a build tree: host_env BUILD_DIR exports the
# offscreen platform and where that build's plug-ins are, as erp-host's scripts name them.
host_env() {
  export QT_QPA_PLATFORM=offscreen
  export NORVEX="$1/libraries/norvex/libnorvex.so"
  export NORVEX_2="$1/libraries/norvex_2/libnorvex_2.so"
  export TEST_PLUGIN="$1/host/tests/libhost_test_plugin.so"
}
