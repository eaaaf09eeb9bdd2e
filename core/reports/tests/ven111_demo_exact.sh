#!/usr/bin/env bash
# VEN111's figures on the demo database equal an exact decimal computation of its rows: the
# report printed by erp-host to a PDF file, its text read by pdftotext, the figures worked out
# by sqlite3 on the database files in whole units (ven111_exact.sql).
set -euo pipefail
HOST=$1 SCRIPT=$2 EXACT=$3 WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK/out"
QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --demo --user ZELTA --company 1 \
  --script "$SCRIPT" --out "$WORK/out" --timeout 60000 >"$WORK/host.log" 2>&1 ||
  { cat "$WORK/host.log"; exit 1; }
pdftotext -layout "$WORK/out/ven111-demo.pdf" "$WORK/out/ven111-demo.txt"
# Detail rows (team, agent code, nine figures), summary rows (nine figures) and the grand
# total (eight), the figures without their separators.
tr -s ' ' <"$WORK/out/ven111-demo.txt" | sed 's/^ //; s/ $//' | awk '
  function isnum(x) { return x ~ /^[0-9][0-9]?[0-9]?(\.[0-9][0-9][0-9])*(,[0-9]+)?$/ }
  function n(x) { gsub(/[.,]/, "", x); return x + 0 }
  function figures(from,   s, i) { s = ""; for (i = from; i <= NF; i++) s = s "|" n($i); return s }
  {
    k = 0
    for (i = NF; i >= 1 && isnum($i); i--) k++
    first = NF - k + 1
    if ($1 == "Total" && $2 == "Geral:" && k == 8) { print "T" figures(3); next }
    if (k == 9 && first == 1) { print "R" figures(1); next }
    if (k == 9 && $1 ~ /^[A-Z]/) {
      for (a = 1; a < first && $a !~ /^[0-9]+$/; a++) {}
      if (a == first) next
      team = $1
      for (i = 2; i < a; i++) team = team " " $i
      print "D|" team "|" $a figures(first)
    }
  }' | sort >"$WORK/printed.txt"
(cd "$WORK/db" && sqlite3 main.db <"$EXACT") | sort >"$WORK/exact.txt"
status=0
for kind in D R T; do
  if ! grep -q "^$kind|" "$WORK/printed.txt"; then
    echo "no $kind lines read from the PDF"
    status=1
  fi
done
[ "$(grep -c '^D|' "$WORK/exact.txt")" -gt 20 ] || { echo "too few rows worked out"; status=1; }
if ! diff "$WORK/exact.txt" "$WORK/printed.txt" >"$WORK/diff.txt"; then
  echo "printed figures that differ from the exact computation (< exact, > printed):"
  cat "$WORK/diff.txt"
  status=1
fi
exit "$status"
