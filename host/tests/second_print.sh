#!/usr/bin/env bash
# A second print from VEN111's modal preview (ven111_second_print.script): once the first print
# dialog has closed, the script's click finds the preview's "Imprime" before the form's under
# it, whichever window the platform then calls active. Which of the two a search of every window
# meets first changes from run to run, so the script runs five times; each run prints the whole
# report, then its second page alone (pdfinfo, pdftotext).
set -uo pipefail
HOST=$1 NORVEX=$2 SCRIPT=$3 WORK=$4
. "$(dirname "$0")/../../tests/support/shell-test.sh"
checks_begin "second print"
scratch "$WORK"
export QT_QPA_PLATFORM=offscreen NORVEX
demo=--demo
for run in 1 2 3 4 5; do
  rm -rf out
  mkdir out
  "$HOST" --db db $demo --script "$SCRIPT" --out out --timeout 10000 >"host-$run.log" 2>&1 ||
    { fail "run $run: erp-host failed"; cat "host-$run.log"; continue; }
  demo=
  pages=$(pdfinfo out/segunda.pdf 2>/dev/null | awk '/^Pages:/ { print $2 }')
  [ "$pages" = 1 ] && grep -qF "Página 2 de" <<<"$(pdftotext out/segunda.pdf - 2>&1)" ||
    fail "run $run: segunda.pdf is not the report's second page"
  grep -qF "Página 1 de" <<<"$(pdftotext out/primeira.pdf - 2>&1)" ||
    fail "run $run: primeira.pdf is not the report"
done
exit "$status"
