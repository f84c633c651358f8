# glimmora_library(NAME DIR [DEPS ...] [PRIVATE_DEPS ...])
#   One library per folder: static, or shared with GLIMMORA_SHARED_LIBRARIES (the sanitizer build,
#   so that each test executable does not carry its own instrumented copy of every library).
#   Sources are every .cpp below DIR, so adding a file to a library needs no edit here. Headers are
#   included by their path below src/ (#include "value/value.h"), through the library's include
#   root: a folder of the build tree that holds a link to the library's folder alone, at that path.
#   A library, and what links it, sees its own headers and those of the libraries it links, nothing
#   else of src/ (scripts/check_includes holds the sources to the same graph). A folder of headers
#   alone makes an interface library.
function(glimmora_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  if(NOT sources)
    # Headers only: an interface library, so that what uses it still says so.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} ${GLIMMORA_LIBRARY_KIND} ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  glimmora_warnings(${name})
endfunction()

# glimmora_test(NAME DIR LIBS... [SUPPORT DIRS...] [RUNTIME FOLDERS... | COMPOSED]): one GoogleTest
#   executable per library, registered in CTest. SUPPORT names folders of test helpers shared with
#   another executable (their .cpp files are compiled in too). RUNTIME names the libraries (by their
#   folder below src/) that every test of the executable finds installed in its runtime, each with
#   what it builds on (runtime.Install(kLibrary)); COMPOSED gives every test the runtime the
#   composition root makes; neither: an empty runtime. The executable's InstallTestRuntime
#   (testing/runtime_per_test.h) is written into the build tree from it.
function(glimmora_test name dir)
  cmake_parse_arguments(ARG "COMPOSED" "" "SUPPORT;RUNTIME" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(support IN LISTS ARG_SUPPORT)
    file(GLOB support_sources CONFIGURE_DEPENDS ${support}/*.cpp)
    list(APPEND sources ${support_sources})
  endforeach()
  glimmora_test_runtime(${name} "${ARG_RUNTIME}" ${ARG_COMPOSED} runtime_source)
  add_executable(${name} ${sources} ${runtime_source})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} glimmora_test_main glimmora_testing GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GLIMMORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             GLIMMORA_RESOURCE_DIR="${GLIMMORA_RESOURCE_DIR}")
  glimmora_warnings(${name})
  # Listed when ctest runs, not when the executable is built: a listing slowed by a loaded machine
  # (the sanitizer GPU executables start a headless device) then cannot fail a build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 300)
endfunction()

# The InstallTestRuntime of one test executable, written into the build tree (see glimmora_test).
function(glimmora_test_runtime name libraries composed out)
  set(includes "#include \"testing/runtime_per_test.h\"\n")
  set(body "")
  if(composed)
    string(APPEND includes "#include \"composition/composition.h\"\n")
    set(body "  composition::Install(runtime, {});\n")
  endif()
  foreach(folder IN LISTS libraries)
    # avatar/emoji installs avatar::emoji::kLibrary; the platform folders stand for namespaces of their own.
    string(REGEX REPLACE "^platform/" "" namespace ${folder})
    string(REPLACE "/" "::" namespace ${namespace})
    string(APPEND includes "#include \"${folder}/install.h\"\n")
    string(APPEND body "  runtime.Install(${namespace}::kLibrary);\n")
  endforeach()
  if(body STREQUAL "")
    set(body "  (void)runtime;  // each test composes its own runtime\n")
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_runtime.cpp)
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT "// What every test of ${name} finds installed in its runtime (written by glimmora_test).
${includes}
namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
${body}}

}  // namespace glimmora::testing
")
  set(${out} ${file} PARENT_SCOPE)
endfunction()

function(glimmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GLIMMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# glimmora_flatbuffers_schema(LIBRARY SCHEMA SUBDIR COMMENT): compiles a FlatBuffers schema with
#   Debian's flatc into the library's generated include root, at SUBDIR (<schema name>_generated.h,
#   included as "SUBDIR/<schema name>_generated.h"), before the library builds.
function(glimmora_flatbuffers_schema library schema subdir comment)
  get_filename_component(stem ${schema} NAME_WE)
  set(root ${PROJECT_BINARY_DIR}/generated/${library})
  set(out ${root}/${subdir})
  add_custom_command(OUTPUT ${out}/${stem}_generated.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND flatbuffers::flatc --cpp --scoped-enums -o ${out} ${schema}
    DEPENDS ${schema} flatbuffers::flatc
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${library}_${stem}_schema DEPENDS ${out}/${stem}_generated.h)
  add_dependencies(${library} ${library}_${stem}_schema)
  target_include_directories(${library} PUBLIC ${root})
endfunction()
