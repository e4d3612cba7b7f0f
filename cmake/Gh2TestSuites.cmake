# Run at build time after a test program is linked: lists its tests and writes one CTest test per
# test suite (the suite's tests run in one process, in their order in the program), so that the
# start-up of a sanitized process is paid once a suite rather than once a test.
# -DEXE=<program> -DNAME=<program's name> -DOUT=<file to write> -DTIMEOUT=<seconds a suite>
# [-DISOLATED=<suite>|<suite>...]
cmake_policy(VERSION 3.20)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GH2_HEADLESS=1 ${EXE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()
# The listing's comments (parameter values) may hold any character; names never do. A suite line
# is one word ending in a stop; other unindented lines (gtest_main's greeting) are not suites.
string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# Suites named in ISOLATED ('|' between them) run one process a test: their tests end the
# process's game or its signal handling, which a later test in the same process would inherit.
string(REPLACE "|" ";" isolated "${ISOLATED}")
set(script "")
set(suite "")
macro(add_ctest test filter)
  string(APPEND script
         "add_test([==[${NAME}:${test}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${NAME}:${test}]==] PROPERTIES ENVIRONMENT GH2_HEADLESS=1 LABELS ${NAME} "
         "TIMEOUT ${TIMEOUT})\n")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      set(suite "")
    elseif(NOT suite IN_LIST isolated)
      add_ctest("${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND suite IN_LIST isolated)
    set(name "${CMAKE_MATCH_1}")
    if(NOT name MATCHES "^DISABLED_")
      add_ctest("${suite}.${name}" "${suite}.${name}")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
