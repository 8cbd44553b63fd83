# Each subsystem is one static library made of every .cpp in its folder,
# and one GoogleTest program made of every *_test.cpp beside it, so that
# adding a source file never means editing a build file.
function(varlo_library name dir)
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB _mains CONFIGURE_DEPENDS ${dir}/*_main.cpp)
  set(_src ${_all})
  if(_tests)
    list(REMOVE_ITEM _src ${_tests})
  endif()
  if(_mains)
    list(REMOVE_ITEM _src ${_mains})
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(${name}_TESTS ${_tests} PARENT_SCOPE)
endfunction()

function(varlo_tests name libs)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests})
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VARLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VARLO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
