#pragma once
// The node library's classes, registered by module path in a runtime's node classes the first time a
// blueprint of that runtime is made (or when asked).
//
// Stand-ins kept until their folders' real classes exist:
//   bluecore.event.on_touch        "_OnTouch": a touch press on the event bus (Event.TouchGlobal);
//                                  output 1 the event's parameters
//   bluecore.math.add              pure: output 1 = input 1 + input 2 (numbers)
//   bluecore.math.greater          pure: output 1 = input 1 > input 2
//   bluecore.logic.branch          exec output 1 when input 1 is true, else exec output 2
//   bluecore.engine.set_position   sets the local position (input 2) of a scene node (input 1)
//   bluecore.engine.set_member     sets the blueprint's member named by input 1 to input 2
//
// The library proper: every class stored under "bluecore.bluenodes." + folder + "." + file, declared
// folder by folder (node_declaration.h; one sub-folder of blueprint_nodes per stored folder).
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

void InstallNodeLibrary(runtime::Runtime& rt);

// The library's folders, as InstallNodeLibrary registers them.
std::vector<NodeFolder> LibraryFolders(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
