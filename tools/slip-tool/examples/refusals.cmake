# Hostile remittances and returns as a user runs them: each is refused with exit code 1 and a
# message that names the title (or the line), the field and the value, and the remittance file
# already there keeps its bytes. What the bank registers right is written: masked postcodes and
# CPF/CNPJ as their digits, long free texts fitted, floating-point amounts as their cents; and a
# return's records of other types are passed over.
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
# The noise of a zero is zero, and a document of nothing is refused as zero, not as missing.
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 1e-10"
  "${t1}o campo valor do documento é zero")
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 0"
  "${t1}o campo valor do documento é zero")
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": -10.00"
  "${t1}o valor -10.00 do campo valor do documento é negativo")
# A JSON number the field cannot hold is refused saying so.
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 1e308"
  "título 1: Valor inválido para a propriedade ValorDocumento: \"1e308\" (não cabe")
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 9007199254740993"
  "título 1: Valor inválido para a propriedade ValorDocumento: \"9007199254740993\" (não cabe")
refused_remittance("\"NossoNumero\": \"1000\"," "\"NossoNumero\": \"1000\", \"CobrancaRegistrada\": -0.5,"
  "título 1: Valor inválido para a propriedade CobrancaRegistrada: \"-0.5\" (não é um número inteiro)")
# A message quotes the start of a value, however long the value.
string(REPEAT "1234567890" 100000 long_number)
string(REPLACE "\"NossoNumero\": \"1000\"" "\"NossoNumero\": \"${long_number}\"" json "${base}")
file(WRITE ${WORK}/titulos.json "${json}")
execute_process(COMMAND ${TOOL} --remessa remessa.txt titulos.json WORKING_DIRECTORY ${WORK}
  ERROR_VARIABLE err RESULT_VARIABLE rc)
string(LENGTH "${err}" n)
string(FIND "${err}" "o campo nosso número \"1234567890123456789012345678901234567890...\" não cabe em 8 dígitos" at)
if(NOT rc EQUAL 1 OR n GREATER 400 OR at LESS 0)
  message(FATAL_ERROR "a nosso número of a million digits (exit ${rc}) gave a message of ${n} bytes")
endif()
refused_remittance("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": \"10.123456\""
  "título 1: Valor inválido para a propriedade ValorDocumento: \"10.123456\"")
refused_remittance("\"NossoNumero\": \"1000\"," "\"NossoNumero\": \"1000\", \"NossoNumero\": \"2000\","
  "título 1: a chave NossoNumero aparece duas vezes no título")
# A real fraction of a cent in what the title is worth.
refused_remittance("\"ValorMoraJuros\": \"0.00\"" "\"ValorAbatimento\": \"3.335\", \"ValorMoraJuros\": \"0.00\""
  "${t1}o valor 3.335 do campo abatimento tem frações de centavo")
refused_remittance("\"ValorMoraJuros\": \"0.00\"" "\"ValorDesconto\": 0.125, \"ValorMoraJuros\": \"0.00\""
  "${t1}o valor 0.125 do campo desconto tem frações de centavo")
# A date with anything after it, a name the file cannot hold a letter of, a CPF not of digits.
refused_remittance("\"2027-01-01\"" "\"2027-01-01junk\""
  "título 1: Valor inválido para a propriedade DataVencimento: \"2027-01-01junk\"")
refused_remittance("\"Cliente açougue 0\"" "\"ÆØÅ\""
  "${t1}o campo nome do sacado \"ÆØÅ\" não tem nenhum caractere que o arquivo aceite")
refused_remittance("\"10000000000\"" "\"100.000.000-0X\""
  "${t1}o campo CPF/CNPJ do sacado aceita só dígitos: \"100.000.000-0X\"")

# The batch's own date that ddmmyy cannot hold is the batch's fault, not the first title's.
file(WRITE ${WORK}/titulos.json "${base}")
run_tool(1 "slip-tool: Lote: a data 01/01/2070 do campo data do arquivo não cabe em ddmmaa (anos de 1970 a 2069)"
  --remessa remessa.txt --batch DataArquivo=2070-01-01 titulos.json)

