# Run after a test program is linked (cmake -P): lists its test suites and writes one CTest
# entry per suite into TESTS_FILE. A suite's cases run in one process, one after another, as
# the program runs them when started by hand; the start of a sanitized Qt program costs about
# as much as a case, so a process per case would spend half the run starting programs.
#
# Takes: EXECUTABLE, TESTS_FILE, PROGRAM (the entry names' prefix), TIMEOUT (seconds a case
# may take), PLATFORM (QT_QPA_PLATFORM of the run), WORKING_DIR.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIR}
  TIMEOUT 120
  RESULT_VARIABLE listed
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT listed EQUAL 0)
  file(REMOVE ${TESTS_FILE})
  message(FATAL_ERROR "${EXECUTABLE} could not list its tests (${listed}):\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite ${CMAKE_MATCH_1})
    set(count_${suite} 0)
    set(enabled_${suite} 0)
    list(APPEND suites ${suite})
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    math(EXPR count_${suite} "${count_${suite}} + 1")
    if(NOT suite MATCHES "^DISABLED_" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
    endif()
  endif()
endforeach()

set(out "# Written by SuiteTests.cmake from ${EXECUTABLE}; do not edit.\n")
foreach(suite IN LISTS suites)
  set(name "${PROGRAM}:${suite}")
  if(enabled_${suite} EQUAL 0)
    string(APPEND out "add_test([=[${name}]=] ${EXECUTABLE} [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND out "set_tests_properties([=[${name}]=] PROPERTIES DISABLED TRUE)\n")
    continue()
  endif()
  math(EXPR timeout "${TIMEOUT} + ${TIMEOUT} * (${enabled_${suite}} - 1) / 4")
  string(APPEND out "add_test([=[${name}]=] ${EXECUTABLE} [=[--gtest_filter=${suite}.*]=])\n")
  string(APPEND out "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=] "
                    "TIMEOUT ${timeout} ENVIRONMENT [=[QT_QPA_PLATFORM=${PLATFORM}]=] "
                    # a filter that selects nothing passes in GoogleTest: here it is a fault
                    "FAIL_REGULAR_EXPRESSION [=[Running 0 tests from]=])\n")
endforeach()
file(WRITE ${TESTS_FILE} "${out}")
