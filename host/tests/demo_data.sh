#!/usr/bin/env bash
# The demo database as the host makes it: the second company's freight bills are listed, no
# stored text holds a C1 control character (text decoded with the wrong encoding), and every
# phone number is a Brazilian one: landline (DD) NNNN-NNNN, mobile (DD) 9NNNN-NNNN.
set -uo pipefail
HOST=$1 SCRIPT=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
status=0
"$HOST" --db "$WORK/db" --demo --company 2 --script "$SCRIPT" >"$WORK/out.txt" 2>&1 ||
  { cat "$WORK/out.txt"; status=1; }
bills=$(sqlite3 "$WORK/db/main.db" "select count(*) from frete_ctrc where codigo_empresa = 2")
[ "${bills:-0}" -gt 0 ] || { echo "no freight bills of company 2"; status=1; }
for db in "$WORK"/db/*.db; do
  if sqlite3 "$db" .dump | LC_ALL=C.UTF-8 grep -P '[\x{80}-\x{9F}]'; then
    echo "$db: text with a C1 control character"
    status=1
  fi
done
phones=$(
  sqlite3 "$WORK/db/main.db" "select p from (select fone p from representante union all
    select fax from representante union all select fone_celular from representante)
    where p is not null"
  sqlite3 "$WORK/db/main.db" "select p from (select telefone_transportadora p from frete_ctrc
    union all select fone_motorista from frete_ctrc) where p is not null"
)
[ "$(grep -c . <<<"$phones")" -gt 20 ] || { echo "the demo data holds no phone numbers"; status=1; }
if bad=$(grep -vE '^\([1-9][0-9]\) ([2-5][0-9]{3}|9[0-9]{4})-[0-9]{4}$' <<<"$phones"); then
  echo "phone numbers that are no Brazilian number:"
  sort -u <<<"$bad"
  status=1
fi
exit "$status"
