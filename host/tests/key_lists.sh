#!/usr/bin/env bash
# Two desktops on one database, each with its own team filter at the same time: the key list
# of one (ZELTA.CLAUSULA_IN, key 10) is never read by the other, in the look-up nor in the
# report; each PDF holds its own team's agents only.
set -uo pipefail
HOST=$1 ZDBSQL=$2 FIXTURES=$3 SCRIPTS=$4 WORK=$5
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
"$ZDBSQL" "$WORK/db" --create >/dev/null || exit 1
cat "$FIXTURES"/{companies,teams,commission,received}.sql | "$ZDBSQL" "$WORK/db" --script >/dev/null || exit 1

FLAG="$WORK/b-printed" "$HOST" --db "$WORK/db" --user ANA --script "$SCRIPTS/key_list_a.script" \
  --out "$WORK" >"$WORK/a.txt" 2>&1 &
a=$!
# The first desktop says when it holds its key list (the hang guard is the test's timeout).
until grep -qF "holds its key list" "$WORK/a.txt"; do
  kill -0 "$a" 2>/dev/null || { echo "the first desktop ended early"; cat "$WORK/a.txt"; exit 1; }
  sleep 0.1
done
status=0
"$HOST" --db "$WORK/db" --user ANA --script "$SCRIPTS/key_list_b.script" --out "$WORK" \
  >"$WORK/b.txt" 2>&1 || { echo "the second desktop failed"; status=1; }
touch "$WORK/b-printed"
wait "$a" || { echo "the first desktop failed"; status=1; }

# Agents by team in the fixture: 101, 102, 103 in team 10, 104 in team 20.
name() { "$ZDBSQL" "$WORK/db" "select razao_social from zelta_fin.representante
  where codigo_representante = $1" | sed -n 3p | sed 's/[[:space:]]*$//'; }
for f in a b; do pdftotext "$WORK/$f.pdf" "$WORK/$f.txt.pdf" || status=1; done
own() { grep -qF -- "$2" "$WORK/$1.txt.pdf" || { echo "$1.pdf lacks $2"; status=1; }; }
other() { grep -qF -- "$2" "$WORK/$1.txt.pdf" && { echo "$1.pdf holds $2"; status=1; }; }
own a "$(name 101)"
other a "$(name 104)"
own b "$(name 104)"
other b "$(name 101)"
[ "$status" = 0 ] || cat "$WORK/a.txt" "$WORK/b.txt"
exit $status
