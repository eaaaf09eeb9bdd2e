#!/usr/bin/env bash
# Database folders named by the bytes given, as a user names them: erp-host saves a team and
# zdb-sql creates a database in exactly that folder, for a name that is no UTF-8 and for names
# of up to 255 bytes; a script's file and its output folder (--script, --out) are taken by their
# bytes too; a creation refused on a loop of links leaves nothing behind. Checked with sqlite3,
# pdftotext and the folder listing, not with the engine.
set -uo pipefail
HOST=$1 PLUGIN=$2 ZDB_SQL=$3 SCRIPT=$4 WORK=$5
. "$(dirname "$0")/../../tests/support/shell-test.sh"
checks_begin database-folders
scratch "$WORK"
export QT_QPA_PLATFORM=offscreen
teams() { sqlite3 -batch "$1/main.db" "select count(*) from equipe_venda where codigo_equipe_venda = 71"; }
long() { printf "%${1}s" | tr ' ' n; }

for dir in "$WORK/"$'emp\xe9sa' "$WORK/$(long 243)" "$WORK/$(long 255)"; do
  shown=$(printf '%q' "$(basename "$dir")" | cut -c1-40)
  NORVEX_2=$PLUGIN timeout 120 "$HOST" --db "$dir" --script "$SCRIPT" --timeout 10000 \
    >"$WORK/out.txt" 2>&1 || { fail "$shown: erp-host failed"; cat "$WORK/out.txt"; }
  [ "$(teams "$dir" 2>&1)" = 1 ] || fail "$shown: the team is not in $shown/main.db"
done
# The script's file and the output folder named by bytes too: each is the one written or read.
script=$'scr\xe9.script' out=$'out\xff\xe7'
cp "$(dirname "$SCRIPT")/named_outputs.script" "$script"
mkdir "$out"
NORVEX_2=$PLUGIN timeout 120 "$HOST" --db "$WORK/db" --demo --script "$script" --out "$out" \
  --timeout 10000 >"$WORK/out.txt" 2>&1 || { fail "the script scr\\xe9.script failed"; cat "$WORK/out.txt"; }
pdftotext "$out/equipes.pdf" - 2>/dev/null | grep -qF "Listagem Equipe de Vendas" ||
  fail "out\\xff\\xe7/equipes.pdf is not the team listing"
[ "$(head -c 4 "$out/telas/equipes.png" | tail -c 3)" = PNG ] ||
  fail "out\\xff\\xe7/telas/equipes.png is not the screenshot"
"$ZDB_SQL" "$WORK/"$'dir\xff' --create || fail "zdb-sql --create dir\\xff failed"
[ -f "$WORK/"$'dir\xff/main.db' ] || fail "dir\\xff/main.db was not created"
"$ZDB_SQL" "$(long 254)" --create || fail "zdb-sql --create of a 254-byte name failed"
[ -f "$(long 254)/main.db" ] || fail "the 254-byte folder was not created"
strays=$(LC_ALL=C find . -name $'*\xef\xbf\xbd*')
[ -z "$strays" ] || fail "created under U+FFFD: $strays"

# A loop of links is no folder to create: refused, and nothing left beside it.
ln -s loop-b loop-a
ln -s loop-a loop-b
"$ZDB_SQL" loop-a --create 2>"$WORK/err.txt" && fail "a creation on a loop of links succeeded"
grep -q "symbolic links" "$WORK/err.txt" || fail "the refusal does not say why: $(cat "$WORK/err.txt")"
[ "$(readlink loop-a)" = loop-b ] && [ "$(readlink loop-b)" = loop-a ] || fail "the loop changed"
left=$(ls -A | grep zdb-creating)
[ -z "$left" ] || fail "left behind: $left"
exit $status
