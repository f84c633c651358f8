# The runtime fetch check, run as CI runs it: the project's count is within its limit; in a small tree
# a call below the entry points counts and one in an entry folder, a binding file or an Install does
# not; a count above the limit is refused with the file named.
execute_process(COMMAND ${PYTHON} ${CHECK} --root ${PROJECT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project's runtime fetches are refused:\n${out}${err}")
endif()

set(tree ${WORK}/current_check)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/src/deep/service.cpp "// runtime::Current() in a comment is no call\nauto& a = runtime::Current();\n")
file(WRITE ${tree}/src/camera/entry.cpp "auto& b = runtime::Current();\n")
file(WRITE ${tree}/src/deep/deep_bindings.cpp "auto& c = runtime::Current();\n")
file(WRITE ${tree}/src/deep/install.cpp "auto& d = runtime::Current();\n")

function(run_check limit)
  file(WRITE ${tree}/scripts/current_limit "${limit}\n")
  execute_process(COMMAND ${PYTHON} ${CHECK} --root ${tree} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(1)
if(NOT status EQUAL 0 OR NOT out MATCHES "1 calls of runtime::Current\\(\\) below the entry points \\(the limit\\)")
  message(FATAL_ERROR "one call below the entry points at a limit of 1 is not passed as the limit:\n${out}")
endif()
run_check(0)
if(status EQUAL 0 OR NOT out MATCHES "above the limit of 0" OR NOT out MATCHES "1 src/deep/service.cpp")
  message(FATAL_ERROR "a count above the limit is not refused with its file:\n${out}")
endif()
run_check(3)
if(NOT status EQUAL 0 OR NOT out MATCHES "lower it")
  message(FATAL_ERROR "a count under the limit does not ask for the limit to be lowered:\n${out}")
endif()