# A remittance of `base` with each "from=>to" of `edits` applied (every title); `fields` are
# "record|position|text" (record 0 the header, position from 1) that the file must hold.
function(written_remittance edits fields)
  set(json "${base}")
  foreach(edit IN LISTS edits)
    string(FIND "${edit}" "=>" at)
    string(SUBSTRING "${edit}" 0 ${at} from)
    math(EXPR after "${at} + 2")
    string(SUBSTRING "${edit}" ${after} -1 to)
    string(REPLACE "${from}" "${to}" edited "${json}")
    if(edited STREQUAL json)
      message(FATAL_ERROR "${from} is not in remessa-341.json")
    endif()
    set(json "${edited}")
  endforeach()
  file(WRITE ${WORK}/titulos.json "${json}")
  run_tool(0 "" --remessa remessa.txt titulos.json)
  file(STRINGS ${WORK}/remessa.txt lines)
  foreach(field IN LISTS fields)
    string(REPLACE "|" ";" field "${field}")
    list(GET field 0 record)
    list(GET field 1 position)
    list(GET field 2 expected)
    list(GET lines ${record} line)
    string(LENGTH "${expected}" n)
    math(EXPR from0 "${position} - 1")
    string(SUBSTRING "${line}" ${from0} ${n} got)
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "${edits}: record ${record} holds \"${got}\" at ${position}, expected \"${expected}\"")
    endif()
  endforeach()
endfunction()

set(v "\"ValorDocumento\": \"10.00\"")
set(j "\"ValorMoraJuros\": \"0.00\"")
written_remittance("\"88010000\"=>\"88.010-000\"" "1|327|88010000")
written_remittance("\"10000000000\"=>\"100.000.000-00\";\"12345678000190\"=>\"12.345.678/0001-90\""
  "1|221|00010000000000;1|4|12345678000190")
written_remittance("\"PED-0\"=>\"PEDIDO-2026-000123-LOJA-CENTRO\";\"NF0\"=>\"NF-000123456/1\""
  "1|38|PEDIDO-2026-000123-LOJA-C;1|111|NF-0001234")
written_remittance("${v}=>\"ValorDocumento\": 0.30000000000000004" "1|127|0000000000030")
written_remittance("${v}=>\"ValorDocumento\": 300.29999999999995" "1|127|0000000030030")
written_remittance("${j}=>\"ValorAbatimento\": 3.3400000000000003, ${j}" "1|206|0000000000334")
# A daily interest of 2% a month on 1234.56 (0.82304), of four decimals, of half a cent.
written_remittance("${j}=>\"ValorMoraJuros\": 0.82304" "1|161|0000000000082")
written_remittance("${j}=>\"ValorMoraJuros\": \"0.1037\"" "1|161|0000000000010")
written_remittance("${j}=>\"ValorMoraJuros\": 0.825" "1|161|0000000000083")
# Amounts as systems that write decimals with their scale give them, every digit read.
written_remittance("${v}=>\"ValorDocumento\": 150.0000000000000000;${j}=>\"ValorDesconto\": 61.7300000000000000000, \"ValorAbatimento\": 12.3400000000000000000, \"ValorMoraJuros\": 0.8230400000000000000000000000"
  "1|127|0000000015000;1|180|0000000006173;1|206|0000000001234;1|161|0000000000082")

# A letter typed with a separate accent ("a" and a combining tilde) is the accented letter.
written_remittance("\"Cliente açougue 0\"=>\"João Conceição\"" "1|235|JOAO CONCEICAO ")

# Bank 104's CNAB 400 has codes of its own ("03" grants a rebate, "04" in CNAB 240); what it has
# no code for is refused.
set(caixa "\"341\"=>\"104\";\"Carteira\": \"109\"=>\"Carteira\": \"14\"")
foreach(movement "toRemessaRegistrar|01" "toRemessaBaixar|02" "toRemessaConcederAbatimento|03"
    "toRemessaCancelarAbatimento|04" "toRemessaAlterarVencimento|05"
    "toRemessaAlterarNumeroControle|06" "toRemessaAlterarNomeEnderecoSacado|09")
  string(REPLACE "|" ";" movement "${movement}")
  list(GET movement 0 member)
  list(GET movement 1 code)
  written_remittance("${caixa};\"NossoNumero\": \"1000\",=>\"NossoNumero\": \"1000\", \"TipoOcorrencia\": \"${member}\","
    "1|109|${code}")
