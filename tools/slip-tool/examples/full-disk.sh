#!/usr/bin/env bash
# slip-tool on a full disk (a small tmpfs of its own): a remittance, bar pictures, compensation
# pictures and slips written over files already there are refused with the disk's reason and
# exit code 1, and so are the bar codes' lines sent to a file there; every old file keeps its
# bytes and nothing is left beside them. Mounting needs root (CI runs as root): skipped (77)
# otherwise.
set -uo pipefail
TOOL=$1 DIR=$2
. "$(dirname "$0")/../../../tests/support/full-disk.sh"
. "$(dirname "$0")/../../../tests/support/shell-test.sh"
full_disk_mount full-disk
cd "$DISK" || exit 1
checks_begin full-disk
cp "$DIR/remessa-341.json" titulos.json
mkdir png ficha pdf
for f in remessa.txt png/titulo-1.png ficha/ficha-1.png; do echo anterior >"$f"; done
: >linhas.txt
full_disk_fill
before=$(ls -lR --time-style=+ .)

# slip-tool ARGS... must exit with 1 and say MESSAGE (on stderr or in a title's line).
refused() {
  local message=$1
  shift
  local out rc
  out=$(timeout 60 "$TOOL" "$@" 2>&1)
  rc=$?
  [ "$rc" = 1 ] || fail "$*: exited with $rc, expected 1: $out"
  grep -qF "$message" <<<"$out" || fail "$*: expected \"$message\", got: $out"
}
full='o disco está cheio.'
refused "slip-tool: Não foi possível gravar o arquivo \"remessa.txt\": $full" \
  --remessa remessa.txt --batch DataArquivo=2026-12-01 --batch NumeroArquivo=7 titulos.json
refused "erro: Não foi possível gravar o arquivo \"png/titulo-1.png\": $full" --png png titulos.json
refused "erro: Não foi possível gravar o arquivo \"ficha/ficha-1.png\": $full" \
  --ficha ficha titulos.json
refused "erro: Não foi possível gravar o arquivo \"$DISK/pdf/" --pdf pdf titulos.json
refused "$full" --pdf pdf titulos.json
# The bar codes' lines themselves on the full disk: the record of the run is lost, so it fails.
err=$(timeout 60 "$TOOL" titulos.json 2>&1 >linhas.txt)
rc=$?
[ "$rc" = 1 ] && grep -qF "slip-tool: não foi possível escrever a saída" <<<"$err" ||
  fail "the lines to the full disk: exited with $rc: $err"

for f in remessa.txt png/titulo-1.png ficha/ficha-1.png; do
  [ "$(cat "$f")" = anterior ] || fail "$f lost its bytes: $(stat -c %s "$f") bytes now"
done
after=$(ls -lR --time-style=+ .)
[ "$before" = "$after" ] || fail "the disk's files changed:"$'\n'"$before"$'\n'"---"$'\n'"$after"
exit "$status"
