# cmake -DROOT=<source dir> [-DBUILD=<binary dir>] -P CheckHeaderNames.cmake
#
# Every header carries the name of the main thing it holds: its file name (without .h) is the
# name of a class, struct, union, enum, namespace, function, type alias or macro it declares
# (a function may start in lower case: ToolOutput.h declares toolOutput). Files of the original
# system's units keep the unit's name, so a name that starts as one does is not checked:
#   U_<name>, U<Name>, C_<name>, fvl<Name>   (U_ZELTA.h, UDeDadosParaJSON.h, C_Print_Form5.h, fvlCob104.h)
# The rule is README.md's "Names" section. HeaderNamesPending.txt lists the headers named
# before the rule that are still to be renamed; it only shrinks: a listed header that keeps the
# rule (or is gone) fails the check until its line is removed.

cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not set")
endif()
set(unit_pattern "^(U_|U[A-Z]|C_|fvl[A-Z0-9])")

file(GLOB_RECURSE headers LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*.h")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/HeaderNamesPending.txt" pending REGEX "^[^#]")
set(offending "")
set(kept "")
set(checked 0)
foreach(rel IN LISTS headers)
  # Build trees, hidden folders (.git, .ci) and fuzz corpora are not the project's sources.
  if(rel MATCHES "^(build[^/]*|corpus|\\.[^/]*)/" OR rel MATCHES "/\\.")
    continue()
  endif()
  if(BUILD AND "${ROOT}/${rel}" MATCHES "^${BUILD}/")
    continue()
  endif()
  get_filename_component(stem "${rel}" NAME_WE)
  if(stem MATCHES "${unit_pattern}")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(READ "${ROOT}/${rel}" text)
  # Comments name things without declaring them.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(SUBSTRING "${stem}" 0 1 first)
  string(SUBSTRING "${stem}" 1 -1 rest)
  string(TOLOWER "${first}" lower)
  # The class library's types carry a T (DateTime.h: TDateTime); a header of several kinds of
  # one thing takes its plural (Exceptions.h: Exception).
  string(REGEX REPLACE "s$" "" single "${rest}")
  set(name "(T?${first}|${lower})(${rest}|${single})")
  set(end "([^A-Za-z0-9_]|$)")
  set(macro "([A-Z][A-Z0-9_]*[ \t\n]+)?")
  set(found FALSE)
  foreach(
    pattern IN
    ITEMS "(^|[^A-Za-z0-9_])(class|struct|union|enum|namespace)[ \t\n]+(class[ \t\n]+|struct[ \t\n]+)?${macro}([A-Za-z0-9_]+::)*${name}${end}"
          "(^|[^A-Za-z0-9_])using[ \t\n]+${name}[ \t\n]*="
          "(^|[^A-Za-z0-9_])typedef[^;]*[^A-Za-z0-9_]${name}[ \t\n]*;"
          "#[ \t]*define[ \t]+${name}${end}"
          "[A-Za-z0-9_>&*][ \t\n&*]+${name}[ \t\n]*\\(")
    if(text MATCHES "${pattern}")
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found AND NOT rel IN_LIST pending)
    list(APPEND offending "${rel}")
  elseif(found AND rel IN_LIST pending)
    list(APPEND kept "${rel}")
  endif()
endforeach()
foreach(rel IN LISTS pending)
  if(NOT EXISTS "${ROOT}/${rel}")
    list(APPEND kept "${rel}")
  endif()
endforeach()

if(offending)
  list(LENGTH offending count)
  set(report "${count} of ${checked} headers declare nothing of their file's name:\n")
  foreach(rel IN LISTS offending)
    string(APPEND report "  ${rel}\n")
  endforeach()
  string(APPEND report
         "Rename each file to the main thing it holds (git mv, then its CMake list and includes), "
         "or rename that thing to the file; if it holds two things, give each its own header. "
         "Units of the original system (U_*, U<Name>, C_*, fvl*) keep their names. README.md, \"Names\".")
  message(SEND_ERROR "${report}")
endif()
if(kept)
  set(report "HeaderNamesPending.txt lists headers that are renamed or gone:\n")
  foreach(rel IN LISTS kept)
    string(APPEND report "  ${rel}\n")
  endforeach()
  string(APPEND report "Remove their lines from cmake/HeaderNamesPending.txt.")
  message(SEND_ERROR "${report}")
endif()
if(offending OR kept)
  return()
endif()
list(LENGTH pending left)
message(STATUS "${checked} headers checked; ${left} named before the rule are still to be renamed")
