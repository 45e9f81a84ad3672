# zdk_add_test(NAME name SOURCES a_test.cc ... LIBS lib ...)
# One GoogleTest binary per library; cases are registered with CTest one by one.
function(zdk_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_NAME}."
    PROPERTIES ENVIRONMENT "ZDK_BIN_DIR=${ZDK_BIN_DIR}"
    # One value per property: a list here would be split into separate properties.
    ENVIRONMENT_MODIFICATION "ZDK_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}")
endfunction()

# zdk_library(name [LIBS dep ...]): a static library of the folder's *.cc
# files, and its test binary name_test of the folder's *_test.cc files.
function(zdk_library name)
  cmake_parse_arguments(L "" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  set(sources ${all})
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  zdk_add_test(NAME ${name}_test SOURCES ${tests} LIBS ${name} ${L_TEST_LIBS})
endfunction()
