# Runs slip-tool --retorno over the example returns: the JSON must match the reference (checked
# by hand against the return's fields; for bank 341 the payers' names, with quotes, backslashes,
# controls and Windows-1252 letters, checked against the file by Python's JSON reader; for bank
# 104's CNAB 400, in each of the bank's two layouts (the reference at 32-56 and the nosso número
# at 57-73, or at 38-62 and 63-73), each title's occurrence, refusal's reason, numbers, amounts
# and dates checked against the file's positions by a Python script) and the tool must exit
# with 0.
foreach(bank 104 341 104-cnab400 104-cnab400-sicob)
  execute_process(COMMAND ${TOOL} --retorno retorno-${bank}.ret WORKING_DIRECTORY ${DIR}
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  file(READ ${DIR}/retorno-${bank}.json expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "slip-tool --retorno output differs from retorno-${bank}.json:\n${out}")
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "slip-tool --retorno retorno-${bank}.ret exited with ${rc}")
  endif()
endforeach()

# On Linux a name is bytes: a return copied from an old Windows share has a Latin-1 name
# ("RETORNO_JOÃO.RET" with 0xC3 alone), and is read as given; its JSON name keeps the byte as
# the escape \udcc3, and a missing one is told by those bytes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(ASCII 195 a_tilde)
set(latin1 "RETORNO_JO${a_tilde}O.RET")
file(COPY_FILE ${DIR}/retorno-341.ret "${WORK}/${latin1}")
execute_process(COMMAND ${TOOL} --retorno "${latin1}" WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${DIR}/retorno-341.json expected)
string(REPLACE "\"retorno-341.ret\"" "\"RETORNO_JO\\udcc3O.RET\"" expected "${expected}")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "slip-tool --retorno RETORNO_JO\\xc3O.RET exited with ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND ${TOOL} --retorno "NADA_JO${a_tilde}O.RET" WORKING_DIRECTORY ${WORK}
  ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "slip-tool: O arquivo NADA_JO\\xc3O.RET não foi localizado\n")
  message(FATAL_ERROR "a missing NADA_JO\\xc3O.RET: exited with ${rc}: ${err}")
endif()

# A loop of links is said as such, as the other modes say it, not taken for a missing file.
file(CREATE_LINK l2 ${WORK}/l1 SYMBOLIC)
file(CREATE_LINK l1 ${WORK}/l2 SYMBOLIC)
execute_process(COMMAND ${TOOL} --retorno l1 WORKING_DIRECTORY ${WORK}
  ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err STREQUAL
   "slip-tool: Não foi possível abrir o arquivo \"l1\": há um laço de links simbólicos.\n")
  message(FATAL_ERROR "a loop of links l1 -> l2 -> l1: exited with ${rc}: ${err}")
endif()
