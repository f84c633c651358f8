# The desktop host's own answers, run as a user runs them:
#   cmake -DGLIMMORA=<host executable> -DVERSION=<project version> -P host_cli_test.cmake
# --version prints "glimmora <version>"; --help lists every command, render --help every option and
# the exit statuses (both exit 0); an unknown command or option is named, points at --help and exits 1,
# as does `render` without its frames.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

# expect_in(TEXT WHAT PARTS...): stops when TEXT lacks one of the parts.
function(expect_in text what)
  foreach(part IN LISTS ARGN)
    string(FIND "${text}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} does not hold '${part}':\n${text}")
    endif()
  endforeach()
endfunction()

run(0 --version)
if(NOT out STREQUAL "glimmora ${VERSION}\n")
  message(FATAL_ERROR "glimmora --version printed '${out}'")
endif()

run(0 --help)
expect_in("${out}" "glimmora --help" "--version" "--help" "render --package DIR" "[--landmarks FILE]"
          "[--hair-masks DIR|IMAGE]" "[--seg-masks DIR|IMAGE]" "[--iris FILE]" "[--exec CALL]" "[--host FILE]"
          "[--platform P]" "[--test-data DIR]" "[--quiet]" "render --camera" "render --video-page FILE" "render --help"
          "bundle dump FILE" "bundle encode FILE.json OUT" "mesh import" "exit status"
          "editor FILE --out DIR")

run(0 render --help)
foreach(option --package --frames --points --landmarks --hair-masks --seg-masks --iris --camera --count
               --out --size --debug-points --exec --host --platform --test-data --video-page --quiet --help)
  expect_in("${out}" "glimmora render --help" "\n  ${option} ")
endforeach()
expect_in("${out}" "glimmora render --help" "exit status:" "  0  every frame written" "  1  bad arguments"
          "  2  a frame failed to render" "  3  every frame written, but a call answered false")

run(0 editor --help)
foreach(option --out --project --test-data --size --help)
  expect_in("${out}" "glimmora editor --help" "\n  ${option} ")
endforeach()
expect_in("${out}" "glimmora editor --help" "exit status:" "  0  done" "  1  bad arguments" "  2  a frame failed"
          "  3  done, but a command raised")
run(1 editor)
expect_in("${err}" "editor without a file" "an editor action file is needed")
run(1 editor x.txt)
expect_in("${err}" "editor without --out" "--out DIR is needed")

run(1 no-such-command)
expect_in("${err}" "an unknown command's refusal" "unknown command 'no-such-command'" "glimmora --help")
run(1)

run(1 render --frames x --out z --no-such-option)
expect_in("${err}" "an unknown option's refusal" "unknown option '--no-such-option'" "glimmora render --help")

run(1 render --package x --out z)
expect_in("${err}" "render without frames" "--frames (or --camera) and --out are needed")

run(1 render --frames x --out z --platform beos)
expect_in("${err}" "an unknown platform's refusal" "--platform takes windows, macos, android or ios")
run(1 render --video-page x --out z --host y)
expect_in("${err}" "a host file beside the video page" "--video-page takes only")
