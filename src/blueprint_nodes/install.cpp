/*
 * Registers no node class itself: Install only hands the runtime's BlueNodeClasses the function
 * InstallNodeLibrary to call later, and kLibrary lists the four libraries whose installation must
 * come before that step.
 */
#include "blueprint_nodes/install.h"

#include "blueprint/graph/node_classes.h"
#include "blueprint/install.h"
#include "blueprint_nodes/node_library.h"
#include "platform/editor/install.h"
#include "platform/host/install.h"
#include "runtime/runtime.h"
#include "sound/install.h"

namespace glimmora::blueprint_nodes {

constexpr runtime::Library kLibrary{
    "blueprint_nodes",
    {&blueprint::kLibrary, &sound::kLibrary, &host::kLibrary, &editor::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Get<blueprint::BlueNodeClasses>().SetLibrary(blueprint::InstallNodeLibrary);
}

}  // namespace glimmora::blueprint_nodes
