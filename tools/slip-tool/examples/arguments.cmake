# The command line: --help prints the usage and succeeds, options come in any order, an unknown
# option or a missing title file is refused with the usage (exit 2).
function(run_tool expected_rc)
  execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "slip-tool ${ARGN} exited with ${rc}, expected ${expected_rc}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_tool(0 --help)
if(NOT out MATCHES "^uso: slip-tool" OR NOT out MATCHES "--retorno ARQUIVO")
  message(FATAL_ERROR "--help did not print the usage:\n${out}")
endif()

file(REMOVE_RECURSE ${WORK})
run_tool(1 titulos.json --png ${WORK}/png)
if(NOT EXISTS ${WORK}/png/titulo-1.png OR EXISTS ${WORK}/png/titulo-5.png)
  message(FATAL_ERROR "titulos.json --png did not write the pictures of the good titles only")
endif()

foreach(args "--bogus" "--png" "--retorno;a.ret;--png;x" "--remessa;a.txt;--retorno;b.ret"
    "--remessa;a.txt" "titulos.json;outro.json")
  run_tool(2 ${args})
  if(NOT err MATCHES "^slip-tool: .*\nuso: slip-tool")
    message(FATAL_ERROR "slip-tool ${args}: no reason and usage:\n${err}")
  endif()
endforeach()
