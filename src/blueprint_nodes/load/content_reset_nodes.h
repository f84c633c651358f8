#pragma once
// Folder "load": the two content resets, each class ResetAllContent. Both walk the target's subtree
// (the host at the BlueSelf default) depth first, a node before its children, and put it back to its
// start:
// - "Reset All Content New": each animation to the start of its curves and stopped, each frame
//   animation reset and stopped, the blueprint its blueprint component holds first reset, the cached
//   events of every component that keeps them forgotten (its next event is an edge), the morph reset.
// - "Reset All Content" (hidden, still run from stored graphs): animations and frame animations reset
//   but not stopped, only a blueprint held under the blueprint script key (BlueprintInstanceKey) reset, the
//   morph reset; no cached event is touched.
// A blueprint reset is BluePrint::Reset; it does not stop the blueprint, and a blueprint that resets
// itself goes on with the node after the reset node.
#include "blueprint_nodes/node_declaration.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder LoadNodes(runtime::Runtime& rt);

// The two walks, on the subtree of `root`; the new one forgets the components' event bookkeeping in
// the runtime given.
void ResetContentNew(runtime::Runtime& runtime, const tamrixcore::NodePtr& root);
void ResetContentOld(const tamrixcore::NodePtr& root);

}  // namespace glimmora::blueprint
