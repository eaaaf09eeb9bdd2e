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

# nv_add_plugin(<name> SOURCES ... LAYERS ...): a plug-in library with the load and unload
# blocks of libraries/norvex/NorvexLoad.cpp. Only its extern "C" exports are visible. The
# block's object comes after every static layer on the link line, so that its constructor runs
# once their static initialisation is done: LAYERS lists every static layer it links.
function(nv_add_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LAYERS" ${ARGN})
  set(load ${PROJECT_SOURCE_DIR}/libraries/norvex)
  add_library(${name}_load OBJECT ${load}/NorvexLoad.cpp)
  target_include_directories(${name}_load PRIVATE ${load})
  target_link_libraries(${name}_load PRIVATE core)
  add_library(${name} SHARED ${P_SOURCES})
  target_include_directories(${name} PRIVATE ${load})
  target_link_libraries(${name} PRIVATE ${P_LAYERS} "-Wl,$<TARGET_OBJECTS:${name}_load>")
  add_dependencies(${name} ${name}_load)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS $<TARGET_OBJECTS:${name}_load>)
endfunction()
