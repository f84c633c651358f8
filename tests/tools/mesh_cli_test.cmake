# glimmora mesh import as a user runs it:
#   cmake -DGLIMMORA=<host executable> -DWORK=<scratch folder> -P mesh_cli_test.cmake
# A one-triangle glTF (its buffer embedded as a data URI) converts into a mesh file and a model
# folder config.json; a broken glTF and a missing file exit non-zero and say why.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Three positions (0,0,0) (1,0,0) (0,1,0) as little-endian floats, base64.
set(buffer "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA")
file(WRITE "${WORK}/triangle.gltf" "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,${buffer}\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]}],\"meshes\":[{\"name\":\"tri\",\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}]}")
file(WRITE "${WORK}/broken.gltf" "{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":7}}]}]")

include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

run(0 mesh import "${WORK}/triangle.gltf" "${WORK}/out")
foreach(name tri.mesh config.json)
  if(NOT EXISTS "${WORK}/out/${name}")
    message(FATAL_ERROR "mesh import wrote no ${name}: ${out}")
  endif()
endforeach()
file(READ "${WORK}/out/config.json" config)
string(FIND "${config}" "\"tri.mesh\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the config does not name tri.mesh: ${config}")
endif()

run(1 mesh import "${WORK}/broken.gltf" "${WORK}/broken_out")
string(FIND "${err}" "broken.gltf" at)
if(at EQUAL -1)
  message(FATAL_ERROR "a broken glTF is not named: ${err}")
endif()
if(EXISTS "${WORK}/broken_out")
  message(FATAL_ERROR "a refused import wrote files")
endif()
run(1 mesh import "${WORK}/missing.gltf" "${WORK}/missing_out")
run(2 mesh import)
