#!/bin/sh
# Runs the freight-bill script on a fresh demo database, then checks what it printed with
# outside tools: pdfinfo/pdftotext for the PDF files, the bytes of the printer files.
set -eu
host=$1 plugin=$2 script=$3 out=$4
rm -rf "$out"
mkdir -p "$out/fretes" "$out/screenshots"
NORVEX_2=$plugin "$host" --db "$out/db" --demo --script "$script" --out "$out" --timeout 10000
fail() { echo "check-prints: $*" >&2; exit 1; }
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
for layout in miravelo veldano; do
  [ "$(pages "$out/fretes/$layout.pdf")" = 3 ] || fail "$layout.pdf has not 3 pages"
  [ "$(tr -cd '\014' < "$out/fretes/$layout.prn" | wc -c)" = 3 ] || fail "$layout.prn has not 3 form feeds"
  head -c 18 "$out/fretes/$layout.prn" | od -An -tx1 | tr -d ' \n' | grep -q '^1b401b287403000103001b74011b321b43' ||
    fail "$layout.prn does not start with the printer set-up"
done
pdfinfo "$out/fretes/miravelo.pdf" | grep -q 'Page size: *593 x 432 pts' || fail "miravelo page size"
pdfinfo "$out/fretes/veldano.pdf" | grep -q 'Page size: *593 x 576 pts' || fail "veldano page size"
pdftotext -layout "$out/fretes/miravelo.pdf" - | grep -q 'PECUARISTA 4' || fail "miravelo text"
pdftotext -layout "$out/fretes/veldano.pdf" - | grep -q 'TRANSPORTADORA RODOBOI' || fail "veldano text"
[ "$(tr -cd '\014' < "$out/fretes/reaberta.prn" | wc -c)" = 1 ] || fail "reopened list did not print"
[ "$(pages "$out/fretes/preview.pdf")" = 3 ] || fail "preview print"
[ -s "$out/screenshots/ctrc-preview.png" ] || fail "no preview screenshot"
echo "check-prints: ok"
