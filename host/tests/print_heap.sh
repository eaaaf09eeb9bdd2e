#!/usr/bin/env bash
# A print pays for its memory once, not per page: the team listing of 100 pages, printed to PDF
# from its preview through the host's print dialog, and slip-tool's PDF slips give no heap back
# to the system between pages (glibc's trim would lower the heap's end after every page, and
# the next page fault the memory in again). strace counts the calls that lower it. Skipped (77)
# where the process cannot be traced.
set -uo pipefail
HOST=$1 ZDB=$2 SCRIPT=$3 SLIP_TOOL=$4 TITLES=$5 WORK=$6
rm -rf "$WORK"
mkdir -p "$WORK"
if ! strace -f -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here"
  exit 77
fi
status=0
# A leak check cannot run under a tracer (AddressSanitizer's builds); the other tests do it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# How many times the traced program lowered its heap's end (brk to a lower address).
shrinks() {
  local end value last=0 count=0
  while read -r end; do
    value=$((16#${end#0x}))
    [ "$value" -lt "$last" ] && count=$((count + 1))
    last=$value
  done < <(grep -o '= 0x[0-9a-f]*$' "$1" | cut -c3-)
  echo "$count"
}

# A few shrinks where a program's own work ends would not be per page; one a page is.
check() {  # what, how many made, shrinks, least made
  echo "$1: $2 made, the heap lowered $3 times"
  if [ "$2" -lt "$4" ] || [ "$3" -ge 10 ]; then
    echo "--- $1: expected $4 made or more and fewer than 10 shrinks"
    status=1
  fi
}

"$ZDB" "$WORK/db" --create >/dev/null || exit 1
"$ZDB" "$WORK/db" "INSERT INTO zelta_ven.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA,
  DESCRICAO) WITH n(i) AS (SELECT 1 FROM dual UNION ALL SELECT i + 1 FROM n WHERE
  i < 6700) SELECT 100000 + i, 100000 + i, 'EQUIPE DE VENDAS REGIONAL ' || i FROM n" >/dev/null ||
  exit 1
QT_QPA_PLATFORM=offscreen strace -f -e trace=brk -o "$WORK/host.brk" \
  "$HOST" --db "$WORK/db" --script "$SCRIPT" --out "$WORK" --timeout 60000 >"$WORK/out.txt" 2>&1 ||
  { echo "--- the script failed:"; cat "$WORK/out.txt"; exit 1; }
check "the team listing's pages" "$(pdfinfo "$WORK/equipes.pdf" | sed -n 's/^Pages: *//p')" \
  "$(shrinks "$WORK/host.brk")" 100

strace -f -e trace=brk -o "$WORK/slips.brk" "$SLIP_TOOL" --pdf "$WORK/slips" "$TITLES" \
  >"$WORK/out.txt" 2>&1 || { echo "--- slip-tool failed:"; cat "$WORK/out.txt"; exit 1; }
check "slip-tool's PDF files" "$(find "$WORK/slips" -name '*.pdf' | wc -l)" "$(shrinks "$WORK/slips.brk")" 30
exit "$status"
