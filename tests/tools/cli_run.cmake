# run(EXPECT_RC ARGS...): runs the host with the arguments, stops the script when its exit status is
# not EXPECT_RC, and hands its standard output and error back as `out` and `err`.
function(run expect_rc)
  execute_process(COMMAND "${GLIMMORA}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "glimmora ${ARGN}: exit ${rc}, expected ${expect_rc}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
