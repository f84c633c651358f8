/*
 * Finds the name of the scene node that hosts a component, for use in display texts.
 */
#include "blueprint/members/reference_support.h"

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::blueprint::references {

std::string HostNodeName(const value::Value& component) {
  if (auto native = component.asHandleOf<tamrixcore::IComponent>())
    if (auto host = native->GetHostNode()) return host->GetName();
  // Reached when the value is not a component handle or the component has no host.
  return "";
}

}  // namespace glimmora::blueprint::references
