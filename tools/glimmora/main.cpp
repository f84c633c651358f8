// glimmora: the desktop host of the effect runtime.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bundle_command.h"
#include "core/install.h"
#include "editor_command.h"
#include "mesh_command.h"
#include "nodes_command.h"
#include "platform/corelib/install.h"
#include "render_command.h"
#include "runtime/runtime.h"

namespace {

// Printed whole in two cases: to stderr with status 1 when no command is given, and to stdout with
// status 0 for the help command. The text is kept by hand and main's dispatch does not read it, so
// a new command needs both a line here and a test below.
constexpr const char* kUsage =
    "usage: glimmora <command> [options]\n"
    "\n"
    "commands:\n"
    "  --version              print the runtime's version\n"
    "  --help                 print this text\n"
    "  render --package DIR --frames DIR|IMAGE [--points FILE] [--landmarks FILE] --out DIR\n"
    "         [--body FILE] [--hair-masks DIR|IMAGE] [--seg-masks DIR|IMAGE] [--iris FILE] [--size WxH]\n"
    "         [--debug-points] [--all-passes] [--exec CALL]... [--host FILE] [--platform P]\n"
    "         [--test-data DIR] [--quiet]\n"
    "                         drive the camera entry frame by frame headless over recorded frames\n"
    "                         (and their point file) and write one PNG per frame; without\n"
    "                         --package the frames pass through the layer chain unchanged;\n"
    "                         --host FILE plays a phone host's calls by frame and writes host.log\n"
    "  render --camera [--count N] --out DIR [--package DIR] [--size WxH] [options]\n"
    "                         the same over the first webcam's live frames (N, 30 unless given)\n"
    "  render --video-page FILE --out DIR [--size WxH] [--platform windows|macos|android|ios]\n"
    "                         drive the video-editing page over the host calls of a page file\n"
    "                         (docs/formats.md) and write one PNG per frame\n"
    "  render --help          every option of render and its exit statuses (0 done, 1 bad\n"
    "                         arguments or nothing rendered, 2 a frame failed, 3 a call answered\n"
    "                         false)\n"
    "  bundle dump FILE       print a scene bundle as JSON (memory-table form)\n"
    "  bundle encode FILE.json OUT\n"
    "                         write a scene bundle from that JSON form\n"
    "  bundle package FILE --gift DIR\n"
    "                         package a gift scene's bundle as the editor does: Package of each\n"
    "                         behaviour with DIR as the gift folder; prints the files they name\n"
    "  editor FILE --out DIR [--project DIR] [--test-data DIR] [--size WxH]\n"
    "                         play an editor action file (docs/formats.md) in an editor-mode\n"
    "                         runtime: one PNG of the edit view a frame, editor.log, the saved\n"
    "                         scenes, all inside DIR; editor --help for its exit statuses\n"
    "  mesh import FILE.gltf|FILE.glb OUTDIR\n"
    "                         convert a glTF 2.0 asset into mesh, skeleton and key-frame files\n"
    "                         and a model folder config.json\n"
    "  nodes                  list the node library's classes: module path, a tab, display name\n"
    "\n"
    "exit status: 0 when done; an unknown command 1; render: 1 bad arguments or nothing rendered,\n"
    "2 a frame failed, 3 a call answered false; editor: 1 bad arguments or a bad action file,\n"
    "2 a frame failed, 3 a command raised or answered false; bundle and mesh: 1 a failure, 2 bad\n"
    "arguments\n";

}  // namespace

int main(int argc, char** argv) {
  // The host's runtime: every registry and service of this run lives in it and goes with it.
  glimmora::runtime::OwnedRuntime runtime;
  // The log and the file service serve every command (the render command composes the rest itself,
  // with its device); the bundle and mesh commands work on files and need the core runtime besides.
  runtime->Install(glimmora::corelib::kLibrary);
  // This test has to come before argv[1] is read: with argc 1 that entry is the null pointer that
  // ends argv, and a string_view cannot be built from null.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  // As a string_view, the == tests below compare the text and not the pointers. It copies nothing,
  // since argv outlives it.
  const std::string_view command = argv[1];
  if (command == "--version" || command == "version") {
    std::printf("glimmora %s\n", GLIMMORA_VERSION);
    return 0;
  }
  if (command == "--help" || command == "help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Must stay above the two calls below, which return at once. Handlers are given only argc and
  // argv, so what they need from the runtime has to be installed before they run; nodes installs
  // its own library itself.
  if (command == "bundle" || command == "mesh") runtime->Install(glimmora::core::kLibrary);
  if (command == "bundle") return glimmora::host::RunBundleCommand(argc - 2, argv + 2);
  if (command == "mesh") return glimmora::host::RunMeshCommand(argc - 2, argv + 2);
  // argc is at least 2 here, so argc - 2 cannot go negative. `glimmora nodes` alone passes 0, with
  // argv + 2 at the closing null.
  if (command == "editor") return glimmora::host::RunEditorCommand(argc - 2, argv + 2);
  if (command == "render") return glimmora::host::RunRenderCommand(argc - 2, argv + 2);
  if (command == "nodes") return glimmora::host::RunNodesCommand(argc - 2, argv + 2);
  // Names match exactly and by case, so "Render" ends up here. The message prints argv[1] because
  // %s needs a terminated string, which a string_view does not promise.
  std::fprintf(stderr, "glimmora: unknown command '%s' (glimmora --help lists the commands)\n", argv[1]);
  return 1;
}
