#pragma once
// How the engine runs the two component steps it drives itself, Awake and Destroy, under the rule of
// extension. They are operations of IComponent in the runtime's class table like every other engine
// operation: the engine binds its own ones on IComponent ("Awake" runs IComponent::EngineAwake,
// "Destroy" EngineDestroy), and an extension of a component class installs its replacement on that
// class, keeping the operation in force and calling it. The engine runs a step through the operation
// the component's class has for it, so a replacement is honoured alike when the engine wakes or
// destroys a component (creation, activation, node deletion) and when a script calls the operation by
// name. Which operation is in force is resolved once per class (again after the class table's
// operations change); a class that keeps the engine's own step runs it directly.
#include <string_view>
#include "value/class_table_fwd.h"

namespace glimmora::tamrixcore {

class IComponent;

inline constexpr std::string_view kAwakeOperation = "Awake";
inline constexpr std::string_view kDestroyOperation = "Destroy";

enum class ComponentStep { Awake, Destroy };

class ComponentOperations {
 public:
  // Binds the engine's own steps on IComponent (InstallEngineTypes does it).
  static void BindEngineSteps(value::ClassTable& classes);
  // Runs the step through the operation of the component's class in the current runtime (the engine's
  // own step for a component that no shared pointer holds any more: it is being torn down).
  static void Run(IComponent& component, ComponentStep step);
  // The engine's own step.
  static void RunEngineStep(IComponent& component, ComponentStep step);
};

}  // namespace glimmora::tamrixcore
