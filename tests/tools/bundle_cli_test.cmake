# End-to-end check of `glimmora bundle encode` and `glimmora bundle dump`:
#   cmake -DGLIMMORA=<host executable> -DWORK=<scratch folder> -P bundle_cli_test.cmake
# A JSON form is encoded to a bundle, dumped back and encoded again (same bytes); a damaged file, a
# missing file and a bad JSON form each exit non-zero with their error on stderr.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(sample [=[
[
  {
    "version": 2,
    "typename": "Scene",
    "attributes": {
      "__typename": "Scene",
      "__reference_uuid": "0001",
      "Name": "cli",
      "count": 3,
      "scale": 0.5,
      "visible": false,
      "#7": "number key",
      "RootNode": {
        "__typename": "Node",
        "Target": {"__typename": "reference", "refid": "0001", "fieldName": "Target", "fieldCount": 1,
                   "parentName": "RootNode", "number": 1}
      }
    }
  }
]
]=])
file(WRITE "${WORK}/in.json" "${sample}")

function(run expect_ok)
  execute_process(COMMAND "${GLIMMORA}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "glimmora ${ARGN}: exit ${rc}: ${err}")
  endif()
  if(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "glimmora ${ARGN}: should have failed")
  endif()
  if(NOT expect_ok AND err STREQUAL "")
    message(FATAL_ERROR "glimmora ${ARGN}: failed without saying why")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(TRUE bundle encode "${WORK}/in.json" "${WORK}/a.bundle")
run(TRUE bundle dump "${WORK}/a.bundle")
string(JSON typename GET "${out}" 0 typename)
string(JSON name GET "${out}" 0 attributes Name)
string(JSON keyed GET "${out}" 0 attributes "#7")
string(JSON refid GET "${out}" 0 attributes RootNode Target refid)
string(JSON version GET "${out}" 0 version)
if(NOT typename STREQUAL "Scene" OR NOT name STREQUAL "cli" OR NOT keyed STREQUAL "number key"
   OR NOT refid STREQUAL "0001" OR NOT version EQUAL 2)
  message(FATAL_ERROR "the dump does not hold what was encoded:\n${out}")
endif()
string(FIND "${out}" "\"count\": 3," count_at)
string(FIND "${out}" "\"scale\": 0.5," scale_at)
if(count_at EQUAL -1 OR scale_at EQUAL -1)
  message(FATAL_ERROR "integers and doubles are not kept apart:\n${out}")
endif()

file(WRITE "${WORK}/dump.json" "${out}")
run(TRUE bundle encode "${WORK}/dump.json" "${WORK}/b.bundle")
file(SHA256 "${WORK}/a.bundle" first)
file(SHA256 "${WORK}/b.bundle" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "encoding the dump does not give the same bytes")
endif()

file(WRITE "${WORK}/bad.bundle" "this is not a scene bundle")
run(FALSE bundle dump "${WORK}/bad.bundle")
run(FALSE bundle dump "${WORK}/missing.bundle")
file(WRITE "${WORK}/bad.json" "{ not json")
run(FALSE bundle encode "${WORK}/bad.json" "${WORK}/c.bundle")
file(WRITE "${WORK}/wrong.json" "[{\"version\": 2}]")
run(FALSE bundle encode "${WORK}/wrong.json" "${WORK}/c.bundle")
run(FALSE bundle)

# Hostile inputs: each gives the status 1 and exactly one line naming the file and the reason.
function(refused)
  execute_process(COMMAND "${GLIMMORA}" ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err
                  TIMEOUT 20)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  list(GET ARGN 2 file)
  string(FIND "${err}" "${file}: " named)
  if(NOT rc EQUAL 1 OR NOT lines EQUAL 1 OR named EQUAL -1)
    message(FATAL_ERROR "glimmora ${ARGN}: exit ${rc}, ${lines} lines: ${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}/folder")
execute_process(COMMAND mkfifo "${WORK}/pipe")
foreach(input "${WORK}/folder" /dev/zero "${WORK}/pipe" /proc/self/mem "${WORK}/missing.bundle")
  refused(bundle dump "${input}")
  refused(bundle encode "${input}" "${WORK}/c.bundle")
endforeach()
refused(bundle dump "${CORPUS}/not_utf8.bin")
refused(bundle dump "${CORPUS}/bad_root.bin")
# Fields that all name one shared 1 MiB text: refused past the decode budget, not run out of memory.
refused(bundle dump "${CORPUS}/shared_text.bin")
