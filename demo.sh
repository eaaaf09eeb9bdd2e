#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine if needed, builds, and runs the main job on the demo database.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
nv_stage install; nv_install
nv_stage build; nv_build
nv_stage run
if [ -x "$BUILD_DIR/host/erp-host" ]; then
  exec "$ROOT/scripts/run-demo.sh" "$BUILD_DIR" "$@"
fi
echo "The stand-in host is not built yet; the main job will be:"
echo "  $BUILD_DIR/host/erp-host (demo database, plug-in libnorvex.so)"
