#!/usr/bin/env bash
# erp-host on each kind of database folder it cannot use, and on a plug-in it cannot load: the
# Portuguese message box is shown (and answered by the script), the reason is on stderr, the
# exit code is 2, nothing crashes.
set -uo pipefail
# One thread: on a busy machine the OCR's threads wait for one another for minutes.
export OMP_THREAD_LIMIT=1
HOST=$1 SCRIPT=$2 WORK=$3
chmod -R u+rwx "$WORK" 2>/dev/null
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen

# A good database to spoil in several ways.
"$HOST" --db "$WORK/good" --script /dev/null >/dev/null 2>&1
[ -f "$WORK/good/main.db" ] || { echo "no database was created in $WORK/good"; exit 1; }

touch "$WORK/a-file"
cp -r "$WORK/good" "$WORK/unreadable" && chmod 000 "$WORK/unreadable"
cp -r "$WORK/good" "$WORK/readonly" && chmod 555 "$WORK/readonly"
cp -r "$WORK/good" "$WORK/readonly-file" && chmod 444 "$WORK/readonly-file/main.db"
cp -r "$WORK/good" "$WORK/garbage" && echo "not a database" >"$WORK/garbage/main.db"
mkdir -p "$WORK/other" && echo "notes" >"$WORK/other/notes.txt"
# A good database, and a place for a new one, behind a folder nobody may pass through.
mkdir -p "$WORK/closed" && cp -r "$WORK/good" "$WORK/closed/db" && chmod 000 "$WORK/closed"

status=0
# folder | what stderr says
while IFS='|' read -r dir says; do
  "$HOST" --db "$dir" --script "$SCRIPT" >"$WORK/out.txt" 2>"$WORK/err.txt"
  rc=$?
  if [ "$rc" != 2 ]; then
    echo "$dir: exit code $rc, expected 2"
    status=1
  fi
  grep -qF "dialog \"Não foi possível iniciar o ERP." "$WORK/out.txt" ||
    { echo "$dir: no message box was shown"; status=1; }
  grep -qF -- "$says" "$WORK/err.txt" || { echo "$dir: stderr lacks \"$says\""; status=1; }
  [ "$status" = 0 ] || { cat "$WORK/out.txt" "$WORK/err.txt"; }
done <<LIST
$WORK/a-file/db|não pôde ser criada
$WORK/a-file|não é uma pasta
$WORK/unreadable|Sem permissão de leitura na pasta
$WORK/readonly|somente leitura
$WORK/readonly-file|somente leitura
$WORK/garbage|não pôde ser aberto: ORA-00600: código de erro interno, argumentos: [o arquivo não é um banco de dados]
$WORK/other|não contém um banco de dados do ERP
$WORK/closed/db|Sem permissão para abrir a pasta "$WORK/closed/db": a pasta "$WORK/closed" não dá acesso.
$WORK/closed/new|Sem permissão para abrir a pasta "$WORK/closed/new"
LIST

# The closed folder's box as a person reads it.
printf 'expect-dialog "Sem permissão para abrir a pasta"\nscreenshot MessageDlg closed.png\nanswer OK\n' \
  >"$WORK/closed.script"
"$HOST" --db "$WORK/closed/db" --script "$WORK/closed.script" --out "$WORK" >"$WORK/out.txt" 2>&1
if command -v tesseract >/dev/null; then
  # One block of text, as a message box is: the page layout mode drops a last line of one word
  # ("acesso.") where the path wraps that way.
  tesseract "$WORK/closed.png" - -l por --psm 6 2>/dev/null | tr -s ' \n' ' ' >"$WORK/closed.txt"
  # Its words, not its small ones: OCR reads "a pasta" as "à pasta" beside some paths.
  { grep -qF "Sem permissão para abrir" "$WORK/closed.txt" &&
    grep -qF "não dá acesso" "$WORK/closed.txt"; } ||
    { echo "the closed folder's box does not read as such:"; cat "$WORK/out.txt" "$WORK/closed.txt"; status=1; }
fi

# A plug-in that is no shared library: the box says so in Portuguese; the loader's own words
# are only the technical detail (the box's details, and the terminal).
echo "not a library" >"$WORK/texto.so"
printf 'expect-dialog "O arquivo não é um plug-in (uma biblioteca compartilhada)."\nanswer OK\n' \
  >"$WORK/plugin.script"
"$HOST" --db "$WORK/good" --plugin "$WORK/texto.so" --script "$WORK/plugin.script" \
  >"$WORK/out.txt" 2>"$WORK/err.txt"
rc=$?
if [ "$rc" != 2 ] || ! grep -qF 'dialog "Não foi possível carregar o plug-in' "$WORK/out.txt" ||
  grep -E 'dialog .*(ELF|too short)' "$WORK/out.txt" || ! grep -qE 'ELF|too short' "$WORK/err.txt"; then
  echo "texto.so: exit code $rc, the box or the detail wrong:"
  cat "$WORK/out.txt" "$WORK/err.txt"
  status=1
fi

# Nobody sees the offscreen platform: without a script to answer it, the refusal is told on the
# terminal alone and the host ends at once, as with a display it ends once the box is closed.
while IFS='|' read -r options says; do
  eval "extra=($options)"
  timeout 60 "$HOST" "${extra[@]}" >"$WORK/out.txt" 2>"$WORK/err.txt"
  rc=$?
  if [ "$rc" != 2 ] || ! grep -qF -- "$says" "$WORK/err.txt"; then
    echo "$options without a script: exit code $rc, expected 2 and \"$says\":"
    cat "$WORK/out.txt" "$WORK/err.txt"
    status=1
  fi
done <<LIST
--db "$WORK/good" --language 4|A opção --language aceita um número inteiro de 1 a 3, não "4".
--db "$WORK/a-file"|não é uma pasta
--db "$WORK/good" --plugin "$WORK/texto.so"|O arquivo não é um plug-in
LIST

# A good database on a disk with no more than a few kilobytes left: the host starts, or its box
# says the disk is full, never an internal error. Mounting a small file system needs root (as
# CI runs); skipped otherwise.
if [ "$(id -u)" = 0 ]; then
  for left in 0 4 8; do
    disk="$WORK/disk-$left"
    mkdir -p "$disk"
    mount -t tmpfs -o size=2048k tmpfs "$disk" || { echo "skipped: no tmpfs mounted"; break; }
    cp -r "$WORK/good" "$disk/db"
    head -c 4194304 /dev/zero >"$disk/fill" 2>/dev/null
    truncate -s "-$((left * 1024))" "$disk/fill"
    "$HOST" --db "$disk/db" --script "$SCRIPT" >"$WORK/out.txt" 2>"$WORK/err.txt"
    rc=$?
    umount "$disk"
    if [ "$rc" != 0 ] &&
      { [ "$rc" != 2 ] || grep -qF "ORA-00600" "$WORK/err.txt" ||
        ! grep -qF "não há espaço livre no disco" "$WORK/err.txt"; }; then
      echo "$left KB left: exit code $rc, neither started nor told the disk is full:"
      cat "$WORK/out.txt" "$WORK/err.txt"
      status=1
    fi
  done
fi
chmod -R u+rwx "$WORK"
exit "$status"
