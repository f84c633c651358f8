# The graph check, run as CI runs it: the project's own records, includes and library table pass;
# a record that lacks a library its target links, and an include outside a library's dependencies,
# are each refused with the file and the libraries named (and nothing else is).
execute_process(COMMAND ${PYTHON} ${CHECK} --root ${PROJECT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project's library graph is refused:\n${out}${err}")
endif()

function(expect_refused tree expected)
  execute_process(COMMAND ${PYTHON} ${CHECK} --root ${FIXTURES}/${tree} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "${tree}: the graph check passed:\n${out}")
  endif()
  if(NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${tree}: the refusal is not the one expected:\n${out}${err}\nexpected:\n${expected}")
  endif()
endfunction()

expect_refused(missing_dependency
  "src/high/install.h: the kLibrary of glimmora_high lacks glimmora_low, which src/CMakeLists.txt links to it")
expect_refused(outside_include
  "src/low/low.h:3: includes \"high/install.h\" of glimmora_high, which glimmora_low does not build on")
