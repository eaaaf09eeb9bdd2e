#!/usr/bin/env bash
# The pages chosen in erp-host's print dialog by a script (page_ranges.script) are exactly the
# pages printed: each file printed with a range holds those pages of the file printed whole
# (pdfinfo's count, pdftotext's text; the printer stream's forms between form feeds), and a
# range the dialog refused wrote nothing.
set -uo pipefail
HOST=$1 NORVEX=$2 NORVEX_2=$3 SCRIPT=$4 WORK=$5
. "$(dirname "$0")/../../tests/support/shell-test.sh"
checks_begin "page ranges"
scratch "$WORK/out"
NORVEX=$NORVEX NORVEX_2=$NORVEX_2 QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --demo \
  --script "$SCRIPT" --out "$WORK/out" --timeout 30000 >"$WORK/host.log" 2>&1 ||
  { cat "$WORK/host.log"; exit 1; }

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# Pages FIRST to LAST of a PDF as text, the time of printing left out (a minute may turn
# between two prints).
text() { pdftotext -layout -f "$2" -l "$3" "$1" - | sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}#TIME#'; }

# file printed whole | its page count | file of a range | first | last
while IFS='|' read -r whole count part first last; do
  [ "$(pages "$whole")" = "$count" ] || fail "$whole: $(pages "$whole") pages, not $count"
  [ "$(pages "$part")" = $((last - first + 1)) ] ||
    fail "$part: $(pages "$part") pages, not pages $first to $last"
  [ "$(text "$part" 1 $((last - first + 1)))" = "$(text "$whole" "$first" "$last")" ] ||
    fail "$part: not pages $first to $last of $whole"
done <<'LIST'
ven111-todas.pdf|8|ven111-2-3.pdf|2|3
ven111-todas.pdf|8|ven111-8-8.pdf|8|8
ctrc-todas.pdf|3|ctrc-2-2.pdf|2|2
LIST
# The report's pages keep their numbers: the first page of the range is page 2 of 8.
text ven111-2-3.pdf 1 1 | grep -qF "Página 2 de 8" || fail "ven111-2-3.pdf: no \"Página 2 de 8\""

# The printer stream: the printer's set-up, then each bill's form ended by a form feed. The
# range's stream is one form, the second bill's.
python3 - ctrc-todas.prn ctrc-2-2.prn <<'PY' || status=1
import sys
whole, part = (open(name, "rb").read() for name in sys.argv[1:])
forms = whole.split(b"\x0c")[:-1]
if len(forms) != 3 or len(set(forms)) != 3:
    sys.exit(f"ctrc-todas.prn: {len(forms)} forms, not three different ones")
if part.count(b"\x0c") != 1 or not part.endswith(forms[1] + b"\x0c"):
    sys.exit("ctrc-2-2.prn: not the second bill's form alone")
PY
for refused in ven111-invertido.pdf ctrc-invertido.prn ctrc-alem.prn; do
  [ ! -e "$refused" ] || fail "$refused written although the dialog refused its pages"
done
[ "$status" = 0 ] || cat "$WORK/host.log"
exit "$status"