endforeach()
string(REPLACE "\"341\"" "\"104\"" base104 "${base}")
string(REPLACE "\"Carteira\": \"109\"" "\"Carteira\": \"14\"" base104 "${base104}")
set(base341 "${base}")
set(base "${base104}")
foreach(member toRemessaConcederDesconto toRemessaProtestar toRemessaDispensarJuros)
  refused_remittance("\"NossoNumero\": \"1000\"," "\"NossoNumero\": \"1000\", \"TipoOcorrencia\": \"${member}\","
    "slip-tool: Ocorrência inválida em remessa - Nosso número: 1000 / Seu número: PED-0")
endforeach()
set(base "${base341}")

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

# Where the line numbered `n` (from 1) of `text` starts, and its length before the line feed.
function(find_line text n start_var length_var)
  set(start 0)
  foreach(i RANGE 2 ${n})
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n" end_at)
    math(EXPR start "${start} + ${end_at} + 1")
  endforeach()
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n" end_at)
  set(${start_var} ${start} PARENT_SCOPE)
  set(${length_var} ${end_at} PARENT_SCOPE)
endfunction()

# The line numbered `n` (from 1) of `text` replaced by `new_line` (removed when empty).
function(replace_line text n new_line out_var)
  find_line("${text}" ${n} start end_at)
  math(EXPR after "${start} + ${end_at} + 1")
  string(SUBSTRING "${text}" 0 ${start} before)
  string(SUBSTRING "${text}" ${after} -1 tail)
  if(NOT new_line STREQUAL "")
    set(new_line "${new_line}\r\n")
  endif()
  set(${out_var} "${before}${new_line}${tail}" PARENT_SCOPE)
endfunction()

# Line `n` (from 1) of `text` with `value` laid in from `position` (from 1).
function(edit_line text n position value out_var)
  find_line("${text}" ${n} start end_at)
  string(SUBSTRING "${text}" ${start} ${end_at} line)
  string(LENGTH "${value}" n_value)
  math(EXPR from0 "${position} - 1")
  math(EXPR after "${from0} + ${n_value}")
  string(SUBSTRING "${line}" 0 ${from0} before)
  string(SUBSTRING "${line}" ${after} -1 tail)
  replace_line("${text}" ${n} "${before}${value}${tail}" edited)
  set(${out_var} "${edited}" PARENT_SCOPE)
endfunction()

file(READ ${DIR}/retorno-341.ret r341)
# A record of another type between the details ("7", "4" or "5" in some layouts) holds no title
# and is passed over; the others are read.
edit_line("${r341}" 3 1 "7" tipo7)
file(WRITE ${WORK}/tipo7.ret "${tipo7}")
execute_process(COMMAND ${TOOL} --retorno tipo7.ret WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\"NossoNumero\": \"[0-9]*\"" read "${out}")
string(REPLACE "\"NossoNumero\": " "" read "${read}")
if(NOT rc EQUAL 0 OR NOT read STREQUAL "\"00001000\";\"00001002\";\"00001003\";\"00001004\"")
  message(FATAL_ERROR "a return with a record of type 7 (exit ${rc}) read ${read}:\n${err}")
endif()
# A line without a record type, or a title without its amount, is a damaged file.
edit_line("${r341}" 3 1 "X" tipoX)
file(WRITE ${WORK}/tipoX.ret "${tipoX}")
run_tool(1 "slip-tool: Linha 3 do retorno não é um registro: o tipo de registro (posição 1) é \"X\", que não é um dígito"
  --retorno tipoX.ret)
edit_line("${r341}" 2 153 "             " sem_valor)
file(WRITE ${WORK}/sem-valor.ret "${sem_valor}")
run_tool(1 "slip-tool: Linha 2 do retorno, campo valor do documento (posições 153 a 165): está em branco"
  --retorno sem-valor.ret)
