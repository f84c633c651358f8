#pragma once
// Folder "controlflow": the nodes that decide when, how often and along which exec output a chain
// goes on: delay, do_n, do_once, flip_flop, gate, go_if_all_trigger, go_if_flip, multigate.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

// The folder's declarations; MultiGate's shuffles draw from the runtime's shared random source.
NodeFolder ControlFlowNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
