# Hostile remittances and returns as a user runs them: each is refused with exit code 1 and a
# message that names the title (or the line), the field and the value, and the remittance file
# already there keeps its bytes. A postcode written with its dash is accepted as its digits.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${DIR}/remessa-341.json base)

# Runs slip-tool with ARGN; the exit code must be `expected_rc` and stderr must hold `expected_message`.
function(run_tool expected_rc expected_message)
  execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "slip-tool ${ARGN} exited with ${rc}, expected ${expected_rc}:\n${err}")
  endif()
  string(FIND "${err}" "${expected_message}" at)
  if(at LESS 0)
    message(FATAL_ERROR "slip-tool ${ARGN}: expected \"${expected_message}\" in:\n${err}")
  endif()
endfunction()

# A remittance of `base` with `from` replaced by `to` (every title), refused with `expected_message`.
function(refused_remittance from to expected_message)
  string(REPLACE "${from}" "${to}" json "${base}")
  if(json STREQUAL base)
    message(FATAL_ERROR "${from} is not in remessa-341.json")
  endif()
  file(WRITE ${WORK}/titulos.json "${json}")
  file(WRITE ${WORK}/remessa.txt "anterior")
  run_tool(1 "${expected_message}" --remessa remessa.txt titulos.json)
  file(READ ${WORK}/remessa.txt after)
  if(NOT after STREQUAL "anterior")
    message(FATAL_ERROR "a refused remittance (${to}) changed the file already there")
  endif()
endfunction()

set(t1 "Título 1 (nosso número \"1000\", seu número \"PED-0\"): ")
refused_remittance("\"NossoNumero\": \"1000\"" "\"NossoNumero\": \"123456789012345\""
  "Título 1 (nosso número \"123456789012345\", seu número \"PED-0\"): o campo nosso número \"123456789012345\" não cabe em 8 dígitos")
refused_remittance("\"88010000\"" "\"880\"" "${t1}o campo CEP do sacado \"880\" não é um CEP de 8 dígitos")
refused_remittance("\"2027-01-01\"" "\"\"" "${t1}o campo vencimento está vazio")
refused_remittance("\"2027-01-01\"" "null" "${t1}o campo vencimento está vazio")
refused_remittance("\"DataVencimento\": \"2027-01-01\"," "" "${t1}o campo vencimento está vazio")
refused_remittance("\"2027-01-01\"" "\"2100-01-01\""
  "${t1}a data 01/01/2100 do campo vencimento não cabe em ddmmaa (anos de 1970 a 2069)")
refused_remittance("\"Carteira\": \"109\"," "" "${t1}o campo carteira está vazio")
refused_remittance("\"Sacado.Nome\": \"Cliente açougue 0\"," "" "${t1}o campo nome do sacado está vazio")
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 1e-10"
  "título 1: Valor inválido para a propriedade ValorDocumento: \"1e-10\"")
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": \"10.123456\""
  "título 1: Valor inválido para a propriedade ValorDocumento: \"10.123456\"")
refused_remittance("\"NossoNumero\": \"1000\"," "\"NossoNumero\": \"1000\", \"NossoNumero\": \"2000\","
  "título 1: a chave NossoNumero aparece duas vezes no título")

# The dash of a postcode is not one of its digits.
string(REPLACE "\"88010000\"" "\"88010-000\"" json "${base}")
file(WRITE ${WORK}/titulos.json "${json}")
run_tool(0 "" --remessa remessa.txt titulos.json)
file(STRINGS ${WORK}/remessa.txt lines)
list(GET lines 1 line)
string(SUBSTRING "${line}" 326 8 postcode)
if(NOT postcode STREQUAL "88010000")
  message(FATAL_ERROR "CEP 88010-000 written as ${postcode}")
endif()

# The line numbered `n` (from 1) of `text` replaced by `new_line` (removed when empty).
function(replace_line text n new_line out_var)
  set(start 0)
  foreach(i RANGE 2 ${n})
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n" end_at)
    math(EXPR start "${start} + ${end_at} + 1")
  endforeach()
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n" end_at)
  math(EXPR after "${start} + ${end_at} + 1")
  string(SUBSTRING "${text}" 0 ${start} before)
  string(SUBSTRING "${text}" ${after} -1 tail)
  if(NOT new_line STREQUAL "")
    set(new_line "${new_line}\r\n")
  endif()
  set(${out_var} "${before}${new_line}${tail}" PARENT_SCOPE)
endfunction()

file(READ ${DIR}/retorno-341.ret r341)
string(REGEX MATCH "\n1[^\r\n]*" detail "${r341}")
string(SUBSTRING "${detail}" 2 -1 rest)
replace_line("${r341}" 3 "7${rest}" without_detail)
file(WRITE ${WORK}/tipo7.ret "${without_detail}")
run_tool(1 "slip-tool: Linha 3 do retorno não é um registro de detalhe (tipo \"1\"): começa com \"7\""
  --retorno tipo7.ret)
replace_line("${r341}" 3 "" without_line)
file(WRITE ${WORK}/faltando.ret "${without_line}")
run_tool(1 "slip-tool: Linha 3 do retorno: o campo sequência do registro diz 4, mas o arquivo tem 3"
  --retorno faltando.ret)

file(READ ${DIR}/retorno-104.ret r104)
replace_line("${r104}" 4 "" without_u)
file(WRITE ${WORK}/sem-u.ret "${without_u}")
run_tool(1 "slip-tool: Linha 4 do retorno: esperado o segmento U, mas o registro é do tipo \"3\", segmento \"T\""
  --retorno sem-u.ret)

# Larger than any return: refused before it is read (a sparse file, nothing of it written).
file(WRITE ${WORK}/grande.ret "${r341}")
execute_process(COMMAND truncate -s 2G ${WORK}/grande.ret RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "truncate failed")
endif()
run_tool(1 "grande.ret não é um arquivo retorno: tem 2147483648 bytes" --retorno grande.ret)
file(REMOVE ${WORK}/grande.ret)
