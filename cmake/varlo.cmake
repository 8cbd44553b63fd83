# Each subsystem is one static library made of every .cpp in its folder,
# and one GoogleTest program made of every *_test.cpp beside it, so that
# adding a source file never means editing a build file.
function(varlo_library name dir)
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB _mains CONFIGURE_DEPENDS ${dir}/*_main.cpp)
  file(GLOB _fuzz CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  set(_src ${_all})
  if(_tests)
    list(REMOVE_ITEM _src ${_tests})
  endif()
  if(_mains)
    list(REMOVE_ITEM _src ${_mains})
  endif()
  if(_fuzz)
    list(REMOVE_ITEM _src ${_fuzz})
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(${name}_TESTS ${_tests} PARENT_SCOPE)
endfunction()

function(varlo_tests name libs)
  if(VARLO_FUZZ)
    return()
  endif()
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

# A libFuzzer target from one *_fuzz.cpp beside the code it feeds; built only
# in the fuzz build (VARLO_FUZZ, clang), where every library is instrumented.
# scripts/fuzz.sh runs each one found in the build's fuzz/ folder.
function(varlo_fuzz name source libs)
  if(NOT VARLO_FUZZ)
    return()
  endif()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  target_link_libraries(${name} PRIVATE ${libs})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()
