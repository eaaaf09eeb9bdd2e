#!/usr/bin/env bash
# The host's windows as a person reads them, through erp-host's script mode: VEN111's team
# look-up and memo, the agent look-up's columns, and the question before the menu ends the ERP
# with a form still open. Each screenshot is read back by tesseract.
set -uo pipefail
# One thread: on a busy machine the OCR's threads wait for one another for minutes.
export OMP_THREAD_LIMIT=1
HOST=$1 ZDBSQL=$2 FIXTURES=$3 SCRIPT=$4 WORK=$5
rm -rf "$WORK"
mkdir -p "$WORK/out"
"$ZDBSQL" "$WORK/db" --create >/dev/null
cat "$FIXTURES"/{companies,teams,commission}.sql | "$ZDBSQL" "$WORK/db" --script >/dev/null
status=0
NORVEX="$NORVEX" QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --user ANA --script "$SCRIPT" \
  --out "$WORK/out" --timeout 10000 >"$WORK/run.txt" 2>&1 || { cat "$WORK/run.txt"; exit 1; }
command -v tesseract >/dev/null || { echo "tesseract is not installed: screenshots not read"; exit 0; }
# screenshot | what it must read
while IFS='|' read -r shot says; do
  tesseract "$WORK/out/$shot" - -l por 2>/dev/null | tr -s ' \n' ' ' >"$WORK/out/$shot.txt"
  grep -qF -- "$says" "$WORK/out/$shot.txt" ||
    { echo "$shot does not read \"$says\": $(cat "$WORK/out/$shot.txt")"; status=1; }
done <<LIST
equipes.png|Descricao
agentes.png|Nome Fantasia
agentes.png|Razão Social
sair.png|Deseja sair do ERP?
LIST
exit "$status"
