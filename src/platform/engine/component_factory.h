#pragma once
// Makes the component of a type for a node; null for a type that is not a component type.
#include <functional>
#include <memory>

#include "platform/engine/component.h"

namespace glimmora::engine {

ComponentPtr MakeComponent(ComponentType type, const std::shared_ptr<Node>& host);
// The record of the component class made for a type, or null.
const corelib::NativeTypeRecord* ComponentTypeRecord(ComponentType type);

// Component classes of other native modules (the computer-vision components) join the engine's
// own under a type number of their module. False, with a message, for a number taken already by the
// engine or by another registration.
using ComponentMaker = std::function<ComponentPtr(const std::shared_ptr<Node>& host)>;
bool RegisterComponentClass(ComponentType type, const corelib::NativeTypeRecord& record, ComponentMaker maker);

}  // namespace glimmora::engine

namespace glimmora::engine {

// The registry factory of a component type: the host is the node that gets the component (made
// inactive for a deactivated load).
corelib::NativeTypeRecord::Factory ComponentFactory(ComponentType type);

}  // namespace glimmora::engine
