#!/bin/sh
# Runs equipe-teclado.script on a demo database of its own, then checks what it left with
# outside tools: the files the listing wrote (pdftotext) and the screenshots (tesseract).
set -eu
HOST=$1 SCRIPT=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK/out"
QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --demo --script "$SCRIPT" --out "$WORK/out" \
  --timeout 10000 >"$WORK/log.txt" 2>&1 || { cat "$WORK/log.txt"; exit 1; }
status=0
fail() { echo "$*"; status=1; }
out=$WORK/out
# The listing saved; saved again after the question, answered "Não" (the file dialog opens
# again, cancelled) then "Sim".
pdftotext "$out/listagem.pdf" - 2>/dev/null | grep -q "Listagem" || fail "listagem.pdf: not the listing"
[ "$(grep -c 'já existe. Deseja substituí-lo?" shown' "$WORK/log.txt")" = 2 ] ||
  fail "the question was not asked twice"
grep -v propagateSizeHints "$WORK/log.txt" | grep -A1 'substituí-lo?" answered No' | grep -q 'dialog "Salvar como" shown' ||
  fail "the file dialog did not open again after No"
[ ! -e "$out/listagem.prn" ] || fail "listagem.prn: written as a PDF"
# What the clerk must be able to read, read back from the screenshots of the message boxes and
# of the controls that show it, drawn three times larger (one thread each: the suite runs many
# programs at once). The values themselves the script reads from the widgets.
export OMP_THREAD_LIMIT=1
check() {
  shot=$1
  shift
  text=$(tesseract "$out/screenshots/$shot" stdout -l por --psm 6 2>/dev/null | tr -s ' \n' '  ')
  for want in "$@"; do
    echo "$text" | grep -qF "$want" || fail "$shot: no \"$want\" in: $text"
  done
}
check salvar-substituir.png "listagem.pdf" "já existe"
check formato-do-nome.png "formato escolhido é PDF"
check nada-para-imprimir.png "Não há dados para imprimir."
check codigo-invalido-texto.png "não é um valor inteiro"
check descricao.png "VENDAS DA REGIAO METROPOLITANA DO GRANDE SAO PAULO"
[ "$status" = 0 ] || cat "$WORK/log.txt"
exit "$status"
