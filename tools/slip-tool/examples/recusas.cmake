# Hostile remittances and returns as a user runs them: each is refused with exit code 1 and a
# message that names the title (or the line), the field and the value, and the remittance file
# already there keeps its bytes. A postcode written with its dash is accepted as its digits.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${DIR}/remessa-341.json base)

# Runs slip-tool with ARGN; the exit code must be `esperado` and stderr must hold `mensagem`.
function(rodar esperado mensagem)
  execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL esperado)
    message(FATAL_ERROR "slip-tool ${ARGN} exited with ${rc}, expected ${esperado}:\n${err}")
  endif()
  string(FIND "${err}" "${mensagem}" onde)
  if(onde LESS 0)
    message(FATAL_ERROR "slip-tool ${ARGN}: expected \"${mensagem}\" in:\n${err}")
  endif()
endfunction()

# A remittance of `base` with `de` replaced by `para` (every title), refused with `mensagem`.
function(remessa_recusada de para mensagem)
  string(REPLACE "${de}" "${para}" json "${base}")
  if(json STREQUAL base)
    message(FATAL_ERROR "${de} is not in remessa-341.json")
  endif()
  file(WRITE ${WORK}/titulos.json "${json}")
  file(WRITE ${WORK}/remessa.txt "anterior")
  rodar(1 "${mensagem}" --remessa remessa.txt titulos.json)
  file(READ ${WORK}/remessa.txt depois)
  if(NOT depois STREQUAL "anterior")
    message(FATAL_ERROR "a refused remittance (${para}) changed the file already there")
  endif()
endfunction()

set(t1 "Título 1 (nosso número \"1000\", seu número \"PED-0\"): ")
remessa_recusada("\"NossoNumero\": \"1000\"" "\"NossoNumero\": \"123456789012345\""
  "Título 1 (nosso número \"123456789012345\", seu número \"PED-0\"): o campo nosso número \"123456789012345\" não cabe em 8 dígitos")
remessa_recusada("\"88010000\"" "\"880\"" "${t1}o campo CEP do sacado \"880\" não é um CEP de 8 dígitos")
remessa_recusada("\"2027-01-01\"" "\"\"" "${t1}o campo vencimento está vazio")
remessa_recusada("\"2027-01-01\"" "null" "${t1}o campo vencimento está vazio")
remessa_recusada("\"DataVencimento\": \"2027-01-01\"," "" "${t1}o campo vencimento está vazio")
remessa_recusada("\"2027-01-01\"" "\"2100-01-01\""
  "${t1}a data 01/01/2100 do campo vencimento não cabe em ddmmaa (anos de 1970 a 2069)")
remessa_recusada("\"Carteira\": \"109\"," "" "${t1}o campo carteira está vazio")
remessa_recusada("\"Sacado.Nome\": \"Cliente açougue 0\"," "" "${t1}o campo nome do sacado está vazio")
remessa_recusada("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": 1e-10"
  "título 1: Valor inválido para a propriedade ValorDocumento: \"1e-10\"")
remessa_recusada("\"ValorDocumento\": \"10.00\"" "\"ValorDocumento\": \"10.123456\""
  "título 1: Valor inválido para a propriedade ValorDocumento: \"10.123456\"")
remessa_recusada("\"NossoNumero\": \"1000\"," "\"NossoNumero\": \"1000\", \"NossoNumero\": \"2000\","
  "título 1: a chave NossoNumero aparece duas vezes no título")

# The dash of a postcode is not one of its digits.
string(REPLACE "\"88010000\"" "\"88010-000\"" json "${base}")
file(WRITE ${WORK}/titulos.json "${json}")
rodar(0 "" --remessa remessa.txt titulos.json)
file(STRINGS ${WORK}/remessa.txt linhas)
list(GET linhas 1 linha)
string(SUBSTRING "${linha}" 326 8 cep)
if(NOT cep STREQUAL "88010000")
  message(FATAL_ERROR "CEP 88010-000 written as ${cep}")
endif()

# The line numbered `n` (from 1) of `texto` replaced by `nova` (removed when empty).
function(trocar_linha texto n nova saida)
  set(inicio 0)
  foreach(i RANGE 2 ${n})
    string(SUBSTRING "${texto}" ${inicio} -1 resto)
    string(FIND "${resto}" "\n" fim)
    math(EXPR inicio "${inicio} + ${fim} + 1")
  endforeach()
  string(SUBSTRING "${texto}" ${inicio} -1 resto)
  string(FIND "${resto}" "\n" fim)
  math(EXPR depois "${inicio} + ${fim} + 1")
  string(SUBSTRING "${texto}" 0 ${inicio} antes)
  string(SUBSTRING "${texto}" ${depois} -1 apos)
  if(NOT nova STREQUAL "")
    set(nova "${nova}\r\n")
  endif()
  set(${saida} "${antes}${nova}${apos}" PARENT_SCOPE)
endfunction()

file(READ ${DIR}/retorno-341.ret r341)
string(REGEX MATCH "\n1[^\r\n]*" detalhe "${r341}")
string(SUBSTRING "${detalhe}" 2 -1 resto)
trocar_linha("${r341}" 3 "7${resto}" sem_detalhe)
file(WRITE ${WORK}/tipo7.ret "${sem_detalhe}")
rodar(1 "slip-tool: Linha 3 do retorno não é um registro de detalhe (tipo \"1\"): começa com \"7\""
  --retorno tipo7.ret)
trocar_linha("${r341}" 3 "" sem_linha)
file(WRITE ${WORK}/faltando.ret "${sem_linha}")
rodar(1 "slip-tool: Linha 3 do retorno: o campo sequência do registro diz 4, mas o arquivo tem 3"
  --retorno faltando.ret)

file(READ ${DIR}/retorno-104.ret r104)
trocar_linha("${r104}" 4 "" sem_u)
file(WRITE ${WORK}/sem-u.ret "${sem_u}")
rodar(1 "slip-tool: Linha 4 do retorno: esperado o segmento U, mas o registro é do tipo \"3\", segmento \"T\""
  --retorno sem-u.ret)

# Larger than any return: refused before it is read (a sparse file, nothing of it written).
file(WRITE ${WORK}/grande.ret "${r341}")
execute_process(COMMAND truncate -s 2G ${WORK}/grande.ret RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "truncate failed")
endif()
rodar(1 "grande.ret não é um arquivo retorno: tem 2147483648 bytes" --retorno grande.ret)
file(REMOVE ${WORK}/grande.ret)
