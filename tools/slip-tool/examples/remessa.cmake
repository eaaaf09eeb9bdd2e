# Runs slip-tool --remessa over three bank 341 titles: the first two with the same beneficiary
# account and city, the third with another account and city after them. Each detail line must
# hold its own title's agency and account (columns 18 to 29) and city.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --remessa ${WORK}/remessa.txt ${DIR}/remessa-341.json
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "slip-tool --remessa exited with ${rc}: ${err}")
endif()
file(STRINGS ${WORK}/remessa.txt lines)
list(LENGTH lines n)
if(NOT n EQUAL 5)
  message(FATAL_ERROR "expected a header, three details and a trailer, got ${n} lines")
endif()
set(expected "1:123400678901:FLORIANOPOLIS" "2:123400678901:FLORIANOPOLIS"
  "3:123400111112:JOINVILLE")
foreach(e ${expected})
  string(REPLACE ":" ";" e "${e}")
  list(GET e 0 i)
  list(GET e 1 account)
  list(GET e 2 city)
  list(GET lines ${i} line)
  string(SUBSTRING "${line}" 17 12 read_account)
  if(NOT read_account STREQUAL account)
    message(FATAL_ERROR "title ${i}: account ${read_account}, expected ${account}:\n${line}")
  endif()
  string(FIND "${line}" "${city}" at)
  if(at LESS 0)
    message(FATAL_ERROR "title ${i}: city ${city} missing:\n${line}")
  endif()
endforeach()

# The same titles with escapes: a street with quoted words in the first title, the city's key
# and value written as \u escapes in the second (whose payer's name comes first), read as the
# plain texts are, and each title keeping its own texts.
execute_process(COMMAND ${TOOL} --remessa ${WORK}/escapes.txt ${DIR}/remessa-escapes.json
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "slip-tool --remessa of the escapes exited with ${rc}: ${err}")
endif()
file(STRINGS ${WORK}/escapes.txt lines)
set(expected "1|CLIENTE ACOUGUE 0|RUA \"DAS\" FLORES 0|FLORIANOPOLIS"
  "2|CLIENTE ACOUGUE 1|RUA DAS FLORES 1|FLORIANOPOLIS" "3|CLIENTE ACOUGUE 2|RUA DAS FLORES 2|JOINVILLE")
foreach(e ${expected})
  string(REPLACE "|" ";" e "${e}")
  list(GET e 0 i)
  list(GET lines ${i} line)
  foreach(field "1;234;30" "2;274;40" "3;334;15")
    list(GET field 0 k)
    list(GET field 1 at)
    list(GET field 2 width)
    list(GET e ${k} want)
    string(SUBSTRING "${line}" ${at} ${width} got)
    string(STRIP "${got}" got)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "title ${i} with escapes: \"${got}\", expected \"${want}\":\n${line}")
    endif()
  endforeach()
endforeach()
