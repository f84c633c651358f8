#include "blueprint/members/reference_support.h"

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::blueprint::references {

bool GetField(std::string_view name,
              std::initializer_list<std::pair<std::string_view, const value::Value*>> fields,
              value::Value& out) {
  for (const auto& [field, value] : fields)
    if (name == field) {
      out = *value;
      return true;
    }
  return false;
}

bool SetField(std::string_view name, std::initializer_list<std::pair<std::string_view, value::Value*>> fields,
              const value::Value& value) {
  for (const auto& [field, slot] : fields)
    if (name == field) {
      *slot = value;
      return true;
    }
  return false;
}

std::string HostNodeName(const value::Value& component) {
  if (auto native = component.asHandleOf<tamrixcore::IComponent>())
    if (auto host = native->GetHostNode()) return host->GetName();
  return "";
}

}  // namespace glimmora::blueprint::references
