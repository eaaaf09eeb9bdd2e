#!/usr/bin/env bash
# Installs what the build needs (Debian 12), configures and builds incrementally.
# Sourced by demo.sh, test.sh and .ci/run; BUILD_DIR and BUILD_TYPE may be set by the caller.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
# One compiler cache for every checkout of this tree (CI clones it elsewhere on this machine).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

# libsimdjson-dev: slip-tool reads title files of 100 MB and more; simdjson's on-demand parser
# walks them without building a document tree, and the library is widely used and kept current.
# qt6-translations-l10n: Qt's own texts (the file dialog, standard buttons) in Portuguese.
# strace: a check kills slip-tool at the moment it syncs a remittance; a test counts the calls
# a print makes to give the heap back to the system.
NV_PACKAGES=(build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev libqt6printsupport6 qt6-translations-l10n libgl-dev libsqlite3-dev sqlite3 libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev fonts-liberation poppler-utils
  zbar-tools unzip tesseract-ocr tesseract-ocr-por clang libclang-rt-14-dev llvm lld strace)

# Each stage prints how long the one before it took; the last one reports on exit.
NV_STAGE=""
NV_STAGE_START=$(date +%s)
nv_stage_done() {
  [ -n "$NV_STAGE" ] && echo "== $NV_STAGE took $(( $(date +%s) - NV_STAGE_START ))s"
  return 0
}
nv_stage() {
  nv_stage_done
  NV_STAGE=$1
  NV_STAGE_START=$(date +%s)
  echo "== $1 ($(date +%T))"
}
trap nv_stage_done EXIT

nv_install() {
  local missing=()
  for p in "${NV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

nv_build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${NV_CMAKE_ARGS:-}
  fi
  cmake --build "$BUILD_DIR" -j"$(nproc)" ${NV_TARGETS:-}
}
