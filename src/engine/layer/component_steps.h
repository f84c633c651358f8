#pragma once
// The component steps the engine drives itself, Awake and Destroy, under the one rule of extension.
//
// The engine binds its own ones on IComponent in the class table when it is made
// (platform/tamrixcore/component_operations.h) and runs every step through the operation the
// component's class has for it. A wrapper that extends a component class installs its replacement on
// that class with InstallOperation, keeping the operation in force and calling it, so a replacement is
// honoured alike when the engine wakes or destroys a component and when a script calls the operation
// by name.
#include "platform/tamrixcore/component_operations.h"

namespace glimmora::engine {

using tamrixcore::kAwakeOperation;
using tamrixcore::kDestroyOperation;

}  // namespace glimmora::engine