replace_line("${r341}" 3 "" without_line)
file(WRITE ${WORK}/faltando.ret "${without_line}")
run_tool(1 "slip-tool: Linha 3 do retorno: o campo sequência do registro diz 4, mas o arquivo tem 3"
  --retorno faltando.ret)

# A return that reads no titles says why: a bank without a return reader is named, as the other
# refusals name it; a file of header and trailer has no titles.
string(SUBSTRING "${r341}" 0 76 before)
string(SUBSTRING "${r341}" 79 -1 after)
set(banco237 "${before}237${after}")
file(WRITE ${WORK}/banco237.ret "${banco237}")
run_tool(1 "slip-tool: o retorno banco237.ret não foi lido: o processamento de arquivo retorno não está disponível para o banco 237 - BRADESCO S.A."
  --retorno banco237.ret)
find_line("${r341}" 2 start _)
string(SUBSTRING "${r341}" 0 ${start} only_header)
string(REGEX MATCH "\r?\n9[^\r\n]*\r?\n?$" trailer "${r341}")
string(REGEX REPLACE "^\r?\n" "" trailer "${trailer}")
function(no_titles name text says)
  file(WRITE ${WORK}/${name}.ret "${text}")
  run_tool(1 "slip-tool: o retorno ${name}.ret não tem títulos: ${says}" --retorno ${name}.ret)
endfunction()
no_titles(vazio "" "está vazio")
no_titles(cabecalho "${only_header}" "tem só o cabeçalho")
no_titles(sem-titulos "${only_header}${trailer}" "tem só o cabeçalho e o trailer")

file(READ ${DIR}/retorno-104.ret r104)
replace_line("${r104}" 4 "" without_u)
file(WRITE ${WORK}/sem-u.ret "${without_u}")
run_tool(1 "slip-tool: Linha 4 do retorno: esperado o segmento U, mas o registro é do tipo \"3\", segmento \"T\""
  --retorno sem-u.ret)
# A segment of another bank or out of its place in the batch, and a title without its amount.
edit_line("${r104}" 5 1 "341" outro_banco)
file(WRITE ${WORK}/outro-banco.ret "${outro_banco}")
run_tool(1 "slip-tool: Linha 5 do retorno: o código do banco (posições 1 a 3) é \"341\", mas o retorno é do banco 104"
  --retorno outro-banco.ret)
edit_line("${r104}" 6 9 "00009" fora_de_lugar)
file(WRITE ${WORK}/fora-de-lugar.ret "${fora_de_lugar}")
run_tool(1 "slip-tool: Linha 6 do retorno: o campo número do registro no lote diz 9, mas o arquivo tem 4"
  --retorno fora-de-lugar.ret)
edit_line("${r104}" 3 82 "               " sem_valor)
file(WRITE ${WORK}/sem-valor-104.ret "${sem_valor}")
run_tool(1 "slip-tool: Linha 3 do retorno, campo valor do documento (posições 82 a 96): está em branco"
  --retorno sem-valor-104.ret)

file(READ ${DIR}/retorno-104-cnab400.ret r104_400)
file(READ ${DIR}/retorno-104-cnab400-sicob.ret r104_sicob)
# Bank 104's CNAB 400 return is read in one layout for the whole file: a line of the other one
# (the reference at 38-62, the nosso número at 63-73) under the header of this one is refused.
find_line("${r104_sicob}" 3 start length)
string(SUBSTRING "${r104_sicob}" ${start} ${length} sicob_line)
replace_line("${r104_400}" 3 "${sicob_line}" dois_leiautes)
file(WRITE ${WORK}/dois-leiautes.ret "${dois_leiautes}")
run_tool(1 "slip-tool: O header do retorno (linha 1) está no leiaute com seu número nas posições 32 a 56 e nosso número nas posições 57 a 73, e a linha 3 no leiaute com seu número nas posições 38 a 62 e nosso número nas posições 63 a 73: um retorno tem um leiaute só"
  --retorno dois-leiautes.ret)

