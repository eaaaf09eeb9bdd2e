# Runs slip-tool --retorno over the example returns: the JSON must match the reference (checked
# by hand against the return's fields; for bank 341 the payers' names, with quotes, backslashes,
# controls and Windows-1252 letters, checked against the file by Python's JSON reader; for bank
# 104's CNAB 400, laid out as the bank writes it today, each title's occurrence, numbers, amounts
# and dates checked against the file's positions by a Python script) and the tool must exit
# with 0.
foreach(bank 104 341 104-cnab400)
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
