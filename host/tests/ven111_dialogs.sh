#!/usr/bin/env bash
# VEN111 through erp-host's own dialogs, for company 1 and company 2 (--company): the PDF's
# header and figures are the company's, as the database itself sums them. Company 3 has no
# sales parameters: its box opens empty, the figures are the list's first company's, and so
# are the header and the logo.
# Then printed again over company 1's file, which the print dialog replaces only when told so.
set -euo pipefail
HOST=$1 ZDBSQL=$2 FIXTURES=$3 SCRIPT=$4 WORK=$5 REPLACE=$6
rm -rf "$WORK"
mkdir -p "$WORK/out"
"$ZDBSQL" "$WORK/db" --create >/dev/null
cat "$FIXTURES"/{companies,teams,commission,received}.sql | "$ZDBSQL" "$WORK/db" --script >/dev/null
# The single value of a query: the line under the column title and its rule.
# Companies 2 and 3 get a logo (an 8 x 8 PNG), written straight into their schema's file.
sqlite3 "$WORK/db/main.db" "update EMPRESA set LOGOTIPO = X'89504E470D0A1A0A0000000D494844520000000800000008080200\
00004B6D29DC0000001149444154789C6338A0A08015310C2D09002A3F400178E6D5630000000049454E44AE426082' where CODIGO_EMPRESA in (2, 3)"
sql() { "$ZDBSQL" "$WORK/db" "$1" | sed -n 3p | sed 's/[[:space:]]*$//'; }

status=0
# The session's company, then the company whose figures the report holds.
for run in 1:1 2:2 3:1; do
  session=${run%:*} company=${run#*:}
  name=$(sql "select razao_social from zelta_fis.empresa where codigo_empresa = $company")
  # What the company invoiced in March 2026 on valid notes of the teams whose orders ANA sees.
  # Kilos are sold by weight, units by count.
  raw=$(sql "select sum(decode(i.tipo_unidade_medida, 'K', i.peso, i.quantidade) * i.valor_unitario)
             from zelta_mat.nota_saida n, zelta_ven.item_saida_produto i, zelta_ven.pedido p
             where i.sequencial_nota_saida = n.sequencial_nota_saida
               and p.sequencial_pedido = n.sequencial_pedido and n.codigo_empresa = $company
               and n.situacao = 'N' and n.data_emissao >= to_date('01/03/2026', 'dd/mm/yyyy')
               and n.data_emissao < to_date('01/04/2026', 'dd/mm/yyyy')
               and exists (select 1 from zelta_ven.equipe_venda_usuario u
                           where u.id_equipe_venda = p.id_equipe_venda and u.username = 'ANA'
                             and u.visualiza_pedido_equipe = 1)")
  total=$(LC_ALL=C printf '%.2f' "$raw" | sed -E 's/\./,/; :a; s/([0-9])([0-9]{3})([.,])/\1.\2\3/; ta')
  label=$(printf '( %02d) %s' "$company" "$name")
  box=$label
  [ "$session" = "$company" ] || box=""
  EMPRESA="$box" PDF="ven111-sessao$session" NORVEX="$NORVEX" QT_QPA_PLATFORM=offscreen \
    "$HOST" --db "$WORK/db" --user ANA --company "$session" --script "$SCRIPT" \
    --out "$WORK/out" --timeout 10000
  pdf="$WORK/out/ven111-sessao$session.pdf"
  pdftotext -layout "$pdf" - | tr -s ' ' >"$pdf.txt"
  for want in "Empresa: $label" "Total Geral: " " $total "; do
    grep -qF -- "$want" "$pdf.txt" || { echo "$pdf: no \"$want\""; status=1; }
  done
  grep -q "Total Geral:.* $total " "$pdf.txt" || { echo "$pdf: total is not $total"; status=1; }
  # The logo of the figures' company: company 2's 8 x 8 picture, none for company 1 (not
  # company 3's, when the session is in company 3).
  logos=$(pdfimages -list "$pdf" | awk 'NR > 2 && $4 == 8 && $5 == 8' | wc -l)
  { [ "$company" = 2 ] && [ "$logos" -ge 1 ]; } || { [ "$company" = 1 ] && [ "$logos" = 0 ]; } ||
    { echo "$pdf: $logos 8 x 8 logos for the figures of company $company"; status=1; }
  # Every word on the paper, the footer's "Página N de M" included, clear of the time before it.
  pdftotext -bbox "$pdf" - | awk -v pdf="$pdf" '
    function attr(name) { match($0, name "=\"[0-9.]+\""); return substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3) + 0 }
    /<page / { width = attr("width") }
    /<word / { if (attr("xMax") > width) { print pdf ": off the page: " $0; bad = 1 }
               if ($0 ~ />Página</ && attr("yMin") == lastY && attr("xMin") < lastX) {
                 print pdf ": the page description overlaps the word before it"; bad = 1 }
               lastY = attr("yMin"); lastX = attr("xMax") }
    END { exit bad }' || status=1
done
[ "$status" = 0 ] || cat "$WORK"/out/*.txt

# Printing company 1's report again to its file: asked first; "No" keeps it, "Yes" replaces it.
# The file printed before is marked, so its replacement shows whatever the clock reads.
pdf="$WORK/out/ven111-sessao1.pdf"
printf 'impresso antes\n' >"$pdf"
before=$(md5sum <"$pdf")
PDF=ven111-sessao1 NORVEX="$NORVEX" QT_QPA_PLATFORM=offscreen "$HOST" --db "$WORK/db" --user ANA \
  --script "$REPLACE" --out "$WORK/out" --timeout 10000 >"$WORK/replace.txt" 2>&1 ||
  { cat "$WORK/replace.txt"; status=1; }
[ "$(grep -c 'dialog "O arquivo "ven111-sessao1.pdf" já existe. Deseja substituí-lo?" shown' \
  "$WORK/replace.txt")" = 2 ] || { echo "the question was not asked twice"; cat "$WORK/replace.txt"; status=1; }
pdftotext "$WORK/out/ven111-sessao1-outro.pdf" - | grep -qF "15/03/2026" ||
  { echo "ven111-sessao1-outro.pdf: not printed under the other name"; status=1; }
[ "$(md5sum <"$pdf")" != "$before" ] && pdftotext "$pdf" - | grep -qF "15/03/2026" ||
  { echo "$pdf: not replaced after \"Sim\""; status=1; }
exit "$status"