# A record cut or grown, or of another bank, is named with what is wrong, as a short detail is:
# the trailers of both layouts, the CNAB 240 batch's header and trailer, and a CNAB 240 detail
# whose record type is not "3".
# `text` with its line `n` (from 1) cut to, or filled with zeros up to, `size` characters.
function(resize_line text n size out_var)
  find_line("${text}" ${n} start length)
  string(SUBSTRING "${text}" ${start} ${length} line)
  if(size LESS length)
    string(SUBSTRING "${line}" 0 ${size} line)
  else()
    math(EXPR more "${size} - ${length}")
    string(REPEAT "0" ${more} zeros)
    string(APPEND line "${zeros}")
  endif()
  replace_line("${text}" ${n} "${line}" edited)
  set(${out_var} "${edited}" PARENT_SCOPE)
endfunction()
set(banco_x04 "o código do banco (posições 1 a 3) é \"X04\", mas o retorno é do banco 104")
set(damaged
  "r341|7|390|Linha 7 do retorno tem 390 caracteres em vez de 400"
  "r104_400|9|390|Linha 9 do retorno tem 390 caracteres em vez de 400"
  "r104|2|239|Linha 2 do retorno tem 239 caracteres em vez de 240"
  "r104|2|241|Linha 2 do retorno tem 241 caracteres em vez de 240"
  "r104|2|X04|Linha 2 do retorno: ${banco_x04}"
  "r104|7|239|Linha 7 do retorno tem 239 caracteres em vez de 240"
  "r104|7|X04|Linha 7 do retorno: ${banco_x04}"
  "r104|8|241|Linha 8 do retorno tem 241 caracteres em vez de 240"
  "r104|8|X04|Linha 8 do retorno: ${banco_x04}"
  "r104|3|A|Linha 3 do retorno: esperado o segmento T, mas o registro é do tipo \"A\", segmento \"T\"")
set(k 0)
foreach(case IN LISTS damaged)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 text)
  list(GET parts 1 n)
  list(GET parts 2 change)
  list(GET parts 3 says)
  if(change STREQUAL "X04")
    edit_line("${${text}}" ${n} 1 "X04" edited)
  elseif(change STREQUAL "A")
    edit_line("${${text}}" ${n} 8 "A" edited)
  else()
    resize_line("${${text}}" ${n} ${change} edited)
  endif()
  math(EXPR k "${k} + 1")
  file(WRITE ${WORK}/danificado-${k}.ret "${edited}")
  run_tool(1 "slip-tool: ${says}\n" --retorno danificado-${k}.ret)
endforeach()

# Larger than any return: refused before it is read (a sparse file, nothing of it written).
file(WRITE ${WORK}/grande.ret "${r341}")
execute_process(COMMAND truncate -s 2G ${WORK}/grande.ret RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "truncate failed")
endif()
run_tool(1 "grande.ret não é um arquivo retorno: tem 2147483648 bytes" --retorno grande.ret)
file(REMOVE ${WORK}/grande.ret)

# Returns as people save them: through an editor in UTF-8 without a byte-order mark, with CR CR LF
# line ends and blank lines; each reads as the bank wrote it.
function(same_return name text bank)
  file(MAKE_DIRECTORY ${WORK}/${name})
  file(WRITE ${WORK}/${name}/retorno-${bank}.ret "${text}")
  execute_process(COMMAND ${TOOL} --retorno retorno-${bank}.ret WORKING_DIRECTORY ${WORK}/${name}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(READ ${DIR}/retorno-${bank}.json expected)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "the ${name} return of bank ${bank} (exit ${rc}) read otherwise:\n${err}${out}")
  endif()
endfunction()
execute_process(COMMAND iconv -f CP1252 -t UTF-8 ${DIR}/retorno-341.ret OUTPUT_VARIABLE r341_utf8
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "iconv failed")
endif()
same_return(utf8 "${r341_utf8}" 341)
foreach(bank 341 104)
  set(text "${r${bank}}")
  string(REPLACE "\n" "\r\r\n" crcrlf "${text}")
  same_return(crcrlf-${bank} "${crcrlf}" ${bank})
  find_line("${text}" 3 start _)
  string(SUBSTRING "${text}" 0 ${start} before)
  string(SUBSTRING "${text}" ${start} -1 after)
  same_return(blank-${bank} "${before}\r\n  \r\n${after}" ${bank})
