#!/usr/bin/env bash
# Outputs that must not be written, printed through erp-host's print dialog (freight bills as
# ESC/P, the team listing as PDF), each refused with its reason in the error window and the
# target left as it was:
#   names      a loop of links, and a name whose bytes are no UTF-8 (lost to U+FFFD by the
#              time the dialog has it);
#   full-disk  files already there on a full disk (a small tmpfs of its own): needs root to
#              mount (CI runs as root), skipped (77) otherwise.
set -uo pipefail
MODE=$1 HOST=$2 PLUGIN=$3 SCRIPT=$4 WORK=$5
SUPPORT=$(cd "$(dirname "$0")/../../tests/support" && pwd)
. "$SUPPORT/shell-test.sh"
checks_begin refused-outputs
scratch "$WORK"
mkdir out
gravar() { echo "Não foi possível gravar o arquivo \"$1\": $2."; }
run() {
  NORVEX_2=$PLUGIN QT_QPA_PLATFORM=offscreen timeout 150 "$HOST" --db "$WORK/db" --demo \
    --script "$SCRIPT" --out "$WORK/out" --timeout 10000 || fail "the script failed"
}
lost='o nome tem um caractere que não pôde ser lido (�); dê outro nome ao arquivo ou à pasta'
case $MODE in
  names)
    # Names with their format's extension, which the print dialog would otherwise add.
    ln -s l2.pdf l1.prn
    ln -s l1.prn l2.pdf
    mkdir $'binpdf\xe9'
    PRN_LOOP=$WORK/l1.prn PRN_LOOP_MESSAGE=$(gravar "$WORK/l1.prn" "há um laço de links simbólicos") \
      PRN_BYTES=$WORK/$'a\xffb.prn' PRN_BYTES_MESSAGE=$(gravar "$WORK/a�b.prn" "$lost") \
      PDF_LOOP=$WORK/l2.pdf PDF_LOOP_MESSAGE=$(gravar "$WORK/l2.pdf" "há um laço de links simbólicos") \
      PDF_BYTES=$WORK/$'binpdf\xe9/equipes.pdf' \
      PDF_BYTES_MESSAGE=$(gravar "$WORK/binpdf�/equipes.pdf" "$lost") run
    [ "$(readlink l1.prn)" = l2.pdf ] && [ "$(readlink l2.pdf)" = l1.prn ] ||
      fail "the loop l1.prn -> l2.pdf -> l1.prn changed"
    [ -z "$(ls -A $'binpdf\xe9')" ] || fail "written into binpdf\\xe9: $(ls $'binpdf\xe9')"
    [ ! -e $'a\xffb.prn' ] || fail "a\\xffb.prn was written from a name that lost its bytes"
    strays=$(LC_ALL=C find . -name $'*\xef\xbf\xbd*')
    [ -z "$strays" ] || fail "written under U+FFFD: $strays"
    ;;
  full-disk)
    . "$SUPPORT/full-disk.sh"
    full_disk_mount refused-outputs
    echo anterior >"$DISK/fretes.prn"
    echo anterior >"$DISK/equipes.pdf"
    full_disk_fill
    PRN_FULL=$DISK/fretes.prn PRN_FULL_MESSAGE=$(gravar "$DISK/fretes.prn" "o disco está cheio") \
      PDF_FULL=$DISK/equipes.pdf PDF_FULL_MESSAGE=$(gravar "$DISK/equipes.pdf" "o disco está cheio") \
      run
    for f in fretes.prn equipes.pdf; do
      [ "$(cat "$DISK/$f")" = anterior ] || fail "$f lost its bytes: $(stat -c %s "$DISK/$f") now"
    done
    [ "$(ls "$DISK")" = "$(printf '%s\n' enche enche-resto equipes.pdf fretes.prn)" ] ||
      fail "left on the disk: $(ls "$DISK")"
    ;;
esac
exit "$status"
