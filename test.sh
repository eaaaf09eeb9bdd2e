#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine if needed, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
nv_stage install; nv_install
nv_stage build; nv_build
nv_stage test
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure --timeout 600 "$@"
