#!/usr/bin/env bash
# A session hand-over that fails (the database refuses the session rows) is the host's error
# box, never an abort: from a script step the box is answered and the script goes on; at
# start-up it is the host's refusal to load the plug-in, exit code 2.
set -uo pipefail
HOST=$1 PLUGIN=$2 ZDB_SQL=$3 WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
"$ZDB_SQL" "$WORK/db" --create >/dev/null || exit 1
# Outside the engine, as a broken server object would: every session row refused.
sqlite3 "$WORK/db/main.db" "CREATE TRIGGER RECUSA_SESSAO BEFORE INSERT ON ZELTA_SESSION
  BEGIN SELECT RAISE(ABORT, 'ORA-20001: sessão recusada'); END;" || exit 1

status=0
cat >"$WORK/step.script" <<SCRIPT
load $PLUGIN
expect-dialog "Não foi possível carregar o plug-in"
expect-dialog "sessão recusada"
answer OK
echo after the box
SCRIPT
"$HOST" --db "$WORK/db" --script "$WORK/step.script" >"$WORK/out.txt" 2>"$WORK/err.txt"
rc=$?
[ "$rc" = 0 ] || { echo "load step: exit code $rc, expected 0"; status=1; }
grep -qF "after the box" "$WORK/out.txt" || { echo "load step: the script stopped"; status=1; }
grep -qF "terminate called" "$WORK/err.txt" && { echo "load step: aborted"; status=1; }

printf 'expect-dialog "sessão recusada"\nanswer OK\n' >"$WORK/startup.script"
"$HOST" --db "$WORK/db" --plugin "$PLUGIN" --script "$WORK/startup.script" \
  >"$WORK/out2.txt" 2>"$WORK/err2.txt"
rc=$?
[ "$rc" = 2 ] || { echo "start-up: exit code $rc, expected 2"; status=1; }
grep -qF "dialog \"Não foi possível carregar o plug-in" "$WORK/out2.txt" ||
  { echo "start-up: no message box"; status=1; }

[ "$status" = 0 ] || cat "$WORK"/out*.txt "$WORK"/err*.txt
exit $status
