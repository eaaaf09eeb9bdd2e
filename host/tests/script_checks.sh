#!/usr/bin/env bash
# What a script may not do: call a symbol that is no form entry point, give milliseconds that
# are no number (or overflow), arguments no step can take (refused when read, exit code 2,
# before the first step), set a text its edit does not keep whole, or have a variable's
# value expanded a second time; "" is an argument (an empty text). A click waits for its button to be enabled, within the timeout.
# Options the host refuses, in a message box as on the terminal: a company the database lacks,
# session parameters that break their options' rules, an empty folder name, a plug-in that does
# not load (--plugin is the host's, not Qt's). A script ends when it says it ends: its unload
# waits for the handler that is still running, and a step that cannot be done with a modal form
# left open (an answer no dialog takes, a close under it, the unload, the end) fails naming it.
# The hand-over as the files keep it.
set -uo pipefail
HOST=$1 PLUGIN=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
status=0

# expected exit code | what the output says | extra options | the script's lines ("\n")
while IFS='|' read -r rc says options lines; do
  printf "%b\n" "$lines" >"$WORK/case.script"
  eval "extra=($options)"
  A='${B}' B=boom C='${C}' "$HOST" --db "$WORK/db" "${extra[@]}" --script "$WORK/case.script" \
    >"$WORK/out.txt" 2>&1
  got=$?
  if [ "$got" != "$rc" ] || ! grep -qF -- "$says" "$WORK/out.txt"; then
    echo "--- $lines: exit $got (expected $rc), output:"
    cat "$WORK/out.txt"
    status=1
  fi
