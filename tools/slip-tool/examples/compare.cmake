# Runs slip-tool over the example titles: the output must match the reference and, since two
# titles fail, the tool must exit with 1.
execute_process(COMMAND ${TOOL} ${INPUT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "slip-tool output differs from ${EXPECTED}:\n${out}")
endif()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "slip-tool exited with ${rc}, expected 1")
endif()
