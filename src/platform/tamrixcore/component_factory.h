#pragma once
// Makes the component of a type for a node; null for a type that is not a component type.
#include <functional>
#include <memory>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

ComponentPtr MakeComponent(ComponentType type, const std::shared_ptr<Node>& host);

// Component types of other native modules (vision, augmented reality): the module registers how to
// make each of its types into the current runtime, when it installs there (the type is installed in
// the runtime's class table too). False, with a logged error, for a number taken already by the
// engine or by another registration, or without a maker.
using ComponentMaker = std::function<ComponentPtr(const std::shared_ptr<Node>& host)>;
bool RegisterComponentType(ComponentType type, const value::NativeTypeRecord& record, ComponentMaker maker);
// The record of the component class made for a type, or null.
const value::NativeTypeRecord* ComponentTypeRecord(ComponentType type);

}  // namespace glimmora::tamrixcore

namespace glimmora::tamrixcore {

// The registry factory of a component type: the host is the node that gets the component (made
// inactive for a deactivated load).
value::NativeTypeRecord::PlainFactory ComponentFactory(ComponentType type);

}  // namespace glimmora::tamrixcore
