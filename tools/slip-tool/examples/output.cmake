# The standard output is the record of each run (the bar codes and which file is whose title, the
# return's titles): where it cannot be written (/dev/full, a full disk) every mode fails with
# exit code 1 and says so, and the files a bar-code run wrote stay.
file(REMOVE_RECURSE ${WORK})
set(titles ${DIR}/remessa-341.json)
foreach(args "${titles}" "--png;${WORK}/png;${titles}" "--pdf;${WORK}/pdf;${titles}"
    "--ficha;${WORK}/ficha;${titles}" "--retorno;${DIR}/retorno-341.ret" "--help")
  execute_process(COMMAND ${TOOL} ${args} OUTPUT_FILE /dev/full ERROR_VARIABLE err
    RESULT_VARIABLE rc)
  string(FIND "${err}" "slip-tool: não foi possível escrever a saída\n" at)
  if(NOT rc EQUAL 1 OR at LESS 0)
    message(FATAL_ERROR "slip-tool ${args} > /dev/full exited with ${rc}, expected 1:\n${err}")
  endif()
endforeach()
foreach(kind png/titulo-*.png pdf/*.pdf ficha/ficha-*.png)
  file(GLOB files ${WORK}/${kind})
  list(LENGTH files n)
  if(NOT n EQUAL 3)
    message(FATAL_ERROR "${n} files ${kind} left, expected the 3 titles' files")
  endif()
endforeach()
