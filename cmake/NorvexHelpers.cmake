# nv_add_test(<name> SOURCES ... [LIBS ...] [ENV ...])
# One GoogleTest program per component; cases are discovered when the tests run.
function(nv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen" "NV_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENV})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# nv_add_bench(<name> SOURCES ... [LIBS ...]): Google Benchmark program, never run by CTest.
function(nv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  target_compile_options(${name} PRIVATE -O2)
endfunction()
