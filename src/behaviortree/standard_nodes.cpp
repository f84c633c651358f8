/*
 * Registers the runtime's own node classes in two independent sets, so a caller may install either
 * or both. Their order affects only what Names() reports, since lookup goes by name.
 */
#include "behaviortree/standard_nodes.h"

#include "behaviortree/actions/basic_actions.h"
#include "behaviortree/actions/wait.h"
#include "behaviortree/composites/composites.h"
#include "behaviortree/decorators/decorators.h"
#include "behaviortree/decorators/repeaters.h"

namespace glimmora::behaviortree {

void InstallCoreNodes(NodeRegistry& registry) {
  registry.Register<Action>("Action");
  registry.Register<BaseNode>("BaseNode");
  registry.Register<Composite>("Composite");
  registry.Register<Condition>("Condition");
  registry.Register<Decorator>("Decorator");
}

// The results of Register are not looked at here: a name already taken keeps its earlier class,
// with an error logged, and the remaining names are still registered.
void InstallStandardNodes(NodeRegistry& registry) {
  registry.Register<Error>("Error");
  registry.Register<Failer>("Failer");
  registry.Register<Runner>("Runner");
  registry.Register<Succeeder>("Succeeder");
  // MakeWait is itself the builder, so it is passed as a function instead of a class to construct.
  registry.Register("Wait", MakeWait);
  registry.Register<Loger>("Loger");
  registry.Register<MemPriority>("MemPriority");
  registry.Register<MemSequence>("MemSequence");
  registry.Register<Priority>("Priority");
  registry.Register<Sequence>("Sequence");
  registry.Register<Selector>("Selector");
  registry.Register<Inverter>("Inverter");
  registry.Register<Limiter>("Limiter");
  registry.Register<MaxTime>("MaxTime");
  registry.Register<Repeater>("Repeater");
  registry.Register<RepeatUntilFailure>("RepeatUntilFailure");
  registry.Register<RepeatUntilSuccess>("RepeatUntilSuccess");
}

}  // namespace glimmora::behaviortree
