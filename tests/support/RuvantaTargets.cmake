# Target helpers for the test and bench folders, so each CMakeLists.txt states only what is
# particular to it. Include with include(${CMAKE_SOURCE_DIR}/tests/support/RuvantaTargets.cmake).
include_guard(GLOBAL)

# The optional DEFINES and DEPENDS both helpers take.
function(_ruvanta_defines_and_depends name defines depends)
  if(defines)
    target_compile_definitions(${name} PRIVATE ${defines})
  endif()
  if(depends)
    add_dependencies(${name} ${depends})
  endif()
endfunction()

# A GoogleTest program of our own code: warnings and sanitizers from ruvanta_flags, tests/ on the
# include path (for "support/..."), its cases discovered into ctest.
#   ruvanta_gtest(NAME SOURCES a.cpp ... LIBS lib ...
#                 [INCLUDES dir ...] [DEFINES X="..." ...] [DEPENDS target ...] [DISCOVER arg ...])
# DISCOVER arguments go to gtest_discover_tests after DISCOVERY_TIMEOUT 60 (a sanitizer build
# lists its cases slowly), e.g. TEST_PREFIX or PROPERTIES ENVIRONMENT.
function(ruvanta_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS;INCLUDES;DEFINES;DEPENDS;DISCOVER")
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} ruvanta_flags GTest::gtest_main)
  _ruvanta_defines_and_depends(${name} "${arg_DEFINES}" "${arg_DEPENDS}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${arg_DISCOVER})
endfunction()

# The libFuzzer target tests/fuzz/<fuzz>_fuzz.cpp run without libFuzzer by a GoogleTest driver
# (see support/FuzzDriver.h), as <fuzz>_fuzz_driver_tests. The driver finds its seeds in
# RV_FUZZ_CORPUS_DIR (tests/fuzz/corpus/<fuzz>). Other arguments are those of ruvanta_gtest.
#   ruvanta_fuzz_driver(FUZZ DRIVER file.cpp LIBS lib ... [DISCOVER arg ...])
function(ruvanta_fuzz_driver fuzz)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DRIVER" "LIBS;DISCOVER")
  ruvanta_gtest(${fuzz}_fuzz_driver_tests
    SOURCES ${arg_DRIVER} ${CMAKE_SOURCE_DIR}/tests/fuzz/${fuzz}_fuzz.cpp
    LIBS ${arg_LIBS}
    DEFINES RV_FUZZ_CORPUS_DIR="${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${fuzz}"
    DISCOVER ${arg_DISCOVER})
endfunction()

# A Google Benchmark program, built only where the library is installed, and one of the
# `benchmarks` umbrella's programs.
#   ruvanta_bench(NAME SOURCES a.cpp ... LIBS lib ... [DEFINES X="..." ...] [DEPENDS target ...])
function(ruvanta_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS;DEFINES;DEPENDS")
  find_package(benchmark QUIET CONFIG)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} benchmark::benchmark)
  _ruvanta_defines_and_depends(${name} "${arg_DEFINES}" "${arg_DEPENDS}")
  if(TARGET benchmarks)
    add_dependencies(benchmarks ${name})
  endif()
endfunction()
