#!/usr/bin/env bash
# slip-tool --remessa onto each kind of target, checked with stat and cmp: an ordinary file is
# replaced whole (a new file renamed over it, its mode kept), a link's file is replaced and the
# link stays, a pipe's reader and a character device get the bytes and stay what they were; a
# pipe nobody reads, a folder, a block device, a loop of links and the run's own titles file are
# refused, named. A name that is no UTF-8 is written under its very bytes, as are the folders
# of --png, --ficha and --pdf.
# As root the devices are nodes made here (a fault must never replace the system's /dev/null),
# and the device cases run again as nobody; as another user they use /dev/null.
set -uo pipefail
TOOL=$1 DIR=$2 WORK=$3
. "$(dirname "$0")/../../../tests/support/shell-test.sh"
checks_begin targets
scratch "$WORK"
cp "$DIR/remessa-341.json" titulos.json
cp titulos.json titulos.orig
# slip-tool --remessa TARGET, as the user given first (or this one); stderr in err.txt.
run() {
  local as=$1 target=$2 titles=${3:-titulos.json}
  $as timeout 30 "$TOOL" --remessa "$target" --batch DataArquivo=2026-12-01 \
    --batch NumeroArquivo=7 "$titles" 2>err.txt
}
written() { run "$1" "$2" || fail "$2: exited with $?: $(cat err.txt)"; }
refused() {
  local target=$1 reason=$2 titles=${3:-titulos.json}
  run "" "$target" "$titles" && fail "$target: written, expected a refusal"
  grep -qF "slip-tool: Não foi possível gravar o arquivo \"$target\": $reason." err.txt ||
    fail "$target: expected \"$reason\", got: $(cat err.txt)"
}
kind() { stat -c %F "$1"; }

written "" novo.txt
[ "$(kind novo.txt)" = "regular file" ] || fail "novo.txt is a $(kind novo.txt)"
grep -c $'\r$' novo.txt | grep -qx 5 || fail "novo.txt is not the five-line remittance"

echo anterior >antigo.txt
chmod 640 antigo.txt
inode=$(stat -c %i antigo.txt)
written "" antigo.txt
cmp -s novo.txt antigo.txt || fail "antigo.txt was not replaced by the remittance"
[ "$(stat -c %a antigo.txt)" = 640 ] || fail "antigo.txt lost its mode: $(stat -c %a antigo.txt)"
[ "$(stat -c %i antigo.txt)" != "$inode" ] || fail "antigo.txt was rewritten in place"

echo anterior >alvo.txt
ln -s alvo.txt elo.txt
written "" elo.txt
[ -L elo.txt ] || fail "elo.txt is no longer a link"
cmp -s novo.txt alvo.txt || fail "the file elo.txt links to was not replaced"

# A loop of links names no file: refused, and the links stay as they were.
ln -s l2 l1
ln -s l1 l2
refused l1 "há um laço de links simbólicos"
[ "$(readlink l1)" = l2 ] && [ "$(readlink l2)" = l1 ] || fail "the loop l1 -> l2 -> l1 changed"

# On Linux a name is bytes: one from an old Windows share is no UTF-8, and is kept as given.
written "" $'a\xffb.rem'
cmp -s novo.txt $'a\xffb.rem' || fail "a\\xffb.rem does not hold the remittance"
timeout 60 "$TOOL" --png $'png\xe9' --ficha $'ficha\xe9' --pdf $'binpdf\xe9' titulos.json \
  >slips.txt 2>err.txt || fail "slips into folders that are no UTF-8: $(cat err.txt)"
for dir in $'png\xe9' $'ficha\xe9' $'binpdf\xe9'; do
  [ "$(ls "$dir" | wc -l)" = 3 ] || fail "$dir does not hold the three titles' files: $(ls "$dir")"
done
[ -z "$(ls | grep -a $'\xef\xbf\xbd')" ] || fail "written under U+FFFD: $(ls | grep -a $'\xef\xbf\xbd')"

mkfifo fila
timeout 20 cat fila >lido.txt &  # bounded: a replaced pipe has no writer
reader=$!
written "" fila
wait "$reader"
[ -p fila ] || fail "fila is a $(kind fila), not the pipe"
cmp -s novo.txt lido.txt || fail "the pipe's reader did not get the remittance"

mkfifo surda
refused surda "nenhum programa está lendo o pipe"
[ -p surda ] || fail "surda is a $(kind surda), not the pipe"

mkdir pasta
refused pasta "já existe uma pasta com esse nome"
[ -d pasta ] && [ -z "$(ls -A pasta)" ] || fail "the folder pasta was changed"

# Titles and remittance are one file, whatever the names: written, the titles would be lost.
ln titulos.json mesmo.json
refused mesmo.json "é o próprio arquivo de títulos lido"
refused titulos.json "é o próprio arquivo de títulos lido" ./titulos.json
cmp -s titulos.json titulos.orig || fail "the titles file was changed"

if [ "$(id -u)" = 0 ]; then
  mknod -m 666 nulo c 1 3
  mknod -m 600 fechado c 1 3
  mknod -m 600 bloco b 7 200
  refused bloco "o caminho é um dispositivo de blocos (um disco), não um arquivo"
  [ -b bloco ] || fail "bloco is a $(kind bloco), not the block device"
  # An ordinary user writes a device open to him; one closed to him is refused, named.
  chmod 777 .
  nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
  written "$nobody" nulo
  run "$nobody" fechado && fail "fechado: written by nobody"
  grep -qF "\"fechado\": sem permissão para gravar no dispositivo." err.txt ||
    fail "fechado: expected \"sem permissão\", got: $(cat err.txt)"
  [ -c fechado ] || fail "fechado is a $(kind fechado), not the device"
else
  ln -s /dev/null nulo
fi
written "" nulo
[ -c nulo ] || fail "nulo is a $(kind nulo), not the device"
exit "$status"
