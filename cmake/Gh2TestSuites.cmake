# Run at build time after a test program is linked: lists its tests and writes one CTest test per
# test suite (the suite's tests run in one process, in their order in the program), so that the
# start-up of a sanitized process is paid once a suite rather than once a test.
# -DEXE=<program> -DNAME=<program's name> -DOUT=<file to write> -DTIMEOUT=<seconds a suite>
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GH2_HEADLESS=1 ${EXE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()
# The listing's comments (parameter values) may hold any character; names never do.
string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*\\." suite_lines "${listing}")
set(script "")
foreach(line IN LISTS suite_lines)
  string(STRIP "${line}" suite)
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  if(suite MATCHES "^DISABLED_|/DISABLED_")
    continue()
  endif()
  set(test "${NAME}:${suite}")
  string(APPEND script
         "add_test([==[${test}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT GH2_HEADLESS=1 LABELS ${NAME} TIMEOUT ${TIMEOUT})\n")
endforeach()
file(WRITE "${OUT}" "${script}")
