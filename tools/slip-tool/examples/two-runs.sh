#!/usr/bin/env bash
# Two slip-tool --pdf runs started together into one folder, each of titles whose numbers are all
# the same, so that their slips' names repeat within each run and between the two at the same
# instant: each path a run prints must hold its own title's slip (pdftotext reads the payer), no
# two paths may be one file, and the folder must hold every slip and nothing else.
set -uo pipefail
TOOL=$1 WORK=$2
N=60
. "$(dirname "$0")/../../../tests/support/shell-test.sh"
checks_begin two-runs
scratch "$WORK"
mkdir pdf
title() {
  printf '{"Cedente.ContaBancaria.Banco.Codigo": "707", "Cedente.Nome": "Frigorifico Norte Ltda",
    "Cedente.NumeroCPFCGC": "12345678000199", "Cedente.ContaBancaria.CodigoAgencia": "1234",
    "Cedente.ContaBancaria.DigitoAgencia": "5", "Cedente.ContaBancaria.NumeroConta": "67890",
    "Cedente.ContaBancaria.DigitoConta": "1", "Cedente.CodigoCedente": "4321",
    "Cedente.DigitoCodigoCedente": "7", "Carteira": "09", "NossoNumero": "12000",
    "NumeroDocumento": "NF1", "ValorDocumento": "1234.56", "DataVencimento": "2026-12-20",
    "DataDocumento": "2026-11-30", "Sacado.Nome": "PAGADOR %s",
    "Sacado.TipoInscricao": "tiPessoaJuridica", "Sacado.NumeroCPFCGC": "11222333000144",
    "Sacado.Endereco.Rua": "Rua das Flores", "Sacado.Endereco.Numero": "10",
    "Sacado.Endereco.Bairro": "Centro", "Sacado.Endereco.Cidade": "Vitoria",
    "Sacado.Endereco.Estado": "ES", "Sacado.Endereco.CEP": "29000100"}' "$1"
}
for run in A B; do
  {
    echo '['
    sep=
    for i in $(seq -w 1 $N); do
      printf '%s' "$sep"
      title "$run$i"
      sep=,
    done
    echo ']'
  } >"$run.json"
done

# Started together; the guard only ends a run that hangs.
timeout 300 "$TOOL" --pdf pdf A.json >A.out 2>A.err &
a=$!
timeout 300 "$TOOL" --pdf pdf B.json >B.out 2>B.err &
b=$!
wait $a || fail "run A exited with $?: $(cat A.err)"
wait $b || fail "run B exited with $?: $(cat B.err)"

for run in A B; do
  [ "$(wc -l <$run.out)" = $N ] || fail "run $run printed $(wc -l <$run.out) lines, expected $N"
  i=0
  while IFS=$'\t' read -r _ _ _ _ _ pdf _; do
    i=$((i + 1))
    payer=$(printf "PAGADOR %s%0${#N}d" $run $i)
    pdftotext "$pdf" - 2>/dev/null | grep -qF "$payer" ||
      fail "$pdf, printed for $payer, holds: $(pdftotext "$pdf" - 2>&1 | grep PAGADOR)"
  done <$run.out
done
paths=$(cut -f6 A.out B.out | sort)
[ -z "$(uniq -d <<<"$paths")" ] || fail "paths printed twice: $(uniq -d <<<"$paths" | head -3)"
files=$(ls -A pdf | wc -l)
[ "$files" = $((2 * N)) ] ||
  fail "the folder holds $files files, expected $((2 * N)); not slips: $(ls -A pdf | grep -v '^Tit12000NF1[0-9-]*\.pdf$')"
exit $status
