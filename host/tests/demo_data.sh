#!/usr/bin/env bash
# The demo database as the host makes it: the second company's freight bills are listed, and
# no stored text holds a C1 control character (text decoded with the wrong encoding).
set -uo pipefail
HOST=$1 SCRIPT=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
status=0
"$HOST" --db "$WORK/db" --demo --company 2 --script "$SCRIPT" >"$WORK/out.txt" 2>&1 ||
  { cat "$WORK/out.txt"; status=1; }
bills=$(sqlite3 "$WORK/db/zelta_fis.db" "select count(*) from frete_ctrc where codigo_empresa = 2")
[ "${bills:-0}" -gt 0 ] || { echo "no freight bills of company 2"; status=1; }
for db in "$WORK"/db/*.db; do
  if sqlite3 "$db" .dump | LC_ALL=C.UTF-8 grep -P '[\x{80}-\x{9F}]'; then
    echo "$db: text with a C1 control character"
    status=1
  fi
done
exit "$status"
