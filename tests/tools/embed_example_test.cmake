# The embedding example renders the example recording with each example package through the public
# header alone, and its PNGs are the bytes `glimmora render` writes for the same arguments.
set(recording ${EXAMPLES}/recordings/face-walk)
foreach(package sticker2d sticker3d)
  set(common --frames ${recording}/frames --points ${recording}/point.txt --size 360x640 --debug-points
             --package ${EXAMPLES}/${package})
  file(REMOVE_RECURSE ${WORK}/${package})
  execute_process(COMMAND ${GLIMMORA} render ${common} --out ${WORK}/${package}/render
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "glimmora render of ${package} failed:\n${out}${err}")
  endif()
  execute_process(COMMAND ${EXAMPLE} ${common} --out ${WORK}/${package}/embed
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the embedding example of ${package} failed:\n${out}${err}")
  endif()
  file(GLOB rendered ${WORK}/${package}/render/*.png)
  list(LENGTH rendered count)
  if(count LESS 2)
    message(FATAL_ERROR "glimmora render wrote ${count} frames of ${package}")
  endif()
  foreach(frame IN LISTS rendered)
    get_filename_component(name ${frame} NAME)
    if(NOT EXISTS ${WORK}/${package}/embed/${name})
      message(FATAL_ERROR "the embedding example wrote no ${name} of ${package}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${frame} ${WORK}/${package}/embed/${name}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "${package}/${name}: the embedding example's pixels differ from glimmora render's")
    endif()
  endforeach()
endforeach()