endforeach()
# UTF-8 whose lines are a record's length neither way is not the bank's character set.
find_line("${r341_utf8}" 2 start _)
string(SUBSTRING "${r341_utf8}" ${start} 300 short_line)
replace_line("${r341_utf8}" 2 "${short_line}João" utf8_short)
file(WRITE ${WORK}/utf8-curto.ret "${utf8_short}")
run_tool(1 "utf8-curto.ret não está no conjunto de caracteres do banco (Windows-1252): está em UTF-8, e a linha 2 tem"
  --retorno utf8-curto.ret)
# A line is named by its line in the file, blank lines counted.
edit_line("${r341}" 3 1 "X" tipoX)
find_line("${tipoX}" 3 start _)
string(SUBSTRING "${tipoX}" 0 ${start} before)
string(SUBSTRING "${tipoX}" ${start} -1 after)
file(WRITE ${WORK}/tipoX-branca.ret "${before}\r\n${after}")
run_tool(1 "slip-tool: Linha 4 do retorno não é um registro" --retorno tipoX-branca.ret)
# Two returns joined: the first one's trailer, or a second header, stands in the middle.
file(WRITE ${WORK}/dois.ret "${r341}${r341}")
run_tool(1 "slip-tool: Linha 7 do retorno é um registro trailer (tipo \"9\") no meio do arquivo"
  --retorno dois.ret)
string(SUBSTRING "${r341}" 0 400 header)
edit_line("${r341}" 4 1 "${header}" header_meio)
file(WRITE ${WORK}/header-meio.ret "${header_meio}")
run_tool(1 "slip-tool: Linha 4 do retorno é um registro header (tipo \"0\") no meio do arquivo"
  --retorno header-meio.ret)

# The slip carries the number the remittance registers, or none: a nosso número longer than the
# bank's field is refused as the remittance refuses it, and a slip without a due date says so.
string(REPLACE "\"NossoNumero\": \"1000\"" "\"NossoNumero\": \"123456789012345\"" json "${base}")
function(refused_slip json expected_line)
  file(WRITE ${WORK}/titulos.json "${json}")
  execute_process(COMMAND ${TOOL} titulos.json WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out
    RESULT_VARIABLE rc)
  string(FIND "${out}" "${expected_line}" at)
  if(NOT rc EQUAL 1 OR at LESS 0)
    message(FATAL_ERROR "expected \"${expected_line}\" (exit ${rc}) in:\n${out}")
  endif()
endfunction()
refused_slip("${json}" "341\terro: o campo nosso número \"123456789012345\" não cabe em 8 dígitos")
string(REPLACE "\"DataVencimento\": \"2027-01-01\"," "" json "${base}")
refused_slip("${json}" "341\terro: O título não tem data de vencimento")
# An amount of many decimals is its value on the bar code and on the slip.
string(REPLACE "\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 150.0000000000000000" json "${base}")
file(WRITE ${WORK}/titulos.json "${json}")
execute_process(COMMAND ${TOOL} --pdf pdf titulos.json WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out
  RESULT_VARIABLE rc)
string(REGEX MATCH "^341\t[^\t]*\t[^\t]*\t([0-9]+)\t[^\t]*\t([^\t\n]+)" _ "${out}")
set(code "${CMAKE_MATCH_1}")
set(pdf "${CMAKE_MATCH_2}")
string(SUBSTRING "${code}" 9 10 value)
if(NOT rc EQUAL 0 OR NOT value STREQUAL "0000015000")
  message(FATAL_ERROR "an amount of 150.0000000000000000 (exit ${rc}) is ${value} on the bar code:\n${out}")
endif()
execute_process(COMMAND pdftotext ${pdf} - WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE text)
string(FIND "${text}" "150,00" at)
if(at LESS 0)
  message(FATAL_ERROR "the slip of 150.0000000000000000 does not show 150,00:\n${text}")
endif()
