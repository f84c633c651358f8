/*
 * Checks the mesh command's arguments, hands the two paths to the glTF importer and prints the
 * names it reports as written, one a line, on stdout; usage and failures go to stderr.
 */
#include "mesh_command.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "meshimport/gltf_import.h"

namespace glimmora::host {

int RunMeshCommand(int argc, char** argv) {
  // argc is tested first, so argv[0] is read only when it exists.
  if (argc != 3 || std::string_view(argv[0]) != "import") {
    std::fputs("usage: glimmora mesh import FILE.gltf|FILE.glb OUTDIR\n", stderr);
    return 2;
  }
  meshimport::ImportReport report;
  std::string error;
  if (!meshimport::ImportGltf(argv[1], argv[2], report, error)) {
    std::fprintf(stderr, "glimmora mesh import: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& name : report.written) std::printf("%s\n", name.c_str());
  return 0;
}

}  // namespace glimmora::host
