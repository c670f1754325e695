# The files of a library or test program are compiled in batches (one unity file per
# STORLANE_UNITY_BATCH files), so the names a file keeps to itself (an anonymous namespace,
# static functions) meet those of the other files of its batch. APART names the files whose
# own names would clash or, worse, quietly overload another file's: each compiles alone.
function(storlane_apart)
  foreach(file ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      message(FATAL_ERROR "APART names ${file}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# One static library per folder; every .cpp of the folder belongs to it, so a new
# file needs no edit here. PCH names the library whose precompiled Qt headers it reuses.
function(storlane_library name)
  cmake_parse_arguments(ARG "" "PCH" "DEPS;APART" ${ARGN})
  storlane_apart(${ARG_APART})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(resources)
    # Format 1 stores no modification times, so a clone compiles the same resource source
    # and the compiler cache serves it.
    qt_add_resources(sources ${resources} OPTIONS --format-version 1)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The precompiled Qt headers of platform, the widgets among them, serve every library built
  # on it unless PCH names another; a library that names itself precompiles Qt's core and GUI
  # headers alone, for the floors compiled without the widgets. A library that links nothing
  # yet has no Qt to precompile.
  if(NOT ARG_PCH)
    set(ARG_PCH platform)
  endif()
  if(STORLANE_PCH AND ARG_DEPS AND NOT name STREQUAL "platform")
    if(ARG_PCH STREQUAL name)
      target_precompile_headers(${name} PRIVATE <QtCore> <QtGui> <vector> <string> <memory> <functional> <optional>)
    else()
      target_precompile_headers(${name} REUSE_FROM ${ARG_PCH})
    endif()
  endif()
endfunction()

set(STORLANE_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# One test program per folder of tests/; every test carries a timeout so a
# forgotten modal dialog cannot hang the run. SCREEN WxH gives the offscreen platform one
# screen of that size (the default is 800x600), for tests of window sizes.
function(storlane_tests folder)
  cmake_parse_arguments(ARG "" "SCREEN" "DEPS;APART" ${ARGN})
  storlane_apart(${ARG_APART})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test)
  target_compile_options(${exe} PRIVATE ${storlane_test_options})
  if(STORLANE_PCH)
    target_precompile_headers(${exe} REUSE_FROM platform)
  endif()
  # The leak check of GCC 12's sanitizer crashes reading the thread-local storage of a library
  # loaded after start; libjpeg, which Qt's JPEG plugin loads, has some. Loaded with the test
  # program its storage is part of the start-up block that the check reads correctly.
  if(STORLANE_SANITIZE)
    find_library(STORLANE_LIBJPEG NAMES jpeg libjpeg.so.62)
    if(STORLANE_LIBJPEG)
      target_link_libraries(${exe} PRIVATE -Wl,--no-as-needed ${STORLANE_LIBJPEG} -Wl,--as-needed)
    endif()
  endif()
  set(platform offscreen)
  if(ARG_SCREEN)
    string(REPLACE "x" ";" size ${ARG_SCREEN})
    list(GET size 0 width)
    list(GET size 1 height)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/screen-${ARG_SCREEN}.json)
    file(WRITE ${config} "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96}]}\n")
    set(platform "offscreen:configfile=${config}")
  endif()
  if(STORLANE_TEST_EACH_CASE)
    gtest_discover_tests(${exe}
      DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES TIMEOUT ${STORLANE_TEST_TIMEOUT} ENVIRONMENT QT_QPA_PLATFORM=${platform})
    return()
  endif()
  # One CTest entry per test suite, listed from the program once it is linked.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${exe}> -D TESTS_FILE=${tests_file}
            -D PROGRAM=${folder} -D TIMEOUT=${STORLANE_TEST_TIMEOUT} -D PLATFORM=${platform}
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${STORLANE_SUITE_TESTS_SCRIPT}
    BYPRODUCTS ${tests_file}
    VERBATIM)
  # A change of the listing script lists again: the program is linked anew.
  set_property(TARGET ${exe} APPEND PROPERTY LINK_DEPENDS ${STORLANE_SUITE_TESTS_SCRIPT})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
    "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
