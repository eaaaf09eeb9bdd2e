#!/usr/bin/env bash
# A remittance written over an old one and killed at the last moment before it takes the old
# one's place (strace kills the tool as it syncs the new file's bytes): the old file keeps its
# bytes and nothing is left beside it. Skipped (77) where strace is missing or cannot trace.
set -uo pipefail
TOOL=$1 DIR=$2 WORK=$3
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "killed-remittance: skipped, strace cannot trace here"
  exit 77
fi
# A tmpfs of its own where it can be mounted (root, as CI runs): it has files of no name on every
# kernel, which the working folder's file system may lack.
. "$(dirname "$0")/../../../tests/support/shell-test.sh"
if [ "$(id -u)" = 0 ]; then
  . "$(dirname "$0")/../../../tests/support/full-disk.sh"
  full_disk_mount killed-remittance
  cd "$DISK" || exit 1
else
  scratch "$WORK"
fi
checks_begin killed-remittance
cp "$DIR/remessa-341.json" titulos.json
echo anterior >remessa.txt
# In a shell of its own, which says "Killed" where nobody reads it.
(strace -f -o strace.txt -e trace=openat,fsync -e inject=fsync:signal=KILL \
  timeout 60 "$TOOL" --remessa remessa.txt --batch DataArquivo=2026-12-01 --batch NumeroArquivo=7 \
  titulos.json; :) >/dev/null 2>&1
if grep -q 'O_TMPFILE.*= -1' strace.txt; then
  echo "killed-remittance: skipped, the file system has no files of no name"
  exit 77
fi
grep -q "killed by SIGKILL" strace.txt || fail "the tool was not killed as it synced: $(cat strace.txt)"
rm -f strace.txt
[ "$(cat remessa.txt)" = anterior ] || fail "the old remittance changed: $(head -c 200 remessa.txt)"
left=$(ls -A | grep -v -x -e remessa.txt -e titulos.json)
[ -z "$left" ] || fail "left beside the remittance: $left"
exit $status
