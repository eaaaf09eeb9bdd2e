#!/usr/bin/env bash
# The freight bills (ESC/P) and a report (PDF) printed through erp-host onto a pipe with a
# reader and onto a character device: what the reader got is checked with od and pdftotext,
# and the pipe and the device are still what they were. As root the device is a node made
# here (a fault must never replace the system's /dev/null); as another user, /dev/null.
set -uo pipefail
HOST=$1 PLUGIN=$2 SCRIPT=$3 WORK=$4
. "$(dirname "$0")/../../tests/support/shell-test.sh"
checks_begin outputs
scratch "$WORK"
mkdir out
mkfifo prn pdf surda
if [ "$(id -u)" = 0 ]; then mknod -m 666 nulo c 1 3; else ln -s /dev/null nulo; fi
# The readers' own timeout is a hang guard only.
timeout 300 cat prn >prn.got &
prn=$!
timeout 300 cat pdf >pdf.got &
pdf=$!
NORVEX_2=$PLUGIN PRN_PIPE=$WORK/prn PRN_DEVICE=$WORK/nulo PRN_DEAF=$WORK/surda PDF_PIPE=$WORK/pdf \
  PDF_DEVICE=$WORK/nulo \
  DEAF_MESSAGE="Não foi possível gravar o arquivo \"$WORK/surda\": nenhum programa está lendo o pipe." \
  QT_QPA_PLATFORM=offscreen timeout 150 "$HOST" --db "$WORK/db" --demo --script "$SCRIPT" \
  --out "$WORK/out" --timeout 10000 || fail "the script failed"
# A reader still waiting (nothing was written) must not hold the test: a writer opened and
# closed here ends it once it has read what the host wrote (a pipe opened for reading and
# writing at once does not wait for a reader).
for pipe in prn pdf; do
  exec 3<>"$pipe"
  exec 3>&-
done
wait $prn $pdf
[ "$(tr -cd '\014' <prn.got | wc -c)" = 3 ] || fail "the pipe's reader did not get three pages"
head -c 2 prn.got | od -An -tx1 | grep -q '1b 40' || fail "the pipe's job does not start with ESC @"
pdftotext pdf.got - 2>/dev/null | grep -q "EQUIPE" || fail "the PDF read from the pipe has no team"
for f in prn pdf surda; do [ -p $f ] || fail "$f is a $(stat -c %F $f), not the pipe"; done
[ -c nulo ] || fail "nulo is a $(stat -c %F nulo), not the device"
exit "$status"
