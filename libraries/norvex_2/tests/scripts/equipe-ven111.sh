#!/bin/sh
# VEN111 after the register: on a copy of the database equipe.script left, orders are entered
# for its new team 60, then erp-host prints the report as PEDRO (team's orders visible) and as
# BEATRIZ (not visible); the PDFs' text is checked against figures worked out by hand.
# Arguments: erp-host, zdb-sql, the register's database folder, this folder, a work folder.
set -eu
host=$1 zdb_sql=$2 register_db=$3 scripts=$4 work=$5
rm -rf "$work"
mkdir -p "$work/out"
cp -R "$register_db" "$work/db"
db=$work/db

# What the register stored decides everything below: one flag each, and no other team.
usuarios=$("$zdb_sql" "$db" \
  "select u.username || ':' || e.codigo_equipe_venda || ':' || u.visualiza_pedido_equipe from zelta_ven.equipe_venda_usuario u, zelta_ven.equipe_venda e where u.id_equipe_venda = e.id_equipe_venda and u.username in ('PEDRO', 'BEATRIZ') order by u.username" |
  grep -E '^[A-Z]+:')
[ "$usuarios" = "$(printf 'BEATRIZ:60:0\nPEDRO:60:1')" ] || {
  echo "the register did not leave BEATRIZ (0) and PEDRO (1) in team 60 alone:"; echo "$usuarios"; exit 1; }
"$zdb_sql" "$db" <"$scripts/equipe-pedidos.sql" >/dev/null

status=0
for user in PEDRO BEATRIZ; do
  name=$(echo "$user" | tr 'A-Z' 'a-z')
  QT_QPA_PLATFORM=offscreen "$host" --db "$db" --user "$user" --company 1 \
    --script "$scripts/ven111-$name.script" --out "$work/out" --timeout 10000 >"$work/$name.log" 2>&1 || {
    cat "$work/$name.log"; exit 1; }
  # Blanks squeezed, so the check does not hang on column widths.
  pdftotext -layout "$work/out/ven111-$name.pdf" - | tr -s ' ' | sed 's/^ //' >"$work/$name.txt"
done

tem() {
  grep -qxF -- "$2" "$work/$1.txt" || { echo "$1: missing line: $2"; status=1; }
}
nao_tem() {
  if grep -qF -- "$2" "$work/$1.txt"; then echo "$1: unexpected: $2"; status=1; fi
}

# PEDRO: ANA's order (typed by him; the receipt too), GUSTAVO's typed by BEATRIZ and by him.
tem pedro 'EQUIPE LESTE 101 ANA PAULA FERREIRA 2,000 3,00 120,00 2,000 3,00 120,00 100 2,00 2,40'
tem pedro 'EQUIPE LESTE 110 GUSTAVO PEREIRA 1,000 5,00 100,00 0,000 0,00 0,00 100 3,00 0,00'
tem pedro 'EQUIPE LESTE 110 GUSTAVO PEREIRA 4,000 8,00 100,00 0,000 0,00 0,00 200 1,50 0,00'
tem pedro 'Total Geral: 7,000 16,00 320,00 2,000 3,00 120,00 2,00 2,40'
# BEATRIZ: ANA has an employee record and is not her, GUSTAVO has none: only the order she typed.
tem beatriz 'EQUIPE LESTE 110 GUSTAVO PEREIRA 1,000 5,00 100,00 0,000 0,00 0,00 100 3,00 0,00'
tem beatriz 'Total Geral: 1,000 5,00 100,00 0,000 0,00 0,00 0,00 0,00'
nao_tem beatriz 'ANA PAULA FERREIRA'
nao_tem beatriz '200 1,50'
for name in pedro beatriz; do
  user=$(echo "$name" | tr 'a-z' 'A-Z')
  grep -q "Usuário: $user " "$work/$name.txt" || { echo "$name: not printed as $user"; status=1; }
  # Only the new team: the users see no other team's orders.
  if grep '^EQUIPE ' "$work/$name.txt" | grep -qv '^EQUIPE LESTE '; then
    echo "$name: another team printed"; status=1
  fi
done
[ "$status" = 0 ] || { for n in pedro beatriz; do echo "--- $n:"; cat "$work/$n.txt"; done; }
exit "$status"
