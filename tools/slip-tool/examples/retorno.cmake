# Runs slip-tool --retorno over the example return: the JSON must match the reference (checked
# by hand against the return's fields) and the tool must exit with 0.
execute_process(COMMAND ${TOOL} --retorno retorno-104.ret WORKING_DIRECTORY ${DIR}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
file(READ ${DIR}/retorno-104.json expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "slip-tool --retorno output differs from retorno-104.json:\n${out}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "slip-tool --retorno exited with ${rc}")
endif()
