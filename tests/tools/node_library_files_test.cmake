# The node library's files held to the registry by scripts/check_generators: the checked-in tree
# passes, and a copy of it with a file too many, a file missing or a line changed each fails, naming
# the file.
#   cmake -DPYTHON=<python3> -DCHECK=<scripts/check_generators> -DGLIMMORA=<glimmora> -DTREE=<tree>
#         -DWORK=<folder> -P node_library_files_test.cmake
function(check expected what tree)
  execute_process(COMMAND ${PYTHON} ${CHECK} --glimmora ${GLIMMORA} --node-tree ${tree}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected EQUAL 0 AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: check_generators failed: ${out}${err}")
  endif()
  if(NOT expected EQUAL 0)
    if(status EQUAL 0)
      message(FATAL_ERROR "${what}: check_generators passed")
    endif()
    string(FIND "${err}" "${ARGN}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: the finding does not name ${ARGN}: ${err}")
    endif()
  endif()
endfunction()

check(0 "the checked-in tree" ${TREE})
foreach(change extra missing changed)
  set(copy ${WORK}/${change})
  file(REMOVE_RECURSE ${copy})
  file(COPY ${TREE}/ DESTINATION ${copy})
  if(change STREQUAL "extra")
    file(WRITE ${copy}/event/ghost.lua "-- no class\n")
    check(1 "a file too many" ${copy} "event/ghost.lua: names no registered class")
  elseif(change STREQUAL "missing")
    file(REMOVE ${copy}/event/tick.lua)
    check(1 "a file missing" ${copy} "event/tick.lua: missing")
  else()
    file(WRITE ${copy}/event/tick.lua "-- something else\n")
    check(1 "a line changed" ${copy} "event/tick.lua: differs")
  endif()
endforeach()
