/*
 * Out-of-line helpers of the maths nodes: sizing the output list and declaring a pure node.
 */
#include "blueprint_nodes/mathfunction/maths_values.h"

namespace glimmora::blueprint::maths_values {

// Clearing first leaves no value from the earlier size in a slot.
[[gnu::noinline]] void Resize(value::Values& outputs, size_t count) {
  outputs.clear();
  outputs.resize(count);
}

NodeDeclaration PureNode(std::string file, std::string name, NodeBody body) {
  return std::move(NodeDeclaration(std::move(file), std::move(name))
                       .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                       .Run(std::move(body)));
}

}  // namespace glimmora::blueprint::maths_values
