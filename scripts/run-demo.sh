#!/usr/bin/env bash
# Runs erp-host on the demo database: with a display, the launcher (the ERP's menu); without
# one, a demo script on the offscreen platform, and says where its outputs are.
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: run-demo.sh BUILD_DIR [erp-host options]}" && pwd)
shift
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HOST="$BUILD_DIR/host/erp-host"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec "$HOST" "$@"
fi

OUT="$BUILD_DIR/demo-output"
rm -rf "$OUT"
mkdir -p "$OUT/screenshots"
. "$ROOT/scripts/host-env.sh"
host_env "$BUILD_DIR"
if [ -f "$NORVEX" ]; then
  SCRIPT="$ROOT/scripts/demo/norvex.script"
elif [ -f "$TEST_PLUGIN" ]; then
  SCRIPT="$ROOT/host/tests/scripts/modeless.script"
else
  echo "No plug-in is built yet: nothing to demonstrate beyond the database."
  SCRIPT=""
fi
echo "No display: running the demo script on the offscreen platform."
# The script adds a team and prints: it runs on a demo database of its own, made afresh each
# time (unless --db is given), so a second run finds the data the first one found.
DB=()
case " $* " in *" --db "* | *" --db="*) ;; *) DB=(--db "$OUT/db" --demo) ;; esac
status=0
if [ -n "$SCRIPT" ]; then
  "$HOST" "${DB[@]}" --script "$SCRIPT" --out "$OUT" "$@" | tee "$OUT/script.log" || status=$?
fi
echo
echo "Demo outputs in $OUT:"
echo "  script.log      the steps and what they saw"
if [ ${#DB[@]} -gt 0 ]; then echo "  db/             the demo database the script ran on"; fi
echo "  screenshots/    pictures of the windows the script opened"
ls -1 "$OUT/screenshots" 2>/dev/null | sed 's/^/    /'
for f in "$OUT"/*.pdf "$OUT"/*.prn; do [ -f "$f" ] && echo "  $(basename "$f")      printed through the print dialog"; done
exit "$status"
