/*
 * Writes one error line with the node's name and uid, the pin and the expected class, changing no
 * state.
 */
#include "blueprint_nodes/component_pins.h"

#include <string>

namespace glimmora::blueprint {

void LogMissingComponent(const BlueNode& node, std::string_view pin, std::string_view className) {
  core::ERROR("[" + node.GetName() + "] " + std::to_string(node.uid) + " pin \"" + std::string(pin) +
              "\" holds no " + std::string(className));
}

}  // namespace glimmora::blueprint
