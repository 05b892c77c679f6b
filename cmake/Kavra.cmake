# Shared build settings and helpers of the project.

set(KAVRA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(KAVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KAVRA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(KAVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KAVRA_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kavra_library(NAME EDITION <52|50> SOURCES ... [LIBS ...])
# A static library of one network-library edition. Every source of the
# library sees KAVRA_EDITION, and so does every target that links it.
function(kavra_library name)
  cmake_parse_arguments(ARG "" "EDITION" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_definitions(${name} PUBLIC KAVRA_EDITION=${ARG_EDITION})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KAVRA_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# kavra_tests(DIR [PREFIX P] [XVFB] LIBS ...)
# One GoogleTest executable per *_test.cpp file in DIR, registered with CTest.
# XVFB: the tests need an X display and GL. Each runs through
# scripts/xvfb-run-test.sh on a private Xvfb display with Mesa's software
# renderer (skipped where Xvfb is missing), carries the label "xvfb", and
# finds in KAVRA_TEST_ARTIFACTS the folder for screenshots of failures.
set(KAVRA_TEST_ARTIFACTS ${PROJECT_BINARY_DIR}/test-artifacts)
function(kavra_tests dir)
  cmake_parse_arguments(ARG "XVFB" "PREFIX" "LIBS" ${ARGN})
  if(NOT KAVRA_BUILD_TESTS OR KAVRA_FUZZ)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(exe ${ARG_PREFIX}${base})
    add_executable(${exe} ${src})
    target_compile_options(${exe} PRIVATE ${KAVRA_WARNINGS})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set(properties)
    if(ARG_XVFB)
      set_target_properties(${exe} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/xvfb-run-test.sh)
      set(properties PROPERTIES LABELS xvfb SKIP_RETURN_CODE 77
          ENVIRONMENT KAVRA_TEST_ARTIFACTS=${KAVRA_TEST_ARTIFACTS})
    endif()
    gtest_discover_tests(${exe} TEST_PREFIX "${exe}." DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${properties})
  endforeach()
endfunction()

# kavra_fuzzers(DIR LIBS ...)
# One libFuzzer executable per fuzz_*.cpp file in DIR; built only with KAVRA_FUZZ.
# Files in DIR/fuzz_seeds/<fuzz_name>/ are copied to fuzz-seeds/<executable>/
# in the build folder, where scripts/fuzz.sh starts that target's corpus from.
function(kavra_fuzzers dir)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  if(NOT KAVRA_FUZZ)
    return()
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/fuzz_*.cpp)
  foreach(src ${fuzzers})
    get_filename_component(base ${src} NAME_WE)
    set(exe ${ARG_PREFIX}${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    if(IS_DIRECTORY ${dir}/fuzz_seeds/${base})
      file(GLOB seeds CONFIGURE_DEPENDS ${dir}/fuzz_seeds/${base}/*)
      file(COPY ${seeds} DESTINATION ${PROJECT_BINARY_DIR}/fuzz-seeds/${exe})
    endif()
  endforeach()
endfunction()
