#!/usr/bin/env bash
# VEN111 end to end: a fixture database (and an extra SQL file, when given), erp-host running
# the script, the PDF's text checked against the figures worked out by hand from the fixture.
set -euo pipefail
HOST=$1 ZDBSQL=$2 FIXTURES=$3 SCRIPT=$4 WORK=$5 EXPECTED=$6 EXTRA=${7:-}
rm -rf "$WORK"
mkdir -p "$WORK/out"
"$ZDBSQL" "$WORK/db" --create >/dev/null
# The shared fixture's logo is a broken picture; this run prints one that loads.
cat "$FIXTURES"/{companies,teams,commission,received}.sql "$(dirname "$0")/logo.sql" $EXTRA |
  "$ZDBSQL" "$WORK/db" --script >/dev/null
QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --user ANA --company 1 --script "$SCRIPT" \
  --out "$WORK/out" --timeout 10000
status=0
for pdf in ven111-imprime ven111-preview; do
  pdftotext -layout "$WORK/out/$pdf.pdf" "$WORK/out/$pdf.txt"
  # Blanks squeezed, so the check does not hang on column widths.
  tr -s ' ' <"$WORK/out/$pdf.txt" | sed 's/^ //' >"$WORK/out/$pdf.squeezed"
  while IFS= read -r line; do
    [ -z "$line" ] || [ "${line:0:1}" = "#" ] && continue
    # A line beginning with ~ is an extended regular expression.
    if [ "${line:0:1}" = "~" ]; then
      grep -qxE -- "${line:1}" "$WORK/out/$pdf.squeezed" && continue
    elif grep -qxF -- "$line" "$WORK/out/$pdf.squeezed"; then
      continue
    fi
    if true; then
      echo "$pdf.pdf: missing line: $line"
      status=1
    fi
  done <"$EXPECTED"
done
# The PDF as the report writes it: fonts embedded, no encryption, pictures (the logo) as JPEG.
pdf="$WORK/out/ven111-imprime.pdf"
pdfinfo "$pdf" | grep -qE '^Encrypted: +no' || { echo "$pdf: encrypted"; status=1; }
if pdffonts "$pdf" | tail -n +3 | awk '$(NF-4) != "yes"' | grep -q .; then
  echo "$pdf: a font is not embedded"; pdffonts "$pdf"; status=1
fi
if ! pdfimages -list "$pdf" | tail -n +3 | grep -q .; then
  echo "$pdf: no picture (the logo)"; status=1
fi
if pdfimages -list "$pdf" | tail -n +3 | awk '$9 != "jpeg"' | grep -q .; then
  echo "$pdf: a picture is not compressed"; pdfimages -list "$pdf"; status=1
fi
[ "$status" = 0 ] || { echo "--- PDF text:"; cat "$WORK/out/ven111-imprime.squeezed"; }
exit "$status"
