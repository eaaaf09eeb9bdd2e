#!/usr/bin/env bash
# host/tests/scripts/entries.script on a demo database, then what the clerk reads in its
# screenshots (tesseract) and the file the listing printed.
set -uo pipefail
export OMP_THREAD_LIMIT=1
HOST=$1 SCRIPT=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK/out"
HOJE=$(date +%d/%m/%Y) OUT="$WORK/out" NORVEX="$NORVEX" NORVEX_2="$NORVEX_2" QT_QPA_PLATFORM=offscreen \
  "$HOST" --db "$WORK/db" --demo --script "$SCRIPT" --out "$WORK/out" --timeout 10000 \
  >"$WORK/run.txt" 2>&1 || { cat "$WORK/run.txt"; exit 1; }
status=0
[ -f "$WORK/out/equipes.pdf" ] && [ ! -e "$WORK/out/equipes" ] ||
  { echo "the listing printed to \"equipes\" is not equipes.pdf: $(ls "$WORK/out")"; status=1; }
pdftotext "$WORK/out/equipes.pdf" - 2>/dev/null | grep -qF "Listagem Equipe de Vendas" ||
  { echo "equipes.pdf is not the team listing"; status=1; }
codigo=$(sqlite3 "$WORK/db/main.db" \
  "select codigo_equipe_venda from equipe_venda where descricao = 'CODIGO DE 34 BITS'")
[ "$codigo" = 4294967306 ] || { echo "the code typed as 4294967306 is stored as \"$codigo\""; status=1; }
command -v tesseract >/dev/null || { echo "tesseract is not installed: screenshots not read"; exit "$status"; }
# screenshot | tesseract's page layout (6: one block, for a small box) | what it must read, as
# an extended regular expression (the OCR may split "equipes.pdf" at its dot); the proposed
# name itself is the script's to check, from the box
while IFS='|' read -r shot psm says; do
  tesseract "$WORK/out/$shot" - -l por --psm "$psm" 2>/dev/null | tr -s ' \n' ' ' >"$WORK/out/$shot.txt"
  grep -qE -- "$says" "$WORK/out/$shot.txt" ||
    { echo "$shot does not read \"$says\": $(cat "$WORK/out/$shot.txt")"; status=1; }
done <<LIST
screenshots/data-incompleta.png|6|não é uma data válida
screenshots/descricao.png|3|DISTRIBUIDORA DE CARNES
screenshots/descricao.png|3|PAULISTA S/A ME
screenshots/proposta-arquivo.png|7|equipes[. ]*pdf
LIST
exit "$status"