done <<LIST
1|no loaded plug-in offers the form entry point puts||load $PLUGIN\ncall puts
1|no loaded plug-in offers the form entry point LibExit|--entry LibExit|load $PLUGIN\ncall LibExit modeless
1|no loaded plug-in offers the form entry point DBSync|--entry DBSync|load $PLUGIN\ncall DBSync
0|Ex_Teste returned|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nunload
2|sleep takes milliseconds from 0 to 3600000, not "2147483647"||sleep 2147483647
2|sleep takes milliseconds from 0 to 3600000, not "-5"||sleep -5
2|wait-window takes milliseconds from 0 to 3600000, not "soon"||wait-window F_Teste soon
2|dialog "Não foi possível iniciar o ERP. A opção --timeout aceita um número inteiro de 0 a 3600000, não "abc"." shown|--timeout abc|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|A opção --company aceita um número inteiro|--company dois|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|dialog "Não foi possível iniciar o ERP. O banco de dados não tem a empresa 7." shown|--company 7|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|A opção --param DEFAULT COMPANY aceita um número inteiro de 1 a 999999, não "1 OR 1=1".|--param "DEFAULT COMPANY=1 OR 1=1"|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|A opção --param language aceita um número inteiro de 1 a 3, não "9".|--param language=9|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|dialog "Não foi possível iniciar o ERP. A opção --db pede o nome de uma pasta, não um texto vazio." shown|--db ""|expect-dialog "Não foi possível iniciar o ERP."\nanswer OK
2|dialog "Não foi possível carregar o plug-in "$WORK/none.so". O arquivo não existe." shown|--plugin $WORK/none.so|expect-dialog "carregar o plug-in"\nanswer OK
0|Ex_Teste returned|--plugin $PLUGIN --entry Ex_Teste|call Ex_Teste modeless\nunload
0|[1] echo \${B} \${C} done||echo \${A} \${C} done
1|no control named Campo in the open windows||set Campo ""
2|wait-window takes milliseconds from 0 to 3600000, not ""||wait-window F_Teste ""
0|[1] echo a "b c" d||echo a """b c""" d
0|dialog "Enabled later" answered|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nclick B_Enable\nanswer OK\nclick B_Later\nexpect-dialog "Enabled later"\nunload
1|B_Later is disabled or hidden|--entry Ex_Teste --timeout 500|load $PLUGIN\ncall Ex_Teste modeless\nclick B_Later
1|DBGrid1 has no row reading "OESTE"|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nselect-text DBGrid1 OESTE
1|DBGrid1 has no row reading "1"|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nselect-text DBGrid1 NOME 1
1|DBGrid1 has no column Nome|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nselect-text DBGrid1 Nome SUL
1|case.script:3: cannot unload: the modal window F_Teste ("Teste") is open, the step [2] call Ex_Teste modal has not returned|--entry Ex_Teste --timeout 500|load $PLUGIN\ncall Ex_Teste modal\nunload
0|script ok: 6 steps|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nclick B_Modal\nclose F_Modal\nwait-closed F_Modal\nunload
1|case.script:6: cannot close F_Teste: the modal window F_Modal ("Modal") is open over it|--entry Ex_Teste --timeout 500|load $PLUGIN\ncall Ex_Teste modeless\nkeys edtNome Alt+M\nwait-window F_Modal 60000\nanswer Cancel\nclose F_Teste\nunload
1|case.script:6: cannot unload: the modal window F_Modal ("Modal") is open|--entry Ex_Teste --timeout 500|load $PLUGIN\ncall Ex_Teste modeless\nkeys edtNome Alt+M\nwait-window F_Modal 60000\nanswer Cancel\nunload
1|case.script:5: the script ended but the modal window F_Modal ("Modal") is open|--entry Ex_Teste --timeout 500|load $PLUGIN\ncall Ex_Teste modeless\nkeys edtNome Alt+M\nwait-window F_Modal 60000\nanswer Cancel
1|case.script:3: no dialog took the answer Cancel|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nanswer Cancel\nunload
1|edtNome refused the text Maximiliano: it holds "Maximilian"|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nset edtNome Maximiliano\nunload
1|MemoWhere refused the text: it holds 2000 of its 2001 characters||fretes\nwait-window F_Fretes_CTRC\nclick B_Filtro\nwait-window F_FiltroGlobal\nset MemoWhere $(printf %02001d 0)
0|script ok: 7 steps||fretes\nwait-window F_Fretes_CTRC\nclick B_Filtro\nwait-window F_FiltroGlobal\nexpect-focus ListFieldWhere\nset MemoWhere $(printf %02000d 0)\nclose F_FiltroGlobal
2|case.script:2: answer-print takes FILE [FORMAT [FROM TO]]||echo antes\nanswer-print f.pdf PDF 2
2|case.script:2: call takes modal or modeless, not modeles||echo antes\ncall Ex_Teste modeles
2|case.script:2: unknown button Sim||echo antes\nanswer Sim
2|case.script:2: unknown key Ctrl+Banana||echo antes\nkeys edtNome Ctrl+Banana
2|case.script:2: screenshot takes a scale from 1 to 4, not 5||echo antes\nscreenshot F_Teste f.png 5
2|case.script:2: DBGrid1 has no row -1||echo antes\nselect DBGrid1 -1
1|DBGrid1 has no column Fone|--entry Ex_Teste|load $PLUGIN\ncall Ex_Teste modeless\nclick-title DBGrid1 Fone
LIST

# The hand-over as the files keep it (read by sqlite3): the rows an earlier hand-over left are
# replaced by the 17 the plug-in reads, which it deletes; a row of another name stays.
session="$WORK/db/main.db"
sqlite3 "$session" "insert into zelta_session values ('*BDE*OLD', 'x', 99), ('OUTRA', 'y', 1)"
printf 'load %s\ncall Ex_Teste modeless\nexpect-text lblSessao "conectado, 17 parâmetros, LANGUAGE=1"\nunload\n' \
  "$PLUGIN" >"$WORK/case.script"
QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --entry Ex_Teste --script "$WORK/case.script" \
  >"$WORK/out.txt" 2>&1 || { echo "--- hand-over:"; cat "$WORK/out.txt"; status=1; }
left=$(sqlite3 "$session" "select group_concat(name || '=' || c_value) from zelta_session")
if [ "$left" != "OUTRA=y" ] || [ -e "$session-journal" ]; then
  echo "--- after the hand-over zelta_session holds \"$left\" (only OUTRA=y expected)"
  status=1
fi
exit "$status"
