#include "blueprint_nodes/install.h"

#include "blueprint/graph/node_classes.h"
#include "blueprint_nodes/node_library.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint_nodes {

void Install(runtime::Runtime& runtime) {
  runtime.Get<blueprint::BlueNodeClasses>().SetLibrary(blueprint::InstallNodeLibrary);
}

}  // namespace glimmora::blueprint_nodes
