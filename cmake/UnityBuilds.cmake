# Sources compiled in groups: each group of up to NV_UNITY_BATCH C++ sources of one target is one
# translation unit, so the headers they share are read, instantiated and described for the
# debugger once per group rather than once per source (half a target's compile time here).
#
# CMake's own unity builds name each member by its absolute path, which keeps a second checkout
# from building from the compiler cache; the group sources written here name each member from
# the tree's root (found through -iquote), so they read the same in every checkout.
#
# A source stays on its own when it is generated, lies outside the tree, has options of its own,
# is compiled by another target of its folder too, or is marked SKIP_UNITY_BUILD_INCLUSION (file-local names it shares with a sibling: each bank's
# table of return codes, each family's table of functions). Targets that run moc keep their
# sources apart, since moc scans the sources the target compiles.

option(NV_UNITY "Compile each target's sources in groups" ON)
set(NV_UNITY_BATCH 8 CACHE STRING "Sources per group when NV_UNITY is on")

# Whether <source> (absolute) of <target> can join a group; in <out>.
function(nv_unity_member target source out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT source MATCHES "\\.cpp$")
    return()
  endif()
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" NORMALIZE generated)
  if(NOT inside OR generated)
    return()
  endif()
  get_property(shared GLOBAL PROPERTY NV_UNITY_SHARED)
  if(source IN_LIST shared)
    return()
  endif()
  foreach(property GENERATED SKIP_UNITY_BUILD_INCLUSION SKIP_PRECOMPILE_HEADERS COMPILE_OPTIONS
                   COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES HEADER_FILE_ONLY)
    get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
    if(value)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Writes <file> only when its text changed, so an unchanged group rebuilds nothing.
function(nv_unity_write file text)
  file(WRITE "${file}.new" "${text}")
  configure_file("${file}.new" "${file}" COPYONLY)
endfunction()

# The sources of <target> as absolute paths, in <out>.
function(nv_unity_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "[$<>]")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE)
      list(APPEND paths "${source}")
    endif()
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(nv_unity target)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    return()
  endif()
  nv_unity_sources(${target} sources)
  set(members "")
  foreach(source IN LISTS sources)
    nv_unity_member(${target} "${source}" ok)
    if(ok)
      list(APPEND members "${source}")
    endif()
  endforeach()
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()
  set(groups "")
  set(text "")
  set(index 0)
  set(in_group 0)
  foreach(source IN LISTS members)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR in_group "${in_group} + 1")
    if(in_group EQUAL NV_UNITY_BATCH)
      set(file "${PROJECT_BINARY_DIR}/unity/${target}_${index}.cpp")
      nv_unity_write("${file}" "${text}")
      list(APPEND groups "${file}")
      math(EXPR index "${index} + 1")
      set(text "")
      set(in_group 0)
    endif()
  endforeach()
  if(in_group GREATER 0)
    set(file "${PROJECT_BINARY_DIR}/unity/${target}_${index}.cpp")
    nv_unity_write("${file}" "${text}")
    list(APPEND groups "${file}")
  endif()
  set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${groups})
  # A type of a file-local namespace used by a class of the same member is GCC's warning for
  # headers; in a group every member is a main file.
  set_source_files_properties(
    ${groups} TARGET_DIRECTORY ${target}
    PROPERTIES COMPILE_OPTIONS "-iquote;${PROJECT_SOURCE_DIR};$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
endfunction()

# Called once every folder is added (before the precompiled headers are given out).
function(nv_unity_builds)
  if(NOT NV_UNITY)
    return()
  endif()
  nv_targets_below(${PROJECT_SOURCE_DIR} all)
  set(targets "")
  set(seen "")
  set(shared "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND targets ${target})
      nv_unity_sources(${target} sources)
      foreach(source IN LISTS sources)
        if(source IN_LIST seen)
          list(APPEND shared "${source}")
        endif()
      endforeach()
      list(APPEND seen ${sources})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY NV_UNITY_SHARED "${shared}")
  foreach(target IN LISTS targets)
    nv_unity(${target})
  endforeach()
endfunction()
