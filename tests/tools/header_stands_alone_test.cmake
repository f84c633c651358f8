# The public headers stand alone: a one-file host and the embedding example compile with the project's
# include/ as their only project include path (system headers aside: EGL, GLES and stb for the example).
#   cmake -DCXX=<compiler> -DPROJECT=<source> -DWORK=<folder> -DSTB=<stb include folder> -P header_stands_alone_test.cmake
file(MAKE_DIRECTORY ${WORK})
foreach(source ${PROJECT}/tests/data/header_host/host.cpp ${PROJECT}/examples/embed/embed.cpp)
  get_filename_component(name ${source} NAME_WE)
  execute_process(COMMAND ${CXX} -std=c++20 -Wall -Wextra -Werror -I${PROJECT}/include -isystem ${STB}
                          -c ${source} -o ${WORK}/${name}.o
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${source} does not compile with -I include alone:\n${out}${err}")
  endif()
endforeach()
