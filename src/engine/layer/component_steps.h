#pragma once
// The component steps the engine drives itself, Awake and Destroy, under the one rule of extension.
//
// They are operations of IComponent in ClassExtensions like every other engine operation: the
// engine's own ones ("Awake" runs IComponent::EngineAwake, "Destroy" EngineDestroy) are bound on
// IComponent, and a wrapper that extends a component class installs its replacement on that class
// with ClassExtensions::Install, keeping the operation in force and calling it. The engine runs the
// steps through a router (platform/engine/component_operations.h) that looks the operation up for
// the component's class, so a replacement is honoured alike when the engine wakes or destroys a
// component (creation, activation, node deletion) and when a script calls the operation by name.
#include <string_view>

namespace glimmora::engine {

class ClassExtensions;

inline constexpr std::string_view kAwakeOperation = "Awake";
inline constexpr std::string_view kDestroyOperation = "Destroy";

// Binds the engine's own steps on IComponent and sets the engine's step router. Run by
// ClassExtensions::Instance() when the table is made, so no replacement can be installed before.
void BindComponentSteps(ClassExtensions& extensions);

}  // namespace glimmora::engine
