# glimmora_library(NAME DIR [DEPS ...])
#   One library per folder: static, or shared with GLIMMORA_SHARED_LIBRARIES (the sanitizer build,
#   so that each test executable does not carry its own instrumented copy of every library).
#   Sources are every .cpp below DIR, so adding a file to a library needs no edit here. Headers are
#   included by their path below src/ (#include "value/value.h").
#   EXCLUDE names sub-folders of DIR that are libraries of their own. A folder of headers alone makes
#   an interface library.
function(glimmora_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${dir}/${sub}/")
  endforeach()
  if(NOT sources)
    # Headers only: an interface library, so that what uses it still says so.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} ${GLIMMORA_LIBRARY_KIND} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  glimmora_warnings(${name})
endfunction()

# glimmora_test(NAME DIR LIBS... [SUPPORT DIRS...]): one GoogleTest executable per library,
#   registered in CTest. SUPPORT names folders of test helpers shared with another executable (their
#   .cpp files are compiled in too).
function(glimmora_test name dir)
  cmake_parse_arguments(ARG "" "" "SUPPORT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(support IN LISTS ARG_SUPPORT)
    file(GLOB support_sources CONFIGURE_DEPENDS ${support}/*.cpp)
    list(APPEND sources ${support_sources})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} glimmora_test_main glimmora_testing GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GLIMMORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             GLIMMORA_RESOURCE_DIR="${GLIMMORA_RESOURCE_DIR}")
  glimmora_warnings(${name})
  # Listed when ctest runs, not when the executable is built: a listing slowed by a loaded machine
  # (the sanitizer GPU executables start a headless device) then cannot fail a build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 300)
endfunction()

function(glimmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GLIMMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# glimmora_flatbuffers_schema(TARGET SCHEMA SUBDIR COMMENT): compiles a FlatBuffers schema with
#   Debian's flatc into the build tree's src/SUBDIR (<schema name>_generated.h) behind the custom
#   target TARGET, which the libraries that include the header depend on.
function(glimmora_flatbuffers_schema target schema subdir comment)
  get_filename_component(stem ${schema} NAME_WE)
  set(out ${PROJECT_BINARY_DIR}/src/${subdir})
  add_custom_command(OUTPUT ${out}/${stem}_generated.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND flatbuffers::flatc --cpp --scoped-enums -o ${out} ${schema}
    DEPENDS ${schema} flatbuffers::flatc
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${out}/${stem}_generated.h)
endfunction()
