/*
 * Installs the node library into the current runtime, has the class registry take it in, then
 * prints the classes under the library's root as tab-separated lines.
 */
#include "nodes_command.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "blueprint/graph/node_classes.h"
#include "blueprint_nodes/install.h"
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::host {

int RunNodesCommand(int argc, char** /*argv*/) {
  if (argc != 0) {
    std::fputs("usage: glimmora nodes\n", stderr);
    return 2;
  }
  runtime::Runtime& rt = runtime::Current();
  rt.Install(blueprint_nodes::kLibrary);
  blueprint::BlueNodeClasses& classes = rt.Get<blueprint::BlueNodeClasses>();
  classes.InstallLibrary(rt);
  const std::string root(blueprint::kNodeLibraryRoot);
  classes.ForEach(
      [&](std::string_view folder, std::string_view file, const blueprint::BlueNodeClassPtr& cls) {
        // The added dot keeps out folders that merely start alike: for a root "a.b", "a.b" and
        // "a.b.c" are listed, "a.bc" is not.
        if (folder != root && !folder.starts_with(root + ".")) return;
        // A string_view need not end in a null, so each length is passed as an int precision.
        std::printf("%.*s.%.*s\t%s\n", static_cast<int>(folder.size()), folder.data(),
                    static_cast<int>(file.size()), file.data(), cls->nodeName.c_str());
      });
  return 0;
}

}  // namespace glimmora::host
