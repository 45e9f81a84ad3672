# zdk_add_test(NAME name SOURCES a_test.cc ... LIBS lib ...)
# One GoogleTest binary per library; cases are registered with CTest one by
# one.  Every test binary gets the shared test support.  Nothing when
# BUILD_TESTING is off.
function(zdk_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES OR NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support GTest::gtest_main GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_NAME}."
    PROPERTIES ENVIRONMENT "ZDK_BIN_DIR=${ZDK_BIN_DIR}"
    # One value per property: a list here would be split into separate properties.
    ENVIRONMENT_MODIFICATION "ZDK_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}")
endfunction()

# zdk_library(name [DIRS dir ...] [TEST_DIRS dir ...] [PROGRAM exe [MAIN file]]
#             [LIBS dep ...] [TEST_LIBS dep ...])
# A folder's code in one piece: the static library `name` of the *.cc files
# in DIRS (default: this folder) without their *_test.cc and main.cc; the
# test binary name_test of the *_test.cc files in TEST_DIRS (default: DIRS);
# and with PROGRAM the thin program of that name, MAIN (default main.cc)
# linked on the library.
function(zdk_library name)
  cmake_parse_arguments(L "NO_TESTS" "PROGRAM;MAIN" "DIRS;TEST_DIRS;LIBS;TEST_LIBS" ${ARGN})
  if(NOT L_DIRS)
    set(L_DIRS .)
  endif()
  if(L_NO_TESTS)
    set(L_TEST_DIRS)
  elseif(NOT L_TEST_DIRS)
    set(L_TEST_DIRS ${L_DIRS})
  endif()
  set(sources)
  foreach(dir ${L_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cc)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cc$")
  set(tests)
  foreach(dir ${L_TEST_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cc)
    list(APPEND tests ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  zdk_add_test(NAME ${name}_test SOURCES ${tests} LIBS ${name} ${L_TEST_LIBS})
  if(L_PROGRAM)
    if(NOT L_MAIN)
      set(L_MAIN main.cc)
    endif()
    add_executable(${L_PROGRAM} ${L_MAIN})
    target_link_libraries(${L_PROGRAM} PRIVATE ${name})
  endif()
endfunction()
