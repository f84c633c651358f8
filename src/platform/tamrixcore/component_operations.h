#pragma once
// How the engine runs the two component steps it drives itself, Awake and Destroy. The script layer
// extends component classes through its own table of operations per class (the engine layer's
// ClassExtensions: named operations, looked up along the base chain); the engine cannot see that
// table, so the layer hands it one router through which the engine runs every step. Without a
// router the engine runs its own step (IComponent::EngineAwake / EngineDestroy).
#include <functional>

namespace glimmora::tamrixcore {

class IComponent;

enum class ComponentStep { Awake, Destroy };
// Runs a step for a component: the operation the component's class has for it, which ends, through
// the operations it keeps, in the engine's own step.
using ComponentStepRouter = std::function<void(IComponent&, ComponentStep)>;

class ComponentOperations {
 public:
  // Sets the router (one per process; an empty one puts the engine's own steps back).
  static void SetRouter(ComponentStepRouter router);
  static bool HasRouter();
  // Runs the step through the router, or the engine's own step without one.
  static void Run(IComponent& component, ComponentStep step);
  // The engine's own step.
  static void RunEngineStep(IComponent& component, ComponentStep step);
};

}  // namespace glimmora::tamrixcore
