#pragma once
// Running the chain behind one exec output of a node, for nodes that continue a chain themselves
// (a delay when its countdown ends, a counted loop, sequences) instead of handing the output back to
// their caller. The run is synchronous: it returns when the chain has ended, with every chain the
// nodes on it ran in turn. In the editor each link followed is recorded for the exec-flow highlight.
#include <cstdint>

#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

// Runs the chain wired to exec output `output` of `node`: each successor's Update with the exec input
// it is wired to, then the successor after the output it answered, until a node answers none, 0, a
// negative number or an output with nothing wired. A chain that never ends raises value::Error.
void RunExecOutput(BlueNode& node, std::int64_t output);

}  // namespace glimmora::blueprint
