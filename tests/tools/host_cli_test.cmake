# The desktop host's own answers, run as a user runs them:
#   cmake -DGLIMMORA=<host executable> -DVERSION=<project version> -P host_cli_test.cmake
# --version prints "glimmora <version>"; --help lists every command and exits 0; an unknown command
# and `render` without its frames exit non-zero and say why on stderr.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

run(0 --version)
if(NOT out STREQUAL "glimmora ${VERSION}\n")
  message(FATAL_ERROR "glimmora --version printed '${out}'")
endif()

run(0 --help)
foreach(command "--version" "--help" "render --package DIR" "[--landmarks FILE]" "render --camera" "render --video-page FILE" "bundle dump FILE" "bundle encode FILE.json OUT")
  string(FIND "${out}" "${command}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "glimmora --help does not list '${command}':\n${out}")
  endif()
endforeach()

run(2 no-such-command)
string(FIND "${err}" "unknown command 'no-such-command'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "an unknown command is not named: ${err}")
endif()
run(2)

run(2 render --package x --out z)
string(FIND "${err}" "--frames (or --camera) and --out are needed" at)
if(at EQUAL -1)
  message(FATAL_ERROR "glimmora render without frames does not say what it needs: ${err}")
endif()

run(2 render --package x --out z --platform ios)
string(FIND "${err}" "--platform goes with --video-page" at)
if(at EQUAL -1)
  message(FATAL_ERROR "--platform without --video-page is not refused: ${err}")
endif()
run(2 render --video-page x --out z --platform beos)
string(FIND "${err}" "--platform takes windows, macos, android or ios" at)
if(at EQUAL -1)
  message(FATAL_ERROR "an unknown platform is not refused: ${err}")
endif()
