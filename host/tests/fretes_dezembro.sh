#!/usr/bin/env bash
# The freight list filtered by a LIKE on the issue date (scripts/fretes_dezembro.script): the
# bills printed are December 2024's, one a page, read back with pdftotext.
set -euo pipefail
HOST=$1 PLUGIN=$2 ZDBSQL=$3 FIXTURES=$4 SCRIPT=$5 WORK=$6
NORVEX_2=$PLUGIN "$(dirname "$0")/fretes_empresa.sh" "$HOST" "$PLUGIN" "$ZDBSQL" "$FIXTURES" \
  "$SCRIPT" "$WORK" 3 fretes-dezembro.sql
pdf=$WORK/out/dezembro.pdf
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" = 2 ] || { echo "fretes_dezembro: $pages pages, expected the 2 bills of December"; exit 1; }
text=$(pdftotext -layout "$pdf" -)
for seen in 008003 01/12/2024 "REMETENTE DEZEMBRO UM" 008004 31/12/2024 "REMETENTE DEZEMBRO DOIS"; do
  grep -q "$seen" <<<"$text" || { echo "fretes_dezembro: \"$seen\" is not in the PDF"; exit 1; }
done
if grep -E "NOVEMBRO|ANTERIOR|JANEIRO" <<<"$text"; then
  echo "fretes_dezembro: a bill of another month was printed"
  exit 1
fi
