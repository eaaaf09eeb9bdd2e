# Runs slip-tool over the example titles: the output must match the reference and, since two
# titles fail, the tool must exit with 1. The same titles saved with a UTF-8 byte-order mark
# (Notepad, PowerShell) give the same output.
file(REMOVE_RECURSE ${WORK})
string(ASCII 239 187 191 bom)
file(READ ${INPUT} json)
file(WRITE ${WORK}/marca.json "${bom}${json}")
file(READ ${EXPECTED} expected)
foreach(titles ${INPUT} ${WORK}/marca.json)
  execute_process(COMMAND ${TOOL} ${titles} OUTPUT_VARIABLE out ERROR_VARIABLE err
    RESULT_VARIABLE rc)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "slip-tool ${titles}: output differs from ${EXPECTED}:\n${out}${err}")
  endif()
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "slip-tool ${titles} exited with ${rc}, expected 1")
  endif()
endforeach()
