#pragma once
// Helpers the reference nodes share: their stored members bound by name, and the name of the scene
// node that hosts a component.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "value/value.h"

namespace glimmora::blueprint::references {

bool GetField(std::string_view name,
              std::initializer_list<std::pair<std::string_view, const value::Value*>> fields,
              value::Value& out);
bool SetField(std::string_view name, std::initializer_list<std::pair<std::string_view, value::Value*>> fields,
              const value::Value& value);
// The `Name` of the component's host node ("" when there is none).
std::string HostNodeName(const value::Value& component);

}  // namespace glimmora::blueprint::references
